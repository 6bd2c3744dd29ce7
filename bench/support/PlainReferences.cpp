/*
 * Gives the benchmarks plain baselines to compare against. BM_PlainCopy times copy-constructing
 * the shared photo. One flood template serves both reading and painting, and the choice depends on
 * whether the bitmap type is const. The flood keeps a growing vector read through a head index as
 * its queue, plus one visited byte per pixel.
 */
#include "PlainReferences.h"

#include "PhotoPicture.h"

#include "kit/Filters.h"

#include <cstdint>
#include <type_traits>
#include <vector>

void BM_PlainCopy(benchmark::State& state)
{
    // Calling this before the loop keeps building the photo out of the timed part.
    const TBitmap32& photo = Photo24(); // made before the timing starts
    for (auto _ : state) {
        TBitmap32 copy(photo);
        // Keeps the copy from being optimised away.
        benchmark::DoNotOptimize(copy.Bits());
    }
}

namespace {

// Paints the reached pixels when the picture is not const.
template <class Bitmap>
std::size_t PlainFlood(Bitmap& b, int x0, int y0, int tolerance, TColor32 fill)
{
    // Decided at compile time: a const TBitmap32 instantiation contains no writes.
    constexpr bool Paint = !std::is_const_v<Bitmap>;
    const int W = b.Width(), H = b.Height();
    const TColor32 source = b.Pixel(x0, y0);
    std::vector<std::uint8_t> visited(std::size_t(W) * std::size_t(H));
    std::vector<std::uint32_t> queue;
    const std::uint32_t seed = std::uint32_t(y0) * std::uint32_t(W) + std::uint32_t(x0);
    visited[seed] = 1;
    if constexpr (Paint) b.Bits()[seed] = fill;
    queue.push_back(seed);
    // The queue never shrinks, and the head only moves forward. Each pixel is queued once, so
    // there are at most W * H entries. The final size is the count of pixels reached, seed
    // included.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t i = queue[head];
        const int x = int(i % std::uint32_t(W)), y = int(i / std::uint32_t(W));
        const int nx[4] = {x - 1, x, x + 1, x}, ny[4] = {y, y - 1, y, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= W || ny[k] >= H) continue;
            const std::uint32_t j = std::uint32_t(ny[k]) * std::uint32_t(W) + std::uint32_t(nx[k]);
            // Each neighbour is matched against the seed's colour, not its own neighbour's, so a
            // gradient cannot carry the flood along. A painted pixel is already visited, so the
            // fill colour is never compared.
            if (visited[j] || !ColorMatch(b.Bits()[j], source, tolerance)) continue;
            visited[j] = 1;
            if constexpr (Paint) b.Bits()[j] = fill;
            queue.push_back(j);
        }
    }
    benchmark::DoNotOptimize(queue.data());
    return queue.size();
}

} // namespace

std::size_t ReachPlainFlood(const TBitmap32& picture, int x, int y, int tolerance)
{
    // No painting happens here, so the fill value passed in is ignored.
    return PlainFlood(picture, x, y, tolerance, 0);
}

std::size_t PaintPlainFlood(TBitmap32& picture, int x, int y, int tolerance, TColor32 fill)
{
    return PlainFlood(picture, x, y, tolerance, fill);
}
