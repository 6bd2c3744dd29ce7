#pragma once
// Whole-bitmap colour filters: grey, invert, and intensity taken as alpha.
#include "kit/Bitmap32.h"

// Perceived brightness of a colour, 0..255: (61 R + 174 G + 21 B) >> 8 (white stays 255).
constexpr std::uint32_t Intensity(TColor32 c)
{
    return (61 * ((c >> 16) & 0xFF) + 174 * ((c >> 8) & 0xFF) + 21 * (c & 0xFF)) >> 8;
}

// dst := src with R = G = B = Intensity, alpha kept. dst takes src's size; dst may be src.
void ColorToGrayscale(TBitmap32& dst, const TBitmap32& src);
// dst := src with R, G, B replaced by 255 - value, alpha kept. dst takes src's size; dst may
// be src.
void InvertRGB(TBitmap32& dst, const TBitmap32& src);
// Every dst pixel keeps its colour and takes the intensity of the src pixel at the same place
// as alpha. Only the area both bitmaps cover is changed; dst may be src.
void IntensityToAlpha(TBitmap32& dst, const TBitmap32& src);
