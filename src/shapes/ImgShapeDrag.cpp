// Resizing by a handle, rotating by handle 0, and moving the base object.
#include "shapes/ImgShape.h"

namespace {

// Corner handles keep the width/height ratio r: the vertical coordinate follows the
// horizontal one.
void KeepAspect(int handle, const TRect& r, float rate, TPoint& n)
{
    // Only a positive ratio is applied. A ratio of -1 (which Click stores for a zero-height frame
    // or takes from the owner), zero or NaN leaves the dragged point as it is.
    if (!(rate > 0)) return;
    switch (handle) {
    case 1:
        // For the top-left handle, the height follows the width measured from the fixed right
        // edge. For example, with Right 200, n.X 100 and rate 2, the height is 50, so with Bottom
        // 150 the point gets Y 100.
        n.Y = r.Bottom - RoundHalfEven((r.Right - n.X) / double(rate));
        break;
    case 2:
        n.Y = r.Bottom - RoundHalfEven((n.X - r.Left) / double(rate));
        break;
    case 3:
        n.Y = r.Top + RoundHalfEven((n.X - r.Left) / double(rate));
        break;
    case 4:
        n.Y = r.Top + RoundHalfEven((r.Right - n.X) / double(rate));
        break;
    // Edge handles 5..8 keep the point as dragged.
    default:
        break;
    }
}

} // namespace

// The new handle position is the anchor that Click set from the handle point, plus the mouse
// travel from X1,Y1 to X2,Y2. Only handles 1..8 in a resize/rotate mode are handled here; handle 0
// goes through RotateByHandle.
void TImgShape::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    const int handle = FCurrentCtrIndex;
    if (!(FControlMode & cmResizeRotate) || handle < 1 || handle > 8) return;
    TPoint n{X2 - X1 + FStartX, Y2 - Y1 + FStartY};
    const bool shift = FParent && FParent->PressSht();
    if (FAngle != 0) {
        // The point is turned back by the frame's angle about its centre, so it can be applied to
        // the unrotated FRect that the rotation is drawn from.
        n = RotatePoint(RectCentre(FRect), n, -FAngle);
        if (FShapeType == shSmall && shift) KeepAspect(handle, FRect, FStartRate, n);
    } else if ((FShapeType == shCrop || FShapeType == shSmall) && FStartRate != -1 &&
               (FShapeType == shCrop || shift)) {
        KeepAspect(handle, FRect, FStartRate, n);
    }
    // Corners move two edges. Handles 5/6 move only the top or bottom edge, and 7/8 only the left
    // or right edge. Case 8 falls to default.
    switch (handle) {
    case 1:
        FRect.Left = n.X, FRect.Top = n.Y;
        break;
    case 2:
        FRect.Right = n.X, FRect.Top = n.Y;
        break;
    case 3:
        FRect.Right = n.X, FRect.Bottom = n.Y;
        break;
    case 4:
        FRect.Left = n.X, FRect.Bottom = n.Y;
        break;
    case 5:
        FRect.Top = n.Y;
        break;
    case 6:
        FRect.Bottom = n.Y;
        break;
    case 7:
        FRect.Left = n.X;
        break;
    default:
        FRect.Right = n.X;
        break;
    }
    ClampRectMinSize(FRect, handle, FMinSize);
    FChanged2 = true;
}

void TImgShape::RotateByHandle(int X, int Y)
{
    const TFloatPoint c = RectCentre(FRect);
    // The angle comes from the direction between the mouse and the frame centre, taken as 270
    // minus that direction.
    FAngle = 270.0f - PointDirection(X, Y, c.Y, c.X);
    FChanged2 = true;
}

void TImgShape::MoveShape(int X1, int Y1, int X2, int Y2)
{
    // The first move of a drag takes the press point as its anchor.
    if (FStartX == kAnchorNotSet) FStartX = X1;
    if (FStartY == kAnchorNotSet) FStartY = Y1;
    // The shape moves only by the travel since the last call, and then the anchor follows the
    // mouse. For example, with anchor X 10, X2 15 moves by 5 and the anchor becomes 15; the next
    // call with X2 18 moves by 3.
    OffsetShape(X2 - FStartX, Y2 - FStartY);
    SetAnchor(X2, Y2);
}

void TImgShape::OffsetShape(int DX, int DY)
{
    FRect.Left += DX;
    FRect.Right += DX;
    FRect.Top += DY;
    FRect.Bottom += DY;
    // The picture-space handle points move with the frame, so they stay in step without a
    // recalculation.
    for (TPoint& p : FPointsA) {
        p.X += DX;
        p.Y += DY;
    }
    FModified2 = true;
}
