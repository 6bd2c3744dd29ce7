#include "imaging/NoiseFilters.h"

#include "imaging/PixelMath.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

using pixelmath::ClampByte;

namespace {

int Channel(TColor32 c, int shift) { return int((c >> shift) & 0xFF); }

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
    if (range <= 0) return;
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> draw(0, range - 1);
    const int half = range >> 1;
    TColor32* p = bitmap.Bits();
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(std::max(bitmap.Height(), 0));
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = p[i];
        if ((c >> 24) == 0) continue;
        int offsets[3];
        offsets[0] = draw(generator) - half;
        offsets[1] = monochrome ? offsets[0] : draw(generator) - half;
        offsets[2] = monochrome ? offsets[0] : draw(generator) - half;
        p[i] = (c & 0xFF000000u) | TColor32(ClampByte(Channel(c, 16) + offsets[0])) << 16 |
               TColor32(ClampByte(Channel(c, 8) + offsets[1])) << 8 |
               TColor32(ClampByte(Channel(c, 0) + offsets[2]));
    }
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
