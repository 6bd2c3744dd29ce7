#pragma once
// Reading the first page of a TIFF through libtiff: strips and tiles, 1 to 16 bits per
// sample, palette, grey, RGB, YCbCr and CMYK, with or without alpha. Rows go into the bitmap
// a strip at a time; whatever could not be read stays transparent. The orientation tag turns
// the picture upright, mirrored and transposed as it says.
#include "kit/Bitmap32.h"

#include <cstddef>
#include <cstdint>

struct TTiffResult {
    int BitDepth = -1;        // 1, 4, 8, 16, 24 or 32, by the pixel format
    bool Transparent = false; // an extra sample holds alpha
    bool Damaged = false;     // some rows could not be decoded
};

// Raises EImageLoadError.
TTiffResult DecodeTiff(const std::uint8_t* data, std::size_t size, TBitmap32& out);
