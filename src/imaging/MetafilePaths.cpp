// Regions and the path bracket of the metafile device context.
#include "imaging/MetafileCanvas.h"

#include <QPainterPathStroker>

namespace metafile {

void TMetafileCanvas::FillRegion(const QRegion& region, const TGdiBrush& brush)
{
    QPainterPath path;
    path.addRegion(region);
    if (path.isEmpty() || !Drawable(path.controlPointRect())) return;
    FillWith(path, brush);
}

void TMetafileCanvas::FrameRegion(const QRegion& region, const TGdiBrush& brush, int w, int h)
{
    // What is left of the region after eroding it w across and h down is its inside.
    const QRegion inside = region.intersected(region.translated(w, 0))
                               .intersected(region.translated(-w, 0))
                               .intersected(region.translated(0, h))
                               .intersected(region.translated(0, -h));
    FillRegion(region.subtracted(inside), brush);
}

void TMetafileCanvas::BeginPath()
{
    FPath = QPainterPath();
    FInPath = true;
}

void TMetafileCanvas::AbortPath()
{
    FPath = QPainterPath();
    FInPath = false;
}

void TMetafileCanvas::CloseFigure()
{
    if (FInPath) FPath.closeSubpath();
}

void TMetafileCanvas::FillPath(bool stroke)
{
    FInPath = false;
    FPath.setFillRule(FState.PolyFill == pfWinding ? Qt::WindingFill : Qt::OddEvenFill);
    DrawPath(FPath, true, stroke);
    FPath = QPainterPath();
}

void TMetafileCanvas::StrokePath()
{
    FInPath = false;
    DrawPath(FPath, false, true);
    FPath = QPainterPath();
}

void TMetafileCanvas::FlattenPath()
{
    if (!FPath.isEmpty()) {
        QPainterPath flat;
        for (const QPolygonF& p : FPath.toSubpathPolygons())
            flat.addPolygon(p);
        FPath = flat;
    }
}

void TMetafileCanvas::WidenPath()
{
    if (FPath.isEmpty() || !Drawable(FPath.controlPointRect())) return;
    QPainterPathStroker stroker(MakePen());
    FPath = stroker.createStroke(FPath);
}

void TMetafileCanvas::SelectClipPath(int mode)
{
    FInPath = false;
    if (Drawable(FPath.controlPointRect())) {
        // Alternate filling makes overlapping figures cancel; winding joins them.
        const bool winding = FState.PolyFill == pfWinding;
        QRegion region;
        // Each figure cut to the picture first: a region has a band per pixel row it covers.
        const QPolygonF picture(QRectF(FOutputBounds.adjusted(-1, -1, 1, 1)));
        for (const QPolygonF& figure : FTransform.map(FPath).toSubpathPolygons()) {
            const QRegion part(figure.intersected(picture).toPolygon(),
                               winding ? Qt::WindingFill : Qt::OddEvenFill);
            region = winding ? region.united(part) : region.xored(part);
            if (region.rectCount() > kMaxClipRects) break;
        }
        CombineClip(region, mode);
    }
    FPath = QPainterPath();
}

} // namespace metafile
