// The fill tool: the flood of an area of similar colour.
//
// Which pixels a 4-connected flood reaches does not depend on the order it visits them (a
// pixel is tested before it is painted and never again), so the flood runs over whole row
// spans: the same pixels as a breadth-first flood, with far fewer queue entries.
#include "engine/ImageDraw.h"
#include "kit/Filters.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"
#include "shapes/ShapeColor.h"

#include <algorithm>
#include <vector>

namespace {

struct TSeed {
    int X;
    int Y;
};

// Floods b from (x0, y0) with fill where pixels match source within tolerance; visited gets
// 1 for every filled pixel (it must hold width x height zeros). Returns the filled area.
TRect Flood(TBitmap32& b, int x0, int y0, TColor32 fill, TColor32 source, int tolerance,
            std::vector<std::uint8_t>& visited)
{
    const int W = b.Width(), H = b.Height();
    if (x0 < 0 || y0 < 0 || x0 >= W || y0 >= H) return TRect{};
    auto at = [W](int x, int y) { return std::size_t(y) * std::size_t(W) + std::size_t(x); };
    auto open = [&](int x, int y) {
        return !visited[at(x, y)] && ColorMatch(b.ScanLine(y)[x], source, tolerance);
    };
    TRect area{x0, y0, x0 + 1, y0 + 1};
    std::vector<TSeed> seeds{{x0, y0}};
    bool first = true; // the seed is filled whatever its colour
    while (!seeds.empty()) {
        const TSeed seed = seeds.back();
        seeds.pop_back();
        const int y = seed.Y;
        if (visited[at(seed.X, y)] ||
            (!first && !ColorMatch(b.ScanLine(y)[seed.X], source, tolerance)))
            continue;
        first = false;
        int left = seed.X, right = seed.X;
        while (left > 0 && open(left - 1, y))
            --left;
        while (right + 1 < W && open(right + 1, y))
            ++right;
        TColor32* row = b.ScanLine(y);
        std::fill(row + left, row + right + 1, fill);
        std::fill(visited.begin() + std::ptrdiff_t(at(left, y)),
                  visited.begin() + std::ptrdiff_t(at(right, y)) + 1, std::uint8_t(1));
        area = UnionRects(area, TRect{left, y, right + 1, y + 1});
        for (const int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= H) continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool o = open(x, ny);
                if (o && !inRun) seeds.push_back({x, ny});
                inRun = o;
            }
        }
    }
    return area;
}

} // namespace

void TImageDraw::SetFillTolerance(int v) { FFill.FFillTolerance = std::clamp(v, 0, 255); }

void TImageDraw::SetFillColors(TColor32 fill, TColor32 source)
{
    FFill.FFillColor = fill;
    FFill.FFillSrcColor = source;
}

void TImageDraw::Fill(int X, int Y, TColor Color)
{
    FFill.FFillColor = Color32FromColor(ResolveSystemColor(Color)) | 0xFF000000u;
    TImgSelection* selection = Selection();
    const bool inPicture = X >= 0 && Y >= 0 && X < FSrcBmp.Width() && Y < FSrcBmp.Height();
    // A flood inside the selection starts inside it.
    if (selection && !FFill.FFillWholeSelection &&
        !(inPicture && selection->Region().contains(QPoint(X, Y))))
        return;
    // Lifted pixels go back first, so the colour is not hidden under them.
    if (selection) FlattenSelection(false);
    if (selection && FFill.FFillWholeSelection) {
        // The selected area takes the colour whatever lies there.
        TRect area;
        const TRect picture{0, 0, FSrcBmp.Width(), FSrcBmp.Height()};
        for (const TRect& q : RegionRects(selection->Region())) {
            const TRect r = IntersectRects(q, picture);
            if (r.IsEmpty()) continue;
            FSrcBmp.FillRectS(r.Left, r.Top, r.Right, r.Bottom, FFill.FFillColor);
            area = UnionRects(area, r);
        }
        FSrcBmpChanged = true;
        RefreshAdjustBase(area);
        SetChanged(true);
        DrawArea(area);
        return;
    }
    if (!inPicture) return;
    FFill.FFillSrcColor = FSrcBmp.Pixel(X, Y);
    const int W = FSrcBmp.Width();
    std::vector<std::uint8_t> visited(std::size_t(W) * std::size_t(FSrcBmp.Height()));
    if (selection) {
        // The flood stays inside the selection: every pixel outside counts as visited.
        std::fill(visited.begin(), visited.end(), std::uint8_t(1));
        const TRect picture{0, 0, W, FSrcBmp.Height()};
        for (const TRect& q : RegionRects(selection->Region())) {
            const TRect r = IntersectRects(q, picture);
            for (int y = r.Top; y < r.Bottom; ++y)
                std::fill_n(visited.begin() + std::ptrdiff_t(y) * W + r.Left, r.Width(),
                            std::uint8_t(0));
        }
    }
    const TRect area =
        Flood(FSrcBmp, X, Y, FFill.FFillColor, FFill.FFillSrcColor, FFill.FFillTolerance, visited);
    FSrcBmpChanged = true;
    RefreshAdjustBase(area);
    SetChanged(true);
    DrawArea(area);
}

void TImageDraw::FillDo(TBitmap32& B32, int X0, int Y0, int Tolerance, TArrayOfPoint& ayPoint,
                        int& Count)
{
    const int W = B32.Width(), H = B32.Height();
    std::vector<std::uint8_t> visited(std::size_t(std::max(W, 0)) * std::size_t(std::max(H, 0)));
    const TRect area = Flood(B32, X0, Y0, FFill.FFillColor, FFill.FFillSrcColor,
                             std::clamp(Tolerance, 0, 255), visited);
    ayPoint.clear();
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (visited[std::size_t(y) * std::size_t(W) + std::size_t(x)])
                ayPoint.push_back(TPoint{x, y});
    Count = int(ayPoint.size());
}
