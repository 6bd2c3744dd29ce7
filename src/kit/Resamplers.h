#pragma once
// Sampling a bitmap between its pixels, and stretching one rectangle onto another.
//
// Sample positions are in pixel-index units: pixel (i, j) is centred on (i, j). Linear and
// box filters weight colours by alpha (the mix of a colour with transparent pixels keeps that
// colour and only loses opacity), so edges never darken.
#include "kit/Bitmap32.h"

#include <QRect>

#include <cstdint>

// Pixel (x, y) read with the access mode; never reads outside the bitmap. An empty bitmap
// reads transparent black.
TColor32 PixelAccess(const TBitmap32& src, int x, int y, TPixelAccessMode mode);

// The nearest pixel to (x, y).
TColor32 SampleNearest(const TBitmap32& src, double x, double y, TPixelAccessMode mode);
// Bilinear mix of the four pixels around (x, y). Under pamSafe/pamUnsafe a position whose
// nearest pixel is outside reads OuterColor, and the neighbours of an inside position are
// clamped to the edge.
TColor32 SampleLinear(const TBitmap32& src, double x, double y, TPixelAccessMode mode);
// Through the bitmap's own resampler and access mode (draft samples bilinearly at a point).
TColor32 SampleBitmap(const TBitmap32& src, double x, double y);

// The same at positions in 1/256 pixel steps (what the real-valued forms round to).
TColor32 SampleNearestFixed(const TBitmap32& src, std::int64_t x, std::int64_t y,
                            TPixelAccessMode mode);
TColor32 SampleLinearFixed(const TBitmap32& src, std::int64_t x, std::int64_t y,
                           TPixelAccessMode mode);

// floor(v * 256 + 0.5) for |v| up to 2^32, without a library call.
inline std::int64_t ToFixed8(double v)
{
    constexpr double kOffset = 2199023255552.0; // 2^41: makes the value positive, then truncate
    return std::int64_t(v * 256.0 + (0.5 + kOffset)) - std::int64_t(kOffset);
}

// Mixes up to four colours with integer weights that add up to 65536, weighting by alpha.
TColor32 MixWeighted4(const TColor32 c[4], const std::uint32_t w[4]);

// Stretches srcRect of src over dstRect of dst with the resampler `kind`, drawing only inside
// dstClip (and dst's bounds), combined by src's draw mode. Samples never leave srcRect: its
// edge pixels extend to the edge of dstRect. srcRect is clipped to src first.
void StretchTransfer(TBitmap32& dst, const QRect& dstRect, const QRect& dstClip,
                     const TBitmap32& src, const QRect& srcRect, TResamplerKind kind);
