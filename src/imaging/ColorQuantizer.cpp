/*
 * Reduces a bitmap to a palette plus one byte index per pixel. QuantizeColours first collects
 * exact colours. If more than maxColours distinct RGB values appear, it builds a median-cut
 * palette from a 5-bits-per-channel histogram instead, then maps pixels with Floyd-Steinberg
 * diffusion through a cached nearest-colour search. Pixels with alpha below skipBelowAlpha are
 * skipped by every stage.
 */
#include "imaging/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

constexpr TColor32 kRgbMask = 0x00FFFFFFu;

// The distinct colours when there are at most maxColours of them, in order of appearance.
bool CollectExactPalette(const TBitmap32& bitmap, int maxColours, int skipBelowAlpha,
                         std::vector<TColor32>& palette,
                         std::unordered_map<TColor32, std::uint8_t>& indexOf)
{
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    const TColor32* p = bitmap.Bits();
    // Comparing with the previous colour skips the map lookup for runs of equal pixels.
    TColor32 last = 0xFFFFFFFFu; // not an RGB value: forces the first lookup
    for (std::size_t i = 0; i < n; ++i) {
        if (int(AlphaComponent(p[i])) < skipBelowAlpha) continue;
        const TColor32 rgb = p[i] & kRgbMask;
        if (rgb == last) continue;
        last = rgb;
        if (indexOf.count(rgb)) continue;
        // This returns false as soon as colour maxColours + 1 appears, leaving palette and indexOf
        // only partly filled.
        if (int(palette.size()) == maxColours) return false;
        // Because maxColours is at most 256, every index fits in a uint8_t.
        indexOf.emplace(rgb, std::uint8_t(palette.size()));
        palette.push_back(rgb | 0xFF000000u);
    }
    return true;
}

// One occupied cell of a 5-5-5 histogram with the sums of the true colours in it.
struct Cell {
    std::uint64_t Count = 0;
    std::uint64_t Sum[3] = {0, 0, 0};
    // Mean is only called on occupied cells, so Count is never zero here.
    double Mean(int axis) const { return double(Sum[axis]) / double(Count); }
};

struct Box {
    std::size_t Begin, End; // range of cells
    double Error;           // spread of the cells around the box mean, weighted by count
    int Axis;               // axis of largest spread
};

Box MakeBox(const std::vector<Cell>& cells, std::size_t begin, std::size_t end)
{
    double n = 0, s[3] = {0, 0, 0}, s2[3] = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        const double c = double(cells[i].Count);
        n += c;
        for (int a = 0; a < 3; ++a) {
            const double m = cells[i].Mean(a);
            s[a] += c * m;
            s2[a] += c * m * m;
        }
    }
    Box box{begin, end, 0.0, 0};
    double best = -1;
    for (int a = 0; a < 3; ++a) {
        // This equals n times the weighted variance along axis a. Example: two cells of count 1 at
        // means 0 and 10 give 100 - 100 / 2 = 50.
        const double spread = s2[a] - s[a] * s[a] / n;
        box.Error += spread;
        if (spread > best) {
            best = spread;
            box.Axis = a;
        }
    }
    return box;
}

std::vector<TColor32> MedianCutPalette(const TBitmap32& bitmap, int maxColours, int skipBelowAlpha)
{
    // There are 32768 cells, 32 levels per channel.
    std::vector<Cell> histogram(1 << 15);
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    const TColor32* p = bitmap.Bits();
    for (std::size_t i = 0; i < n; ++i) {
        if (int(AlphaComponent(p[i])) < skipBelowAlpha) continue;
        const unsigned r = RedComponent(p[i]), g = GreenComponent(p[i]), b = BlueComponent(p[i]);
        // Example: (255, 0, 8) lands in cell 31 << 10 | 0 << 5 | 1 = 31745.
        Cell& c = histogram[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
        c.Count++;
        c.Sum[0] += r;
        c.Sum[1] += g;
        c.Sum[2] += b;
    }
    std::vector<Cell> cells;
    // Occupied cells are kept in index order. Every box is a contiguous, disjoint range of this
    // vector.
    for (const Cell& c : histogram)
        if (c.Count) cells.push_back(c);
    if (cells.empty()) return {};

    // Split the box of largest spread at the weighted median of its widest axis.
    std::vector<Box> boxes{MakeBox(cells, 0, cells.size())};
    while (int(boxes.size()) < maxColours) {
        // Boxes with two or more cells rank above single-cell ones; among those, the larger error
        // wins.
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            const bool aSplittable = a.End - a.Begin > 1, bSplittable = b.End - b.Begin > 1;
            if (aSplittable != bSplittable) return bSplittable;
            return a.Error < b.Error;
        });
        // The loop stops early when no box can be split, so the palette may hold fewer than
        // maxColours entries.
        if (it->End - it->Begin < 2 || it->Error <= 0) break;
        const Box box = *it;
        // Sorting only this box's range leaves the ranges of the other boxes intact.
        std::sort(cells.begin() + long(box.Begin), cells.begin() + long(box.End),
                  [axis = box.Axis](const Cell& a, const Cell& b) {
                      return a.Mean(axis) < b.Mean(axis);
                  });
        std::uint64_t total = 0, running = 0;
        for (std::size_t i = box.Begin; i < box.End; ++i)
            total += cells[i].Count;
        // The split is the first point where the cumulative count reaches half the total, kept
        // between Begin + 1 and End - 1 so both halves are non-empty. Example: counts 1, 1, 6
        // split after the second cell.
        std::size_t split = box.Begin + 1;
        for (std::size_t i = box.Begin; i + 1 < box.End; ++i) {
            running += cells[i].Count;
            split = i + 1;
            if (running * 2 >= total) break;
        }
        *it = MakeBox(cells, box.Begin, split);
        boxes.push_back(MakeBox(cells, split, box.End));
    }

    std::vector<TColor32> palette;
    for (const Box& box : boxes) {
        std::uint64_t count = 0, sum[3] = {0, 0, 0};
        for (std::size_t i = box.Begin; i < box.End; ++i) {
            count += cells[i].Count;
            for (int a = 0; a < 3; ++a)
                sum[a] += cells[i].Sum[a];
        }
        // Each entry is the count-weighted mean of the box, rounded half up.
        palette.push_back(Color32(unsigned((sum[0] + count / 2) / count),
                                  unsigned((sum[1] + count / 2) / count),
                                  unsigned((sum[2] + count / 2) / count)));
    }
    return palette;
}

// Nearest palette entry, cached per 6-6-6 cell of the colour cube.
class NearestColour {
public:
    explicit NearestColour(const std::vector<TColor32>& palette)
        : FPalette(palette), FCache(1 << 18, -1)
    {
    }
    int operator()(int r, int g, int b)
    {
        // 6 bits per channel, giving a key range of 1 << 18; -1 marks an empty cache entry.
        const int key = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
        int& cached = FCache[std::size_t(key)];
        // The search uses the cell centre, so every colour of a 4x4x4 cell shares one entry.
        // Example: r = 13 is searched as 14.
        if (cached < 0) cached = Search((r & ~3) | 2, (g & ~3) | 2, (b & ~3) | 2);
        return cached;
    }

private:
    int Search(int r, int g, int b) const
    {
        // The strict comparison means ties keep the lower palette index.
        int best = 0, bestDistance = 1 << 30;
        for (std::size_t i = 0; i < FPalette.size(); ++i) {
            const int dr = r - RedComponent(FPalette[i]);
            const int dg = g - GreenComponent(FPalette[i]);
            const int db = b - BlueComponent(FPalette[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        return best;
    }
    // The palette is held by reference and must outlive this object.
    const std::vector<TColor32>& FPalette;
    std::vector<int> FCache;
};

// Floyd-Steinberg: the error of each pixel goes 7/16 right, 3/16 down-left, 5/16 down,
// 1/16 down-right.
void DitherToPalette(const TBitmap32& bitmap, const std::vector<TColor32>& palette,
                     int skipBelowAlpha, std::vector<std::uint8_t>& indices)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    NearestColour nearest(palette);
    // Errors in 1/16 units, one pixel of padding on each side.
    std::vector<std::array<int, 3>> current(std::size_t(w) + 2), next(std::size_t(w) + 2);
    for (int y = 0; y < h; ++y) {
        // Next collects the errors for the row below; the swap at the end of the row makes it
        // current.
        std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
        const TColor32* row = bitmap.ScanLine(y);
        std::uint8_t* out = indices.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            const TColor32 p = row[x];
            if (int(AlphaComponent(p)) < skipBelowAlpha) {
                // Skipped pixels neither use the error arriving at them nor pass any on.
                out[x] = 0;
                continue;
            }
            const int src[3] = {RedComponent(p), GreenComponent(p), BlueComponent(p)};
            int v[3];
            for (int a = 0; a < 3; ++a)
                v[a] =
                    std::clamp(src[a] + current[std::size_t(x) + 1][std::size_t(a)] / 16, 0, 255);
            const int index = nearest(v[0], v[1], v[2]);
            out[x] = std::uint8_t(index);
            const TColor32 chosen = palette[std::size_t(index)];
            const int got[3] = {RedComponent(chosen), GreenComponent(chosen),
                                BlueComponent(chosen)};
            for (int a = 0; a < 3; ++a) {
                // The error is measured from the adjusted value v, not from the source pixel.
                const int e = v[a] - got[a];
                current[std::size_t(x) + 2][std::size_t(a)] += e * 7;
                next[std::size_t(x)][std::size_t(a)] += e * 3;
                next[std::size_t(x) + 1][std::size_t(a)] += e * 5;
                next[std::size_t(x) + 2][std::size_t(a)] += e;
            }
        }
        std::swap(current, next);
    }
}

} // namespace

TIndexedPicture QuantizeColours(const TBitmap32& bitmap, int maxColours, int skipBelowAlpha)
{
    // Clamping guarantees at least two and at most 256 entries, so every index fits a byte.
    maxColours = std::clamp(maxColours, 2, 256);
    TIndexedPicture result;
    result.Width = bitmap.Width();
    result.Height = bitmap.Height();
    result.Indices.assign(std::size_t(result.Width) * std::size_t(result.Height), 0);
    // An empty bitmap returns an empty palette and empty indices.
    if (bitmap.Empty()) return result;

    std::unordered_map<TColor32, std::uint8_t> indexOf;
    if (CollectExactPalette(bitmap, maxColours, skipBelowAlpha, result.Palette, indexOf)) {
        const std::size_t n = result.Indices.size();
        const TColor32* p = bitmap.Bits();
        for (std::size_t i = 0; i < n; ++i)
            if (int(AlphaComponent(p[i])) >= skipBelowAlpha)
                result.Indices[i] = indexOf[p[i] & kRgbMask];
        // When every pixel is skipped, one black entry makes index 0 valid.
        if (result.Palette.empty()) result.Palette.push_back(clBlack32);
        return result;
    }
    // This branch runs only after more than maxColours distinct colours were seen, so the
    // histogram has occupied cells.
    result.Palette = MedianCutPalette(bitmap, maxColours, skipBelowAlpha);
    DitherToPalette(bitmap, result.Palette, skipBelowAlpha, result.Indices);
    return result;
}
