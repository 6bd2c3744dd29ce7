/*
 * Samples a 32-bit bitmap at real or 1/256-pixel positions and stretches a source rectangle onto a
 * destination rectangle. Point sampling goes from the Sample functions to their Fixed forms, which
 * call PixelAccess for neighbours outside the bitmap; bilinear results are blended by
 * MixWeighted4. StretchTransfer precomputes per-column and per-row source indices and weights for
 * only the clipped destination area. It then fills one row buffer at a time by box averaging, tap
 * averaging, nearest lookup or bilinear mixing, and hands each row to CombineRowByDrawMode. Every
 * blend weights colours by alpha through FinishMix, so transparent pixels lower opacity without
 * pulling colour toward black.
 */
#include "kit/Resamplers.h"

#include "kit/DrawModeRow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Modulo that is never negative: Wrap(-1, 5) gives 4 where -1 % 5 gives -1. size must be positive;
// callers check for an empty bitmap first.
int Wrap(int v, int size)
{
    const int m = v % size;
    return m < 0 ? m + size : m;
}

// Weight 0..256 of the far neighbour for a fractional part 0 <= f < 1.
std::uint32_t Weight256(double f)
{
    // Rounds to the nearest 1/256 and clamps, so f = 0.25 gives 64 and f = 0.999 gives 256,
    // putting all of the weight on the far pixel.
    return std::uint32_t(std::clamp(std::lround(f * 256.0), 0L, 256L));
}

// Alpha-weighted mix from accumulated sums: sa = sum of w*a, sc = sum of w*a*c per channel,
// sp = plain sum of w*c per channel (used when everything is transparent), total = sum of w.
TColor32 FinishMix(std::uint64_t sa, const std::uint64_t sc[3], const std::uint64_t sp[3],
                   std::uint64_t total)
{
    // Rounded mean alpha. Example: opaque red and transparent black with equal weights 32768 give
    // sa = 8355840, so a = (8355840 + 32768) / 65536 = 128, while red = sc / sa = 255; the colour
    // stays pure red at half opacity.
    const std::uint32_t a = std::uint32_t((sa + total / 2) / total);
    std::uint32_t c[3];
    // Channel k sits at bits 8k. When all weighted alpha is zero the alpha-weighted mean is
    // undefined, so the plain weighted mean keeps a colour in the fully transparent result.
    for (int k = 0; k < 3; ++k)
        c[k] =
            sa ? std::uint32_t((sc[k] + sa / 2) / sa) : std::uint32_t((sp[k] + total / 2) / total);
    return (a << 24) | (c[2] << 16) | (c[1] << 8) | c[0];
}

} // namespace

TColor32 PixelAccess(const TBitmap32& src, int x, int y, TPixelAccessMode mode)
{
    // The empty check comes first so Wrap below never divides by a zero size.
    if (src.Empty()) return 0;
    if (x >= 0 && y >= 0 && x < src.Width() && y < src.Height()) return src.Pixel(x, y);
    // Out of bounds: pamWrap tiles the bitmap, pamTransparentEdge reads transparent black, and
    // pamSafe, pamUnsafe and any other mode value fall through to OuterColor.
    switch (mode) {
    case pamWrap:
        return src.Pixel(Wrap(x, src.Width()), Wrap(y, src.Height()));
    case pamTransparentEdge:
        return 0;
    case pamUnsafe:
    case pamSafe:
        break;
    }
    return src.OuterColor();
}

TColor32 MixWeighted4(const TColor32 c[4], const std::uint32_t w[4])
{
    const TColor32 a0 = c[0] >> 24;
    if (a0 == c[1] >> 24 && a0 == c[2] >> 24 && a0 == c[3] >> 24) {
        // One alpha for all four (the common case): the alpha weighting cancels out, and the
        // plain weighted mean is exactly what the general path below would give.
        TColor32 out = a0 << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            // 32768 is half of 65536, so the shift by 16 rounds to nearest. Example: weights
            // 32768, 32768, 0, 0 on channel values 100 and 201 give (3276800 + 6586368 + 32768) >>
            // 16 = 151, which is 150.5 rounded up. The sum stays below 2^32 because the weights
            // total 65536 and channels are at most 255.
            std::uint32_t sum = 32768;
            for (int i = 0; i < 4; ++i)
                sum += w[i] * ((c[i] >> shift) & 0xFF);
            out |= (sum >> 16) << shift;
        }
        return out;
    }
    std::uint64_t sa = 0;
    std::uint64_t sc[3] = {0, 0, 0};
    std::uint64_t sp[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // A zero weight adds nothing to any sum, so skipping it only saves work.
        if (w[i] == 0) continue;
        const std::uint64_t wa = std::uint64_t(w[i]) * (c[i] >> 24);
        sa += wa;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t ch = (c[i] >> (8 * k)) & 0xFF;
            sc[k] += wa * ch;
            sp[k] += std::uint64_t(w[i]) * ch;
        }
    }
    // The weights are required to total 65536, so that value is passed as the total instead of
    // summing w.
    return FinishMix(sa, sc, sp, 65536);
}

TColor32 SampleNearestFixed(const TBitmap32& src, std::int64_t x, std::int64_t y,
                            TPixelAccessMode mode)
{
    // Adding 128 before the arithmetic shift rounds to the nearest pixel with halves going up: x =
    // 384 (1.5 px) gives 2, and x = -200 gives -1 because >> floors negative values.
    const std::int64_t ix = (x + 128) >> 8;
    const std::int64_t iy = (y + 128) >> 8;
    if (ix < 0 || iy < 0 || ix >= src.Width() || iy >= src.Height()) {
        // Wrapping is done in 64 bits because ix can be far beyond int range before reduction.
        // Other modes get PixelAccess's outside colour by asking for a position known to be
        // outside.
        if (mode == pamWrap && !src.Empty())
            return src.Pixel(int(((ix % src.Width()) + src.Width()) % src.Width()),
                             int(((iy % src.Height()) + src.Height()) % src.Height()));
        return PixelAccess(src, -1, -1, mode);
    }
    return src.Pixel(int(ix), int(iy));
}

TColor32 SampleLinearFixed(const TBitmap32& src, std::int64_t x, std::int64_t y,
                           TPixelAccessMode mode)
{
    if (src.Empty()) return 0;
    const std::int64_t w = src.Width();
    const std::int64_t h = src.Height();
    // Under pamSafe and pamUnsafe, a position whose nearest pixel is outside reads OuterColor.
    // Inside positions are then clamped so the edge pixel gets all the weight. Example with w = 4:
    // x = -100 becomes 0 (ix = 0, wx = 0), and x = 850 becomes 768 (ix = 3, wx = 0), so column 4
    // is read with weight zero.
    if (mode == pamSafe || mode == pamUnsafe) {
        if (x < -128 || y < -128 || x >= w * 256 - 128 || y >= h * 256 - 128)
            return src.OuterColor();
        x = std::clamp<std::int64_t>(x, 0, (w - 1) * 256);
        y = std::clamp<std::int64_t>(y, 0, (h - 1) * 256);
    } else if (mode == pamWrap) {
        // Keep the position within one tile (neighbours still wrap through PixelAccess).
        x = ((x % (w * 256)) + w * 256) % (w * 256);
        y = ((y % (h * 256)) + h * 256) % (h * 256);
    }
    // The shift floors, so ix and iy are the top-left neighbour even for negative positions. wx
    // and wy are the 0..255 fractions toward the next pixel.
    const std::int64_t ix = x >> 8;
    const std::int64_t iy = y >> 8;
    const std::uint32_t wx = std::uint32_t(x & 255);
    const std::uint32_t wy = std::uint32_t(y & 255);
    TColor32 c[4];
    // Fast path when all four neighbours are inside: they are read straight from two scan lines
    // without any per-pixel mode checks.
    if (ix >= 0 && iy >= 0 && ix + 1 < w && iy + 1 < h) {
        const TColor32* r0 = src.ScanLine(int(iy)) + ix;
        const TColor32* r1 = src.ScanLine(int(iy) + 1) + ix;
        c[0] = r0[0], c[1] = r0[1], c[2] = r1[0], c[3] = r1[1];
    } else {
        // Near or beyond the edge: positions are small here (far ones returned above or
        // read transparent through PixelAccess's range check).
        const int cx = int(std::clamp<std::int64_t>(ix, -2, w + 1));
        const int cy = int(std::clamp<std::int64_t>(iy, -2, h + 1));
        c[0] = PixelAccess(src, cx, cy, mode);
        c[1] = PixelAccess(src, cx + 1, cy, mode);
        c[2] = PixelAccess(src, cx, cy + 1, mode);
        c[3] = PixelAccess(src, cx + 1, cy + 1, mode);
    }
    // The four bilinear weights always total 65536, as MixWeighted4 requires. Example: wx = 64 and
    // wy = 128 give 24576, 8192, 24576 and 8192.
    const std::uint32_t wt[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy,
                                 wx * wy};
    return MixWeighted4(c, wt);
}

namespace {

// Positions beyond this (in pixels) are outside any bitmap and safe to convert.
constexpr double kFarAway = 1e9;

bool Far(double x, double y)
{
    // Both comparisons are false for NaN, so negating the conjunction treats NaN as far. The 1e9
    // limit is also below the 2^32 range ToFixed8 handles.
    return !(std::abs(x) <= kFarAway && std::abs(y) <= kFarAway); // NaN counts as far
}

} // namespace

TColor32 SampleNearest(const TBitmap32& src, double x, double y, TPixelAccessMode mode)
{
    // Far positions read the mode's outside colour. Under pamWrap they read OuterColor through
    // pamSafe instead of being wrapped.
    if (Far(x, y)) return PixelAccess(src, -1, -1, mode == pamWrap ? pamSafe : mode);
    return SampleNearestFixed(src, ToFixed8(x), ToFixed8(y), mode);
}

TColor32 SampleLinear(const TBitmap32& src, double x, double y, TPixelAccessMode mode)
{
    if (Far(x, y)) return PixelAccess(src, -1, -1, mode == pamWrap ? pamSafe : mode);
    return SampleLinearFixed(src, ToFixed8(x), ToFixed8(y), mode);
}

TColor32 SampleBitmap(const TBitmap32& src, double x, double y)
{
    // Every resampler other than rkNearest, draft included, samples bilinearly here.
    if (src.Resampler() == rkNearest) return SampleNearest(src, x, y, src.PixelAccessMode());
    return SampleLinear(src, x, y, src.PixelAccessMode());
}

namespace {

// For one axis: which source pixels and weights feed each destination pixel.
struct LinearTap {
    // The two source pixels bracketing the sample; they are equal at the clamped ends.
    int i0, i1;
    std::uint32_t w1; // weight of i1, 0..256
};

// Destination index k (0..dn-1) samples the source at s0 + (k + 0.5) * sn / dn - 0.5,
// kept inside s0..s0+sn-1.
std::vector<LinearTap> LinearTaps(int s0, int sn, std::int64_t dn, std::int64_t k0, std::int64_t k1)
{
    std::vector<LinearTap> taps;
    taps.reserve(std::size_t(k1 - k0));
    for (std::int64_t k = k0; k < k1; ++k) {
        // Centre-aligned mapping. Example with sn = 2 and dn = 4: k = 0..3 give u = -0.25, 0.25,
        // 0.75 and 1.25, which after clamping become taps (0, 1, w 0), (0, 1, w 64), (0, 1, w 192)
        // and (1, 1, w 0). Only k0..k1, the clipped part, is computed.
        double u = (k + 0.5) * double(sn) / double(dn) - 0.5;
        u = std::clamp(u, 0.0, double(sn - 1));
        const int i0 = int(std::floor(u));
        const int i1 = std::min(i0 + 1, sn - 1);
        taps.push_back({s0 + i0, s0 + i1, Weight256(u - i0)});
    }
    return taps;
}

// Source span [first, last) averaged into destination index k when shrinking.
struct BoxSpan {
    int first, last;
};

std::vector<BoxSpan> BoxSpans(int s0, int sn, std::int64_t dn, std::int64_t k0, std::int64_t k1)
{
    std::vector<BoxSpan> spans;
    spans.reserve(std::size_t(k1 - k0));
    for (std::int64_t k = k0; k < k1; ++k) {
        // Integer division splits the source evenly: with sn = 5 and dn = 2, k = 0 covers source
        // 0..1 and k = 1 covers 2..4. The 64-bit products avoid overflow for huge dn.
        const int a = int(k * sn / dn);
        int b = int((k + 1) * sn / dn);
        // Keeps every span at least one pixel wide; min(b, sn) below keeps it inside the source.
        if (b <= a) b = a + 1;
        spans.push_back({s0 + a, s0 + std::min(b, sn)});
    }
    return spans;
}

int NearestIndex(int s0, int sn, std::int64_t dn, std::int64_t k)
{
    // Computes floor((k + 0.5) * sn / dn) in integers, which is the source pixel whose span
    // contains the destination centre. Example with sn = 3 and dn = 2: k = 0 gives 3 / 4 = 0, and
    // k = 1 gives 9 / 4 = 2.
    return s0 + int(((2 * k + 1) * sn) / (2 * dn));
}

TColor32 BoxAverage(const TBitmap32& src, const BoxSpan& xs, const BoxSpan& ys)
{
    std::uint64_t sa = 0;
    std::uint64_t sc[3] = {0, 0, 0};
    std::uint64_t sp[3] = {0, 0, 0};
    for (int y = ys.first; y < ys.last; ++y) {
        const TColor32* row = src.ScanLine(y);
        for (int x = xs.first; x < xs.last; ++x) {
            const TColor32 c = row[x];
            const std::uint64_t a = c >> 24;
            sa += a;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t ch = (c >> (8 * k)) & 0xFF;
                sc[k] += a * ch;
                sp[k] += ch;
            }
        }
    }
    // Every pixel in the box counts once, so the total weight is its pixel count.
    const std::uint64_t n = std::uint64_t(xs.last - xs.first) * std::uint64_t(ys.last - ys.first);
    return FinishMix(sa, sc, sp, n);
}

// Taps of one destination index along one axis: source index and weight.
using AxisTaps = std::vector<std::pair<int, std::uint32_t>>;

// Draft on one axis: a box when this axis shrinks, two linear taps when it grows.
std::vector<AxisTaps> DraftTaps(int s0, int sn, std::int64_t dn, std::int64_t k0, std::int64_t k1)
{
    std::vector<AxisTaps> taps;
    // Box taps weigh 1 per pixel, and the two linear taps total 256. In TapAverage their product
    // makes the total 256 times the box width, which FinishMix divides out.
    if (dn <= sn) {
        for (const BoxSpan& b : BoxSpans(s0, sn, dn, k0, k1)) {
            AxisTaps t;
            for (int i = b.first; i < b.last; ++i)
                t.emplace_back(i, 1);
            taps.push_back(std::move(t));
        }
    } else {
        for (const LinearTap& l : LinearTaps(s0, sn, dn, k0, k1))
            taps.push_back({{l.i0, 256 - l.w1}, {l.i1, l.w1}});
    }
    return taps;
}

// Alpha-weighted mean over the product of the taps of both axes.
TColor32 TapAverage(const TBitmap32& src, const AxisTaps& xs, const AxisTaps& ys)
{
    std::uint64_t sa = 0, total = 0;
    std::uint64_t sc[3] = {0, 0, 0};
    std::uint64_t sp[3] = {0, 0, 0};
    for (const auto& [y, wy] : ys) {
        const TColor32* row = src.ScanLine(y);
        for (const auto& [x, wx] : xs) {
            const std::uint64_t w = std::uint64_t(wx) * wy;
            const TColor32 c = row[x];
            const std::uint64_t wa = w * (c >> 24);
            sa += wa;
            total += w;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t ch = (c >> (8 * k)) & 0xFF;
                sc[k] += wa * ch;
                sp[k] += w * ch;
            }
        }
    }
    // A zero total weight reads transparent black rather than dividing by zero.
    return total ? FinishMix(sa, sc, sp, total) : 0;
}

} // namespace

void StretchTransfer(TBitmap32& dst, const QRect& dstRect, const QRect& dstClip,
                     const TBitmap32& src, const QRect& srcRect, TResamplerKind kind)
{
    const QRect d = dstRect.normalized();
    // srcRect is clipped to the bitmap before anything else, so every later source index stays
    // inside src.
    const QRect s = srcRect.normalized().intersected(src.BoundsRect());
    const QRect area = d.intersected(dstClip).intersected(dst.BoundsRect());
    if (d.isEmpty() || s.isEmpty() || area.isEmpty()) return;
    // The destination rectangle may be far larger than any bitmap: measure it in 64 bits.
    const std::int64_t dw = std::int64_t(d.right()) - d.left() + 1;
    const std::int64_t dh = std::int64_t(d.bottom()) - d.top() + 1;
    const int sw = s.width(), sh = s.height();
    // kx0..kx1 and ky0..ky1 are destination indices within d of the clipped area. Taps are built
    // only for pixels that will be written, and tap index i matches area column i.
    const std::int64_t kx0 = std::int64_t(area.left()) - d.left(), kx1 = kx0 + area.width();
    const std::int64_t ky0 = std::int64_t(area.top()) - d.top(), ky1 = ky0 + area.height();
    std::vector<TColor32> row(std::size_t(area.width()));

    // Path choice: draft shrinking on both axes uses box averages, and draft shrinking on exactly
    // one axis mixes box and linear taps. Nearest picks one pixel, and everything else, including
    // draft growing on both axes, is bilinear.
    if (kind == rkDraft && dw <= sw && dh <= sh) {
        const std::vector<BoxSpan> xs = BoxSpans(s.left(), sw, dw, kx0, kx1);
        const std::vector<BoxSpan> ys = BoxSpans(s.top(), sh, dh, ky0, ky1);
        for (int k = 0; k < area.height(); ++k) {
            for (int i = 0; i < area.width(); ++i)
                row[std::size_t(i)] = BoxAverage(src, xs[std::size_t(i)], ys[std::size_t(k)]);
            // Each finished destination row goes through the source's draw mode, starting at the
            // area's left edge.
            CombineRowByDrawMode(src, row.data(), dst.ScanLine(area.top() + k) + area.left(),
                                 area.width());
        }
        return;
    }
    if (kind == rkDraft && (dw <= sw) != (dh <= sh)) {
        // Shrinking along one axis and growing along the other.
        const std::vector<AxisTaps> xs = DraftTaps(s.left(), sw, dw, kx0, kx1);
        const std::vector<AxisTaps> ys = DraftTaps(s.top(), sh, dh, ky0, ky1);
        for (int k = 0; k < area.height(); ++k) {
            for (int i = 0; i < area.width(); ++i)
                row[std::size_t(i)] = TapAverage(src, xs[std::size_t(i)], ys[std::size_t(k)]);
            CombineRowByDrawMode(src, row.data(), dst.ScanLine(area.top() + k) + area.left(),
                                 area.width());
        }
        return;
    }
    if (kind == rkNearest) {
        std::vector<int> xs(std::size_t(area.width()));
        for (int i = 0; i < area.width(); ++i)
            xs[std::size_t(i)] = NearestIndex(s.left(), sw, dw, kx0 + i);
        for (int k = 0; k < area.height(); ++k) {
            const TColor32* srow = src.ScanLine(NearestIndex(s.top(), sh, dh, ky0 + k));
            for (int i = 0; i < area.width(); ++i)
                row[std::size_t(i)] = srow[xs[std::size_t(i)]];
            CombineRowByDrawMode(src, row.data(), dst.ScanLine(area.top() + k) + area.left(),
                                 area.width());
        }
        return;
    }
    // Linear, and draft when enlarging.
    const std::vector<LinearTap> xs = LinearTaps(s.left(), sw, dw, kx0, kx1);
    const std::vector<LinearTap> ys = LinearTaps(s.top(), sh, dh, ky0, ky1);
    for (int k = 0; k < area.height(); ++k) {
        const LinearTap& ty = ys[std::size_t(k)];
        // Two source rows feed each destination row; when they coincide at the clamped ends, ty.w1
        // is zero.
        const TColor32* r0 = src.ScanLine(ty.i0);
        const TColor32* r1 = src.ScanLine(ty.i1);
        for (int i = 0; i < area.width(); ++i) {
            const LinearTap& tx = xs[std::size_t(i)];
            const TColor32 c[4] = {r0[tx.i0], r0[tx.i1], r1[tx.i0], r1[tx.i1]};
            const std::uint32_t w[4] = {(256 - tx.w1) * (256 - ty.w1), tx.w1 * (256 - ty.w1),
                                        (256 - tx.w1) * ty.w1, tx.w1 * ty.w1};
            row[std::size_t(i)] = MixWeighted4(c, w);
        }
        CombineRowByDrawMode(src, row.data(), dst.ScanLine(area.top() + k) + area.left(),
                             area.width());
    }
}
