#pragma once
// Thumbnails: a picture shrunk to fit a box, never enlarged.
#include "kit/Bitmap32.h"

#include <QSize>
#include <QString>

// The size of a width x height picture fitted into a boxWidth x boxHeight box, keeping its
// proportions (truncated toward zero, at least 1 x 1). A picture that fits keeps its size.
QSize CalcThumbSize(int width, int height, int boxWidth, int boxHeight);

// A thumbnail of a picture file in `dst`; pictureWidth/pictureHeight get the picture's
// (upright) size. fullDecode true decodes the whole picture and resamples it; false is the
// quick preview: a JPEG is decoded at a reduced DCT scale (at 1/8 from its DC coefficients
// alone), a metafile is drawn at the thumbnail's size, and the result is drawn over
// transparent white. A picture of zero width or height gives
// an opaque white box and false. Raises EImageLoadError for a file that cannot be read.
bool MakeThumbOfFile(const QString& fileName, TBitmap32& dst, int boxWidth, int boxHeight,
                     bool fullDecode, int& pictureWidth, int& pictureHeight);

// A thumbnail of a bitmap in memory: a copy when it fits the box, else resampled. Always true.
bool MakeThumbOfBitmap(const TBitmap32& src, TBitmap32& dst, int boxWidth, int boxHeight);
