// The text object: construction, its properties by name, its row columns and the text form
// of its style points.
#include "shapes/ImageText.h"
#include "shapes/RowCells.h"

#include <QStringList>

#include <algorithm>

using namespace TextColumns;

TImgText::TImgText(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap, TShapeType type)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    // Any type other than shCallout becomes a text box, and the text type follows the shape type.
    FShapeType = type == shCallout ? shCallout : shText;
    FTextType = FShapeType == shCallout ? 1 : 0;
    FControlMode = cmResizeRotate | cmPointDrag;
    FMinSize = 10;
}

// The setters clamp rather than reject: SetAlignment(5) stores 2, and SetFontSize(0) stores
// kMinFontSize.
void TImgText::SetFontSize(int v) { FFontSize = std::clamp(v, kMinFontSize, kMaxFontSize); }

void TImgText::SetAlignment(int v) { FAlignment = std::clamp(v, 0, 2); }

void TImgText::SetLayout(int v) { FLayout = std::clamp(v, 0, 2); }

void TImgText::SetTextType(int v) { FTextType = std::clamp(v, 0, 1); }

bool TImgText::SetKindProperty(const QString& name, int value)
{
    if (name == QLatin1String("FontSize"))
        SetFontSize(value);
    else if (name == QLatin1String("FontColor"))
        FFontColor = TColor(value);
    else if (name == QLatin1String("Alignment"))
        SetAlignment(value);
    else if (name == QLatin1String("Layout"))
        SetLayout(value);
    else if (name == QLatin1String("FontBold"))
        FFontBold = value != 0;
    else if (name == QLatin1String("FontItalic"))
        FFontItalic = value != 0;
    else if (name == QLatin1String("FontUnderline"))
        FFontUnderline = value != 0;
    else
        return false;
    // Only a recognised name marks the object changed; false tells the caller the name is not one
    // of this kind's.
    FChanged2 = true;
    return true;
}

bool TImgText::SetKindPropertyStr(const QString& name, const QString& value)
{
    if (name == QLatin1String("Text"))
        FText = value;
    else if (name == QLatin1String("FontName"))
        FFontName = value;
    else
        return false;
    FChanged2 = true;
    return true;
}

// The text type is set before SetPoints, which reads it to drop the points of a text box or
// rebuild a cloud's. The text type's default depends on the shape type.
void TImgText::ReadKindColumns(const TRow& row)
{
    FFontName = CellText(row, colFontName);
    SetFontSize(CellInt(row, colFontSize, 12));
    FFontColor = TColor(CellInt(row, colFontColor));
    FFontBold = CellBool(row, colFontBold);
    FFontItalic = CellBool(row, colFontItalic);
    FFontUnderline = CellBool(row, colFontUnderline);
    SetAlignment(CellInt(row, colAlignment));
    SetLayout(CellInt(row, colLayout));
    FPointsZone = std::clamp(CellInt(row, colPointsZone), 0, 8);
    SetTextType(CellInt(row, colTextType, FShapeType == shCallout ? 1 : 0));
    SetPoints(CellText(row, colPoints));
    // A row whose points do not fit its figure (damaged, or of another style) starts the
    // figure afresh, so drawing never reads a point that is not there.
    const int expected = ExpectedPointsCount();
    // Styles that accept any count still need at least two points.
    const bool fits = expected >= 0 ? FPointsCount == expected : FPointsCount >= 2;
    if (FTextType == 1 && !fits) {
        InitPoints(false);
        CalcPoints(false);
    }
    // The zone is repaired only once the points are final.
    RepairTailZone();
    FText = UnescapeCellText(CellText(row, colText));
}

void TImgText::WriteKindColumns(TRow& row) const
{
    SetCellText(row, colFontName, FFontName);
    SetCellInt(row, colFontSize, FFontSize);
    SetCellInt(row, colFontColor, int(FFontColor));
    SetCellBool(row, colFontBold, FFontBold);
    SetCellBool(row, colFontItalic, FFontItalic);
    SetCellBool(row, colFontUnderline, FFontUnderline);
    SetCellInt(row, colAlignment, FAlignment);
    SetCellInt(row, colLayout, FLayout);
    SetCellInt(row, colPointsZone, FPointsZone);
    SetCellInt(row, colTextType, FTextType);
    SetCellText(row, colPoints, GetPoints());
    SetCellText(row, colText, EscapeCellText(FText));
}

QString TImgText::GetPoints() const
{
    // Clouds write nothing, since SetPoints rebuilds their points.
    if (IsCloud()) return QString();
    QStringList parts;
    for (const TGPPoint& p : FPoints)
        parts << QString::number(p.X);
    for (const TGPPoint& p : FPoints)
        parts << QString::number(p.Y);
    return parts.join(u'.');
}

void TImgText::SetPoints(const QString& S)
{
    if (FTextType == 0) {
        ResizePointArrays(0);
        return;
    }
    if (IsCloud()) {
        InitPoints(false);
        return;
    }
    // Half the parts are x values and half are y values. An odd last part is dropped, so "1.2.3"
    // gives one point (1,2), and text that is not a number reads as 0.
    const QStringList parts = S.isEmpty() ? QStringList() : S.split(u'.');
    const int count = int(parts.size()) / 2;
    ResizePointArrays(count);
    const double w = Width(), h = Height();
    for (int i = 0; i < count; ++i) {
        const std::size_t k = std::size_t(i);
        // Points from files stay within reach of any picture.
        constexpr int limit = 1 << 24;
        FPoints[k].X = std::clamp(parts[i].trimmed().toInt(), -limit, limit);
        FPoints[k].Y = std::clamp(parts[i + count].trimmed().toInt(), -limit, limit);
        // Fractions are measured from the frame's top-left corner and may lie outside 0 to 1: with
        // Left 50 and width 100, X = 170 gives 1.2. A zero side gives 0.
        FPointsRateX[k] = w != 0 ? float((FPoints[k].X - FRect.Left) / w) : 0.0f;
        FPointsRateY[k] = h != 0 ? float((FPoints[k].Y - FRect.Top) / h) : 0.0f;
    }
}

void TImgText::UpgradePoints()
{
    if (FTextType == 0 || IsCloud()) return;
    for (TGPPoint& p : FPoints) {
        p.X += FRect.Left;
        p.Y += FRect.Top;
    }
    // The round trip through text recomputes every fraction from the moved points.
    SetPoints(GetPoints());
    // A zone read without one was taken from the points before they moved.
    RepairTailZone();
}

// Every per-point array takes the new length and is zeroed, the cloud Bezier fractions included,
// so each index below FPointsCount is valid in all of them.
void TImgText::ResizePointArrays(int count)
{
    FPointsCount = count;
    const std::size_t n = std::size_t(count);
    for (TArrayOfSingle* rates :
         {&FPointsRateX, &FPointsRateY, &FPointsRate1, &FPointsRate2, &FPointsRate3, &FPointsRate4})
        rates->assign(n, 0.0f);
    FPoints.assign(n, TGPPoint{});
    FStylePointsA.assign(n, TPoint{});
    FStyleCtrPoints.assign(n, TPoint{});
    FCtrRects.assign(n, TRect{});
}

// Indexes outside the points are ignored.
void TImgText::SetRates(int k, float rx, float ry)
{
    if (k < 0 || k >= FPointsCount) return;
    FPointsRateX[std::size_t(k)] = rx;
    FPointsRateY[std::size_t(k)] = ry;
}

// Points are absolute picture pixels, so they move with the frame; their fractions of the frame
// stay the same.
void TImgText::OffsetShape(int DX, int DY)
{
    TImgShape::OffsetShape(DX, DY);
    for (TGPPoint& p : FPoints) {
        p.X += DX;
        p.Y += DY;
    }
}
