/*
 * Holds the behaviour shared by every object over the picture: drawing a style thumbnail,
 * hit-testing against the frame, telling the owner about selection and mode changes, and moving
 * the frame when the picture turns or mirrors. Picture coordinates map to screen ones through the
 * owner's scale and offsets, and RotateRect gives the bounds of the rotated frame. Most virtuals
 * here are empty or answer false, for the kinds to override.
 */
#include "shapes/ImgShape.h"

#include "shapes/ShapeColor.h"
#include "shapes/VectorGraphics.h"

#include <algorithm>

// The nine slots hold the standard handles. With an owner, the owner's bitmap is used instead of
// ABitmap.
TImgShape::TImgShape(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : FPointsA(9), FCtrPoints(9), FCtrRect(9), FParent(AOwner), FId(ShapeId),
      FBitmap(AOwner ? AOwner->Bitmap() : ABitmap)
{
}

TImgShape::~TImgShape() = default;

void TImgShape::StartDraw(TColor BGColor)
{
    if (!FBitmap || FBitmap->Empty()) return;
    FBitmap->Clear(Color32FromColor(ResolveSystemColor(BGColor)));
    TColor32 frame = 0;
    // Bit 1 (under the mouse) wins over bit 2 (the current style).
    if (FSelectMode & 1)
        frame = 0xFFFF0000u; // red: under the mouse
    else if (FSelectMode & 2)
        frame = 0xFF000080u; // navy: the current style
    if (frame != 0) {
        TGPGraphics g(*FBitmap);
        TGPPen pen;
        pen.Color = frame;
        // Width() - 1 and Height() - 1 place the frame on the last column and row.
        g.DrawRectangle(pen, 0, 0, FBitmap->Width() - 1, FBitmap->Height() - 1);
    }
    Draw(nullptr);
}

void TImgShape::Draw(TBitmap32*) {}

void TImgShape::MoveShapeOver(int, int) {}

void TImgShape::InitPoints(bool) {}

void TImgShape::CalcPoints(bool) {}

void TImgShape::CalcRect() {}

void TImgShape::CalcPointsRatio() {}

bool TImgShape::PtInShape(int X, int Y)
{
    // Tests the unrotated frame, so a rotated object's corners that stick out are not hit.
    if (!FRect.Contains(X, Y)) return false;
    FCurrentCtrIndex = -1;
    FCurrentCursor = crSizeAll;
    return true;
}

void TImgShape::Select()
{
    // The owner is told only when the state actually changes.
    if (FSelected) return;
    FSelected = true;
    if (FParent) FParent->ShapeSelectionChanged(FId, true);
}

void TImgShape::UnSelect()
{
    if (!FSelected) return;
    FSelected = false;
    if (FParent) FParent->ShapeSelectionChanged(FId, false);
}

TRect TImgShape::DrawBounds() const
{
    // Outlines straddle the frame and may reach half the pen width (more at miter corners)
    // beyond it; antialiasing adds a pixel.
    const int margin = std::clamp(FOutWidth, 0, 1 << 20) * 5 + 2;
    const TRect r = RotateRect();
    return TRect{r.Left - margin, r.Top - margin, r.Right + margin + 1, r.Bottom + margin + 1};
}

void TImgShape::DragCreate(int, int, int, int, const TRect& frame, bool shift)
{
    TRect r = frame;
    if (shift) {
        // The square grows from the frame's top-left. A 10 x 4 frame becomes 10 x 10 whichever way
        // the drag went.
        const int side = std::max(r.Width(), r.Height());
        r.Right = r.Left + side;
        r.Bottom = r.Top + side;
    }
    SetSRect(r);
}

bool TImgShape::SetKindProperty(const QString&, int) { return false; }

bool TImgShape::SetKindPropertyStr(const QString&, const QString&) { return false; }

bool TImgShape::FlipPicture(bool) { return false; }

bool TImgShape::CarryPoints(const TPointPlace&) { return false; }

void TImgShape::CarryFrame(const TPointPlace& place)
{
    const TRect r = FRect;
    const TFloatPoint c = place(RectCentre(r));
    // For frame 0,0,10,6 (centre 5,3) sent to (20,7): dx = 20 - 5 - 0 = 15 and dy = 7 - 3 - 0 = 4.
    const int dx = RoundHalfEven(c.X - r.Width() / 2.0) - r.Left;
    const int dy = RoundHalfEven(c.Y - r.Height() / 2.0) - r.Top;
    OffsetShape(dx, dy);
    MoveShapeOver(dx, dy);
}

TPoint TImgShape::PlacedPixel(const TPointPlace& place, TPoint p)
{
    // The pixel is mapped by its centre and shifted back. For the mirror x -> 200 - x, pixel 10
    // has centre 10.5, which maps to 189.5, and 189.5 - 0.5 gives pixel 189.
    const TFloatPoint q = place(TFloatPoint{p.X + 0.5, p.Y + 0.5});
    return TPoint{RoundHalfEven(q.X - 0.5), RoundHalfEven(q.Y - 0.5)};
}

void TImgShape::SetControlMode(int v)
{
    if (FControlMode == v) return;
    FControlMode = v;
    // The owner is not notified while the object is being created or loaded.
    if (!FCreating && !FLoading && FParent) FParent->ShapeStateChanged();
}

void TImgShape::SetSRect(const TRect& r)
{
    FRect = r;
    FChanged2 = true;
    FModified2 = true;
}

void TImgShape::ResetStart()
{
    FStartX = kAnchorNotSet;
    FStartY = kAnchorNotSet;
    // Keeps the frame as it was when the drag started, for the handle and body drags to measure
    // from.
    FStartRect = FRect;
}

int TImgShape::ToScreenX(int x) const
{
    if (!FParent) return x;
    // With scale 2 and horizontal offset 15, x = 3 maps to 21.
    return RoundHalfEven(double(x) * FParent->Scale()) + FParent->OffsetHorz();
}

int TImgShape::ToScreenY(int y) const
{
    if (!FParent) return y;
    return RoundHalfEven(double(y) * FParent->Scale()) + FParent->OffsetVert();
}

TRect TImgShape::GetScreenRect(bool Clip) const
{
    TRect r = FRect;
    // Clipping to the bitmap happens in picture pixels, before the mapping.
    if (Clip && FBitmap) {
        r.Left = std::max(r.Left, 0);
        r.Top = std::max(r.Top, 0);
        r.Right = std::min(r.Right, FBitmap->Width());
        r.Bottom = std::min(r.Bottom, FBitmap->Height());
    }
    return TRect{ToScreenX(r.Left), ToScreenY(r.Top), ToScreenX(r.Right), ToScreenY(r.Bottom)};
}

void TImgShape::PointToScreen(TPoint& P) const
{
    P.X = ToScreenX(P.X);
    P.Y = ToScreenY(P.Y);
}

void TImgShape::PointsToScreen(TArrayOfPoint& Points, int Count) const
{
    // Count is capped at the array's size.
    Count = std::min<int>(Count, int(Points.size()));
    for (int i = 0; i < Count; ++i)
        PointToScreen(Points[std::size_t(i)]);
}

void TImgShape::ClampValue(float& V, float Max, float Min)
{
    // The negated test also turns NaN into Min. Max is applied last, so it wins when Max < Min.
    if (!(V >= Min)) V = Min;
    if (V > Max) V = Max;
}

TRect TImgShape::RotateRect() const
{
    if (FAngle == 0) return FRect;
    const TFloatPoint c = RectCentre(FRect);
    const TPoint corners[4] = {{FRect.Left, FRect.Top},
                               {FRect.Right, FRect.Top},
                               {FRect.Right, FRect.Bottom},
                               {FRect.Left, FRect.Bottom}};
    // The extreme starting values let the first corner set all four sides.
    TRect r{2147483647, 2147483647, -2147483647, -2147483647};
    for (const TPoint& corner : corners) {
        const TPoint q = RotatePoint(c, corner, FAngle);
        r.Left = std::min(r.Left, q.X);
        r.Top = std::min(r.Top, q.Y);
        r.Right = std::max(r.Right, q.X);
        r.Bottom = std::max(r.Bottom, q.Y);
    }
    return r;
}

TColor32 TImgShape::OutlineColor32() const { return ShapeColor32(FColor, FOpacity); }

TColor32 TImgShape::FillColor32() const { return ShapeColor32(FFillColor, FOpacity); }
