// Editing the free shape's node table: inserting a node on the outline, deleting nodes,
// smooth and corner nodes, retracting handles. After every edit the frame and the ratios
// follow, so a later resize never moves nodes to stale places.
#include "shapes/ImageFreeShape.h"
#include "shapes/RowCells.h"

#include "datatable/Row.h"

#include <cmath>

using namespace NodeCells;

namespace {

// The point t of the way from A to B, rounded.
TPoint Lerp(TPoint A, TPoint B, double t)
{
    // Rounds each coordinate separately; for example t = 0.5 from (0,0) to (10,4) gives (5,2).
    return TPoint{RoundHalfEven(A.X + (B.X - A.X) * t), RoundHalfEven(A.Y + (B.Y - A.Y) * t)};
}

} // namespace

// Runs after every change to the node table: marks the shape changed, then recomputes the frame
// and, after it, the ratios.
void TImgFreeShape::NodesEdited()
{
    FChanged2 = true;
    FModified2 = true;
    // Node indices run from 0 to 2n-1, two per row. With 3 rows left, a current index of 6 or more
    // no longer names a node and is cleared to -1.
    if (FSelectPointIndex >= 2 * BezierCount()) FSelectPointIndex = -1;
    CalcRect();
    CalcPointsRatio();
}

// An out-of-range index does nothing. FBeIndex then points at the last row, or at -1 once the
// table is empty.
void TImgFreeShape::DeleteBezierByIndex(int Index)
{
    if (Index < 0 || Index >= BezierCount()) return;
    FBeDT.RemoveItemByIndex(Index);
    FBeIndex = BezierCount() - 1;
}

// Finds a point on the outline near (X,Y) and leaves it in FPointAdded, FPointAddToBeIndex and FT
// for AddNodePoint. The pointer must be inside the frame grown by 10 on each side. Each segment is
// sampled, and the first row with a sample closer than 4 wins; later rows are not looked at.
bool TImgFreeShape::PtInPath(int X, int Y)
{
    const TRect r = NormalizeRect(FRect);
    if (X < r.Left - 10 || X >= r.Right + 10 || Y < r.Top - 10 || Y >= r.Bottom + 10) return false;
    const TPoint p{X, Y};
    for (int row = 0; row < BezierCount(); ++row) {
        const TPoint P0 = SegmentPoint(row, 0), C1 = SegmentPoint(row, 1);
        const TPoint C2 = SegmentPoint(row, 2), P3 = SegmentPoint(row, 3);
        float best = 5.0f;
        bool hit = false;
        // 101 samples per segment, from t = 0 to t = 1 in steps of 0.01, weighted by the cubic
        // Bernstein terms a, b, c and d.
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0, u = 1 - t;
            const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
            const TPoint q{RoundHalfEven(a * P0.X + b * C1.X + c * C2.X + d * P3.X),
                           RoundHalfEven(a * P0.Y + b * C1.Y + c * C2.Y + d * P3.Y)};
            const float dist = PointDistance(p, q);
            // Once the pointer has been passed, the rest of the segment only leads away.
            if (dist >= 4 && best < 4) break;
            if (dist < 4 && dist < best) {
                FPointAdded = q;
                FPointAddToBeIndex = row;
                FT = float(t);
                best = dist;
                hit = true;
            }
        }
        if (hit) return true;
    }
    return false;
}

// Splits row p at FT. Row p keeps P0 and runs through Q0 and R0 to the new node, and the inserted
// row p+1 runs from the new node through R1 and Q2 to P3. The new node is FPointAdded, the sampled
// point, not the computed split point R0–R1.
void TImgFreeShape::AddNodePoint()
{
    const int p = FPointAddToBeIndex;
    if (p < 0 || p >= BezierCount()) return;
    const double t = std::clamp(double(FT), 0.0, 1.0);
    const TPoint P0 = SegmentPoint(p, 0), C1 = SegmentPoint(p, 1);
    const TPoint C2 = SegmentPoint(p, 2), P3 = SegmentPoint(p, 3);
    // de Casteljau: the segment splits at t into two that draw the same curve.
    const TPoint Q0 = Lerp(P0, C1, t), Q1 = Lerp(C1, C2, t), Q2 = Lerp(C2, P3, t);
    const TPoint R0 = Lerp(Q0, Q1, t), R1 = Lerp(Q1, Q2, t);
    QStringList cells;
    const TRow& source = *FBeDT.Items(p);
    // The new row starts as a copy of every cell of row p. Its points, smooth flag and selection
    // marks are then overwritten.
    for (int c = 0; c < kCellCount; ++c)
        cells.append(source.Text(c));
    TRow* added = FBeDT.AddItem(cells);
    FBeDT.MoveItem(FBeDT.IndexOf(added), p + 1);
    SetCellBool(*added, cellSmooth, true);
    SetCellBool(*added, cellStartSel, false);
    SetCellBool(*added, cellEndSel, false);
    SetSegmentPoint(p, 1, Q0);
    SetSegmentPoint(p, 2, R0);
    SetSegmentPoint(p, 3, FPointAdded);
    SetSegmentPoint(p + 1, 0, FPointAdded);
    SetSegmentPoint(p + 1, 1, R1);
    SetSegmentPoint(p + 1, 2, Q2);
    SetSegmentPoint(p + 1, 3, P3);
    FPointAdding = false;
    // Index 2p+2 is the start node of the new row p+1; for example, splitting row 1 makes node 4
    // current.
    SetSelectPointIndex(2 * p + 2);
    NodesEdited();
}

// Rows are walked from the last to the first, so removing a row never shifts rows that have not
// been visited yet.
void TImgFreeShape::DeleteSelectPoints()
{
    for (int a = BezierCount() - 1; a >= 0; --a) {
        const TRow& row = *FBeDT.Items(a);
        if (!CellBool(row, cellStartSel) && !CellBool(row, cellEndSel)) continue;
        const int rows = BezierCount();
        // For example, with rows A→B, B→C and C→D and row 1 selected, row 0 becomes A→C with row
        // 1's second handle.
        if (a > 0 && a < rows - 1) {
            // The previous segment runs on to this one's end; the node between them goes.
            SetSegmentPoint(a - 1, 2, SegmentPoint(a, 2));
            SetSegmentPoint(a - 1, 3, SegmentPoint(a, 3));
        }
        DeleteBezierByIndex(a);
        // rows was counted before the deletion, so a == rows - 1 means the removed row was the
        // last one. Removing either end opens the shape.
        if ((a == 0 || a == rows - 1) && BezierCount() > 0)
            SetCellBool(*FBeDT.PropertyRow(), propClosed, false);
    }
    if (BezierCount() > 0) SetSelectPointIndex(-1);
    NodesEdited();
}

// Sets the smooth flag of each selected start node. The first row of an open shape is skipped
// because it has no previous segment. Returns true only if some flag actually changed, and only
// then calls NodesEdited.
bool TImgFreeShape::SetCommonTangent(bool Value)
{
    bool changed = false;
    for (int i = 0; i < BezierCount(); ++i) {
        TRow& row = *FBeDT.Items(i);
        if (!CellBool(row, cellStartSel) || (i == 0 && !Closed())) continue;
        if (CellBool(row, cellSmooth) == Value) continue;
        SetCellBool(row, cellSmooth, Value);
        changed = true;
    }
    if (changed) NodesEdited();
    return changed;
}

// A selected start node pulls its outgoing handle and the previous row's incoming handle onto
// itself. A selected end node pulls its incoming handle onto itself. Because the point text is
// compared before and after, handles that were already retracted report false.
bool TImgFreeShape::HideTangent()
{
    const QString before = GetPoints();
    for (int i = 0; i < BezierCount(); ++i) {
        const TRow& row = *FBeDT.Items(i);
        if (CellBool(row, cellStartSel)) {
            SetSegmentPoint(i, 1, SegmentPoint(i, 0));
            const int previous = PreviousRow(i);
            if (previous >= 0) SetSegmentPoint(previous, 2, SegmentPoint(previous, 3));
        }
        if (CellBool(row, cellEndSel)) SetSegmentPoint(i, 2, SegmentPoint(i, 3));
    }
    const bool changed = GetPoints() != before;
    if (changed) NodesEdited();
    return changed;
}

// The centre is taken once, before any point moves, and every point is turned about it; the angle
// then becomes 0. NodesEdited recomputes the frame afterwards.
void TImgFreeShape::RotateToCurrent()
{
    if (FAngle == 0) return;
    const TFloatPoint centre = RectCentre(FRect);
    for (int i = 0; i < BezierCount(); ++i)
        for (int which = 0; which < 4; ++which)
            SetSegmentPoint(i, which, RotatePoint(centre, SegmentPoint(i, which), FAngle));
    FAngle = 0;
    NodesEdited();
}

// From the end, rows are added in order and the first new start is snapped onto the join. From the
// start, each row goes in at index 0 reversed. For rows S0 and S1 the result is reversed S1,
// reversed S0, then the old rows, and reversed S0 ends at the join.
void TImgFreeShape::AppendShape(const TImgFreeShape& objShape)
{
    const bool fromEnd = FAppendFromEndPoint;
    if ((fromEnd || FAppendFromStartPoint) && BezierCount() > 0) {
        const TPoint join = fromEnd ? SegmentPoint(BezierCount() - 1, 3) : SegmentPoint(0, 0);
        for (int i = 0; i < objShape.BezierCount(); ++i) {
            TRow* added =
                FBeDT.InsertItem(fromEnd ? BezierCount() : 0, objShape.FBeDT.Items(i), true);
            SetCellBool(*added, cellStartSel, false);
            SetCellBool(*added, cellEndSel, false);
            const int at = fromEnd ? BezierCount() - 1 : 0;
            if (fromEnd) {
                if (i == 0) SetSegmentPoint(at, 0, join);
                continue;
            }
            // Ahead of the first node the new segments run the other way.
            const TPoint P0 = SegmentPoint(at, 0), C1 = SegmentPoint(at, 1);
            const TPoint C2 = SegmentPoint(at, 2), P3 = SegmentPoint(at, 3);
            SetSegmentPoint(at, 0, P3);
            SetSegmentPoint(at, 1, C2);
            SetSegmentPoint(at, 2, C1);
            SetSegmentPoint(at, 3, i == 0 ? join : P0);
        }
    }
    FAppendFromStartPoint = false;
    FAppendFromEndPoint = false;
    FBeIndex = BezierCount() - 1;
    NodesEdited();
}

// Only shown nodes are counted, since NodeSelected is false for every other index.
int TImgFreeShape::SelectPointCount() const
{
    int count = 0;
    for (int k = 0; k < 2 * BezierCount(); ++k)
        if (NodeSelected(k)) ++count;
    return count;
}
