// Arc points of the ellipse: creation, snapping onto the ellipse, text form and moving.
#include "shapes/ImageEllipse.h"
#include "shapes/RowCells.h"

#include <cmath>

namespace {

// Row column holding the arc points' text.
constexpr int colArcPoints = 26;

} // namespace

TimgEllipse::TimgEllipse(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shEllipse;
    FControlMode = cmResizeRotate | cmPointDrag;
}

void TimgEllipse::InitPoints(bool)
{
    // Styles 1 to 3 get two arc points; any other style has none, and Figure then draws the whole
    // ellipse.
    const bool arc = FStyleId >= 1 && FStyleId <= 3;
    FArc.Resize(arc ? 2 : 0);
    if (!arc) return;
    // Point 0 starts 85% across in the lower half (RY at least 0.5), point 1 35% across in the
    // upper half.
    FArc.RX = {0.85f, 0.35f};
    FArc.RY = {0.85f, 0.03f};
}

void TimgEllipse::CalcPoints(bool)
{
    const int W = Width(), H = Height();
    for (std::size_t i = 0; i < FArc.Points.size(); ++i) {
        const int x = RoundHalfEven(double(W) * FArc.RX[i]);
        const double h = EllipseHalfHeight(W, H, x - W / 2.0);
        // RY only picks the lower (0.5 or more) or the upper half; the height comes from x.
        const double y = FArc.RY[i] >= 0.5f ? H / 2 + h : H / 2 - h;
        FArc.Points[i] = TGPPoint{FRect.Left + x, FRect.Top + int(std::trunc(y))};
    }
}

void TimgEllipse::ReadKindColumns(const TRow& row)
{
    FArc.SetText(CellText(row, colArcPoints), FRect);
}

void TimgEllipse::WriteKindColumns(TRow& row) const { SetCellText(row, colArcPoints, FArc.Text()); }

void TimgEllipse::OffsetShape(int DX, int DY)
{
    TImgShape::OffsetShape(DX, DY);
    FArc.Offset(DX, DY);
}
