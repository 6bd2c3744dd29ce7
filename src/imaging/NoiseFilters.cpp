#include "imaging/NoiseFilters.h"

#include "imaging/ParallelRanges.h"
#include "imaging/PixelMath.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

using pixelmath::ClampByte;

namespace {

int Channel(TColor32 c, int shift) { return int((c >> shift) & 0xFF); }

// A well-mixed 64-bit hash of x (the SplitMix64 finaliser).
std::uint64_t SplitMix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Calls visit(x, y, pixel, means) for every pixel with alpha > 0, with the means (R, G, B,
// div count) of the visible pixels of its window in the unchanged source. Column sums over
// the window's rows slide down the picture, so each row costs one prefix pass.
template <typename Visit> void ForEachWindowMean(const TBitmap32& source, int radius, Visit visit)
{
    const int w = source.Width(), h = source.Height();
    const int r = std::max(radius, 0);
    // Per column: sums of R, G, B and the count of visible pixels.
    std::vector<std::array<std::int64_t, 4>> columns(std::size_t(w), {0, 0, 0, 0});
    const auto addRow = [&](int y, int sign) {
        const TColor32* row = source.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            auto& c = columns[std::size_t(x)];
            c[0] += sign * Channel(row[x], 16);
            c[1] += sign * Channel(row[x], 8);
            c[2] += sign * Channel(row[x], 0);
            c[3] += sign;
        }
    };
    for (int y = 0; y <= std::min(r, h - 1); ++y)
        addRow(y, 1);
    std::vector<std::array<std::int64_t, 4>> prefix(std::size_t(w) + 1, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            if (y + r < h) addRow(y + r, 1);
            if (y - r - 1 >= 0) addRow(y - r - 1, -1);
        }
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                prefix[std::size_t(x) + 1][std::size_t(k)] =
                    prefix[std::size_t(x)][std::size_t(k)] +
                    columns[std::size_t(x)][std::size_t(k)];
        const TColor32* row = source.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            const std::size_t x0 = std::size_t(std::max(x - r, 0));
            const std::size_t x1 = std::size_t(std::min(x + r, w - 1)) + 1;
            std::array<int, 3> means{};
            const std::int64_t count = prefix[x1][3] - prefix[x0][3]; // at least the pixel
            for (std::size_t k = 0; k < 3; ++k)
                means[k] = int((prefix[x1][k] - prefix[x0][k]) / count);
            visit(x, y, row[x], means);
        }
    }
}

} // namespace

void AddNoise(TBitmap32& bitmap, int range, bool monochrome, std::uint32_t seed)
{
    if (range <= 0 || bitmap.Empty()) return;
    // Each pixel's offsets come from a hash of the seed and the pixel's index, so rows can be
    // worked on several threads and a pixel's noise never depends on the pixels before it.
    const std::uint64_t key = SplitMix64(std::uint64_t(seed) << 32 | 0x9E3779B9u);
    const int half = range >> 1;
    const auto draw = [range, half](std::uint64_t bits) {
        return int(((bits & 0x1FFFFF) * std::uint64_t(range)) >> 21) - half;
    };
    const int w = bitmap.Width();
    TColor32* const pixels = bitmap.Bits(); // the pixels are the bitmap's own before threads start
    const int threads = std::int64_t(w) * bitmap.Height() >= (1 << 20) ? 0 : 1;
    RunRangesInParallel(bitmap.Height(), threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            TColor32* p = pixels + std::size_t(y) * std::size_t(w);
            for (int x = 0; x < w; ++x) {
                const TColor32 c = p[x];
                if ((c >> 24) == 0) continue;
                const std::uint64_t bits =
                    SplitMix64(key + std::uint64_t(y) * std::uint64_t(w) + std::uint64_t(x));
                const int r = draw(bits);
                const int g = monochrome ? r : draw(bits >> 21);
                const int b = monochrome ? r : draw(bits >> 42);
                p[x] = (c & 0xFF000000u) | TColor32(ClampByte(Channel(c, 16) + r)) << 16 |
                       TColor32(ClampByte(Channel(c, 8) + g)) << 8 |
                       TColor32(ClampByte(Channel(c, 0) + b));
            }
        }
    });
}

void SoftenBitmap(TBitmap32& bitmap, int radius)
{
    if (bitmap.Width() < 3 || bitmap.Height() < 3) return;
    const TBitmap32 source = bitmap;
    ForEachWindowMean(source, radius,
                      [&](int x, int y, TColor32 c, const std::array<int, 3>& means) {
                          TColor32 result = c & 0xFF000000u;
                          for (int k = 0; k < 3; ++k) {
                              const int v = Channel(c, 16 - 8 * k);
                              const int soft = ClampByte(v + (means[std::size_t(k)] - v) / 3);
                              result |= TColor32(soft) << (16 - 8 * k);
                          }
                          bitmap.SetPixel(x, y, result);
                      });
}

void DenoiseBitmap(TBitmap32& bitmap, int radius, int threshold)
{
    if (bitmap.Width() < 3 || bitmap.Height() < 3) return;
    const TBitmap32 source = bitmap;
    ForEachWindowMean(
        source, radius, [&](int x, int y, TColor32 c, const std::array<int, 3>& means) {
            bool near = false;
            for (int k = 0; k < 3; ++k)
                near =
                    near || std::abs(means[std::size_t(k)] - Channel(c, 16 - 8 * k)) <= threshold;
            if (!near) return;
            bitmap.SetPixel(x, y,
                            (c & 0xFF000000u) | TColor32(means[0]) << 16 | TColor32(means[1]) << 8 |
                                TColor32(means[2]));
        });
}
