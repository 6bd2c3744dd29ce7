// The line's points: inner points by line type, the frame, creation by dragging, properties,
// the row and moving.
#include "shapes/ImageLine.h"
#include "shapes/ArrowHeads.h"
#include "shapes/RowCells.h"
#include "shapes/ShapeColumns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace LineColumns;
using ShapeColumns::colArrowType;

namespace {

// Rows come from files: points stay within a range where nothing overflows.
constexpr int kMaxCoordinate = 1 << 24;

// Reads X from the given column and Y from the next one, clamping each to plus or minus 2^24 so
// that sums and differences of coordinates stay within int. For example, a cell holding 20000000
// reads as 16777216.
TPoint PointCells(const TRow& row, int column)
{
    return TPoint{std::clamp(CellInt(row, column), -kMaxCoordinate, kMaxCoordinate),
                  std::clamp(CellInt(row, column + 1), -kMaxCoordinate, kMaxCoordinate)};
}

// Writes X and Y into the same pair of adjacent columns that PointCells reads. Nothing is clamped
// here.
void SetPointCells(TRow& row, int column, TPoint p)
{
    SetCellInt(row, column, p.X);
    SetCellInt(row, column + 1, p.Y);
}

TPoint Rounded(QPointF p) { return TPoint{RoundHalfEven(p.x()), RoundHalfEven(p.y())}; }

QPointF Exact(TPoint p) { return QPointF(p.X, p.Y); }

} // namespace

// Decodes an end type for a line type. For a straight line, 3 puts heads at both ends, 5 puts dots
// at both ends, and 7 gives a start dot with a middle head. For a Bezier, 1 or any value outside
// 0..6 draws nothing, and 0 is plain.
TLineEnds LineEndsOf(int LineType, int EndType)
{
    TLineEnds e;
    if (LineType == ltStraight) {
        // Values beyond the table draw the plain line.
        e.DotStart = EndType == 1 || EndType == 4 || EndType == 5 || EndType == 7 || EndType == 8;
        e.DotEnd = EndType == 5 || EndType == 8;
        e.HeadEnd = EndType >= 2 && EndType <= 4;
        e.HeadStart = EndType == 3;
        e.HeadMiddle = EndType >= 6 && EndType <= 8;
        return e;
    }
    if (LineType == ltBezier) {
        e.Nothing = EndType == 1 || EndType < 0 || EndType > 6;
        e.HeadEnd = EndType >= 2 && EndType <= 4;
        e.HeadStart = EndType == 4;
        e.DotStart = EndType == 3 || EndType == 5 || EndType == 6;
        e.DotEnd = EndType == 6;
        return e;
    }
    // Connector and bent line.
    e.Nothing = EndType < 0 || EndType > 5;
    e.HeadEnd = EndType >= 0 && EndType <= 2;
    e.HeadStart = EndType == 2;
    e.DotStart = EndType == 1 || EndType == 4 || EndType == 5;
    e.DotEnd = EndType == 5;
    return e;
}

TImgLine::TImgLine(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap, TShapeType Kind)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    // Any kind other than shArrow is stored as shLine.
    FShapeType = Kind == shArrow ? shArrow : shLine;
    FControlMode = cmPointDrag;
}

// An index outside 1..4 reads P1, so P never indexes past the array.
TPoint TImgLine::Point(int Index) const { return P(Index >= 1 && Index <= 4 ? Index : 1); }

void TImgLine::SetPoint(int Index, TPoint Value)
{
    // An index outside 1..4 changes nothing. A valid write marks the shape both changed and
    // modified.
    if (Index < 1 || Index > 4) return;
    P(Index) = Value;
    FChanged2 = true;
    FModified2 = true;
}

// Clamps to the four TLineType values; for example, 7 becomes ltBent.
void TImgLine::SetLineType(int v) { FLineType = std::clamp(v, 0, 3); }

void TImgLine::SetArrowType(int v) { FArrowType = std::clamp(v, 0, 2); }

// Straight lines always get new inner points. Bezier and bent lines keep their dragged inner
// points unless the line is being created or the call is forced.
void TImgLine::CalcPoints(bool IsForceCalc)
{
    const bool free = FCreating || IsForceCalc;
    if (!free && (FLineType == ltBezier || FLineType == ltBent)) return;
    const TPoint p1 = P(1), p4 = P(4);
    if (FLineType == ltConnector) {
        // A middle segment being dragged keeps its place until an end point moves.
        if (!free && (FCurrentCtrIndex == 2 || FCurrentCtrIndex == 3)) return;
        // A wider-than-tall connector gets a vertical middle segment halfway across. For example,
        // P1 (0,0) and P4 (10,4) give P2 (5,0) and P3 (5,4). Otherwise the middle segment is
        // horizontal.
        if (std::abs(p1.Y - p4.Y) < std::abs(p1.X - p4.X)) {
            P(2) = TPoint{p1.X + (p4.X - p1.X) / 2, p1.Y};
            P(3) = TPoint{P(2).X, p4.Y};
        } else {
            P(2) = TPoint{p1.X, p1.Y + (p4.Y - p1.Y) / 2};
            P(3) = TPoint{p4.X, P(2).Y};
        }
        return;
    }
    // L is the rounded length from P1 to P4. Both inner points use L/4 along that line, except a
    // bent line's P3, which uses L/2. With L = 10, integer division gives 2, or 5 for the bend.
    const int L = RoundHalfEven(PointDistance(p1, p4));
    P(2) = Rounded(PointToward(Exact(p4), Exact(p1), L / 4));
    P(3) = Rounded(PointToward(Exact(p1), Exact(p4), FLineType == ltBent ? L / 2 : L / 4));
}

void TImgLine::CalcRect()
{
    const TRect ends = RectFromPoints(P(1).X, P(1).Y, P(4).X, P(4).Y);
    switch (FLineType) {
    // A curve and its decorations can pass outside the end points, so the frame comes from the
    // flattened figure. It falls back to the end points when that figure is empty.
    case ltBezier: {
        const TFlatOutline& outline = BezierOutline();
        SetSRect(outline.Empty() ? ends : outline.Bounds());
        break;
    }
    case ltConnector:
        SetSRect(UnionRects(ends, RectFromPoints(P(1).X, P(1).Y, P(3).X, P(3).Y)));
        break;
    case ltBent:
        SetSRect(UnionRects(UnionRects(ends, RectFromPoints(P(1).X, P(1).Y, P(3).X, P(3).Y)),
                            RectFromPoints(P(3).X, P(3).Y, P(4).X, P(4).Y)));
        break;
    default:
        SetSRect(ends);
        break;
    }
}

TRect TImgLine::DrawBounds() const
{
    // Every point, not the frame: the frame is brought up to date only when a drag ends.
    // Heads reach 2.5 pen widths (5 pixels at least) beside the line and sharp miter joins
    // up to 5; smoothing adds a pixel.
    TRect r = RectFromPoints(P(1).X, P(1).Y, P(4).X, P(4).Y);
    r = UnionRects(r, RectFromPoints(P(2).X, P(2).Y, P(3).X, P(3).Y));
    // The width is clamped so that multiplying by 5 cannot overflow. A width of 3 gives max(17, 8)
    // = 17, and a width of 0 gives 8.
    const int margin = std::max(std::clamp(FOutWidth, 0, 1 << 20) * 5 + 2, 8);
    return TRect{r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
}

void TImgLine::DragCreate(int X1, int Y1, int X2, int Y2, const TRect&, bool shift)
{
    P(1) = TPoint{X1, Y1};
    P(4) = TPoint{X2, Y2};
    // Snaps to the vertical when the rise is at least the run. For example, (0,0) to (3,5) puts P4
    // at (0,5).
    if (shift) {
        if (std::abs(Y2 - Y1) >= std::abs(X2 - X1))
            P(4).X = X1;
        else
            P(4).Y = Y1;
    }
    // Must run before CalcRect, because the frame of a connector or bent line reads P3.
    CalcPoints(false);
    CalcRect();
}

bool TImgLine::SetKindProperty(const QString& name, int value)
{
    if (name == QLatin1String("EndType")) {
        FEndType = value;
    } else if (name == QLatin1String("ArrowType")) {
        SetArrowType(value);
    } else if (name == QLatin1String("LineType")) {
        const int before = FLineType;
        SetLineType(value);
        // Only a real change of type repositions the inner points. Setting the same type again
        // keeps the points the user dragged.
        if (FLineType != before) {
            CalcPoints(true);
            CalcRect();
        }
    } else {
        return false;
    }
    FChanged2 = true;
    FModified2 = true;
    return true;
}

void TImgLine::ReadKindColumns(const TRow& row)
{
    P(1) = PointCells(row, colP1X);
    P(4) = PointCells(row, colP4X);
    P(2) = PointCells(row, colP2X);
    P(3) = PointCells(row, colP3X);
    // EndType is stored unclamped; LineEndsOf maps unknown values to a plain line or to nothing.
    FEndType = CellInt(row, colEndType);
    SetLineType(CellInt(row, colLineType));
    SetArrowType(CellInt(row, colArrowType));
}

void TImgLine::WriteKindColumns(TRow& row) const
{
    // Uses the same columns ReadKindColumns reads, so a row written here reads back the same.
    SetCellInt(row, colArrowType, FArrowType);
    SetPointCells(row, colP1X, P(1));
    SetPointCells(row, colP4X, P(4));
    SetCellInt(row, colEndType, FEndType);
    SetPointCells(row, colP2X, P(2));
    SetPointCells(row, colP3X, P(3));
    SetCellInt(row, colLineType, FLineType);
}

void TImgLine::OffsetShape(int DX, int DY)
{
    TImgShape::OffsetShape(DX, DY);
    // The base class moves the frame; the points shift by the same offset, so no CalcRect is
    // needed.
    for (TPoint& p : FPoints) {
        p.X += DX;
        p.Y += DY;
    }
}

bool TImgLine::CarryPoints(const TPointPlace& place)
{
    // Each point is placed on its own, and the frame is then rebuilt from the placed points.
    for (TPoint& p : FPoints)
        p = PlacedPixel(place, p);
    CalcRect();
    FChanged2 = true;
    FModified2 = true;
    return true;
}
