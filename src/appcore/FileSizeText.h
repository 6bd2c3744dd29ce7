#pragma once
// The short text of a file size, as the JPEG options and the gallery's status line show it:
// "1023 Bytes", "1 KB", "1.5 MB", "150 MB", "2 GB". Megabytes and gigabytes keep one decimal
// up to 100, whole numbers above; rounding is to the nearest, ties to even; the decimal
// separator is the user's.
#include <QString>

QString FileSizeToText(qint64 size);
