#include "engine/WandRegion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// One bit per pixel: a 100-megapixel picture takes 12.5 MB.
class TVisited {
public:
    TVisited(int width, int height)
        : FWidth(width), FWords((std::size_t(width) * std::size_t(height) + 63) / 64, 0)
    {
    }
    bool Test(int x, int y) const
    {
        const std::size_t i = Index(x, y);
        return (FWords[i >> 6] >> (i & 63)) & 1u;
    }
    void Set(int x, int y)
    {
        const std::size_t i = Index(x, y);
        FWords[i >> 6] |= std::uint64_t(1) << (i & 63);
    }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(FWidth) + x; }
    int FWidth;
    std::vector<std::uint64_t> FWords;
};

struct TRun {
    int Y;
    int Left;
    int Right; // exclusive
};

} // namespace

QRegion WandRegion(const TBitmap32& bitmap, int x, int y, int tolerance)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    if (x < 0 || y < 0 || x >= w || y >= h) return QRegion();
    const TColor32 seed = bitmap.Pixel(x, y);
    TVisited visited(w, h);
    auto matches = [&](const TColor32* line, int px) { return ColorMatch(line[px], seed, tolerance); };

    // Scanline fill: each seed grows into the whole run of its row, and the rows above and
    // below are scanned along that run for new seeds.
    std::vector<TRun> runs;
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (visited.Test(sx, sy)) continue;
        const TColor32* line = bitmap.ScanLine(sy);
        int l = sx, r = sx + 1;
        while (l > 0 && !visited.Test(l - 1, sy) && matches(line, l - 1))
            --l;
        while (r < w && !visited.Test(r, sy) && matches(line, r))
            ++r;
        for (int px = l; px < r; ++px)
            visited.Set(px, sy);
        runs.push_back({sy, l, r});
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            const TColor32* next = bitmap.ScanLine(ny);
            bool inside = false;
            for (int px = l; px < r; ++px) {
                const bool open = !visited.Test(px, ny) && matches(next, px);
                if (open && !inside) seeds.emplace_back(px, ny);
                inside = open;
            }
        }
    }

    // Rows in order, runs of a row left to right; touching runs of a row become one.
    std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) {
        return a.Y != b.Y ? a.Y < b.Y : a.Left < b.Left;
    });
    std::vector<TRun> merged;
    for (const TRun& run : runs) {
        if (!merged.empty() && merged.back().Y == run.Y && merged.back().Right == run.Left)
            merged.back().Right = run.Right;
        else
            merged.push_back(run);
    }

    // Rows with the same runs as the row above extend its band downwards.
    std::vector<QRect> rects;
    std::size_t bandStart = 0; // first rect of the current band
    int bandY = -1, bandBottom = -1;
    std::size_t i = 0;
    while (i < merged.size()) {
        std::size_t j = i;
        while (j < merged.size() && merged[j].Y == merged[i].Y)
            ++j;
        const int rowY = merged[i].Y;
        bool same = bandY >= 0 && bandBottom == rowY && rects.size() - bandStart == j - i;
        for (std::size_t k = 0; same && k < j - i; ++k)
            same = rects[bandStart + k].left() == merged[i + k].Left &&
                   rects[bandStart + k].right() + 1 == merged[i + k].Right;
        if (same) {
            for (std::size_t k = bandStart; k < rects.size(); ++k)
                rects[k].setBottom(rowY);
        } else {
            bandStart = rects.size();
            bandY = rowY;
            for (std::size_t k = i; k < j; ++k)
                rects.emplace_back(merged[k].Left, rowY, merged[k].Right - merged[k].Left, 1);
        }
        bandBottom = rowY + 1;
        i = j;
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}
