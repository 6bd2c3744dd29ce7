// Node and tangent handles of the free shape, the current and selected nodes, and dragging
// nodes (with their handles) or a single handle.
#include "shapes/HandlePainter.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/RowCells.h"
#include "shapes/VectorGraphics.h"

#include "datatable/Row.h"

#include <cmath>

using namespace NodeCells;

namespace {

// Half the side of a node or tangent hit square.
constexpr int kHalf = 3;

TRect Around(TPoint p) { return TRect{p.X - kHalf, p.Y - kHalf, p.X + kHalf, p.Y + kHalf}; }

} // namespace

bool TImgFreeShape::NodeShown(int k) const
{
    const int n = BezierCount();
    if (k < 0 || k >= 2 * n) return false;
    return k % 2 == 0 || (k == 2 * n - 1 && !Closed());
}

TPoint TImgFreeShape::NodePoint(int k) const { return SegmentPoint(k / 2, k % 2 == 0 ? 0 : 3); }

int TImgFreeShape::PreviousRow(int Row) const
{
    if (Row > 0) return Row - 1;
    return Closed() ? BezierCount() - 1 : -1;
}

bool TImgFreeShape::TangentOf(int k, int t, int& row, int& which) const
{
    if (!NodeShown(k) || t < 0 || t > 3) return false;
    if (t <= 1) {
        // The previous segment's handles: the previous node's outgoing one and this node's
        // incoming one.
        if (k % 2 != 0) return false;
        row = PreviousRow(k / 2);
        which = t + 1;
        return row >= 0;
    }
    row = k / 2;
    which = t - 1;
    return true;
}

bool TImgFreeShape::NodeSelected(int k) const
{
    if (!NodeShown(k)) return false;
    return CellBool(*FBeDT.Items(k / 2), k % 2 == 0 ? cellStartSel : cellEndSel);
}

void TImgFreeShape::SetSelectPointIndex(int v, bool add)
{
    if (v < -1 || v >= 2 * BezierCount()) v = -1;
    const bool changed = v != FSelectPointIndex;
    FSelectPointIndex = v;
    for (int i = 0; i < BezierCount(); ++i) {
        TRow& row = *FBeDT.Items(i);
        if (v < 0) {
            SetCellBool(row, cellStartSel, false);
            SetCellBool(row, cellEndSel, false);
        } else if (add) {
            if (i == v / 2) SetCellBool(row, v % 2 == 0 ? cellStartSel : cellEndSel, true);
        } else {
            SetCellBool(row, cellStartSel, v % 2 == 0 && i == v / 2);
            SetCellBool(row, cellEndSel, v % 2 != 0 && i == v / 2);
        }
    }
    // Which node is current is editing state, not a change of the document; it is told once
    // the selected nodes are marked.
    if (changed && !FCreating && !FLoading && FParent) FParent->ShapeStateChanged();
}

void TImgFreeShape::UnSelect()
{
    TImgShape::UnSelect();
    FPointAdding = false;
    SetSelectPointIndex(-1);
}

void TImgFreeShape::CalcControlPoints()
{
    if ((FControlMode & cmPointDrag) == 0 && !FCreating) {
        TImgShape::CalcControlPoints();
        return;
    }
    if (!FSelected && !FCreating) return;
    const int count = 2 * BezierCount();
    FCtrPoints.assign(std::size_t(count), TPoint{});
    for (int k = 0; k < count; ++k) {
        TPoint p = NodePoint(k);
        PointToScreen(p);
        FCtrPoints[std::size_t(k)] = p;
    }
    for (int t = 0; t < 4; ++t) {
        int row = 0, which = 0;
        TPoint p{};
        if (TangentOf(FSelectPointIndex, t, row, which)) p = SegmentPoint(row, which);
        PointToScreen(p);
        FCtrTangPoints[std::size_t(t)] = p;
    }
}

void TImgFreeShape::DrawJoinMarker(TBitmap32& target, TPoint node) const
{
    PointToScreen(node);
    TGPGraphics g(target);
    g.FillRectangle(TGPBrush::Solid(0xFFFFFF00u), node.X - 3, node.Y - 3, 7, 7);
    TGPPen pen;
    pen.Color = 0xFFFF0000u;
    g.DrawRectangle(pen, node.X - 3 + 0.5, node.Y - 3 + 0.5, 6, 6);
}

void TImgFreeShape::DrawControlPoint(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    const int rows = BezierCount();
    if (target && rows > 0) {
        // Where a press would close the shape being built, or join a new shape to this one.
        if (FCreating && rows > 1 && !FButtonDown && !FAppending && PtInFirstPoint(FPointMoved))
            DrawJoinMarker(*target, SegmentPoint(0, 0));
        if (!FCreating && FAppendFromStartPoint) DrawJoinMarker(*target, SegmentPoint(0, 0));
        if (!FCreating && FAppendFromEndPoint) DrawJoinMarker(*target, SegmentPoint(rows - 1, 3));
    }
    if ((FControlMode & cmPointDrag) == 0 && !FCreating) {
        // The frame's nine handles, in the arrays the nodes used.
        FCtrRect.assign(9, TRect{});
        if (FCtrPoints.size() < 9) return;
        TImgShape::DrawControlPoint(ToBitmap);
        return;
    }
    FCtrTangRects.fill(TRect{});
    FCtrRect.assign(FCtrPoints.size(), TRect{});
    if (!FSelected || !target || !FParent || FCreating) return;
    const THandleGlyphs& glyphs = FParent->HandleGlyphs();
    // Tangent handles of the current node, each joined to the node it belongs to by an
    // inverted line, which shows on any picture.
    for (int t = 0; t < 4; ++t) {
        int row = 0, which = 0;
        if (!TangentOf(FSelectPointIndex, t, row, which)) continue;
        const TPoint p = FCtrTangPoints[std::size_t(t)];
        FCtrTangRects[std::size_t(t)] = Around(p);
        // Handles 0 and 2 belong to the row's start node, 1 and 3 to its end node.
        TPoint node = SegmentPoint(row, which == 1 ? 0 : 3);
        PointToScreen(node);
        if (node != p) InvertLine(*target, p, node);
    }
    for (int t = 0; t < 4; ++t) {
        const TRect& r = FCtrTangRects[std::size_t(t)];
        if (!r.IsEmpty()) DrawGlyph(*target, glyphs.Y2, r.Left, r.Top);
    }
    const int count = std::min(int(FCtrPoints.size()), 2 * BezierCount());
    for (int k = 0; k < count; ++k) {
        if (!NodeShown(k)) continue;
        const TRect r = Around(FCtrPoints[std::size_t(k)]);
        FCtrRect[std::size_t(k)] = r;
        // A node not taking part in the edit is only outlined, inverted, so the curve under
        // it stays visible on any picture.
        if (!NodeSelected(k)) {
            InvertSquareOutline(*target, r.Left, r.Top, r.Right, r.Bottom);
            continue;
        }
        DrawGlyph(*target, k % 2 == 0 && Smooth(k / 2) ? glyphs.G : glyphs.B, r.Left, r.Top);
    }
}

bool TImgFreeShape::PtInControl(int X, int Y)
{
    if ((FControlMode & cmPointDrag) == 0 && !FCreating) return TImgShape::PtInControl(X, Y);
    FCurrentCtrTangIndex = -1;
    FCurrentCtrIndex = -1;
    if (!FSelected || FCreating) return false;
    const int count = std::min(int(FCtrRect.size()), 2 * BezierCount());
    for (int k = 0; k < count; ++k) {
        if (!NodeShown(k) || !FCtrRect[std::size_t(k)].Contains(X, Y)) continue;
        FCurrentCursor = crHandPoint;
        FCurrentCtrIndex = k;
        break;
    }
    // With Shift a tangent handle wins over a node under it.
    if (FCurrentCtrIndex >= 0 && !(FParent && FParent->PressSht())) return true;
    for (int t = 0; t < 4; ++t) {
        if (!FCtrTangRects[std::size_t(t)].Contains(X, Y)) continue;
        FCurrentCtrTangIndex = t;
        FCurrentCtrIndex = FSelectPointIndex;
        FCurrentCursor = crHandPoint;
        return true;
    }
    return FCurrentCtrIndex >= 0;
}

void TImgFreeShape::Click()
{
    TImgShape::Click();
    FDragStart.clear();
    auto keepDragStart = [this] {
        for (int i = 0; i < BezierCount(); ++i)
            for (int w = 0; w < 4; ++w)
                FDragStart.push_back(SegmentPoint(i, w));
    };
    if (FControlMode == cmSkew) {
        keepDragStart();
        return;
    }
    if ((FControlMode & cmPointDrag) == 0) return;
    const int k = FCurrentCtrIndex;
    int row = 0, which = 0;
    if (FCurrentCtrTangIndex >= 0) {
        if (!TangentOf(k, FCurrentCtrTangIndex, row, which)) return;
        const TPoint p = SegmentPoint(row, which);
        SetAnchor(p.X, p.Y);
        return;
    }
    if (!NodeShown(k)) return;
    // With Ctrl the node joins the selected ones; a node that is one of several selected
    // ones drags them all.
    if (FParent && FParent->PressCtl())
        SetSelectPointIndex(k, true);
    else if (!NodeSelected(k))
        SetSelectPointIndex(k);
    else if (FSelectPointIndex != k)
        FSelectPointIndex = k;
    keepDragStart();
    const TPoint p = NodePoint(k);
    SetAnchor(p.X, p.Y);
}

void TImgFreeShape::SkewFromDragStart(int handle, int dx, int dy)
{
    const int n = BezierCount();
    if (int(FDragStart.size()) != 4 * n || handle < 5 || handle > 8) return;
    // Points on the dragged side move by the whole drag, points on the centre line stay and
    // points on the opposite side move the other way.
    const double cx = FRect.Left + FRect.Width() / 2.0, cy = FRect.Top + FRect.Height() / 2.0;
    const double halfW = FRect.Width() / 2.0, halfH = FRect.Height() / 2.0;
    for (int j = 0; j < 4 * n; ++j) {
        TPoint p = FDragStart[std::size_t(j)];
        if (handle <= 6 && halfH != 0) {
            const double f = (handle == 5 ? cy - p.Y : p.Y - cy) / halfH;
            p.X += RoundHalfEven(f * dx);
        } else if (handle >= 7 && halfW != 0) {
            const double f = (handle == 7 ? cx - p.X : p.X - cx) / halfW;
            p.Y += RoundHalfEven(f * dy);
        }
        SetSegmentPoint(j / 4, j % 4, p);
    }
    NodesEdited();
}

void TImgFreeShape::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    if (FControlMode == cmSkew) {
        SkewFromDragStart(FCurrentCtrIndex, X2 - X1, Y2 - Y1);
        return;
    }
    if ((FControlMode & cmPointDrag) == 0) {
        TImgShape::AdjustShape(X1, Y1, X2, Y2);
        return;
    }
    if (FCurrentCtrTangIndex >= 0) {
        const int k = FCurrentCtrIndex;
        const int t = FCurrentCtrTangIndex;
        int row = 0, which = 0;
        if (!TangentOf(k, t, row, which)) return;
        const TPoint N{X2 + FStartX - X1, Y2 + FStartY - Y1};
        SetSegmentPoint(row, which, N);
        const int current = k / 2;
        if (t == 0) {
            SetCellBool(*FBeDT.Items(row), cellSmooth, false);
        } else if (t == 3) {
            const int next = current + 1 < BezierCount() ? current + 1 : 0;
            if (current + 1 < BezierCount() || Closed())
                SetCellBool(*FBeDT.Items(next), cellSmooth, false);
        } else {
            // Handles 1 and 2 are the node's own: a smooth node turns the other with it, and
            // so does a corner node while Ctrl is held.
            const int previous = PreviousRow(current);
            const bool ctrl = FParent && FParent->PressCtl();
            if (previous < 0 || !(Smooth(current) || ctrl)) return;
            const TPoint A = SegmentPoint(current, 0);
            const int oRow = t == 1 ? current : previous;
            const int oWhich = t == 1 ? 1 : 2;
            const TPoint O = SegmentPoint(oRow, oWhich);
            const double r = PointDistance(A, O);
            const double nd = PointDistance(N, A);
            if (nd == 0 || r <= 0) return;
            const TPoint beyond{RoundHalfEven(A.X + (A.X - N.X) * r / nd),
                                RoundHalfEven(A.Y + (A.Y - N.Y) * r / nd)};
            SetSegmentPoint(oRow, oWhich, beyond);
        }
        return;
    }
    const int n = BezierCount();
    if (int(FDragStart.size()) != 4 * n) return;
    const int dx = X2 - X1, dy = Y2 - Y1;
    // Every selected node with its handles, each point once, from the points at mouse-down.
    std::vector<bool> moves(std::size_t(4 * n), false);
    for (int i = 0; i < n; ++i) {
        if (CellBool(*FBeDT.Items(i), cellStartSel)) {
            moves[std::size_t(i * 4)] = moves[std::size_t(i * 4 + 1)] = true;
            const int previous = PreviousRow(i);
            if (previous >= 0)
                moves[std::size_t(previous * 4 + 2)] = moves[std::size_t(previous * 4 + 3)] = true;
        }
        if (CellBool(*FBeDT.Items(i), cellEndSel))
            moves[std::size_t(i * 4 + 2)] = moves[std::size_t(i * 4 + 3)] = true;
    }
    for (int j = 0; j < 4 * n; ++j) {
        const TPoint p = FDragStart[std::size_t(j)];
        SetSegmentPoint(j / 4, j % 4, moves[std::size_t(j)] ? TPoint{p.X + dx, p.Y + dy} : p);
    }
}
