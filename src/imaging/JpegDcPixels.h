#pragma once
// The pixels of a DC-only JPEG decode: per-component grids of block values, upsampled by
// repetition and converted to RGB with libjpeg's integer YCbCr rules.
#include "imaging/JpegDcHeader.h"
#include "kit/Bitmap32.h"

#include <cstdint>
#include <vector>

// One component's block values (0..255), row by row, in scan order. Picture block (x, y)
// takes grid value (x * ScaleX / DivX, y * ScaleY / DivY).
struct TDcGrid {
    std::vector<std::uint8_t> Values;
    int Width = 0, Height = 0;
    int ScaleX = 1, DivX = 1;
    int ScaleY = 1, DivY = 1;
};

// Sizes `out` to ceil(width / 8) x ceil(height / 8) and fills it (opaque) from the grids,
// one per scan component. Raises std::bad_alloc when the bitmap cannot be allocated.
void ComposeDcPicture(const TJpegDcLayout& layout, const std::vector<TDcGrid>& grids,
                      TBitmap32& out);
