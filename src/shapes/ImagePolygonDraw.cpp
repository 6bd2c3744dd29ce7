// Drawing the polygon and hitting its body.
#include "shapes/ImagePolygon.h"
#include "shapes/VectorGraphics.h"

#include <algorithm>

namespace {

std::vector<QPointF> Exact(const TArrayOfGPPoint& points)
{
    std::vector<QPointF> exact;
    exact.reserve(points.size());
    for (const TGPPoint& p : points)
        exact.emplace_back(p.X, p.Y);
    return exact;
}

} // namespace

// A clicked figure still being created draws only its rubber band, from vertex 0 through the
// vertices so far to FPointMoved; once created, a figure needs at least two vertices, its fill
// needs three, and the outline of a polyline stays open while every other style closes back to
// vertex 0.
void TImgPolygon::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    TGPGraphics g = BeginPainting(*target);
    if (!g.IsActive()) return;
    g.SetSmoothingMode(FAntialias ? smoothAntiAlias : smoothDefault);
    TGPPen pen;
    pen.Color = OutlineColor32();
    pen.Width = float(FOutWidth);
    pen.DashStyle = FPenStyle;
    std::vector<QPointF> points = Exact(FPoints);
    if (FCreating && Clicked()) {
        // The rubber band: the vertices so far and on to the pointer, unfilled.
        if (points.empty()) return;
        // With one vertex clicked so far, this gives a two-point line from it to the pointer.
        points.emplace_back(FPointMoved.X, FPointMoved.Y);
        g.DrawLines(pen, points);
        return;
    }
    if (points.size() < 2) return;
    if (FIsFill && points.size() >= 3) g.FillPolygon(TGPBrush::Solid(FillColor32()), points);
    if (!FIsOutline) return;
    if (Open())
        g.DrawLines(pen, points);
    else
        g.DrawPolygon(pen, points);
}

bool TImgPolygon::PtInShape(int X, int Y)
{
    const int count = PointCount();
    if (count == 0) return false;
    // Half the pen plus a pixel: a pen 5 wide gives a reach of 3, a pen of width 0 still 1.
    const int reach = std::clamp(FOutWidth, 0, 1 << 20) / 2 + 1;
    // The frame holds the vertices; the outline reaches past it by half a pen.
    const TRect frame = NormalizeRect(FRect);
    const TRect around{frame.Left - reach, frame.Top - reach, frame.Right + reach + 1,
                       frame.Bottom + reach + 1};
    if (!around.Contains(X, Y)) return false;
    const TPoint p{X, Y};
    bool hit = false;
    if (FIsFill && count >= 3) {
        hit = PtInPolygon(p, FPoints, count);
    } else {
        auto vertex = [this](int i) {
            const TGPPoint& v = FPoints[std::size_t(i)];
            return TPoint{v.X, v.Y};
        };
        // A closed figure counts the edge from the last vertex back to vertex 0. The max makes one
        // vertex test the segment from vertex 0 to itself ((0 + 1) % 1 is 0), that is, its
        // distance to the point.
        const int edges = Open() ? count - 1 : count;
        for (int i = 0; i < std::max(edges, 1) && !hit; ++i)
            hit = SegmentDistance(vertex(i), vertex((i + 1) % count), p) <= float(reach);
    }
    // A hit on the body shows the move cursor and clears the handle index.
    if (hit) {
        FCurrentCursor = crSizeAll;
        FCurrentCtrIndex = -1;
    }
    return hit;
}
