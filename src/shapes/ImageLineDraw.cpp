// Drawing the line: the stroke, cut short where a head takes over, widened and joined with
// its heads and dots into one figure.
#include "shapes/ArrowHeads.h"
#include "shapes/ImageLine.h"
#include "shapes/VectorGraphics.h"

namespace {

QPointF Exact(TPoint p) { return QPointF(p.X, p.Y); }

// A round dot at p for a pen w wide: diameter 2w + 1 (at least 5) for odd widths, its centre
// half a pixel up and left of p; 2w (at least 6), centred on p, for even ones.
QPainterPath Dot(TPoint p, int w)
{
    QPainterPath dot;
    int d, left, top;
    if (w % 2 != 0) {
        d = 2 * w <= 2 ? 5 : 2 * w + 1;
        left = p.X - d / 2 - 1;
        top = p.Y - d / 2 - 1;
    } else {
        d = 2 * w < 5 ? 6 : 2 * w;
        left = p.X - d / 2;
        top = p.Y - d / 2;
    }
    dot.addEllipse(QRectF(left, top, d, d));
    return dot;
}

QPainterPath Polygon(const std::vector<QPointF>& points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    path.closeSubpath();
    return path;
}

} // namespace

TGPPath TImgLine::Figure() const
{
    const TLineEnds ends = LineEndsOf(FLineType, FEndType);
    TGPPath figure(fmWinding);
    if (ends.Nothing || (FLineType == ltStraight && ends.Plain())) return figure;
    const int w = FOutWidth;

    std::vector<QPointF> stroke;
    switch (FLineType) {
    case ltBezier:
    case ltConnector:
        stroke = {Exact(P(1)), Exact(P(2)), Exact(P(3)), Exact(P(4))};
        break;
    case ltBent:
        stroke = {Exact(P(1)), Exact(P(3)), Exact(P(4))};
        break;
    default:
        stroke = {Exact(P(1)), Exact(P(4))};
        break;
    }
    // Each head is built from the point next to its tip; the stroke stops 2w before the tip,
    // inside the head.
    const QPointF startTip = stroke.front(), startNext = stroke[1];
    const QPointF endTip = stroke.back(), endNext = stroke[stroke.size() - 2];
    auto head = [&](QPointF from, QPointF tip, double x) {
        switch (FArrowType) {
        case atNotched:
            return ArrowHeadNotched(from, tip, x);
        case atOpen:
            return ArrowHeadOpen(from, tip, 2.0 * w, x);
        default:
            return ArrowHead(from, tip, x);
        }
    };
    const double headLength = FArrowType == atTriangle ? 4.0 * w : 5.0 * w;
    if (ends.HeadStart) stroke.front() = PointToward(startNext, startTip, 2.0 * w);
    if (ends.HeadEnd) stroke.back() = PointToward(endNext, endTip, 2.0 * w);

    TGPPath line;
    if (FLineType == ltBezier)
        line.AddBeziers(stroke);
    else
        line.AddLines(stroke);
    TGPPen pen;
    pen.Width = float(w);
    pen.DashStyle = FPenStyle;
    QPainterPath outline = line.Widen(pen).Path();

    // United rather than added: pieces of opposite direction would cancel under the
    // winding rule where they overlap.
    auto add = [&outline](const QPainterPath& piece) { outline = outline.united(piece); };
    if (ends.HeadStart) add(Polygon(head(startNext, startTip, headLength)));
    if (ends.HeadEnd) add(Polygon(head(endNext, endTip, headLength)));
    if (ends.HeadMiddle) {
        const double b = std::max(4.0 * w, 9.0);
        const double half = PointDistance(P(1), P(4)) / 2.0;
        const QPointF tip = PointToward(Exact(P(1)), Exact(P(4)), RoundHalfEven(half - b / 2));
        add(Polygon(head(Exact(P(1)), tip, b)));
    }
    if (ends.DotStart) add(Dot(P(1), w));
    if (ends.DotEnd) add(Dot(P(4), w));
    outline.setFillRule(Qt::WindingFill);
    figure.Path() = outline;
    return figure;
}

void TImgLine::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    const TLineEnds ends = LineEndsOf(FLineType, FEndType);
    if (ends.Nothing) return;
    TGPGraphics g = BeginPainting(*target);
    if (!g.IsActive()) return;
    g.SetSmoothingMode(FAntialias ? smoothAntiAlias : smoothDefault);
    if (FLineType == ltStraight && ends.Plain()) {
        TGPPen pen;
        pen.Color = OutlineColor32();
        pen.Width = float(FOutWidth);
        pen.DashStyle = FPenStyle;
        g.DrawLine(pen, Exact(P(1)), Exact(P(4)));
        return;
    }
    g.FillOutline(TGPBrush::Solid(OutlineColor32()), Figure());
}
