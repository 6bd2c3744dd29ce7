// Handles of the rectangle: the standard nine plus one diamond per style point; dragging
// them, and squaring the frame with Shift.
#include "shapes/HandlePainter.h"
#include "shapes/ImageRectangle.h"

#include <algorithm>

// Style points are turned by the angle about the frame centre into picture pixels (FStylePointsA,
// which Click uses as the drag anchor), then copied and converted to screen coordinates for the
// diamonds.
void TImgRectangle::CalcControlPoints()
{
    TImgShape::CalcControlPoints();
    if (!FSelected) return;
    const TFloatPoint c = RectCentre(FRect);
    for (std::size_t i = 0; i < std::size_t(FPointsCount); ++i) {
        FStylePointsA[i] = RotatePoint(c, TPoint{FPoints[i].X, FPoints[i].Y}, FAngle);
        FStyleCtrPoints[i] = FStylePointsA[i];
        PointToScreen(FStyleCtrPoints[i]);
    }
}

// The hit rectangles that PtInControl tests are set here, so they match the diamonds as last
// drawn.
void TImgRectangle::DrawControlPoint(TBitmap32* ToBitmap)
{
    TImgShape::DrawControlPoint(ToBitmap);
    TBitmap32* target = Target(ToBitmap);
    if (!FSelected || !target || !FParent) return;
    const TBitmap32& diamond = FParent->HandleGlyphs().Y3;
    const int w = diamond.Width(), h = diamond.Height();
    for (std::size_t i = 0; i < std::size_t(FPointsCount); ++i) {
        const TPoint p = FStyleCtrPoints[i];
        // The glyph is centred on the point: a 9-pixel glyph at x = 100 spans 96 to 105.
        FCtrRects[i] = {p.X - w / 2, p.Y - h / 2, p.X - w / 2 + w, p.Y - h / 2 + h};
        DrawGlyph(*target, diamond, FCtrRects[i].Left, FCtrRects[i].Top);
    }
}

// Diamonds are tested before the standard handles, so a diamond overlapping a frame handle wins.
// Style point i becomes index 9 + i.
bool TImgRectangle::PtInControl(int X, int Y)
{
    FCurrentCtrIndex = -1;
    if (!FSelected) return false;
    for (int i = 0; i < FPointsCount; ++i) {
        if (FCtrRects[std::size_t(i)].Contains(X, Y)) {
            FCurrentCursor = crHandPoint;
            FCurrentCtrIndex = 9 + i;
            return true;
        }
    }
    return TImgShape::PtInControl(X, Y);
}

void TImgRectangle::Click()
{
    TImgShape::Click();
    const int k = FCurrentCtrIndex - 9;
    if (k >= 0 && k < FPointsCount)
        SetAnchor(FStylePointsA[std::size_t(k)].X, FStylePointsA[std::size_t(k)].Y);
}

void TImgRectangle::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    TImgShape::AdjustShape(X1, Y1, X2, Y2);
    const int handle = FCurrentCtrIndex;
    // Shift with a corner handle (1 to 4) squares the frame after the base resize.
    if (handle >= 1 && handle <= 4 && FParent && FParent->PressSht()) SquareByCorner(FRect, handle);
    const int k = handle - 9;
    if (k >= 0 && k < FPointsCount) DragStylePoint(k, X1, Y1, X2, Y2);
    // This runs after every adjust, plain resizes included, because a narrower frame lowers the
    // allowed fractions.
    LimitStyleRatios();
}

void TImgRectangle::DragStylePoint(int k, int X1, int Y1, int X2, int Y2)
{
    // The anchor plus the mouse travel, turned back by the angle, gives the point in the unrotated
    // frame; the point is stored as a fraction of the width.
    const TPoint moved{FStartX + X2 - X1, FStartY + Y2 - Y1};
    const TPoint p = RotatePoint(RectCentre(FRect), moved, -FAngle);
    const double w = Width(), h = Height();
    const std::size_t i = std::size_t(k);
    // In the octagon, point 0 sets only the vertical bevel and point 1 only the horizontal one,
    // each at most half the side.
    if (FStyleId == 3) {
        if (k == 0 && h != 0)
            FPointsRY[i] = std::clamp(float((p.Y - FRect.Top) / h), 0.0f, 0.5f);
        else if (k == 1 && w != 0)
            FPointsRX[i] = std::clamp(float((p.X - FRect.Left) / w), 0.0f, 0.5f);
        return;
    }
    if (w == 0) return;
    FPointsRX[i] = float((p.X - FRect.Left) / w);
    if (FStyleId >= 8 && FStyleId <= 11) FPointsRX[i] = std::clamp(FPointsRX[i], 0.0f, 1.0f);
    FChanged2 = true;
}

// b is half the shorter side as a fraction of the width. A 200 x 80 frame gives b = 0.2, so point
// 0 stays in 0 to 0.2 and the right-edge point of styles 5 and 7 in 0.8 to 1.
void TImgRectangle::LimitStyleRatios()
{
    const int s = FStyleId;
    if (!(s == 1 || (s >= 4 && s <= 7)) || FPointsCount < 1 || Width() == 0) return;
    const int m = std::min(Width(), Height()) / 2;
    const float b = float(m) / float(Width());
    FPointsRX[0] = std::clamp(FPointsRX[0], 0.0f, std::max(b, 0.0f));
    if (FPointsCount < 2) return;
    if (s == 4 || s == 6)
        FPointsRX[1] = std::clamp(FPointsRX[1], 0.0f, std::max(b, 0.0f));
    else if (s == 5 || s == 7)
        FPointsRX[1] = std::clamp(FPointsRX[1], std::min(1.0f - b, 1.0f), 1.0f);
}
