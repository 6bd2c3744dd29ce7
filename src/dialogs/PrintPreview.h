#pragma once
// The preview of one printed page, drawn from the same layout the printer gets.
#include "dialogs/PrintLayout.h"

#include <QImage>

// The page of pageSize screen pixels: white, the four margins as dashed lines across it, and
// the page's band of the picture where the printer puts it. picture is the picture to print
// or a smaller copy of it; pictureSize is the size of the picture the layout was made for.
QImage DrawPrintPreview(QSize pageSize, const TPrintMetrics& metrics, const TPrintLayout& layout,
                        const QImage& picture, QSize pictureSize, int page);
