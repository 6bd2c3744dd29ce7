// Drawing a 24-megapixel bitmap onto another one, blended at master alpha 128, beside the
// plain per-pixel rule it must match and a plain copy of the same pixels; then merging,
// shrinking and turning the same picture.
#include "kit/Bitmap32.h"
#include "kit/Blend.h"
#include "kit/Transformations.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

TBitmap32 Noise(std::uint32_t seed)
{
    TBitmap32 b(kWidth, kHeight);
    std::uint32_t s = seed;
    TColor32* p = b.Bits();
    for (std::size_t i = 0; i < std::size_t(kWidth) * kHeight; ++i) {
        s = s * 1664525u + 1013904223u;
        p[i] = s;
    }
    return b;
}

const TBitmap32& Source()
{
    static const TBitmap32 src = [] {
        TBitmap32 b = Noise(1);
        b.SetDrawMode(dmBlend);
        b.SetMasterAlpha(128);
        return b;
    }();
    return src;
}

void Report(benchmark::State& state)
{
    state.counters["Mpx/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DrawBlendMaster128(benchmark::State& state)
{
    const TBitmap32& src = Source();
    TBitmap32 dst = Noise(2);
    for (auto _ : state) {
        src.DrawTo(dst, 0, 0);
        benchmark::ClobberMemory();
    }
    Report(state);
}

// The per-pixel rule in a plain loop: the reference the fast loop must equal.
void BM_BlendRegExPerPixel(benchmark::State& state)
{
    const TBitmap32& src = Source();
    TBitmap32 dst = Noise(2);
    const std::size_t n = std::size_t(kWidth) * kHeight;
    for (auto _ : state) {
        const TColor32* s = src.Bits();
        TColor32* d = dst.Bits();
        for (std::size_t i = 0; i < n; ++i)
            d[i] = BlendRegEx(s[i], d[i], 128);
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_DrawOpaqueCopy(benchmark::State& state)
{
    TBitmap32 src = Noise(1);
    TBitmap32 dst = Noise(2);
    for (auto _ : state) {
        src.DrawTo(dst, 0, 0);
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_DrawMergeMaster128(benchmark::State& state)
{
    TBitmap32 src = Noise(1);
    src.SetDrawMode(dmBlend);
    src.SetCombineMode(cmMerge);
    src.SetMasterAlpha(128);
    TBitmap32 dst = Noise(2);
    for (auto _ : state) {
        src.DrawTo(dst, 0, 0);
        benchmark::ClobberMemory();
    }
    Report(state);
}

// Shrinking the picture to a quarter of its width with the draft (box) resampler.
void BM_StretchDraftShrink(benchmark::State& state)
{
    TBitmap32 src = Noise(1);
    src.SetResampler(rkDraft);
    TBitmap32 dst(kWidth / 4, kHeight / 4);
    for (auto _ : state) {
        src.DrawTo(dst, dst.BoundsRect());
        benchmark::ClobberMemory();
    }
    Report(state);
}

// Turning an opaque picture by 30 degrees about its centre, bilinear with a transparent edge.
void BM_TransformRotate30Linear(benchmark::State& state)
{
    TBitmap32 src = Noise(1);
    src.ResetAlpha();
    src.SetResampler(rkLinear);
    src.SetPixelAccessMode(pamTransparentEdge);
    TAffineTransformation t;
    t.SetSrcRect(QRectF(src.BoundsRect()));
    t.Rotate(kWidth / 2.0, kHeight / 2.0, 30);
    TBitmap32 dst(kWidth, kHeight);
    for (auto _ : state) {
        Transform(dst, src, t);
        benchmark::ClobberMemory();
    }
    Report(state);
}

} // namespace

BENCHMARK(BM_DrawBlendMaster128)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BlendRegExPerPixel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DrawOpaqueCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DrawMergeMaster128)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StretchDraftShrink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformRotate30Linear)->Unit(benchmark::kMillisecond);
