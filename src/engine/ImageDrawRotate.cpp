// Free rotation of the picture by any angle: the picture grows to hold the turned picture,
// and objects turn with it about the picture's centre.
#include "engine/ImageDraw.h"

#include "imaging/PictureLimits.h"
#include "kit/Transformations.h"
#include "shapes/ImageSmall.h"

#include <cmath>

void TImageDraw::RotateCustom(float RatateAngle, TColor32 EdgeColor)
{
    if (FSrcBmp.Empty() || !std::isfinite(RatateAngle)) return;
    const int w = FSrcBmp.Width(), h = FSrcBmp.Height();
    const TPoint size = TurnedSize(w, h, RatateAngle);
    if (!PictureSizeAllowed(size.X, size.Y)) return;
    DeleteSelectionCropShape(true);
    const double cx = w / 2.0, cy = h / 2.0;
    // Turn about the picture's centre, then centre the turned picture in its new bounds.
    TAffineTransformation t;
    t.SetSrcRect(QRectF(0, 0, w, h));
    t.Translate(-cx, -cy);
    t.Rotate(RatateAngle);
    t.Translate(size.X / 2.0, size.Y / 2.0);

    TBitmap32 source = std::move(FSrcBmp);
    source.SetResampler(rkDraft);
    source.SetPixelAccessMode(pamTransparentEdge);
    // Over a coloured edge the turned picture blends its smoothed border into the colour;
    // over a transparent one it is written as it is.
    const bool coloured = AlphaComponent(EdgeColor) != 0;
    source.SetDrawMode(coloured ? dmBlend : dmOpaque);
    FSrcBmp.SetSize(size.X, size.Y);
    FSrcBmp.Clear(EdgeColor);
    Transform(FSrcBmp, source, t);

    CarryShapes(
        [&t](TFloatPoint p) {
            const QPointF q = t.Transform(QPointF(p.X, p.Y));
            return TFloatPoint{q.x(), q.y()};
        },
        RatateAngle, 0, 0);
    GeometryDone(false);
    if (OnProcessingDone) OnProcessingDone(this, pmRotate, false);
}
