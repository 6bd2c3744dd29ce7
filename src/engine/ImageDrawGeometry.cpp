// Quarter turns, mirrors, resampling and canvas changes of the picture. Objects follow the
// picture: they keep their places on it, turn with it and scale with it.
#include "engine/ImageDraw.h"

#include "imaging/ImageResize.h"
#include "imaging/PictureLimits.h"
#include "shapes/ImageSmall.h"

#include <algorithm>
#include <cmath>

namespace {

float NormalAngle(float a)
{
    // fmod keeps the sign of its argument, so -90 stays -90 and becomes 270, while 450 becomes 90;
    // the result lies in [0, 360).
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// The rectangle through the images of two opposite corners.
TRect MappedFrame(const TRect& r, const std::function<TFloatPoint(TFloatPoint)>& map)
{
    // Only two corners are mapped; NormalizeRect reorders them when the map swaps sides, e.g. the
    // 180° map of a 100x50 picture sends (10,10)-(30,20) to (90,40)-(70,30), which becomes
    // (70,30)-(90,40).
    const TFloatPoint a = map(TFloatPoint{double(r.Left), double(r.Top)});
    const TFloatPoint b = map(TFloatPoint{double(r.Right), double(r.Bottom)});
    return NormalizeRect(
        TRect{RoundHalfEven(a.X), RoundHalfEven(a.Y), RoundHalfEven(b.X), RoundHalfEven(b.Y)});
}

// The adjustment base turns with the raster when it shows the same picture size.
template <typename Op> void SameOnBase(TBitmap32& base, int width, int height, Op op)
{
    // A base of any other size is left alone; GeometryDone then copies the raster over it.
    if (base.Width() == width && base.Height() == height) op(base);
}

} // namespace

void TImageDraw::CarryShapes(const TPointPlace& map, float turn, int mirror, int quarterTurn)
{
    // map sends old picture coordinates to new ones, turn is added to the angle, mirror is 1 for
    // horizontal and 2 for vertical, and quarterTurn is 1, -1 or 2. Each shape takes exactly one
    // of the three branches below.
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape) continue;
        const TRect r = shape->SRect();
        const TBitmap32* picture = shape->OwnPicture();
        if (picture && shape->ShapeType() == shSmall && (mirror != 0 || quarterTurn != 0)) {
            // Pictures turn their own pixels: the frame stays upright and exact.
            if (mirror != 0) {
                shape->FlipPicture(mirror == 2);
                // A mirror reverses the sense of turning, so the angle is negated, e.g. 30 becomes
                // 330.
                shape->SetAngle(NormalAngle(-shape->Angle()));
            } else {
                TBitmap32 turned = *picture;
                // quarterTurn 2 falls through to the 180° turn.
                if (quarterTurn == 1)
                    turned.Rotate90();
                else if (quarterTurn == -1)
                    turned.Rotate270();
                else
                    turned.Rotate180();
                shape->SetOwnPicture(turned);
            }
            // On a quarter turn the mapped corners swap the frame's width and height.
            shape->SetSRect(MappedFrame(r, map));
        } else if (shape->CarryPoints(map)) {
            // Lines, polygons, strokes, free shapes and tailed callouts moved their own points.
        } else {
            // Others move their centre with the picture and turn by the angle.
            shape->CarryFrame(map);
            if (shape->ControlMode() & cmResizeRotate)
                shape->SetAngle(NormalAngle(mirror != 0 ? -shape->Angle() : shape->Angle() + turn));
            shape->CalcPoints(false);
        }
        shape->SetDataChanged(true);
        MarkShapeGeometryChanged(*shape);
    }
}

void TImageDraw::GeometryDone(bool adjustBaseFollows)
{
    // When adjustBaseFollows is true, the base was transformed together with the raster and is
    // only marked changed; otherwise the raster is copied into it.
    FSrcBmpChanged = true;
    if (adjustBaseFollows)
        FSrcBmp_AChanged = true;
    else
        SrcBmpToSrcBmp_A();
    InitBitmap();
    SetChanged(true);
    Draw();
}

void TImageDraw::Rotate(int Mode)
{
    DeleteSelectionCropShape(true);
    const double w = FSrcBmp.Width(), h = FSrcBmp.Height();
    // The double copies feed the maps; the int size is kept for the base test before the turn
    // changes the raster.
    const int iw = FSrcBmp.Width(), ih = FSrcBmp.Height();
    if (Mode == 0) {
        FSrcBmp.Rotate270();
        SameOnBase(FSrcBmp_A, iw, ih, [](TBitmap32& b) { b.Rotate270(); });
        // (x,y) goes to (y, w-x): in a 100x50 picture the corner (0,0) lands at (0,100), the
        // bottom-left of the new 50x100 raster.
        CarryShapes([w](TFloatPoint p) { return TFloatPoint{p.Y, w - p.X}; }, 90, 0, -1);
    } else if (Mode == 1) {
        FSrcBmp.Rotate90();
        SameOnBase(FSrcBmp_A, iw, ih, [](TBitmap32& b) { b.Rotate90(); });
        CarryShapes([h](TFloatPoint p) { return TFloatPoint{h - p.Y, p.X}; }, -90, 0, 1);
    } else {
        FSrcBmp.Rotate180();
        SameOnBase(FSrcBmp_A, iw, ih, [](TBitmap32& b) { b.Rotate180(); });
        CarryShapes([w, h](TFloatPoint p) { return TFloatPoint{w - p.X, h - p.Y}; }, 180, 0, 2);
    }
    // The base followed only if it was turned too, which shows as its size now matching the turned
    // raster.
    GeometryDone(FSrcBmp_A.Width() == FSrcBmp.Width() && FSrcBmp_A.Height() == FSrcBmp.Height());
    if (OnProcessingDone) OnProcessingDone(this, pmRotate, false);
}

void TImageDraw::Flip(int Mode)
{
    DeleteSelectionCropShape(true);
    const double w = FSrcBmp.Width(), h = FSrcBmp.Height();
    const int iw = FSrcBmp.Width(), ih = FSrcBmp.Height();
    if (Mode == 0) {
        FSrcBmp.FlipHorz();
        SameOnBase(FSrcBmp_A, iw, ih, [](TBitmap32& b) { b.FlipHorz(); });
        CarryShapes([w](TFloatPoint p) { return TFloatPoint{w - p.X, p.Y}; }, 0, 1, 0);
    } else {
        FSrcBmp.FlipVert();
        SameOnBase(FSrcBmp_A, iw, ih, [](TBitmap32& b) { b.FlipVert(); });
        CarryShapes([h](TFloatPoint p) { return TFloatPoint{p.X, h - p.Y}; }, 0, 2, 0);
    }
    // A flip keeps the size, so the base is compared with the old size.
    GeometryDone(FSrcBmp_A.Width() == iw && FSrcBmp_A.Height() == ih);
}

bool TImageDraw::ResizeImage(int W, int H)
{
    const int oldW = FSrcBmp.Width(), oldH = FSrcBmp.Height();
    // Rejecting an empty picture also keeps oldW and oldH nonzero for the divisions below; each
    // rejection leaves everything untouched.
    if ((W == oldW && H == oldH) || !PictureSizeAllowed(W, H) || FSrcBmp.Empty()) return false;
    DeleteSelectionCropShape(true);
    ResizeBitmap32(FSrcBmp, FSrcBmp, W, H);
    const double sx = double(W) / oldW, sy = double(H) / oldH;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape) continue;
        // The centre moves with the picture; frames that resize take the scaled size.
        const TRect r = shape->SRect();
        const TFloatPoint c = RectCentre(r);
        // The shape keeps its size while its centre moves to the scaled centre: with sx 2 and r
        // (10,10)-(30,20), the centre (20,15) gives a new left of 40-10=30, so dx is 20.
        const int dx = RoundHalfEven(c.X * sx - r.Width() / 2.0) - r.Left;
        const int dy = RoundHalfEven(c.Y * sy - r.Height() / 2.0) - r.Top;
        shape->OffsetShape(dx, dy);
        shape->MoveShapeOver(dx, dy);
        if (shape->ControlMode() & cmResizeRotate) {
            const TRect m = shape->SRect();
            // Resizable frames are then scaled around the new centre, at least 1 pixel wide: in
            // the same example, with sy 2, the frame becomes (20,20)-(60,40).
            const int w = std::max(1, RoundHalfEven(m.Width() * sx));
            const int h = std::max(1, RoundHalfEven(m.Height() * sy));
            const int left = RoundHalfEven(c.X * sx - w / 2.0);
            const int top = RoundHalfEven(c.Y * sy - h / 2.0);
            shape->SetSRect(TRect{left, top, left + w, top + h});
            shape->CalcPoints(true);
        }
        shape->SetDataChanged(true);
        MarkShapeGeometryChanged(*shape);
    }
    GeometryDone(false);
    if (OnProcessingDone) OnProcessingDone(this, pmResize, false);
    return true;
}

bool TImageDraw::ResizeCanvas(int W, int H)
{
    if (W == Width() && H == Height()) return false;
    // Truncating toward zero: a smaller canvas crops evenly from both sides.
    const int dx = (W - FSrcBmp.Width()) / 2, dy = (H - FSrcBmp.Height()) / 2;
    const int left = dx, top = dy;
    // E.g. from a width of 100 to 95, dx is -5/2 = -2 and the right side gets -3; from 100 to 105,
    // the sides get 2 and 3.
    return ExtendCanvas(left, W - FSrcBmp.Width() - left, top, H - FSrcBmp.Height() - top);
}

bool TImageDraw::ExtendCanvas(int iLeft, int iRight, int iTop, int iBottom, TPoint* Offset)
{
    if (iLeft == 0 && iRight == 0 && iTop == 0 && iBottom == 0) return false;
    const int w = FSrcBmp.Width(), h = FSrcBmp.Height();
    // At least one column and one row are always kept: with w 10, iLeft -20 becomes -9, and the
    // total change is clamped to at least 1-w.
    iLeft = std::max(iLeft, 1 - w);
    iTop = std::max(iTop, 1 - h);
    const std::int64_t newW = w + std::max<std::int64_t>(std::int64_t(iLeft) + iRight, 1 - w);
    const std::int64_t newH = h + std::max<std::int64_t>(std::int64_t(iTop) + iBottom, 1 - h);
    if (!PictureSizeAllowed(newW, newH)) return false;
    DeleteSelectionCropShape(true);
    InitBitmap(); // the canvas colour as the document holds it now
    TBitmap32 canvas(int(newW), int(newH),
                     FCanvasTransparent ? clTransparentWhite32 : FCanvasColor);
    // The opaque mode lets transparent pixels replace the canvas instead of blending over it;
    // negative offsets crop the picture.
    FSrcBmp.SetDrawMode(dmOpaque);
    FSrcBmp.DrawTo(canvas, iLeft, iTop);
    FSrcBmp = std::move(canvas);
    if (Offset) *Offset = TPoint{iLeft, iTop};
    // Objects shift by the same offset, so they stay over the same pixels.
    ResetShapeLocation(iLeft, iTop);
    GeometryDone(false);
    if (OnProcessingDone) OnProcessingDone(this, pmResize, false);
    return true;
}
