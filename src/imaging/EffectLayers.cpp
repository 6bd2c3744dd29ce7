/*
 * Mixes a solid colour, or the colours of another layer, into a bitmap through a blend-mode
 * callback, at an alpha given in 0..255 or derived from a percentage.
 */
#include "imaging/EffectLayers.h"

#include "imaging/PixelMath.h"
#include "kit/ColorHsl.h"

#include <algorithm>

using pixelmath::ClampByte64;
using pixelmath::RoundHalfEvenDiv;

// Example: 50% gives 12750 / 100 = 127.5, which rounds to the even 128.
int PercentAlpha(int percent) { return ScaledAlpha(percent, 255); }

int ScaledAlpha(int value, int hundredths)
{
    return ClampByte64(RoundHalfEvenDiv(std::int64_t(value) * hundredths, 100));
}

// Full saturation at half lightness gives the pure hue; 360 degrees maps to 1.0.
TColor32 HueColor(int degrees) { return HSLtoRGB(float(degrees) / 360.0f, 1.0f, 0.5f); }

void CombineColorLayer(TBitmap32& bitmap, TColor32 color, int alpha, TBlendModeFunc mode)
{
    // Only the colour's RGB is kept; the clamped alpha replaces its top byte.
    const TColor32 layer = (color & 0x00FFFFFFu) | TColor32(std::clamp(alpha, 0, 255)) << 24;
    TColor32* p = bitmap.Bits();
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(std::max(bitmap.Height(), 0));
    for (std::size_t i = 0; i < n; ++i)
        mode(layer, p[i], 255);
}

void CombineLayer(TBitmap32& bitmap, const TBitmap32& layer, int alpha, TBlendModeFunc mode)
{
    const TColor32 a = TColor32(std::clamp(alpha, 0, 255)) << 24;
    // Only the overlapping region is combined; the rest of the bitmap stays unchanged.
    const int w = std::min(bitmap.Width(), layer.Width());
    const int h = std::min(bitmap.Height(), layer.Height());
    for (int y = 0; y < h; ++y) {
        TColor32* p = bitmap.ScanLine(y);
        const TColor32* l = layer.ScanLine(y);
        for (int x = 0; x < w; ++x)
            mode((l[x] & 0x00FFFFFFu) | a, p[x], 255);
    }
}
