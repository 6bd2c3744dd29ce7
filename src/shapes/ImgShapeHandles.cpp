// Handles of the base object: positions, pictures, hit tests and the mouse-down.
#include "shapes/HandlePainter.h"
#include "shapes/ImgShape.h"

#include <cmath>

namespace {

// The nine standard handle points of an unrotated frame.
void StandardHandlePoints(const TRect& r, TArrayOfPoint& points)
{
    // Middles are rounded half-even. For example, Left 10 with Width 5 gives 2.5, which rounds to
    // 2, so midX is 12.
    const int midX = r.Left + RoundHalfEven(r.Width() / 2.0);
    const int midY = r.Top + RoundHalfEven(r.Height() / 2.0);
    // Index 0 is the rotation handle, 30 above the top middle. Indexes 1..4 are the corners
    // clockwise from top-left, 5/6 the top and bottom middles, and 7/8 the left and right middles.
    // AdjustShape, Click and PtInControl all rely on this order.
    points = {{midX, r.Top - 30},  {r.Left, r.Top},    {r.Right, r.Top},
              {r.Right, r.Bottom}, {r.Left, r.Bottom}, {midX, r.Top},
              {midX, r.Bottom},    {r.Left, midY},     {r.Right, midY}};
}

TArrayOfPoint FramePolyline(const TArrayOfPoint& ctr)
{
    // Corner 1 is repeated so the dashed frame is closed.
    return {ctr[1], ctr[2], ctr[3], ctr[4], ctr[1]};
}

} // namespace

void TImgShape::CalcControlPoints()
{
    // Handle points are only kept up to date while the object is selected.
    if (!FSelected) return;
    StandardHandlePoints(FRect, FPointsA);
    if (FAngle != 0) {
        const TFloatPoint c = RectCentre(FRect);
        // Handles of a rotated frame are turned about the same centre that drawing uses, so they
        // land on the rotated outline.
        for (TPoint& p : FPointsA)
            p = RotatePoint(c, p, FAngle);
    }
    // FPointsA stays in picture coordinates for Click's anchors, and the copy goes to screen
    // coordinates for drawing and hit tests.
    FCtrPoints = FPointsA;
    PointsToScreen(FCtrPoints, 9);
}

// Draws the handles and, in the same pass, stores their screen rectangles in FCtrRect, which is
// what PtInControl hits. It needs CalcControlPoints to have run first.
void TImgShape::DrawControlPoint(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!FSelected || !target || !FParent) return;
    const THandleGlyphs& glyphs = FParent->HandleGlyphs();
    const TArrayOfPoint& p = FCtrPoints;

    if (FControlMode == cmSkew) {
        TStipple dash = RedDashStipple();
        DrawStippledPolyline(*target, FramePolyline(p), dash);
        // Only rects 5..8 are set in skew mode. Each 15 x 7 arrow sits just outside its middle
        // handle, for example above the top edge from p.Y-13 to p.Y-6.
        FCtrRect[5] = {p[5].X - 7, p[5].Y - 13, p[5].X + 8, p[5].Y - 6};
        FCtrRect[6] = {p[6].X - 7, p[6].Y + 7, p[6].X + 8, p[6].Y + 14};
        FCtrRect[7] = {p[7].X - 13, p[7].Y - 7, p[7].X - 6, p[7].Y + 8};
        FCtrRect[8] = {p[8].X + 7, p[8].Y - 7, p[8].X + 14, p[8].Y + 8};
        for (int i = 5; i <= 6; ++i)
            DrawGlyph(*target, glyphs.AH, FCtrRect[std::size_t(i)].Left,
                      FCtrRect[std::size_t(i)].Top);
        for (int i = 7; i <= 8; ++i)
            DrawGlyph(*target, glyphs.AV, FCtrRect[std::size_t(i)].Left,
                      FCtrRect[std::size_t(i)].Top);
        return;
    }

    const THandleStyle style = HandleStyle();
    if (style != THandleStyle::Square) {
        if (style == THandleStyle::RoundFramed) {
            DrawSolidLine(*target, p[0], p[5], 0xFF000000u);
            TStipple dash = RedDashStipple();
            DrawStippledPolyline(*target, FramePolyline(p), dash);
        }
        for (std::size_t i = 0; i < 9; ++i) {
            // With round corner handles, the middle handles get empty rects so they can never be
            // hit.
            if (style == THandleStyle::RoundCorners && i >= 5) {
                FCtrRect[i] = TRect{};
                continue;
            }
            // The rect spans 3 pixels either side of the point and holds the 7 x 7 disc. The
            // rotation handle is green and the others white.
            FCtrRect[i] = {p[i].X - 3, p[i].Y - 3, p[i].X + 3, p[i].Y + 3};
            DrawGlyph(*target, i == 0 ? glyphs.G2 : glyphs.Y2, FCtrRect[i].Left, FCtrRect[i].Top);
        }
        return;
    }

    // Square handles sit outside the corners; middle handles only when the frame is large
    // enough on screen.
    const int s = glyphs.Y.Width();
    // Every rect is cleared first, so middle handles that are left out stay empty, are skipped
    // when drawing, and cannot be hit.
    for (TRect& r : FCtrRect)
        r = TRect{};
    FCtrRect[1] = {p[1].X - s, p[1].Y - s, p[1].X, p[1].Y};
    FCtrRect[2] = {p[2].X, p[2].Y - s, p[2].X + s, p[2].Y};
    FCtrRect[3] = {p[3].X, p[3].Y, p[3].X + s, p[3].Y + s};
    FCtrRect[4] = {p[4].X - s, p[4].Y, p[4].X, p[4].Y + s};
    // Top and bottom middles appear only when the frame is more than 20 screen pixels wide. Both
    // are centred on the top middle's X.
    if (p[8].X - p[7].X > 20) {
        FCtrRect[5] = {p[5].X - s / 2, p[5].Y - s, p[5].X - s / 2 + s, p[5].Y};
        FCtrRect[6] = {p[5].X - s / 2, p[6].Y, p[5].X - s / 2 + s, p[6].Y + s};
    }
    if (p[6].Y - p[5].Y > 20) {
        FCtrRect[7] = {p[7].X - s, p[7].Y - s / 2, p[7].X, p[7].Y - s / 2 + s};
        FCtrRect[8] = {p[8].X, p[7].Y - s / 2, p[8].X + s, p[7].Y - s / 2 + s};
    }
    for (const TRect& r : FCtrRect) {
        if (r.Left == r.Right) continue;
        DrawGlyph(*target, glyphs.Y, r.Left, r.Top);
        DrawGlyph(*target, glyphs.Y, r.Left, r.Top);
    }
}

bool TImgShape::PtInControl(int X, int Y)
{
    // A miss leaves the index at -1, which Click treats as a press away from any handle.
    FCurrentCtrIndex = -1;
    if (!FSelected) return false;
    int hit = -1;
    // Lower indexes win where rects overlap.
    for (int i = 0; i <= 8 && i < int(FCtrRect.size()); ++i) {
        if (FCtrRect[std::size_t(i)].Contains(X, Y)) {
            hit = i;
            break;
        }
    }
    if (hit < 0) return false;

    if (hit == 0) {
        FCurrentCursor = crRotate;
    } else if (FAngle == 0) {
        if (FControlMode == cmSkew) {
            if (hit == 5 || hit == 6)
                FCurrentCursor = crSizeWE;
            else if (hit == 7 || hit == 8)
                FCurrentCursor = crSizeNS;
        } else if (hit == 1 || hit == 3) {
            FCurrentCursor = crSizeNWSE;
        } else if (hit == 2 || hit == 4) {
            FCurrentCursor = crSizeNESW;
        } else if (hit == 5 || hit == 6) {
            FCurrentCursor = crSizeNS;
        } else {
            FCurrentCursor = crSizeWE;
        }
    } else {
        // The cursor follows the direction of the rotated handle.
        const int base = (hit == 1 || hit == 3)   ? 135
                         : (hit == 2 || hit == 4) ? 225
                         : (hit == 5 || hit == 6) ? 180
                                                  : 90;
        // The handle's own direction is turned by the frame angle and folded into 0..179 degrees,
        // in 22.5-degree sectors. For example, FAngle 30 on handle 1 gives 270 - 30 + 135 = 375,
        // then 15 after % 180, so sector 0 and crSizeWE.
        const int sector = int((RoundHalfEven(270.0 - FAngle + base) % 180) / 22.5);
        if (sector == 1 || sector == 2)
            FCurrentCursor = crSizeNWSE;
        else if (sector == 3 || sector == 4)
            FCurrentCursor = crSizeNS;
        else if (sector == 5 || sector == 6)
            FCurrentCursor = crSizeNESW;
        else
            FCurrentCursor = crSizeWE;
    }
    FCurrentCtrIndex = hit;
    return true;
}

void TImgShape::Click()
{
    // The index comes from the last PtInControl call.
    const int i = FCurrentCtrIndex;
    if (i == -1) {
        ResetStart();
    } else if (FControlMode == cmSkew && i >= 0 && i <= 8) {
        // The anchor is the handle point in picture coordinates. AdjustShape adds the drag travel
        // to it.
        SetAnchor(FPointsA[std::size_t(i)].X, FPointsA[std::size_t(i)].Y);
    } else if ((FControlMode & cmResizeRotate) && i >= 1 && i <= 8) {
        SetAnchor(FPointsA[std::size_t(i)].X, FPointsA[std::size_t(i)].Y);
        switch (i) {
        case 1:
            // The unrotated corner under the handle is recorded for corner handles only.
            FStartX0 = FRect.Left, FStartY0 = FRect.Top;
            break;
        case 2:
            FStartX0 = FRect.Right, FStartY0 = FRect.Top;
            break;
        case 3:
            FStartX0 = FRect.Right, FStartY0 = FRect.Bottom;
            break;
        case 4:
            FStartX0 = FRect.Left, FStartY0 = FRect.Bottom;
            break;
        default:
            break;
        }
        // A fixed crop ratio from the owner wins. A -1 passes this test and is stored as the free
        // marker.
        const float cropRate = FParent ? FParent->CropFixedRate() : -1.0f;
        if (FShapeType == shCrop && cropRate != 0)
            FStartRate = cropRate;
        else
            FStartRate = Height() != 0 ? float(Width()) / float(Height()) : -1.0f;
    }
    Select();
}
