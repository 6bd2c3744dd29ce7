#pragma once
// Windows bitmap files of 1, 4, 8, 16, 24 or 32 bits per pixel.
//   1, 4, 8: a palette of at most 2, 16, 256 colours (exact, or median cut with dithering);
//   16: 5-5-5; 24: colour only; 32: colour and straight alpha (BITMAPV4 header with masks).
#include "kit/Bitmap32.h"

#include <QByteArray>

// Any bitsPerPixel other than 1, 4, 8, 16, 24 gives 32. False for an empty bitmap or one
// too large for the format's 32-bit sizes.
bool EncodeBmp(const TBitmap32& bitmap, int bitsPerPixel, QByteArray& out);
