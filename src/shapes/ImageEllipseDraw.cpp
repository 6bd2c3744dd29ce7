// Drawing the ellipse styles, and the body hit test over the outlines of what is drawn.
#include "shapes/ImageEllipse.h"
#include "shapes/VectorGraphics.h"

TGPPen TimgEllipse::Pen() const
{
    TGPPen pen;
    pen.Color = OutlineColor32();
    pen.Width = float(FOutWidth);
    pen.DashStyle = FPenStyle;
    return pen;
}

TGPPath TimgEllipse::Figure() const
{
    TGPPath path(fmAlternate);
    const double L = FRect.Left, T = FRect.Top, W = Width(), H = Height();
    if (FStyleId < 1 || FStyleId > 3 || FArc.Count() < 2) {
        path.AddEllipse(L, T, W, H);
        return path;
    }
    // The arc runs clockwise on screen from the direction of point 0 to that of point 1;
    // the path converts those directions into angles on the ellipse, so the arc ends where
    // the points (and their handles) are.
    const TFloatPoint c = RectCentre(FRect);
    const TGPPoint p0 = FArc.Points[0], p1 = FArc.Points[1];
    const double a0 = PointDirection(p0.X, p0.Y, c.Y, c.X);
    const double a1 = PointDirection(p1.X, p1.Y, c.Y, c.X);
    const double sweep = a0 <= a1 ? a1 - a0 : 360.0 - (a0 - a1);
    path.AddArc(L, T, W, H, a0, sweep);
    if (a0 != a1 && FStyleId == 2) {
        path.AddLine(path.LastPoint(), QPointF(p0.X, p0.Y));
        path.CloseFigure();
    } else if (a0 != a1 && FStyleId == 3) {
        path.AddLine(path.LastPoint(), QPointF(c.X, c.Y));
        path.AddLine(QPointF(c.X, c.Y), QPointF(p0.X, p0.Y));
        path.CloseFigure();
    }
    return path;
}

void TimgEllipse::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    TGPGraphics g = BeginPainting(*target);
    if (!g.IsActive()) return;
    if (FAngle != 0) g.RotateAbout(RectCentre(FRect), FAngle);
    g.SetSmoothingMode(smoothAntiAlias);
    const TGPPath path = Figure();
    if (FIsFill) g.FillPath(TGPBrush::Solid(FillColor32()), path);
    if (FIsOutline) g.DrawPath(Pen(), path);
}

void TimgEllipse::RefreshHitOutlines()
{
    QByteArray state = DrawState();
    if (state == FHitOutlineState) return;
    FHitOutlineState = std::move(state);
    const TGPPath path = Figure();
    FPathPoints = FlattenOutline(path);
    FPathPointsW = FIsOutline && !FIsFill ? FlattenOutline(path.Widen(Pen())) : TFlatOutline{};
}

bool TimgEllipse::PtInShape(int X, int Y)
{
    TPoint p{X, Y};
    if (FAngle != 0) p = RotatePoint(RectCentre(FRect), p, -FAngle);
    const int grow = FOutWidth / 2;
    const TRect outer{FRect.Left - grow, FRect.Top - grow, FRect.Right + grow, FRect.Bottom + grow};
    if (!outer.Contains(p.X, p.Y)) return false;
    // The outlines are made on the first hit test after a change, not on every drawing: a
    // dragged ellipse is drawn many times for each time it is hit.
    RefreshHitOutlines();
    const bool hit = FIsFill ? FPathPoints.Contains(p) : FPathPointsW.Contains(p);
    if (hit) {
        FCurrentCursor = crSizeAll;
        FCurrentCtrIndex = -1;
    }
    return hit;
}
