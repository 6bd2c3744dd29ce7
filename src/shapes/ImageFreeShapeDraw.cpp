// Drawing the free shape (and its preview while built) and hitting its body.
#include "shapes/ImageFreeShape.h"
#include "shapes/VectorGraphics.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF Exact(TPoint p) { return QPointF(p.X, p.Y); }

} // namespace

TGPPath TImgFreeShape::Curve() const
{
    TGPPath path(fmWinding);
    for (int i = 0; i < BezierCount(); ++i)
        path.AddBezier(Exact(SegmentPoint(i, 0)), Exact(SegmentPoint(i, 1)),
                       Exact(SegmentPoint(i, 2)), Exact(SegmentPoint(i, 3)));
    return path;
}

TGPPath TImgFreeShape::BuildingCurve() const
{
    // The placed segments, and with the button up the last node's handle on to the pointer.
    TGPPath path(fmWinding);
    const int rows = BezierCount();
    for (int i = 0; i + 1 < rows; ++i)
        path.AddBezier(Exact(SegmentPoint(i, 0)), Exact(SegmentPoint(i, 1)),
                       Exact(SegmentPoint(i, 2)), Exact(SegmentPoint(i, 3)));
    if (rows > 0 && !FButtonDown)
        path.AddBezier(Exact(SegmentPoint(rows - 1, 0)), Exact(SegmentPoint(rows - 1, 1)),
                       Exact(FPointMoved), Exact(FPointMoved));
    return path;
}

void TImgFreeShape::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty() || BezierCount() == 0) return;
    TGPGraphics g = BeginPainting(*target);
    if (!g.IsActive()) return;
    g.SetSmoothingMode(FAntialias ? smoothAntiAlias : smoothDefault);
    TGPPen pen;
    pen.Color = OutlineColor32();
    pen.Width = float(FOutWidth);
    pen.DashStyle = FPenStyle;
    if (FCreating) {
        g.DrawPath(pen, BuildingCurve());
        return;
    }
    if (FAngle != 0) g.RotateAbout(RectCentre(FRect), FAngle);
    const TGPPath curve = Curve();
    if (FIsFill) g.FillPath(TGPBrush::Solid(FillColor32()), curve);
    // A shape neither filled nor outlined still shows its outline, so it stays in sight.
    if (FIsOutline || !FIsFill) g.DrawPath(pen, curve);
}

TRect TImgFreeShape::DrawBounds() const
{
    // Every point (the curve stays within its points), the pointer while building, a margin
    // for the pen and its joins.
    TRect r;
    auto add = [&r](TPoint p) { r = UnionRects(r, RectFromPoints(p.X, p.Y, p.X, p.Y)); };
    for (int i = 0; i < BezierCount(); ++i)
        for (int which = 0; which < 4; ++which)
            add(SegmentPoint(i, which));
    if (FCreating && BezierCount() > 0) {
        // The pointer, and its mirror through the last node: where the handles being dragged
        // out were drawn.
        add(FPointMoved);
        add(TPoint{2 * FLastPoint.X - FPointMoved.X, 2 * FLastPoint.Y - FPointMoved.Y});
    }
    if (r.IsEmpty()) return NormalizeRect(FRect);
    if (FAngle != 0) {
        // Turned about the frame's centre: the circle through the farthest corner holds it.
        const TFloatPoint c = RectCentre(FRect);
        const TRect u = UnionRects(r, NormalizeRect(FRect));
        const double reach = std::max(
            {std::hypot(u.Left - c.X, u.Top - c.Y), std::hypot(u.Right - c.X, u.Bottom - c.Y),
             std::hypot(u.Left - c.X, u.Bottom - c.Y), std::hypot(u.Right - c.X, u.Top - c.Y)});
        r = TRect{int(c.X - reach) - 1, int(c.Y - reach) - 1, int(c.X + reach) + 2,
                  int(c.Y + reach) + 2};
    }
    const int margin = std::clamp(FOutWidth, 0, 1 << 20) * 5 + 2;
    return TRect{r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
}

const TFlatOutline& TImgFreeShape::HitOutline()
{
    // Made when first needed after a change: the filled figure, or for an outline the
    // stroke widened a little beyond the pen so that thin curves can be picked.
    QByteArray state = GetPoints().toUtf8();
    const int flags[] = {int(FIsFill), FOutWidth, FPenStyle};
    state.append(reinterpret_cast<const char*>(flags), qsizetype(sizeof flags));
    if (state != FHitState) {
        FHitState = std::move(state);
        if (FIsFill) {
            FHitOutline = FlattenOutline(Curve());
        } else {
            TGPPen pen;
            pen.Width = float(std::clamp(FOutWidth, 0, 1 << 10) + 2);
            pen.DashStyle = FPenStyle;
            FHitOutline = FlattenOutline(Curve().Widen(pen));
        }
    }
    return FHitOutline;
}

bool TImgFreeShape::PtInShape(int X, int Y)
{
    if (BezierCount() == 0) return false;
    // Resized, turned or skewed through its frame, the shape is taken anywhere in it.
    const bool byFrame = FSelected && (FControlMode == cmResizeRotate || FControlMode == cmSkew);
    // Beyond what the shape draws its outline cannot be hit: no need to look it up.
    if (!byFrame && !DrawBounds().Contains(X, Y)) return false;
    TPoint p{X, Y};
    // The body of a turned shape is tested in its own unturned coordinates.
    if (FAngle != 0) p = RotatePoint(RectCentre(FRect), p, -FAngle);
    if (byFrame ? !NormalizeRect(FRect).Contains(p.X, p.Y) : !HitOutline().Contains(p))
        return false;
    FCurrentCursor = crSizeAll;
    FCurrentCtrIndex = -1;
    return true;
}
