/*
 * Builds figures on a QPainterPath and turns clockwise angles measured on an ellipse into Qt's
 * counter-clockwise parametric arc angles. JoinTo and the FFigureOpen flag tie the Add methods
 * together: the first point of a figure starts a new subpath, and later pieces are joined to it by
 * a line. Closed shapes clear the flag, so whatever is added next starts a figure of its own.
 * Widen and WindingOutline each return a new path that fills with the winding rule and leave this
 * one unchanged.
 */
#include "shapes/VectorPath.h"

#include <QPainterPathStroker>
#include <QRectF>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;

// Parametric angle (clockwise, degrees) of the point of a w x h ellipse that lies in the
// direction Angle from its centre. Continuous: stays within 90 degrees of Angle.
double ParametricAngle(double w, double h, double Angle)
{
    // For a circle, or a box with no area, the direction angle already is the parametric angle.
    // Otherwise t solves tan t = (w / h) tan Angle. For w = 200, h = 100 and Angle = 400: atan2
    // gives 59.2, round((400 - 59.2) / 360) = 1, so the result is 419.2.
    if (w == h || w <= 0 || h <= 0) return Angle;
    const double a = Angle / kDeg;
    const double t = std::atan2(w * std::sin(a), h * std::cos(a)) * kDeg;
    // Bring t into the same turn as Angle.
    return t + 360.0 * std::round((Angle - t) / 360.0);
}

} // namespace

QPointF ArcAnglesToQt(double w, double h, double StartAngle, double SweepAngle)
{
    // The end angle is converted on its own instead of the sweep being scaled, so arcs past 90
    // degrees stay right. For example, w = 200, h = 100, start 0 and sweep 45 give t1 = 0 and t2 =
    // 63.43, so the result is (0, -63.43).
    const double t1 = ParametricAngle(w, h, StartAngle);
    const double t2 = ParametricAngle(w, h, StartAngle + SweepAngle);
    // Qt counts counter-clockwise on screen; our angles count clockwise.
    return QPointF(-t1, -(t2 - t1));
}

TGPPath::TGPPath(TGPFillMode mode) : FFillMode(mode)
{
    // Any mode other than fmWinding fills odd-even.
    FPath.setFillRule(mode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TGPPath::SetFillMode(TGPFillMode mode)
{
    FFillMode = mode;
    FPath.setFillRule(mode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TGPPath::JoinTo(QPointF p)
{
    // A new figure starts with moveTo. Without it, Qt would join the new piece to the end of the
    // previous subpath.
    if (!FFigureOpen) {
        FPath.moveTo(p);
        FFigureOpen = true;
    } else if (FPath.currentPosition() != p) {
        FPath.lineTo(p);
    }
}

void TGPPath::AddLine(QPointF p1, QPointF p2)
{
    JoinTo(p1);
    FPath.lineTo(p2);
}

void TGPPath::AddLines(const std::vector<QPointF>& points)
{
    if (points.empty()) return;
    JoinTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        FPath.lineTo(points[i]);
}

void TGPPath::AddArc(double x, double y, double w, double h, double StartAngle, double SweepAngle)
{
    const QRectF box(x, y, w, h);
    const QPointF qt = ArcAnglesToQt(w, h, StartAngle, SweepAngle);
    // arcMoveTo on a scratch path gives the arc's start point without touching FPath. Joining
    // there first means arcTo, which lines from the current position to its start, never bridges
    // to an earlier figure.
    QPainterPath probe;
    probe.arcMoveTo(box, qt.x());
    JoinTo(probe.currentPosition());
    FPath.arcTo(box, qt.x(), qt.y());
}

void TGPPath::AddBezier(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    JoinTo(p1);
    FPath.cubicTo(p2, p3, p4);
}

void TGPPath::AddBeziers(const std::vector<QPointF>& points)
{
    // Fewer than four points add nothing. Trailing points that do not make up a full group of
    // three are dropped: of 6 points, only points 0 to 3 are used.
    if (points.size() < 4) return;
    JoinTo(points.front());
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        FPath.cubicTo(points[i], points[i + 1], points[i + 2]);
}

void TGPPath::AddEllipse(double x, double y, double w, double h)
{
    FPath.addEllipse(QRectF(x, y, w, h));
    // addEllipse makes a closed subpath, so the next Add call must begin a new figure.
    FFigureOpen = false;
}

void TGPPath::AddRectangle(double x, double y, double w, double h)
{
    FPath.addRect(QRectF(x, y, w, h));
    FFigureOpen = false;
}

void TGPPath::AddPolygon(const std::vector<QPointF>& points)
{
    if (points.empty()) return;
    // moveTo is used unconditionally, so a polygon never joins an open figure.
    FPath.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        FPath.lineTo(points[i]);
    FPath.closeSubpath();
    FFigureOpen = false;
}

void TGPPath::AddPolygon(const TArrayOfGPPoint& points, int count)
{
    std::vector<QPointF> pts;
    // Takes at most count points and never more than the array holds. A count of zero or less adds
    // nothing.
    for (int i = 0; i < count && i < int(points.size()); ++i)
        pts.emplace_back(points[std::size_t(i)].X, points[std::size_t(i)].Y);
    AddPolygon(pts);
}

void TGPPath::CloseFigure()
{
    // Calling this when no figure is open leaves the path unchanged.
    if (FFigureOpen) FPath.closeSubpath();
    FFigureOpen = false;
}

QPointF TGPPath::LastPoint() const
{
    if (FPath.elementCount() == 0) return QPointF();
    const QPainterPath::Element e = FPath.elementAt(FPath.elementCount() - 1);
    return QPointF(e.x, e.y);
}

std::vector<QPointF> TGPPath::PathPoints() const
{
    std::vector<QPointF> pts;
    pts.reserve(std::size_t(FPath.elementCount()));
    // Points come in element order: move, line and curve control points alike.
    for (int i = 0; i < FPath.elementCount(); ++i) {
        const QPainterPath::Element e = FPath.elementAt(i);
        pts.emplace_back(e.x, e.y);
    }
    return pts;
}

TGPPath TGPPath::Widen(const TGPPen& pen) const
{
    const QPen qpen = pen.ToQPen();
    QPainterPathStroker stroker(qpen);
    // 0.25 is the flatness used when curves are broken into lines.
    stroker.setCurveThreshold(0.25);
    // A zero width, which Qt treats as a cosmetic pen, is widened as 1 pixel.
    stroker.setWidth(qpen.widthF() > 0 ? qpen.widthF() : 1.0);
    TGPPath result(fmWinding);
    result.FPath = stroker.createStroke(FPath);
    result.FPath.setFillRule(Qt::WindingFill);
    return result;
}

TGPPath TGPPath::WindingOutline() const
{
    // The fill rule is changed on a copy. simplified() then keeps every area any figure covers,
    // whatever FFillMode is.
    QPainterPath source = FPath;
    source.setFillRule(Qt::WindingFill);
    TGPPath result(fmWinding);
    result.FPath = source.simplified();
    result.FPath.setFillRule(Qt::WindingFill);
    return result;
}
