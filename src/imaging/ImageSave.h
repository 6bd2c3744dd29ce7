#pragma once
// Writing bitmaps as picture files. Every file goes through QSaveFile: a failure leaves
// any earlier file of that name untouched.
#include "imaging/ImageFormat.h"
#include "kit/Bitmap32.h"

#include <QIODevice>
#include <QString>

// Writes `bitmap` in `format`; `kind` depends on the format:
//   ifBmp: bits per pixel 1, 4, 8, 16, 24; anything else gives 32 (with alpha);
//   ifPng: -1 keeps straight alpha (RGBA), anything else drops it (RGB);
//   ifJpg: quality kind x 10, kind clamped to 1..10; alpha dropped;
//   ifGif: palette picture, pixels of alpha below 32 transparent (kind unused).
// Returns true only when the file was written. Kinds that cannot be written (TIFF, ICO, EMF,
// WMF, unknown), an empty bitmap, encoder and file system failures give false with a
// reason in *error.
bool SaveBitmap32ToFile(const TBitmap32& bitmap, const QString& fileName, TImageFormat format,
                        int kind, QString* error = nullptr);

// Writes `bytes` as the whole file through QSaveFile. False, with the system's reason in
// *error (such as no space left on device), when it could not be written.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

// The file bytes SaveBitmap32ToFile would write (false when it would write nothing).
bool EncodeBitmap32(const TBitmap32& bitmap, TImageFormat format, int kind, QByteArray& out,
                    QString* error = nullptr);

// JPEG of the colour channels at quality 0..100 appended to `out` (used for size
// estimates). Any failure gives false.
bool SaveBmpAsJpgToStream(const TBitmap32& bitmap, int quality, QIODevice& out);
