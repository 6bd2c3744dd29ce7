/*
 * Applies per-pixel colour rules to whole bitmaps. Grey and invert go through MapPixels, which
 * gives dst the size of src and maps the pixels as one flat array. IntensityToAlpha walks the rows
 * of the area the two bitmaps share instead, since they may differ in size.
 */
#include "kit/Filters.h"

#include <algorithm>

namespace {

// dst[i] := rule(src[i]) over whole bitmaps of the same size.
template <typename Rule> void MapPixels(TBitmap32& dst, const TBitmap32& src, Rule rule)
{
    // When dst is src no resize happens, and each pixel is read before it is overwritten, so
    // mapping in place works.
    if (&dst != &src && (dst.Width() != src.Width() || dst.Height() != src.Height()))
        dst.SetSize(src.Width(), src.Height());
    const std::size_t n = std::size_t(src.Width()) * std::size_t(src.Height());
    const TColor32* s = src.Bits();
    TColor32* d = dst.Bits();
    for (std::size_t i = 0; i < n; ++i)
        d[i] = rule(s[i]);
}

} // namespace

void ColorToGrayscale(TBitmap32& dst, const TBitmap32& src)
{
    MapPixels(dst, src, [](TColor32 c) {
        const TColor32 i = Intensity(c);
        return (c & 0xFF000000u) | (i << 16) | (i << 8) | i;
    });
}

void InvertRGB(TBitmap32& dst, const TBitmap32& src)
{
    MapPixels(dst, src, [](TColor32 c) { return c ^ 0x00FFFFFFu; });
}

void IntensityToAlpha(TBitmap32& dst, const TBitmap32& src)
{
    const int w = std::min(dst.Width(), src.Width());
    // Only the overlap of the two bitmaps is changed. Rows are reached through ScanLine rather
    // than through one flat index.
    const int h = std::min(dst.Height(), src.Height());
    for (int y = 0; y < h; ++y) {
        const TColor32* s = src.ScanLine(y);
        TColor32* d = dst.ScanLine(y);
        for (int x = 0; x < w; ++x)
            d[x] = (d[x] & 0x00FFFFFFu) | (Intensity(s[x]) << 24);
    }
}
