#pragma once
// Reducing a picture's colours to a palette of at most 256 entries: the exact colours when
// there are few enough, else a median-cut palette with Floyd-Steinberg error diffusion.
#include "kit/Bitmap32.h"

#include <cstdint>
#include <vector>

struct TIndexedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TColor32> Palette;     // opaque colours, at most the requested count
    std::vector<std::uint8_t> Indices; // Width x Height, rows top-down
};

// Colours only (alpha is ignored for the palette). Pixels whose alpha is below
// skipBelowAlpha take no part: they get index 0 and spread no error (callers mark them
// transparent afterwards). maxColours is clamped to 2..256.
TIndexedPicture QuantizeColours(const TBitmap32& bitmap, int maxColours, int skipBelowAlpha = 0);
