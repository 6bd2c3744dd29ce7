#include "imaging/PngRowFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Sum of the bytes read as signed, each taken as its magnitude. Summed in blocks short
// enough for 32-bit sums, so the loop stays on vector registers.
std::uint64_t SumOfMagnitudes(const std::uint8_t* p, std::size_t n)
{
    constexpr std::size_t kBlock = 1 << 16;
    std::uint64_t total = 0;
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t end = std::min(n, start + kBlock);
        std::uint32_t sum = 0;
        for (std::size_t i = start; i < end; ++i) {
            const int v = std::int8_t(p[i]);
            sum += std::uint32_t(v < 0 ? -v : v);
        }
        total += sum;
    }
    return total;
}

int Paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// The four predicting filters into sub, up, average, paeth. The first pixel has no left
// neighbour; past it every byte depends on unfiltered bytes only, so the loops vectorise.
template <int Bpp>
void FilterAll(const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::uint8_t* sub,
               std::uint8_t* up, std::uint8_t* average, std::uint8_t* paeth)
{
    const std::size_t lead = std::min<std::size_t>(Bpp, n);
    for (std::size_t i = 0; i < lead; ++i) {
        sub[i] = row[i];
        up[i] = std::uint8_t(row[i] - prior[i]);
        average[i] = std::uint8_t(row[i] - (prior[i] >> 1));
        paeth[i] = std::uint8_t(row[i] - prior[i]); // Paeth(0, b, 0) is b
    }
    for (std::size_t i = lead; i < n; ++i)
        sub[i] = std::uint8_t(row[i] - row[i - Bpp]);
    for (std::size_t i = lead; i < n; ++i)
        up[i] = std::uint8_t(row[i] - prior[i]);
    for (std::size_t i = lead; i < n; ++i)
        average[i] = std::uint8_t(row[i] - ((row[i - Bpp] + prior[i]) >> 1));
    for (std::size_t i = lead; i < n; ++i)
        paeth[i] = std::uint8_t(row[i] - Paeth(row[i - Bpp], prior[i], prior[i - Bpp]));
}

} // namespace

TPngFilter FilterPngRow(const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
                        int bytesPerPixel, std::uint8_t* out, std::uint8_t* scratch)
{
    std::uint8_t* sub = scratch;
    std::uint8_t* up = scratch + rowBytes;
    std::uint8_t* average = scratch + 2 * rowBytes;
    std::uint8_t* paeth = scratch + 3 * rowBytes;
    if (bytesPerPixel == 3)
        FilterAll<3>(row, prior, rowBytes, sub, up, average, paeth);
    else
        FilterAll<4>(row, prior, rowBytes, sub, up, average, paeth);
    const std::uint8_t* const candidates[5] = {row, sub, up, average, paeth};

    int best = 0;
    std::uint64_t bestSum = SumOfMagnitudes(row, rowBytes);
    for (int f = 1; f < 5; ++f) {
        const std::uint64_t sum = SumOfMagnitudes(candidates[f], rowBytes);
        if (sum < bestSum) {
            best = f;
            bestSum = sum;
        }
    }
    out[0] = std::uint8_t(best);
    std::memcpy(out + 1, candidates[best], rowBytes);
    return TPngFilter(best);
}
