/*
 * Pixel filters over 32-bit pixels, read by shift: alpha 24, red 16, green 8, blue 0. RemoveRedEye
 * maps each pixel on its own. ColorizeBitmap builds a colour layer with FillColorKeepAlpha, then
 * combines it with the picture in Soft Light. MosaicBitmap averages block by block in place.
 */
#include "imaging/ColorFilters.h"

#include "imaging/BlendModes.h"
#include "kit/Blend.h"

#include <algorithm>
#include <cmath>

namespace {

int Channel(TColor32 c, int shift) { return int((c >> shift) & 0xFF); }

// Nearest integer, halves to the even neighbour (the default rounding mode).
int RoundEven(double v) { return int(std::nearbyint(v)); }

TColor32 RedEyePixel(TColor32 c)
{
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    // A floor of 1 keeps the division defined for pixels with no green or blue.
    const int sum = std::max(g + b, 1);
    // When green is 0 or 1, blue itself stands in for the blue/green ratio.
    const double ratio = g <= 1 ? double(b) : double(b) / g;
    const double k = std::clamp(std::sqrt(ratio), 0.5, 1.5);
    // Pure red (255, 0, 0): sum 1, ratio 0, k = 0.5, f = 127.5. Then grow = max(1.775 - 95.875, 0)
    // = 0, so h = 0 and the result is black.
    const double f = double(r) / sum * k;
    // A grey such as (100, 100, 100) gives f = 100 / 200 * 1 = 0.5 and is left unchanged.
    if (f <= 0.7) return c;
    const double grow = std::max(1.775 - (0.75 * f + 0.25), 0.0);
    const double h = grow * grow;
    return (c & 0xFF000000u) | TColor32(RoundEven(r * h)) << 16 |
           TColor32(RoundEven(g * (1 - (1 - h) / 4))) << 8 |
           TColor32(RoundEven(b * (1 - (1 - h) / 2)));
}

} // namespace

void RemoveRedEye(TBitmap32& bitmap)
{
    TColor32* p = bitmap.Bits();
    // Using max(height, 0) makes a negative height count as zero pixels.
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(std::max(bitmap.Height(), 0));
    for (std::size_t i = 0; i < n; ++i)
        p[i] = RedEyePixel(p[i]);
}

void FillColorKeepAlpha(TBitmap32& dest, const TBitmap32& source, TColor32 color)
{
    dest.SetSize(source.Width(), source.Height());
    const std::size_t n = std::size_t(source.Width()) * std::size_t(std::max(source.Height(), 0));
    for (std::size_t i = 0; i < n; ++i)
        dest.Bits()[i] = (color & 0x00FFFFFFu) | (source.Bits()[i] & 0xFF000000u);
}

void ColorizeBitmap(TBitmap32& bitmap, TColor32 color)
{
    TBitmap32 layer;
    FillColorKeepAlpha(layer, bitmap, color);
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(std::max(bitmap.Height(), 0));
    for (std::size_t i = 0; i < n; ++i)
        BlendSoftLight(layer.Bits()[i], bitmap.Bits()[i], 255);
}

void MosaicBitmap(TBitmap32& bitmap, int size, bool canvasTransparent, TColor32 canvasColor)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    if (size < 1 || (w == 1 && h == 1)) return;
    // For a transparent canvas, the backdrop is opaque white.
    const TColor32 background = canvasTransparent ? 0xFFFFFFFFu : (canvasColor | 0xFF000000u);
    for (int top = 0; top < h; top += size)
        for (int left = 0; left < w; left += size) {
            const int bottom = std::min(top + size, h), right = std::min(left + size, w);
            long long sums[3] = {0, 0, 0};
            long long count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    TColor32 c = bitmap.Pixel(x, y);
                    // Fully transparent pixels take no part in the mean; a block with none of them
                    // is left untouched.
                    if ((c >> 24) == 0) continue;
                    if ((c >> 24) < 255) c = BlendReg(c, background);
                    sums[0] += Channel(c, 16);
                    sums[1] += Channel(c, 8);
                    sums[2] += Channel(c, 0);
                    ++count;
                }
            if (count == 0) continue;
            // The integer division truncates. Example: a red sum of 509 over 2 pixels gives 254.
            const TColor32 mean = TColor32(sums[0] / count) << 16 | TColor32(sums[1] / count) << 8 |
                                  TColor32(sums[2] / count);
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    bitmap.SetPixel(x, y, (bitmap.Pixel(x, y) & 0xFF000000u) | mean);
        }
}
