#include "imaging/GaussianBlur.h"

#include "imaging/GaussianKernels.h"
#include "imaging/ParallelRanges.h"
#include "imaging/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Lines (rows or columns) filtered together: the recursive filter runs across the lines of a
// block at once, the run-length filter line by line.
constexpr int kIirBlockLines = 16;
constexpr int kRleBlockLinesVertical = 16;
constexpr int kRleBlockLinesHorizontal = 1;

struct TAlphaTables {
    // [alpha][channel] = round(channel * alpha / 255)
    std::uint8_t Premultiply[256][256];
    // [alpha][channel] = clamp(round(channel * 255 / alpha)) for alpha > 0
    std::uint8_t Unpremultiply[256][256];
};

const TAlphaTables& AlphaTables()
{
    static const TAlphaTables* tables = [] {
        auto* t = new TAlphaTables;
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c) {
                t->Premultiply[a][c] = std::uint8_t(pixelmath::RoundHalfEvenDiv(c * a, 255));
                t->Unpremultiply[a][c] =
                    a == 0 ? std::uint8_t(c)
                           : std::uint8_t(pixelmath::ClampByte64(
                                 pixelmath::RoundHalfEvenDiv(std::int64_t(c) * 255, a)));
            }
        return t;
    }();
    return *tables;
}

// The pixels of one pass: line j, sample p is at Bits + LineStride * j + SampleStride * p.
struct TPassGeometry {
    TColor32* Bits = nullptr;
    std::size_t LineStride = 0;
    std::size_t SampleStride = 0;
    int Lines = 0;
    int Count = 0;
    TColor32* Pixel(int line, int pos) const
    {
        return Bits + LineStride * std::size_t(line) + SampleStride * std::size_t(pos);
    }
};

// R, G, B become round(channel * alpha / 255); alpha is kept.
inline TColor32 Premultiplied(TColor32 c, const TAlphaTables& t)
{
    const unsigned a = c >> 24;
    if (a == 255) return c;
    const std::uint8_t* pre = t.Premultiply[a];
    return (c & 0xFF000000u) | (TColor32(pre[(c >> 16) & 0xFF]) << 16) |
           (TColor32(pre[(c >> 8) & 0xFF]) << 8) | TColor32(pre[c & 0xFF]);
}

// Pixels with 0 < alpha < 255 get R, G, B = clamp(round(channel * 255 / alpha)); alpha 0 and
// 255 keep the filtered values.
inline TColor32 Unpremultiplied(TColor32 c, const TAlphaTables& t)
{
    const unsigned a = c >> 24;
    if (a == 0 || a == 255) return c;
    const std::uint8_t* un = t.Unpremultiply[a];
    return (c & 0xFF000000u) | (TColor32(un[(c >> 16) & 0xFF]) << 16) |
           (TColor32(un[(c >> 8) & 0xFF]) << 8) | TColor32(un[c & 0xFF]);
}

// Where the samples of a block live: lane = line * 4 + byte of the pixel (blue, green, red,
// alpha); sample `pos` of a lane is at pos * lanes + lane when interleaved (so a pixel's four
// bytes stay together), at lane * count + pos when planar.
template <bool Interleaved> struct TBlockLayout {
    int Count = 0;
    int Lanes = 0;
    void Put(std::uint8_t* block, int line, int pos, TColor32 c) const
    {
        if constexpr (Interleaved) {
            std::memcpy(block + std::size_t(pos) * std::size_t(Lanes) + std::size_t(line) * 4, &c,
                        4);
        } else {
            std::uint8_t* at =
                block + std::size_t(line) * 4 * std::size_t(Count) + std::size_t(pos);
            for (int k = 0; k < 4; ++k)
                at[std::size_t(k) * std::size_t(Count)] = std::uint8_t(c >> (8 * k));
        }
    }
    TColor32 Take(const std::uint8_t* block, int line, int pos) const
    {
        TColor32 c = 0;
        if constexpr (Interleaved) {
            std::memcpy(&c, block + std::size_t(pos) * std::size_t(Lanes) + std::size_t(line) * 4,
                        4);
        } else {
            const std::uint8_t* at =
                block + std::size_t(line) * 4 * std::size_t(Count) + std::size_t(pos);
            for (int k = 0; k < 4; ++k)
                c |= TColor32(at[std::size_t(k) * std::size_t(Count)]) << (8 * k);
        }
        return c;
    }
};

// Copies n pixels through `convert`, from `in` (a pixel every inStep bytes) to `out` (every
// outStep bytes). `convert` leaves opaque pixels as they are, so four opaque pixels in a row,
// most of a photo, are copied straight.
template <typename Convert>
inline void CopyPixels(const std::uint8_t* in, std::size_t inStep, std::uint8_t* out,
                       std::size_t outStep, int n, const Convert& convert)
{
    int i = 0;
    for (; i + 4 <= n; i += 4, in += 4 * inStep, out += 4 * outStep) {
        TColor32 c[4];
        for (std::size_t k = 0; k < 4; ++k)
            std::memcpy(&c[k], in + k * inStep, 4);
        if ((c[0] & c[1] & c[2] & c[3]) < 0xFF000000u)
            for (TColor32& pixel : c)
                pixel = convert(pixel);
        for (std::size_t k = 0; k < 4; ++k)
            std::memcpy(out + k * outStep, &c[k], 4);
    }
    for (; i < n; ++i, in += inStep, out += outStep) {
        TColor32 c;
        std::memcpy(&c, in, 4);
        c = convert(c);
        std::memcpy(out, &c, 4);
    }
}

inline const std::uint8_t* BytesOf(const TColor32* p)
{
    return reinterpret_cast<const std::uint8_t*>(p);
}
inline std::uint8_t* BytesOf(TColor32* p) { return reinterpret_cast<std::uint8_t*>(p); }

// Each sample of a column is on a row of its own, too far from the last for the processor to
// guess: the rows a little ahead are asked for.
constexpr int kRowsAhead = 8;

// Copies the premultiplied pixels of lines [first, first + lines) into the block, walking the
// picture in memory order.
template <bool Interleaved>
void GatherPremultiplied(const TPassGeometry& g, int first, int lines,
                         const TBlockLayout<Interleaved>& layout, std::uint8_t* block)
{
    const TAlphaTables& t = AlphaTables();
    const auto premultiplied = [&t](TColor32 c) { return Premultiplied(c, t); };
    if (g.SampleStride == 1) {
        for (int j = 0; j < lines; ++j) {
            const TColor32* row = g.Pixel(first + j, 0);
            if constexpr (Interleaved) {
                CopyPixels(BytesOf(row), 4, block + std::size_t(j) * 4, std::size_t(layout.Lanes),
                           g.Count, premultiplied);
            } else {
                for (int p = 0; p < g.Count; ++p)
                    layout.Put(block, j, p, Premultiplied(row[p], t));
            }
        }
    } else {
        for (int p = 0; p < g.Count; ++p) {
            if (p + kRowsAhead < g.Count) __builtin_prefetch(g.Pixel(first, p + kRowsAhead));
            const TColor32* row = g.Pixel(first, p);
            if constexpr (Interleaved) {
                CopyPixels(BytesOf(row), 4, block + std::size_t(p) * std::size_t(layout.Lanes), 4,
                           lines, premultiplied);
            } else {
                for (int j = 0; j < lines; ++j)
                    layout.Put(block, j, p, Premultiplied(row[j], t));
            }
        }
    }
}

// Writes the filtered samples back, colour divided by alpha again.
template <bool Interleaved>
void ScatterUnpremultiplied(const TPassGeometry& g, int first, int lines,
                            const TBlockLayout<Interleaved>& layout, const std::uint8_t* block)
{
    const TAlphaTables& t = AlphaTables();
    const auto unpremultiplied = [&t](TColor32 c) { return Unpremultiplied(c, t); };
    if (g.SampleStride == 1) {
        for (int j = 0; j < lines; ++j) {
            TColor32* row = g.Pixel(first + j, 0);
            if constexpr (Interleaved) {
                CopyPixels(block + std::size_t(j) * 4, std::size_t(layout.Lanes), BytesOf(row), 4,
                           g.Count, unpremultiplied);
            } else {
                for (int p = 0; p < g.Count; ++p)
                    row[p] = Unpremultiplied(layout.Take(block, j, p), t);
            }
        }
    } else {
        for (int p = 0; p < g.Count; ++p) {
            TColor32* row = g.Pixel(first, p);
            if constexpr (Interleaved) {
                CopyPixels(block + std::size_t(p) * std::size_t(layout.Lanes), 4, BytesOf(row), 4,
                           lines, unpremultiplied);
            } else {
                for (int j = 0; j < lines; ++j)
                    row[j] = Unpremultiplied(layout.Take(block, j, p), t);
            }
        }
    }
}

TPassGeometry PassGeometry(TBitmap32& image, bool vertical)
{
    TPassGeometry g;
    g.Bits = image.Bits();
    const std::size_t width = std::size_t(image.Width());
    if (vertical) {
        g.LineStride = 1;
        g.SampleStride = width;
        g.Lines = image.Width();
        g.Count = image.Height();
    } else {
        g.LineStride = width;
        g.SampleStride = 1;
        g.Lines = image.Height();
        g.Count = image.Width();
    }
    return g;
}

// One pass over every line of the picture, the blocks of lines shared among the threads.
template <typename FilterBlock>
void RunPass(const TPassGeometry& g, int blockLines, int threads, const FilterBlock& filterBlock)
{
    const int blocks = (g.Lines + blockLines - 1) / blockLines;
    RunRangesInParallel(blocks, threads, [&](int begin, int end) {
        const std::size_t capacity = std::size_t(blockLines) * 4 * std::size_t(g.Count);
        std::vector<std::uint8_t> src(capacity), dst(capacity);
        auto work = filterBlock.MakeWork();
        for (int b = begin; b < end; ++b) {
            const int first = b * blockLines;
            const int lines = std::min(blockLines, g.Lines - first);
            const TBlockLayout<FilterBlock::Interleaved> layout{g.Count, lines * 4};
            GatherPremultiplied(g, first, lines, layout, src.data());
            filterBlock(src.data(), dst.data(), layout, work);
            ScatterUnpremultiplied(g, first, lines, layout, dst.data());
        }
    });
}

struct TRleBlockFilter {
    static constexpr bool Interleaved = false;
    TGaussRleCurve Curve;
    TGaussRleWork MakeWork() const { return {}; }
    void operator()(const std::uint8_t* src, std::uint8_t* dst,
                    const TBlockLayout<Interleaved>& layout, TGaussRleWork& work) const
    {
        for (int lane = 0; lane < layout.Lanes; ++lane) {
            const std::size_t offset = std::size_t(lane) * std::size_t(layout.Count);
            BlurLineRle(src + offset, layout.Count, dst + offset, Curve, work);
        }
    }
};

struct TIirBlockFilter {
    static constexpr bool Interleaved = true;
    TGaussIirCoefficients Coefficients;
    std::vector<double> MakeWork() const { return {}; }
    void operator()(const std::uint8_t* src, std::uint8_t* dst,
                    const TBlockLayout<Interleaved>& layout, std::vector<double>& work) const
    {
        BlurLanesIir(src, layout.Count, layout.Lanes, dst, Coefficients, work);
    }
};

void BlurPass(TBitmap32& image, bool vertical, double radius, TgmBlurMethod method, int threads)
{
    const TPassGeometry g = PassGeometry(image, vertical);
    const double sigma = GaussSigmaForRadius(radius);
    if (method == gbmBlurIIR) {
        const TIirBlockFilter filter{MakeGaussIirCoefficients(sigma)};
        RunPass(g, kIirBlockLines, threads, filter);
    } else {
        const TRleBlockFilter filter{MakeGaussRleCurve(sigma)};
        RunPass(g, vertical ? kRleBlockLinesVertical : kRleBlockLinesHorizontal, threads, filter);
    }
}

// Not-a-number and infinite radii count as 0; huge ones are limited.
double UsableRadius(double r)
{
    if (!std::isfinite(r)) return 0.0;
    return std::clamp(r, -TgmGimpGaussianBlur::MaxRadius, TgmGimpGaussianBlur::MaxRadius);
}

} // namespace

void TgmGimpGaussianBlur::Execute(TBitmap32& AImage) const
{
    if (AImage.Empty()) return;
    const double horizontal = UsableRadius(FHorizontal);
    const double vertical = UsableRadius(FVertical);
    const TgmBlurMethod method = horizontal > 1.0 && vertical > 1.0 ? FBlurMethod : gbmBlurRLE;
    if (vertical > 0.0) BlurPass(AImage, true, vertical, method, FThreadCount);
    if (horizontal > 0.0) BlurPass(AImage, false, horizontal, method, FThreadCount);
}
