// The polygon's vertices: adding them, their text in the row, creation by dragging, the
// frame and moving.
#include "shapes/ImagePolygon.h"
#include "shapes/RowCells.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using PolygonColumns::colPoints;

namespace {

// Rows come from files: vertices stay within a range where nothing overflows.
constexpr int kMaxCoordinate = 1 << 24;

} // namespace

TImgPolygon::TImgPolygon(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shPolygon;
    FControlMode = cmPointDrag;
    FPoints.reserve(2);
    // Handles go by vertex number, as many as there are vertices.
    FCtrPoints.clear();
    FCtrRect.clear();
}

void TImgPolygon::AddNewPoint(int X, int Y)
{
    const TGPPoint p{std::clamp(X, -kMaxCoordinate, kMaxCoordinate),
                     std::clamp(Y, -kMaxCoordinate, kMaxCoordinate)};
    if (!FPoints.empty() && FPoints.back() == p) return;
    FPoints.push_back(p);
    FChanged2 = true;
    FModified2 = true;
}

TPoint TImgPolygon::Point(int Index) const
{
    if (Index < 0 || Index >= PointCount()) return TPoint{};
    const TGPPoint& p = FPoints[std::size_t(Index)];
    return TPoint{p.X, p.Y};
}

QString TImgPolygon::GetPoints() const
{
    QStringList parts;
    for (const TGPPoint& p : FPoints)
        parts << QString::number(p.X);
    for (const TGPPoint& p : FPoints)
        parts << QString::number(p.Y);
    return parts.join(u'.');
}

void TImgPolygon::SetPoints(const QString& S)
{
    const QStringList parts = S.isEmpty() ? QStringList() : S.split(u'.');
    const int count = int(parts.size()) / 2;
    FPoints.assign(std::size_t(count), TGPPoint{});
    for (int i = 0; i < count; ++i) {
        TGPPoint& p = FPoints[std::size_t(i)];
        p.X = std::clamp(parts[i].trimmed().toInt(), -kMaxCoordinate, kMaxCoordinate);
        p.Y = std::clamp(parts[i + count].trimmed().toInt(), -kMaxCoordinate, kMaxCoordinate);
    }
    FChanged2 = true;
    FModified2 = true;
}

void TImgPolygon::ReadKindColumns(const TRow& row)
{
    SetPoints(CellText(row, colPoints));
    // The centre of a generated figure is the mean of its vertices (they lie symmetrically
    // about it); the frame's centre would be off for figures with an odd vertex count.
    FPointCenter = TPoint{FRect.Left + FRect.Width() / 2, FRect.Top + FRect.Height() / 2};
    if (Generated() && !FPoints.empty()) {
        double x = 0, y = 0;
        for (const TGPPoint& p : FPoints) {
            x += p.X;
            y += p.Y;
        }
        const double n = double(FPoints.size());
        FPointCenter = TPoint{RoundHalfEven(x / n), RoundHalfEven(y / n)};
    }
    FAdjusting = false;
}

void TImgPolygon::WriteKindColumns(TRow& row) const { SetCellText(row, colPoints, GetPoints()); }

void TImgPolygon::DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift)
{
    TImgShape::DragCreate(X1, Y1, X2, Y2, frame, shift);
    FPointCenter = TPoint{FRect.Left + FRect.Width() / 2, FRect.Top + FRect.Height() / 2};
    FPointMoved = TPoint{X2, Y2};
    if (shift) {
        if (std::abs(Y2 - Y1) >= std::abs(X2 - X1))
            FPointMoved.X = X1;
        else
            FPointMoved.Y = Y1;
    }
}

void TImgPolygon::CalcRect()
{
    if (FStyleId == pfDiamond || FPoints.empty()) return;
    SetSRect(PointsBounds(FPoints, PointCount()));
}

TRect TImgPolygon::DrawBounds() const
{
    // Every vertex and the rubber band's end, not the frame: the frame is brought up to date
    // only when a drag ends. Sharp miter joins reach up to 5 pen widths; smoothing adds a
    // pixel.
    TRect r;
    auto add = [&r](int x, int y) { r = UnionRects(r, RectFromPoints(x, y, x, y)); };
    for (const TGPPoint& p : FPoints)
        add(p.X, p.Y);
    if (FCreating && Clicked() && !FPoints.empty()) add(FPointMoved.X, FPointMoved.Y);
    if (r.IsEmpty()) return NormalizeRect(FRect);
    const int margin = std::clamp(FOutWidth, 0, 1 << 20) * 5 + 2;
    return TRect{r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
}

void TImgPolygon::AppendKindDrawState(QByteArray& state) const
{
    TImgShape::AppendKindDrawState(state);
    // The rubber band of a polygon being clicked is drawn from what the row does not hold.
    const int extra[] = {int(FCreating), FPointMoved.X, FPointMoved.Y};
    state.append(reinterpret_cast<const char*>(extra), qsizetype(sizeof extra));
}

void TImgPolygon::OffsetShape(int DX, int DY)
{
    TImgShape::OffsetShape(DX, DY);
    for (TGPPoint& p : FPoints) {
        p.X += DX;
        p.Y += DY;
    }
    FPointCenter.X += DX;
    FPointCenter.Y += DY;
    FChanged2 = true;
}

bool TImgPolygon::CarryPoints(const TPointPlace& place)
{
    if (FStyleId == pfDiamond) {
        // A diamond stands for its frame: a quarter turn or a mirror gives another upright
        // frame; any other turn leaves four vertices that no longer do.
        const TFloatPoint a = place(TFloatPoint{double(FRect.Left), double(FRect.Top)});
        const TFloatPoint b = place(TFloatPoint{double(FRect.Right), double(FRect.Bottom)});
        const TFloatPoint c = place(TFloatPoint{double(FRect.Right), double(FRect.Top)});
        const bool upright = (std::abs(c.X - a.X) < 1e-6 || std::abs(c.Y - a.Y) < 1e-6);
        if (upright) {
            SetSRect(NormalizeRect(TRect{RoundHalfEven(a.X), RoundHalfEven(a.Y), RoundHalfEven(b.X),
                                         RoundHalfEven(b.Y)}));
            GenerateDiamond();
            FModified2 = true;
            return true;
        }
        FStyleId = pfClicked;
    }
    for (TGPPoint& p : FPoints) {
        const TPoint q = PlacedPixel(place, TPoint{p.X, p.Y});
        p = TGPPoint{q.X, q.Y};
    }
    FPointCenter = PlacedPixel(place, FPointCenter);
    FPointMoved = PlacedPixel(place, FPointMoved);
    CalcRect();
    FChanged2 = true;
    FModified2 = true;
    return true;
}
