#pragma once
// Whole-bitmap colour filters: grey, invert, and intensity taken as alpha.
#include "kit/Bitmap32.h"

// Perceived brightness of a colour, 0..255: (61 R + 174 G + 21 B) >> 8 (white stays 255).
constexpr std::uint32_t Intensity(TColor32 c)
{
    return (61 * ((c >> 16) & 0xFF) + 174 * ((c >> 8) & 0xFF) + 21 * (c & 0xFF)) >> 8;
}

// Colours alike within tolerance t (flood fill, magic wand): with t <= 0 the two values must be
// equal, alpha included; otherwise |dR|, |dG|, |dB|, |dR - dG|, |dR - dB| and |dG - dB| must
// all be at most t, alpha ignored.
constexpr bool ColorMatch(TColor32 a, TColor32 b, int t)
{
    if (t <= 0) return a == b;
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    auto within = [t](int d) { return d <= t && -d <= t; };
    return within(dr) && within(dg) && within(db) && within(dr - dg) && within(dr - db) &&
           within(dg - db);
}

// dst := src with R = G = B = Intensity, alpha kept. dst takes src's size; dst may be src.
void ColorToGrayscale(TBitmap32& dst, const TBitmap32& src);
// dst := src with R, G, B replaced by 255 - value, alpha kept. dst takes src's size; dst may
// be src.
void InvertRGB(TBitmap32& dst, const TBitmap32& src);
// Every dst pixel keeps its colour and takes the intensity of the src pixel at the same place
// as alpha. Only the area both bitmaps cover is changed; dst may be src.
void IntensityToAlpha(TBitmap32& dst, const TBitmap32& src);
