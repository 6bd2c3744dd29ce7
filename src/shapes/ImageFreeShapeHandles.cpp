// Node handles of the free shape (a square on every node) and dragging a node with its
// handles.
#include "shapes/HandlePainter.h"
#include "shapes/ImageFreeShape.h"

bool TImgFreeShape::NodeShown(int k) const
{
    const int n = BezierCount();
    if (k < 0 || k >= 2 * n) return false;
    return k % 2 == 0 || (k == 2 * n - 1 && !Closed());
}

TPoint TImgFreeShape::NodePoint(int k) const { return SegmentPoint(k / 2, k % 2 == 0 ? 0 : 3); }

void TImgFreeShape::CalcControlPoints()
{
    if (!FSelected) return;
    const int count = 2 * BezierCount();
    FCtrPoints.assign(std::size_t(count), TPoint{});
    for (int k = 0; k < count; ++k) {
        TPoint p = NodePoint(k);
        PointToScreen(p);
        FCtrPoints[std::size_t(k)] = p;
    }
}

void TImgFreeShape::DrawControlPoint(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    FCtrRect.assign(FCtrPoints.size(), TRect{});
    if (!FSelected || !target || !FParent || FCreating) return;
    const TBitmap32& square = FParent->HandleGlyphs().Y;
    const int w = square.Width(), h = square.Height();
    const int count = std::min(int(FCtrPoints.size()), 2 * BezierCount());
    for (int k = 0; k < count; ++k) {
        if (!NodeShown(k)) continue;
        const TPoint p = FCtrPoints[std::size_t(k)];
        const int left = p.X - w / 2, top = p.Y - h / 2;
        FCtrRect[std::size_t(k)] = TRect{left, top, left + w, top + h};
        DrawGlyph(*target, square, left, top);
    }
}

bool TImgFreeShape::PtInControl(int X, int Y)
{
    FCurrentCtrIndex = -1;
    if (!FSelected || FCreating) return false;
    const int count = std::min(int(FCtrRect.size()), 2 * BezierCount());
    for (int k = 0; k < count; ++k) {
        if (!NodeShown(k) || !FCtrRect[std::size_t(k)].Contains(X, Y)) continue;
        FCurrentCursor = crHandPoint;
        FCurrentCtrIndex = k;
        return true;
    }
    return false;
}

void TImgFreeShape::Click()
{
    TImgShape::Click();
    FDragStart.clear();
    const int k = FCurrentCtrIndex;
    if (!NodeShown(k)) return;
    FSelectPointIndex = k;
    for (int i = 0; i < BezierCount(); ++i)
        for (int which = 0; which < 4; ++which)
            FDragStart.push_back(SegmentPoint(i, which));
}

void TImgFreeShape::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    const int k = FCurrentCtrIndex;
    const int n = BezierCount();
    if (!NodeShown(k) || int(FDragStart.size()) != 4 * n) return;
    const int dx = X2 - X1, dy = Y2 - Y1;
    // Each step starts again from the points at mouse-down.
    auto moveFrom = [&](int row, int which) {
        const TPoint p = FDragStart[std::size_t(row * 4 + which)];
        SetSegmentPoint(row, which, TPoint{p.X + dx, p.Y + dy});
    };
    const int row = k / 2;
    if (k % 2 != 0) {
        // The end node of an open shape and its incoming handle.
        moveFrom(row, 3);
        moveFrom(row, 2);
    } else {
        // The start node of row i with its outgoing handle, and the same node as the end of
        // the previous row (the last row's, on a closed shape) with its incoming handle.
        moveFrom(row, 0);
        moveFrom(row, 1);
        const int previous = row > 0 ? row - 1 : (Closed() ? n - 1 : -1);
        if (previous >= 0) {
            moveFrom(previous, 3);
            moveFrom(previous, 2);
        }
    }
}
