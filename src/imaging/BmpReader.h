#pragma once
// Reading BMP files of our own: every header size, 1 to 32 bits per pixel, bit fields of any
// width, RLE4, RLE8 and OS/2 RLE24, bottom-up and top-down rows. Pixels go straight into
// the bitmap; whatever the file does not cover stays transparent.
#include "kit/Bitmap32.h"

#include <cstddef>
#include <cstdint>

struct TBmpResult {
    int BitDepth = -1;        // 1, 4, 8, 16, 24 or 32 (2-bit files report 4)
    bool Transparent = false; // the pixels carry an alpha mask
    bool Damaged = false;     // the data ends before the picture does
};

// Raises EImageLoadError (see ReadBmpHeader); a zero width or height gives an empty bitmap.
TBmpResult DecodeBmp(const std::uint8_t* data, std::size_t size, TBitmap32& out);
