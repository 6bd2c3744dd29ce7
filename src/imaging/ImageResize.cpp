#include "imaging/ImageResize.h"

#include "imaging/ParallelRanges.h"
#include "imaging/PictureLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

constexpr int kWeightBits = 14;
// Below this many source pixels a second thread costs more than it saves.
constexpr std::int64_t kPixelsPerThread = 1 << 17;
constexpr int kWeightOne = 1 << kWeightBits;

// For each destination index along one axis: the first source index and the fixed-point
// weights (summing to kWeightOne) of the consecutive source pixels it draws from.
struct AxisFilter {
    std::vector<int> First;
    std::vector<int> Offset; // into Weights; Offset[i + 1] - Offset[i] taps
    std::vector<int> Weights;
    int Taps(int i) const { return Offset[i + 1] - Offset[i]; }
};

void AddTaps(AxisFilter& f, int first, const std::vector<double>& w)
{
    f.First.push_back(first);
    // Round each weight and give the rounding remainder to the largest so the sum is exact.
    int sum = 0;
    std::size_t largest = 0;
    const std::size_t base = f.Weights.size();
    for (std::size_t k = 0; k < w.size(); ++k) {
        const int q = int(std::lround(w[k] * kWeightOne));
        f.Weights.push_back(q);
        sum += q;
        if (w[k] > w[largest]) largest = k;
    }
    f.Weights[base + largest] += kWeightOne - sum;
    f.Offset.push_back(int(f.Weights.size()));
}

AxisFilter MakeAxisFilter(int srcLen, int dstLen)
{
    AxisFilter f;
    f.Offset.push_back(0);
    std::vector<double> w;
    const double scale = double(srcLen) / double(dstLen);
    for (int i = 0; i < dstLen; ++i) {
        w.clear();
        if (dstLen == srcLen) {
            w.push_back(1.0);
            AddTaps(f, i, w);
        } else if (dstLen < srcLen) {
            // Box: the source interval [x0, x1) this pixel covers, partial pixels weighted.
            const double x0 = i * scale;
            const double x1 = std::min((i + 1) * scale, double(srcLen));
            const int first = std::min(int(x0), srcLen - 1);
            const int last = std::clamp(int(std::ceil(x1)) - 1, first, srcLen - 1);
            for (int j = first; j <= last; ++j)
                w.push_back(std::max(0.0, std::min(x1, j + 1.0) - std::max(x0, double(j))) / scale);
            AddTaps(f, first, w);
        } else {
            // Linear between the two nearest source centres, edges held.
            const double centre = (i + 0.5) * scale - 0.5;
            const int j0 = int(std::floor(centre));
            const double t = centre - j0;
            const int a = std::clamp(j0, 0, srcLen - 1);
            const int b = std::clamp(j0 + 1, 0, srcLen - 1);
            if (a == b) {
                w.push_back(1.0);
            } else {
                w.push_back(1.0 - t);
                w.push_back(t);
            }
            AddTaps(f, a, w);
        }
    }
    return f;
}

// Colours are weighted by alpha (averaged premultiplied), so transparent pixels lend no
// colour and edges of transparent areas do not darken. Inside the passes a pixel is
// {alpha x 256, red x alpha, green x alpha, blue x alpha}: all four fit 16 bits, and a
// flat colour stays exact.
struct WidePixel {
    std::uint16_t C[4];
};

template <typename P> inline void Load(const P& p, std::int32_t (&c)[4])
{
    if constexpr (std::is_same_v<P, TColor32>) {
        const std::int32_t a = std::int32_t(p >> 24);
        c[0] = a << 8;
        c[1] = std::int32_t((p >> 16) & 0xFF) * a;
        c[2] = std::int32_t((p >> 8) & 0xFF) * a;
        c[3] = std::int32_t(p & 0xFF) * a;
    } else {
        for (int i = 0; i < 4; ++i)
            c[i] = p.C[i];
    }
}

// acc holds the weighted sums (kWeightBits fraction bits) of the loaded values.
template <typename Out> inline void Store(const std::int32_t (&acc)[4], Out& out)
{
    if constexpr (std::is_same_v<Out, TColor32>) {
        constexpr int alphaShift = kWeightBits + 8;
        const std::uint32_t a =
            std::uint32_t(std::clamp((acc[0] + (1 << (alphaShift - 1))) >> alphaShift, 0, 255));
        if (acc[0] <= 0 || a == 0) {
            out = 0;
            return;
        }
        // colour = sum(w c a) / sum(w a), with sum(w a) carried as acc[0] / 256, rounded.
        // Numerator and divisor stay below 2^40, so the double quotient truncates exactly as
        // the integer division would (a fraction is never within rounding of a whole number)
        // and costs a fraction of a 64-bit division.
        const std::int64_t den = acc[0];
        const double divisor = double(den);
        std::uint32_t v = a;
        for (int i = 1; i < 4; ++i) {
            const double numerator = double(std::int64_t(acc[i]) * 256 + den / 2);
            const std::int64_t c = std::int64_t(numerator / divisor);
            v = v << 8 | std::uint32_t(std::clamp<std::int64_t>(c, 0, 255));
        }
        out = v;
    } else {
        constexpr std::int32_t half = 1 << (kWeightBits - 1);
        out.C[0] = std::uint16_t(std::clamp((acc[0] + half) >> kWeightBits, 0, 255 * 256));
        for (int i = 1; i < 4; ++i)
            out.C[i] = std::uint16_t(std::clamp((acc[i] + half) >> kWeightBits, 0, 255 * 255));
    }
}

template <typename P> struct Plane {
    int Width = 0, Height = 0;
    P* Pixels = nullptr;
    P* Row(int y) const { return Pixels + std::size_t(y) * std::size_t(Width); }
};

// Destination rows [rowBegin, rowEnd) from the taps of source rows (same width).
template <typename In, typename Out>
void ResampleRows(const Plane<In>& src, const Plane<Out>& dst, const AxisFilter& f, int rowBegin,
                  int rowEnd)
{
    const int width = src.Width;
    std::vector<std::int32_t> acc(std::size_t(width) * 4);
    for (int y = rowBegin; y < rowEnd; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const int* w = f.Weights.data() + f.Offset[y];
        for (int k = 0; k < f.Taps(y); ++k) {
            const In* s = src.Row(f.First[y] + k);
            const std::int32_t wk = w[k];
            std::int32_t* a = acc.data();
            for (int x = 0; x < width; ++x, a += 4) {
                std::int32_t c[4];
                Load(s[x], c);
                a[0] += wk * c[0];
                a[1] += wk * c[1];
                a[2] += wk * c[2];
                a[3] += wk * c[3];
            }
        }
        Out* d = dst.Row(y);
        for (int x = 0; x < width; ++x) {
            const std::int32_t c[4] = {acc[4 * std::size_t(x)], acc[4 * std::size_t(x) + 1],
                                       acc[4 * std::size_t(x) + 2], acc[4 * std::size_t(x) + 3]};
            Store(c, d[x]);
        }
    }
}

// Rows [rowBegin, rowEnd) of the destination, each column from the taps of source columns
// (same height).
template <typename In, typename Out>
void ResampleColumns(const Plane<In>& src, const Plane<Out>& dst, const AxisFilter& f, int rowBegin,
                     int rowEnd)
{
    for (int y = rowBegin; y < rowEnd; ++y) {
        const In* s = src.Row(y);
        Out* d = dst.Row(y);
        for (int x = 0; x < dst.Width; ++x) {
            const int* w = f.Weights.data() + f.Offset[x];
            const In* p = s + f.First[x];
            std::int32_t acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < f.Taps(x); ++k) {
                std::int32_t c[4];
                Load(p[k], c);
                const std::int32_t wk = w[k];
                acc[0] += wk * c[0];
                acc[1] += wk * c[1];
                acc[2] += wk * c[2];
                acc[3] += wk * c[3];
            }
            Store(acc, d[x]);
        }
    }
}

template <typename P> Plane<P> PlaneOf(P* pixels, int width, int height)
{
    return Plane<P>{width, height, pixels};
}

TBitmap32 Resample(const TBitmap32& src, int width, int height)
{
    const int sw = src.Width(), sh = src.Height();
    const AxisFilter fx = MakeAxisFilter(sw, width);
    const AxisFilter fy = MakeAxisFilter(sh, height);
    TBitmap32 out;
    out.SetSize(width, height);
    const auto in = PlaneOf(const_cast<TColor32*>(src.Bits()), sw, sh);
    const auto result = PlaneOf(out.Bits(), width, height);
    // Destination rows are independent: large pictures spread them over the cores.
    const int threads = std::int64_t(sw) * sh >= kPixelsPerThread ? 0 : 1;
    auto rows = [threads](const auto& from, const auto& to, const AxisFilter& f) {
        RunRangesInParallel(to.Height, threads,
                            [&](int begin, int end) { ResampleRows(from, to, f, begin, end); });
    };
    auto columns = [threads](const auto& from, const auto& to, const AxisFilter& f) {
        RunRangesInParallel(to.Height, threads,
                            [&](int begin, int end) { ResampleColumns(from, to, f, begin, end); });
    };
    std::vector<WidePixel> mid;
    if (width == sw) {
        rows(in, result, fy);
    } else if (height == sh) {
        columns(in, result, fx);
    } else if (std::int64_t(width) * sh <= std::int64_t(sw) * height) {
        // The pass that leaves the smaller intermediate picture runs first.
        mid.resize(std::size_t(width) * std::size_t(sh));
        const auto m = PlaneOf(mid.data(), width, sh);
        columns(in, m, fx);
        rows(m, result, fy);
    } else {
        mid.resize(std::size_t(sw) * std::size_t(height));
        const auto m = PlaneOf(mid.data(), sw, height);
        rows(in, m, fy);
        columns(m, result, fx);
    }
    return out;
}

} // namespace

void ResizeBitmap32(const TBitmap32& src, TBitmap32& dst, int width, int height)
{
    TBitmap32 result;
    if (PictureSizeAllowed(width, height)) {
        if (src.Empty())
            result.SetSize(width, height);
        else if (src.Width() == width && src.Height() == height)
            result = src;
        else
            result = Resample(src, width, height);
    }
    const TDrawMode drawMode = dst.DrawMode();
    const TCombineMode combineMode = dst.CombineMode();
    const unsigned masterAlpha = dst.MasterAlpha();
    TPixelCombineEvent onCombine = dst.OnPixelCombine();
    dst = std::move(result);
    dst.SetDrawMode(drawMode);
    dst.SetCombineMode(combineMode);
    dst.SetMasterAlpha(masterAlpha);
    dst.SetOnPixelCombine(std::move(onCombine));
}
