// The free shape's node table: building node by node, the saved form, the frame and the
// ratios that carry the nodes when the frame changes.
#include "shapes/ImageFreeShape.h"
#include "shapes/RowCells.h"
#include "shapes/VectorPath.h"

#include "datatable/Row.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace NodeCells;
using FreeShapeColumns::colNodes;

namespace {

// Rows come from files: points stay within a range where nothing overflows.
constexpr int kMaxCoordinate = 1 << 24;

// A fresh segment row of kCellCount cells: the start node and its outgoing handle both at (x, y),
// smooth -1, both selection cells 0, and everything else empty, ratio cells included, so
// CalcPoints leaves the row alone until CalcPointsRatio fills them.
QStringList NewRowCells(int x, int y)
{
    QStringList cells;
    for (int i = 0; i < kCellCount; ++i)
        cells.append(QString());
    cells[cellP0] = cells[cellC1] = QString::number(x);
    cells[cellP0 + 1] = cells[cellC1 + 1] = QString::number(y);
    cells[cellSmooth] = QStringLiteral("-1");
    cells[cellStartSel] = cells[cellEndSel] = QStringLiteral("0");
    return cells;
}

// The point d past B on the ray from A through B (B itself when A = B).
QPointF PointBeyond(TPoint A, TPoint B, double d)
{
    // Example: A (0, 0), B (3, 4), d 5: the unit step (0.6, 0.8) gives (6, 8).
    const double dx = B.X - A.X, dy = B.Y - A.Y, len = std::hypot(dx, dy);
    if (len == 0) return QPointF(B.X, B.Y);
    return QPointF(B.X + dx * d / len, B.Y + dy * d / len);
}

} // namespace

TImgFreeShape::TImgFreeShape(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shFreeShape;
    FControlMode = cmPointDrag;
    FMinSize = 10;
    // Ten property cells, enough for propClosed at cell 9.
    FBeDT.SetPropCount(10);
    FCtrPoints.clear();
    FCtrRect.clear();
}

TPoint TImgFreeShape::SegmentPoint(int Row, int Which) const
{
    // Point Which uses cells 2 * Which and 2 * Which + 1; a bad index gives (0, 0), and stored
    // values are clamped to plus or minus kMaxCoordinate.
    if (Row < 0 || Row >= BezierCount() || Which < 0 || Which > 3) return TPoint{};
    const TRow& row = *FBeDT.Items(Row);
    const int c = Which * 2;
    return TPoint{std::clamp(CellInt(row, c), -kMaxCoordinate, kMaxCoordinate),
                  std::clamp(CellInt(row, c + 1), -kMaxCoordinate, kMaxCoordinate)};
}

void TImgFreeShape::SetSegmentPoint(int Row, int Which, TPoint P)
{
    if (Row < 0 || Row >= BezierCount() || Which < 0 || Which > 3) return;
    TRow& row = *FBeDT.Items(Row);
    SetCellInt(row, Which * 2, std::clamp(P.X, -kMaxCoordinate, kMaxCoordinate));
    SetCellInt(row, Which * 2 + 1, std::clamp(P.Y, -kMaxCoordinate, kMaxCoordinate));
    FChanged2 = true;
    FModified2 = true;
}

bool TImgFreeShape::Smooth(int Row) const
{
    return Row >= 0 && Row < BezierCount() && CellBool(*FBeDT.Items(Row), cellSmooth);
}

bool TImgFreeShape::Closed() const
{
    // A set closed flag counts only while the table has at least one row.
    return CellBool(*FBeDT.PropertyRow(), propClosed) && BezierCount() > 0;
}

void TImgFreeShape::AddNewPoint(int X, int Y)
{
    // While finishing on the first node, the new node goes exactly onto it, so the path ends
    // there.
    if (FFinalPointAdding && BezierCount() > 0) {
        const TPoint first = SegmentPoint(0, 0);
        X = first.X;
        Y = first.Y;
    }
    // A repeated press on the current row's start node adds nothing.
    if (FBeIndex >= 0 && FBeIndex < BezierCount() && SegmentPoint(FBeIndex, 0) == TPoint{X, Y})
        return;
    FBeIndex = BezierCount();
    FSelectPointIndex = 2 * FBeIndex;
    FLastPoint = TPoint{X, Y};
    // The previous row's end node and its incoming handle move onto the new node, and the new row
    // starts there, so each row's end equals the next row's start.
    if (FBeIndex > 0) {
        SetSegmentPoint(FBeIndex - 1, 2, FLastPoint);
        SetSegmentPoint(FBeIndex - 1, 3, FLastPoint);
    }
    FBeDT.AddItem(NewRowCells(X, Y));
    // The first node starts as a corner.
    if (FBeIndex == 0) SetCellBool(*FBeDT.Items(0), cellSmooth, false);
    FChanged2 = true;
    FModified2 = true;
}

void TImgFreeShape::SetControlPoint(int X, int Y)
{
    if (FBeIndex < 0 || FBeIndex >= BezierCount()) return;
    SetSegmentPoint(FBeIndex, 1, TPoint{X, Y});
    // The previous row's incoming handle mirrors the dragged one through the node: node (10, 10)
    // and pointer (14, 13), distance 5, give (6, 7).
    if (FBeIndex > 0) {
        const QPointF m =
            PointBeyond(TPoint{X, Y}, FLastPoint, PointDistance(TPoint{X, Y}, FLastPoint));
        SetSegmentPoint(FBeIndex - 1, 2, TPoint{RoundHalfEven(m.x()), RoundHalfEven(m.y())});
    }
}

void TImgFreeShape::CreateOver()
{
    FSelectPointIndex = -1;
    // The last row is the segment that followed the pointer while building, so it is dropped
    // first.
    if (BezierCount() > 0) FBeDT.RemoveItemByIndex(BezierCount() - 1);
    // Finishing on the first node closes the shape and makes that node smooth.
    if (FFinalPointAdding && BezierCount() > 0) {
        SetCellBool(*FBeDT.PropertyRow(), propClosed, true);
        SetCellBool(*FBeDT.Items(0), cellSmooth, true);
    }
    FFinalPointAdding = false;
    // This is -1 when no row is left.
    FBeIndex = BezierCount() - 1;
    FChanged2 = true;
    FModified2 = true;
}

bool TImgFreeShape::PtInFirstPoint(TPoint Pt) const
{
    if (BezierCount() == 0) return false;
    const TPoint p = SegmentPoint(0, 0);
    // A half-open window 6 pixels wide: x from p.X - 3 to p.X + 2, and the same for y.
    return p.X - 3 <= Pt.X && Pt.X < p.X + 3 && p.Y - 3 <= Pt.Y && Pt.Y < p.Y + 3;
}

bool TImgFreeShape::PtInLastPoint(TPoint Pt) const
{
    if (BezierCount() == 0) return false;
    const TPoint p = SegmentPoint(BezierCount() - 1, 3);
    return p.X - 3 <= Pt.X && Pt.X < p.X + 3 && p.Y - 3 <= Pt.Y && Pt.Y < p.Y + 3;
}

void TImgFreeShape::InitPoints(bool)
{
    if (BezierCount() > 0) return;
    // An S-shaped open curve of two segments across the frame.
    const TRect r = NormalizeRect(FRect);
    auto at = [&r](double fx, double fy) {
        return TPoint{r.Left + RoundHalfEven(fx * r.Width()),
                      r.Top + RoundHalfEven(fy * r.Height())};
    };
    const TPoint nodes[] = {at(0, 0.8), at(0.5, 0.5), at(1, 0.2)};
    // Three nodes make three rows; CreateOver then drops the third, leaving two segments whose
    // handles, set below, bow to the top and then to the bottom of the frame.
    for (const TPoint& n : nodes)
        AddNewPoint(n.X, n.Y);
    SetSegmentPoint(0, 1, at(0.1, 0));
    SetSegmentPoint(0, 2, at(0.3, 0));
    SetSegmentPoint(1, 1, at(0.7, 1));
    SetSegmentPoint(1, 2, at(0.9, 1));
    CreateOver();
}

QString TImgFreeShape::GetPoints() const
{
    // The property row takes the control mode and the current node only when the table is written,
    // which is why FBeDT is mutable.
    SetCellInt(*FBeDT.PropertyRow(), propControlMode, FControlMode);
    SetCellInt(*FBeDT.PropertyRow(), propSelectPoint, FSelectPointIndex);
    QString text = FBeDT.ToString(true);
    // The table's "," and "|" become "<" and ">"; SetPoints swaps them back.
    text.replace(u',', u'<');
    text.replace(u'|', u'>');
    return text;
}

void TImgFreeShape::SetPoints(const QString& S)
{
    QString text = S;
    text.replace(u'<', u',');
    text.replace(u'>', u'|');
    FBeDT.Clear();
    // Empty text leaves a table with no rows.
    if (!text.isEmpty()) FBeDT.Init(text);
    // A short property row keeps its cells and gains the missing ones.
    if (FBeDT.PropCount() < 10) FBeDT.AddPropCount(10 - FBeDT.PropCount());
    // Rows shorter than a segment read their missing cells as empty.
    for (int i = 0; i < BezierCount(); ++i)
        while (FBeDT.Items(i)->ItemCount() < kCellCount)
            SetCellText(*FBeDT.Items(i), FBeDT.Items(i)->ItemCount(), QString());
    // Only the resize-rotate and skew modes are kept; any other or missing value becomes point
    // drag.
    const int mode = CellInt(*FBeDT.PropertyRow(), propControlMode, cmPointDrag);
    SetControlMode(mode == cmResizeRotate || mode == cmSkew ? mode : cmPointDrag);
    FSelectPointIndex = CellInt(*FBeDT.PropertyRow(), propSelectPoint, -1);
    // A current node outside -1 to 2n - 1, for n rows, becomes -1.
    if (FSelectPointIndex < -1 || FSelectPointIndex >= 2 * BezierCount()) FSelectPointIndex = -1;
    FBeIndex = BezierCount() - 1;
    FChanged2 = true;
    FModified2 = true;
}

void TImgFreeShape::ReadKindColumns(const TRow& row) { SetPoints(CellText(row, colNodes)); }

void TImgFreeShape::WriteKindColumns(TRow& row) const { SetCellText(row, colNodes, GetPoints()); }

void TImgFreeShape::AppendKindDrawState(QByteArray& state) const
{
    TImgShape::AppendKindDrawState(state);
    // The preview while building is drawn from what the row does not hold.
    const int extra[] = {int(FCreating), int(FButtonDown), FPointMoved.X, FPointMoved.Y};
    state.append(reinterpret_cast<const char*>(extra), qsizetype(sizeof extra));
}

void TImgFreeShape::DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift)
{
    TImgShape::DragCreate(X1, Y1, X2, Y2, frame, shift);
    FPointMoved = TPoint{X2, Y2};
}

void TImgFreeShape::CalcRect()
{
    if (BezierCount() == 0) return;
    const QRectF b = Curve().Path().boundingRect();
    // Floor and ceil cover partial pixels, and the +1 makes right and bottom exclusive: a curve
    // spanning x 2.3 to 7.6 gives Left 2, Right 9.
    SetSRect(TRect{int(std::floor(b.left())), int(std::floor(b.top())),
                   int(std::ceil(b.right())) + 1, int(std::ceil(b.bottom())) + 1});
}

void TImgFreeShape::CalcPointsRatio()
{
    const double w = FRect.Width(), h = FRect.Height();
    for (int i = 0; i < BezierCount(); ++i) {
        TRow& row = *FBeDT.Items(i);
        for (int which = 0; which < 4; ++which) {
            const TPoint p = SegmentPoint(i, which);
            // Ratios are relative to the frame: Left 100, width 200 and x 150 give 0.25, written
            // with 15 significant digits.
            const int cell = cellRatios + which * 2;
            // QString::number writes "." whatever the locale.
            if (w != 0) SetCellText(row, cell, QString::number((p.X - FRect.Left) / w, 'g', 15));
            if (h != 0) SetCellText(row, cell + 1, QString::number((p.Y - FRect.Top) / h, 'g', 15));
        }
    }
}

void TImgFreeShape::CalcPoints(bool)
{
    // While building or in point-drag mode the nodes are placed directly and the ratios are
    // ignored.
    if (FCreating || FControlMode == cmPointDrag) return;
    const double w = FRect.Width(), h = FRect.Height();
    for (int i = 0; i < BezierCount(); ++i) {
        const TRow& row = *FBeDT.Items(i);
        for (int which = 0; which < 4; ++which) {
            const int cell = cellRatios + which * 2;
            // A point without both ratio cells keeps its place.
            if (CellText(row, cell).isEmpty() || CellText(row, cell + 1).isEmpty()) continue;
            // Ratios are clamped to plus or minus 1000 to bound the product; width 300, Left 100
            // and rx 0.25 give x 175.
            const double rx = std::clamp(CellFloat(row, cell), -1e3, 1e3);
            const double ry = std::clamp(CellFloat(row, cell + 1), -1e3, 1e3);
            SetSegmentPoint(
                i, which,
                TPoint{RoundHalfEven(w * rx) + FRect.Left, RoundHalfEven(h * ry) + FRect.Top});
        }
    }
}

bool TImgFreeShape::CarryPoints(const TPointPlace& place)
{
    // A turned shape first takes its turn into its points.
    if (FAngle != 0) RotateToCurrent();
    for (int i = 0; i < BezierCount(); ++i)
        for (int which = 0; which < 4; ++which)
            SetSegmentPoint(i, which, PlacedPixel(place, SegmentPoint(i, which)));
    // The building end point moves with the nodes.
    FLastPoint = PlacedPixel(place, FLastPoint);
    // The frame and the ratios are recomputed from the moved points.
    NodesEdited();
    return true;
}

void TImgFreeShape::OffsetShape(int DX, int DY)
{
    TImgShape::OffsetShape(DX, DY);
    for (int i = 0; i < BezierCount(); ++i)
        for (int which = 0; which < 4; ++which) {
            const TPoint p = SegmentPoint(i, which);
            SetSegmentPoint(i, which, TPoint{p.X + DX, p.Y + DY});
        }
    // FLastPoint is shifted along with the rows.
    FLastPoint.X += DX;
    FLastPoint.Y += DY;
}
