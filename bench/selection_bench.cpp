// The magic wand over a 24-megapixel photo at tolerance 32, beside a plain 4-connected flood
// of the same area (a queue of pixel indices and a byte a pixel), and the size of the region
// the wand keeps. The whole picture taken at tolerance 255 shows what a region of one band
// costs.
#include "engine/WandRegion.h"
#include "support/PhotoPicture.h"
#include "support/PlainReferences.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSeedX = 100;
constexpr int kSeedY = 100;

std::size_t PixelCount(const QRegion& region)
{
    std::size_t n = 0;
    for (const QRect& r : region)
        n += std::size_t(r.width()) * std::size_t(r.height());
    return n;
}

void Wand(benchmark::State& state)
{
    const TBitmap32& photo = Photo24();
    const int tolerance = int(state.range(0));
    QRegion region;
    for (auto _ : state) {
        region = WandRegion(photo, kSeedX, kSeedY, tolerance);
        benchmark::DoNotOptimize(region);
    }
    state.counters["pixels"] = double(PixelCount(region));
    state.counters["rects"] = double(region.rectCount());
    state.counters["region_bytes"] = double(region.rectCount()) * double(sizeof(QRect));
}

// The reference: neighbours left, up, right, down, each visited pixel queued once.
void PlainFlood(benchmark::State& state)
{
    const TBitmap32& b = Photo24();
    const int tolerance = int(state.range(0));
    std::size_t reached = 0;
    for (auto _ : state)
        reached = ReachPlainFlood(b, kSeedX, kSeedY, tolerance);
    state.counters["pixels"] = double(reached);
    state.counters["queue_bytes"] = double(reached) * sizeof(std::uint32_t);
}

BENCHMARK(Wand)->Arg(32)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFlood)->Arg(32)->Arg(255)->Unit(benchmark::kMillisecond);

} // namespace
