#pragma once
// Reading PNG through libpng straight into the bitmap, row by row (interlaced pictures pass
// over the same rows), so a picture costs its bitmap and one row: every colour type and depth
// comes out as straight-alpha 8-bit BGRA, 16-bit channels rounded to 8.
#include "kit/Bitmap32.h"

#include <cstddef>
#include <cstdint>

// Raises EImageLoadError: damaged data, a size beyond the picture limits, or no memory.
// Leaves `out` empty for a picture of no area.
void DecodePng(const std::uint8_t* data, std::size_t size, TBitmap32& out);
