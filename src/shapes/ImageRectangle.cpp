// Style points of the rectangle: creation, fractions, text form and moving.
#include "shapes/ImageRectangle.h"
#include "shapes/RowCells.h"

#include <QStringList>

namespace {

// The row column of the style points, all x values then all y values, joined by ".".
constexpr int colStylePoints = 26;

// Offsets as fractions of the frame's width and height, measured from its left and top.
struct TStylePointInit {
    float RX;
    float RY;
};

// Fractions of the frame for each style's points at creation.
std::vector<TStylePointInit> InitialStylePoints(int style, bool thumbnail)
{
    // Styles not listed have no style points; the thumbnail of style 1 puts its point further in,
    // at 0.16 instead of 0.1.
    switch (style) {
    case 1:
        return {{thumbnail ? 0.16f : 0.1f, 0.0f}};
    case 3:
        return {{0.0f, 0.12f}, {0.12f, 0.0f}};
    case 4:
        return {{0.12f, 0.0f}, {0.0f, 1.0f}};
    case 5:
        return {{0.12f, 0.0f}, {1.0f, 0.0f}};
    case 6:
        return {{0.18f, 0.0f}, {0.0f, 1.0f}};
    case 7:
        return {{0.18f, 0.0f}, {1.0f, 0.0f}};
    case 8:
    case 10:
        return {{0.15f, 0.0f}};
    case 9:
    case 11:
        return {{0.15f, 1.0f}};
    default:
        return {};
    }
}

} // namespace

TImgRectangle::TImgRectangle(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap), FCheckPoints(8)
{
    FShapeType = shRectangle;
    FControlMode = cmResizeRotate | cmPointDrag;
}

// All six arrays and FPointsCount keep one length, so an index valid in one is valid in all;
// shrinking drops the tail.
void TImgRectangle::ResizePointArrays(int count)
{
    FPointsCount = count;
    const std::size_t n = std::size_t(count);
    FPointsRX.resize(n);
    FPointsRY.resize(n);
    FPoints.resize(n);
    FStylePointsA.resize(n);
    FStyleCtrPoints.resize(n);
    FCtrRects.resize(n);
}

// Sets only the ratios; the positions come from CalcPoints.
void TImgRectangle::InitPoints(bool IsDrawStyle)
{
    const std::vector<TStylePointInit> init = InitialStylePoints(FStyleId, IsDrawStyle);
    ResizePointArrays(int(init.size()));
    for (std::size_t i = 0; i < init.size(); ++i) {
        FPointsRX[i] = init[i].RX;
        FPointsRY[i] = init[i].RY;
    }
}

void TImgRectangle::CalcPoints(bool)
{
    for (std::size_t i = 0; i < std::size_t(FPointsCount); ++i) {
        // Width 200, ratio 0.15 and Left 10 give 30 + 10 = 40; a half pixel rounds to even, so 100
        // times 0.125 gives 12.
        FPoints[i].X = RoundHalfEven(double(Width()) * FPointsRX[i]) + FRect.Left;
        FPoints[i].Y = RoundHalfEven(double(Height()) * FPointsRY[i]) + FRect.Top;
    }
}

QString TImgRectangle::GetPoints() const
{
    QStringList parts;
    for (const TGPPoint& p : FPoints)
        parts << QString::number(p.X);
    for (const TGPPoint& p : FPoints)
        parts << QString::number(p.Y);
    // No points give an empty string, which SetPoints reads back as no points.
    return parts.join(u'.');
}

void TImgRectangle::SetPoints(const QString& S)
{
    const QStringList parts = S.isEmpty() ? QStringList() : S.split(u'.');
    // An odd last part is dropped; a part that is not a number reads as 0.
    const int count = int(parts.size()) / 2;
    ResizePointArrays(count);
    const double w = Width(), h = Height();
    for (int i = 0; i < count; ++i) {
        const std::size_t k = std::size_t(i);
        FPoints[k].X = parts[i].trimmed().toInt();
        FPoints[k].Y = parts[i + count].trimmed().toInt();
        // The ratios come from the frame as it stands, so the frame must be set first: Left 10,
        // width 200 and x 40 give 0.15; a zero width or height gives 0.
        FPointsRX[k] = w != 0 ? float((FPoints[k].X - FRect.Left) / w) : 0.0f;
        FPointsRY[k] = h != 0 ? float((FPoints[k].Y - FRect.Top) / h) : 0.0f;
    }
}

void TImgRectangle::ReadKindColumns(const TRow& row) { SetPoints(CellText(row, colStylePoints)); }

void TImgRectangle::WriteKindColumns(TRow& row) const
{
    SetCellText(row, colStylePoints, GetPoints());
}

void TImgRectangle::OffsetShape(int DX, int DY)
{
    TImgShape::OffsetShape(DX, DY);
    // The positions move by the offset; the ratios are left as they are.
    for (TGPPoint& p : FPoints) {
        p.X += DX;
        p.Y += DY;
    }
}
