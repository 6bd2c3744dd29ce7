// Handles of the ellipse: the standard nine plus a diamond per arc point; dragging an arc
// point, and squaring the frame with Shift.
#include "shapes/ImageEllipse.h"

#include <algorithm>

void TimgEllipse::CalcControlPoints()
{
    TImgShape::CalcControlPoints();
    if (FSelected) FArc.CalcControlPoints(*this);
}

void TimgEllipse::DrawControlPoint(TBitmap32* ToBitmap)
{
    TImgShape::DrawControlPoint(ToBitmap);
    TBitmap32* target = Target(ToBitmap);
    if (!FSelected || !target || !FParent) return;
    FArc.DrawHandles(*target, FParent->HandleGlyphs().Y3);
}

bool TimgEllipse::PtInControl(int X, int Y)
{
    FCurrentCtrIndex = -1;
    if (!FSelected) return false;
    const int k = FArc.HandleAt(X, Y);
    if (k < 0) return TImgShape::PtInControl(X, Y);
    FCurrentCursor = crHandPoint;
    FCurrentCtrIndex = 9 + k;
    return true;
}

void TimgEllipse::Click()
{
    TImgShape::Click();
    const int k = FCurrentCtrIndex - 9;
    if (k >= 0 && k < FArc.Count())
        SetAnchor(FArc.PointsA[std::size_t(k)].X, FArc.PointsA[std::size_t(k)].Y);
}

void TimgEllipse::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    TImgShape::AdjustShape(X1, Y1, X2, Y2);
    const int handle = FCurrentCtrIndex;
    if (handle >= 1 && handle <= 4 && FParent && FParent->PressSht()) SquareByCorner(FRect, handle);
    const int k = handle - 9;
    if (k < 0 || k >= FArc.Count()) return;
    // The point follows the mouse in the unrotated frame; the following CalcPoints puts it
    // back onto the ellipse.
    const TPoint moved{FStartX + X2 - X1, FStartY + Y2 - Y1};
    const TPoint p = RotatePoint(RectCentre(FRect), moved, -FAngle);
    const double w = Width(), h = Height();
    const std::size_t i = std::size_t(k);
    FArc.RX[i] = w != 0 ? std::clamp(float((p.X - FRect.Left) / w), 0.0f, 1.0f) : 0.0f;
    FArc.RY[i] = h != 0 ? std::clamp(float((p.Y - FRect.Top) / h), 0.0f, 1.0f) : 0.0f;
    FChanged2 = true;
    FModified2 = true;
}
