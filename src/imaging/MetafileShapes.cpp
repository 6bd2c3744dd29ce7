// Lines, shapes, regions and the path bracket of the metafile device context.
#include "imaging/MetafileCanvas.h"

#include "imaging/MetafileBudget.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace metafile {

namespace {

constexpr std::uint32_t kPatCopy = 0x00F00021, kPatInvert = 0x005A0049;
constexpr std::uint32_t kBlackness = 0x00000042, kWhiteness = 0x00FF0062;

QPainterPath OpenPath(const QPolygonF& points)
{
    QPainterPath path;
    path.addPolygon(points);
    return path;
}

// Where a line from the centre of `box` through `p` leaves the ellipse, as the ellipse's own
// angle in degrees (Qt's convention: counter-clockwise from three o'clock, y growing down).
double EllipseAngle(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
}

// What the rasteriser does for a logical path drawn through `t` into rows top..bottom: every
// edge crosses the rows between its ends (curves count by their control points).
struct TRasterWork {
    std::int64_t EdgeRows = 0; // edges times the rows each crosses
    std::int64_t Rows = 1;     // the rows the path spans
    double Length = 0;         // in output pixels
};

TRasterWork MeasureEdges(const QPainterPath& path, const QTransform& t, double top, double bottom)
{
    TRasterWork w;
    w.EdgeRows = path.elementCount();
    double low = bottom, high = top;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = t.map(QPointF(e.x, e.y));
        if (!e.isMoveTo()) {
            const double a = std::clamp(std::min(last.y(), p.y()), top, bottom);
            const double b = std::clamp(std::max(last.y(), p.y()), top, bottom);
            w.EdgeRows += std::int64_t(b - a);
            w.Length += std::hypot(p.x() - last.x(), p.y() - last.y());
            low = std::min(low, a);
            high = std::max(high, b);
        }
        last = p;
    }
    w.Rows = std::max<std::int64_t>(1, std::int64_t(high - low));
    return w;
}

// Smoothed edges cost the rasteriser far more where many edges cross each row (a polygon
// whose long edges cross each other thousands of times takes minutes): such shapes are drawn
// with hard edges, which costs a fraction.
bool SmoothAffordable(const TRasterWork& w)
{
    constexpr std::int64_t kSmoothEdgeRows = 200'000, kSmoothEdgesPerRow = 64;
    return w.EdgeRows <= kSmoothEdgeRows && w.EdgeRows <= kSmoothEdgesPerRow * w.Rows;
}

// Smoothing as the drawing has it, or off for this shape, while the guard lives.
class TSmoothing {
public:
    TSmoothing(QPainter& painter, bool affordable)
        : FPainter(painter), FWas(painter.testRenderHint(QPainter::Antialiasing))
    {
        if (FWas && !affordable) FPainter.setRenderHint(QPainter::Antialiasing, false);
    }
    ~TSmoothing() { FPainter.setRenderHint(QPainter::Antialiasing, FWas); }

private:
    QPainter& FPainter;
    bool FWas;
};

} // namespace

void TMetafileCanvas::DrawPath(const QPainterPath& path, bool fill, bool stroke)
{
    if (FInPath) {
        FPath.addPath(path);
        return;
    }
    if (path.isEmpty() || !Drawable(path.controlPointRect())) return;
    if (fill) FillWith(path, FState.Brush);
    if (stroke) StrokeWithPen(path);
}

// The rasteriser walks every row an edge spans, seen or not: a shape reaching far beyond the
// picture is cut to the picture (and a margin) first, in output pixels.
std::optional<QPainterPath> TMetafileCanvas::FarReach(const QPainterPath& path, double margin) const
{
    constexpr double kNear = 64;
    const QRectF near =
        QRectF(FOutputBounds)
            .adjusted(-margin - kNear, -margin - kNear, margin + kNear, margin + kNear);
    if (near.contains(FTransform.mapRect(path.controlPointRect()))) return std::nullopt;
    QPainterPath area;
    area.addRect(near);
    return area;
}

void TMetafileCanvas::FillWith(const QPainterPath& path, const TGdiBrush& brush)
{
    if (brush.Style == bsNull || FState.Rop2 == r2Nop) return;
    const TRasterWork work =
        MeasureEdges(path, FTransform, FOutputBounds.top() - 64.0, FOutputBounds.bottom() + 64.0);
    // A path cut to the picture first costs its crossings too: a self-crossing outline of n
    // edges may cross itself n * n / 2 times.
    const std::int64_t n = path.elementCount();
    const std::int64_t cut = FarReach(path, 0) ? n * n / 2 : 0;
    if (!ChargeRasterWork(work.EdgeRows + cut)) return;
    const TSmoothing smoothing(FPainter, SmoothAffordable(work));
    QPainterPath shape = path;
    QTransform transform = FTransform;
    if (const auto area = FarReach(path, 0)) {
        shape = FTransform.map(path).intersected(*area);
        transform = QTransform();
    }
    PrepareClip();
    FPainter.setTransform(transform);
    if (FState.Rop2 == r2Black || FState.Rop2 == r2White) {
        FPainter.fillPath(shape, QColor::fromRgba(FState.Rop2 == r2Black ? clBlack32 : clWhite32));
        return;
    }
    // Hatches show the background colour between their lines unless it is transparent.
    if (brush.Style == bsHatched && FState.BkMode == bkOpaque)
        FPainter.fillPath(shape, QColor::fromRgba(FState.BkColor));
    FPainter.fillPath(shape, MakeBrush(brush, transform));
}

void TMetafileCanvas::StrokeWithPen(const QPainterPath& path)
{
    const QPen pen = MakePen();
    if (pen.style() == Qt::NoPen) return;
    PrepareClip();
    // Device pixels are centred half a pixel in: one-pixel outlines stay crisp.
    const QTransform centred = QTransform::fromTranslate(0.5, 0.5);
    const double outputWidth =
        std::max(1.0, pen.widthF() * std::sqrt(std::abs(FTransform.determinant())));
    const double margin = outputWidth + 64;
    TRasterWork work = MeasureEdges(path, FTransform, FOutputBounds.top() - margin,
                                    FOutputBounds.bottom() + margin);
    // An outline on both sides of every edge, as wide as the pen; each dash an outline of its
    // own.
    work.EdgeRows = 2 * work.EdgeRows + path.elementCount() * std::int64_t(std::ceil(outputWidth));
    std::int64_t dashWork = 0;
    if (pen.style() != Qt::SolidLine) {
        double period = 0;
        for (const qreal part : pen.dashPattern())
            period += part;
        period *= outputWidth;
        const double dashes = period > 0 ? work.Length / period * double(pen.dashPattern().size()) / 2
                                         : work.Length;
        dashWork = std::int64_t(std::min(dashes, 1e15 / double(kDashWork))) * kDashWork;
    }
    if (!ChargeRasterWork(work.EdgeRows + dashWork)) return;
    const TSmoothing smoothing(FPainter, SmoothAffordable(work));
    if (const auto area = FarReach(path, outputWidth)) {
        // Outlined in output pixels, solid, then cut.
        QPen wide = pen;
        wide.setWidthF(outputWidth);
        wide.setStyle(Qt::SolidLine);
        QPainterPathStroker stroker(wide);
        FPainter.setTransform(centred);
        FPainter.fillPath(stroker.createStroke(FTransform.map(path)).intersected(*area),
                          pen.color());
        return;
    }
    FPainter.setTransform(FTransform * centred);
    FPainter.strokePath(path, pen);
}

void TMetafileCanvas::MoveTo(QPointF p)
{
    FState.Position = p;
    if (FInPath) FPath.moveTo(p);
}

void TMetafileCanvas::LineTo(QPointF p) { PolylineTo(QPolygonF{p}); }

void TMetafileCanvas::Polyline(const QPolygonF& points)
{
    if (points.size() >= 2) DrawPath(OpenPath(points), false, true);
}

void TMetafileCanvas::PolylineTo(const QPolygonF& points)
{
    if (points.isEmpty()) return;
    if (FInPath) {
        if (FPath.elementCount() == 0) FPath.moveTo(FState.Position);
        for (QPointF p : points)
            FPath.lineTo(p);
    } else {
        QPolygonF line{FState.Position};
        line += points;
        Polyline(line);
    }
    FState.Position = points.back();
}

void TMetafileCanvas::PolyBezier(const QPolygonF& points)
{
    if (points.size() < 4) return;
    if (FInPath) FPath.moveTo(points[0]);
    FState.Position = points[0];
    PolyBezierTo(points.mid(1));
}

void TMetafileCanvas::PolyBezierTo(const QPolygonF& points)
{
    // Three points per curve; a damaged count leaves the incomplete curve out.
    const qsizetype curves = points.size() / 3;
    if (curves == 0) return;
    QPainterPath path(FState.Position);
    if (FInPath && FPath.elementCount() == 0) FPath.moveTo(FState.Position);
    QPainterPath& target = FInPath ? FPath : path;
    for (qsizetype i = 0; i < curves; ++i)
        target.cubicTo(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    FState.Position = points[3 * curves - 1];
    if (!FInPath) DrawPath(path, false, true);
}

void TMetafileCanvas::PolyDraw(const QPolygonF& points, const std::vector<std::uint8_t>& types)
{
    QPainterPath path(FState.Position);
    QPainterPath& target = FInPath ? FPath : path;
    if (FInPath && FPath.elementCount() == 0) FPath.moveTo(FState.Position);
    for (qsizetype i = 0; i < points.size() && std::size_t(i) < types.size(); ++i) {
        const int type = types[std::size_t(i)] & ~1;
        if (type == 6) {
            target.moveTo(points[i]);
        } else if (type == 2) {
            target.lineTo(points[i]);
        } else if (type == 4 && i + 2 < points.size()) {
            target.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else {
            break; // a damaged type ends the figure list
        }
        FState.Position = points[i];
        if (types[std::size_t(i)] & 1) target.closeSubpath();
    }
    if (!FInPath) DrawPath(path, false, true);
}

void TMetafileCanvas::Polygon(const QPolygonF& points)
{
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    path.setFillRule(FState.PolyFill == pfWinding ? Qt::WindingFill : Qt::OddEvenFill);
    DrawPath(path, true, true);
}

void TMetafileCanvas::PolyPolygon(const std::vector<QPolygonF>& polygons)
{
    QPainterPath path;
    for (const QPolygonF& p : polygons) {
        if (p.size() < 2) continue;
        path.addPolygon(p);
        path.closeSubpath();
    }
    path.setFillRule(FState.PolyFill == pfWinding ? Qt::WindingFill : Qt::OddEvenFill);
    DrawPath(path, true, true);
}

void TMetafileCanvas::PolyPolyline(const std::vector<QPolygonF>& polylines)
{
    QPainterPath path;
    for (const QPolygonF& p : polylines)
        if (p.size() >= 2) path.addPolygon(p);
    DrawPath(path, false, true);
}

void TMetafileCanvas::Rectangle(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    DrawPath(path, true, true);
}

void TMetafileCanvas::RoundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath path;
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2,
                        std::abs(corner.height()) / 2);
    DrawPath(path, true, true);
}

void TMetafileCanvas::Ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    DrawPath(path, true, true);
}

QPainterPath TMetafileCanvas::ArcPath(TArcKind kind, const QRectF& box, QPointF start,
                                      QPointF end) const
{
    QPainterPath path;
    if (box.width() == 0 || box.height() == 0) return path;
    const double a0 = EllipseAngle(box, start), a1 = EllipseAngle(box, end);
    // Arcs turn counter-clockwise on the output unless the clockwise direction is set; a
    // mapping that mirrors turns logical directions round.
    const bool clockwise = FState.ArcClockwise != (FTransform.determinant() < 0);
    double sweep = std::fmod(a1 - a0, 360.0);
    if (clockwise) {
        if (sweep >= 0) sweep -= 360;
    } else if (sweep <= 0) {
        sweep += 360;
    }
    if (kind == TArcKind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
        return path;
    }
    path.arcMoveTo(box, a0);
    path.arcTo(box, a0, sweep);
    if (kind == TArcKind::Chord) path.closeSubpath();
    return path;
}

void TMetafileCanvas::Arc(TArcKind kind, const QRectF& box, QPointF start, QPointF end)
{
    const QRectF b = box.normalized();
    QPainterPath path = ArcPath(kind, b, start, end);
    if (path.isEmpty()) return;
    if (kind == TArcKind::ArcTo) {
        // A line from the current position to the arc's start, and the position to its end.
        QPainterPath joined(FState.Position);
        joined.connectPath(path);
        path = joined;
        FState.Position = path.currentPosition();
        if (FInPath) {
            if (FPath.elementCount() == 0) FPath.moveTo(joined.elementAt(0));
            FPath.connectPath(path);
            return;
        }
    }
    const bool closed = kind == TArcKind::Chord || kind == TArcKind::Pie;
    DrawPath(path, closed, true);
}

void TMetafileCanvas::AngleArc(QPointF centre, double radius, double startDegrees,
                               double sweepDegrees)
{
    if (!std::isfinite(radius) || radius <= 0) return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, startDegrees);
    arc.arcTo(box, startDegrees, std::clamp(sweepDegrees, -3600.0, 3600.0));
    QPainterPath path(FState.Position);
    path.connectPath(arc);
    FState.Position = path.currentPosition();
    if (FInPath) {
        if (FPath.elementCount() == 0) FPath.moveTo(path.elementAt(0));
        FPath.connectPath(path);
        return;
    }
    DrawPath(path, false, true);
}

void TMetafileCanvas::SetPixel(QPointF p, TColor32 color)
{
    const QPointF d = FTransform.map(p);
    if (!Drawable(QRectF(p, QSizeF(0, 0)))) return;
    PrepareClip();
    FPainter.resetTransform();
    FPainter.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), QColor::fromRgba(color));
}

void TMetafileCanvas::PatBlt(const QRectF& box, std::uint32_t rop)
{
    QPainterPath path;
    path.addRect(box.normalized());
    if (!Drawable(path.controlPointRect())) return;
    TGdiBrush brush = FState.Brush;
    if (rop == kBlackness || rop == kWhiteness) {
        brush = TGdiBrush();
        brush.Color = rop == kBlackness ? clBlack32 : clWhite32;
    } else if (rop != kPatCopy && rop != kPatInvert) {
        return; // operations on the destination alone are not drawn
    }
    FillWith(path, brush);
}

} // namespace metafile
