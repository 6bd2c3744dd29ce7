// The magic wand over a 24-megapixel photo at tolerance 32, beside a plain 4-connected flood
// of the same area (a queue of pixel indices and a byte a pixel), and the size of the region
// the wand keeps. The whole picture taken at tolerance 255 shows what a region of one band
// costs.
#include "engine/WandRegion.h"
#include "support/PhotoPicture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kSeedX = 100;
constexpr int kSeedY = 100;

const TBitmap32& Photo()
{
    static const TBitmap32 photo = MakePhotoPicture(kWidth, kHeight);
    return photo;
}

std::size_t PixelCount(const QRegion& region)
{
    std::size_t n = 0;
    for (const QRect& r : region)
        n += std::size_t(r.width()) * std::size_t(r.height());
    return n;
}

void Wand(benchmark::State& state)
{
    const TBitmap32& photo = Photo();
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
    const TBitmap32& b = Photo();
    const int tolerance = int(state.range(0));
    std::size_t reached = 0;
    for (auto _ : state) {
        const int W = b.Width(), H = b.Height();
        const TColor32 source = b.Pixel(kSeedX, kSeedY);
        std::vector<std::uint8_t> visited(std::size_t(W) * std::size_t(H));
        std::vector<std::uint32_t> queue;
        const std::uint32_t seed = std::uint32_t(kSeedY) * std::uint32_t(W) + kSeedX;
        visited[seed] = 1;
        queue.push_back(seed);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint32_t i = queue[head];
            const int x = int(i % std::uint32_t(W)), y = int(i / std::uint32_t(W));
            const int nx[4] = {x - 1, x, x + 1, x}, ny[4] = {y, y - 1, y, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= W || ny[k] >= H) continue;
                const std::uint32_t j =
                    std::uint32_t(ny[k]) * std::uint32_t(W) + std::uint32_t(nx[k]);
                if (visited[j] || !ColorMatch(b.Bits()[j], source, tolerance)) continue;
                visited[j] = 1;
                queue.push_back(j);
            }
        }
        reached = queue.size();
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["pixels"] = double(reached);
    state.counters["queue_bytes"] = double(reached) * sizeof(std::uint32_t);
}

BENCHMARK(Wand)->Arg(32)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFlood)->Arg(32)->Arg(255)->Unit(benchmark::kMillisecond);

} // namespace
