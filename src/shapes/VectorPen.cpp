/*
 * Turns the stored pen and brush ordinals into Qt pens and brushes. Colours pass through
 * QColorFromColor32 as straight-alpha ARGB.
 */
#include "shapes/VectorPen.h"

#include <QLinearGradient>

namespace {

Qt::PenCapStyle CapStyle(int start, int end)
{
    // Round beats square and square beats flat. A flat start with a square end gives square caps,
    // and triangle ends give flat caps.
    if (start == lcRound || end == lcRound) return Qt::RoundCap;
    if (start == lcSquare || end == lcSquare) return Qt::SquareCap;
    return Qt::FlatCap;
}

Qt::PenJoinStyle JoinStyle(int join)
{
    switch (join) {
    case ljBevel:
        return Qt::BevelJoin;
    case ljRound:
        return Qt::RoundJoin;
    // ljMiterClipped and unknown ordinals draw as miter joins.
    default:
        return Qt::MiterJoin;
    }
}

} // namespace

QPen TGPPen::ToQPen() const
{
    QPen pen(QColorFromColor32(Color));
    // A negative width becomes 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidthF(Width > 0 ? Width : 0.0);
    // Dashes always end flat, whatever the caps of the line ends.
    pen.setCapStyle(DashStyle == dsSolid ? CapStyle(StartCap, EndCap) : Qt::FlatCap);
    pen.setJoinStyle(JoinStyle(LineJoin));
    pen.setMiterLimit(10.0);
    switch (DashStyle) {
    case dsDash:
        // setDashPattern also switches the pen to a custom dash style. The lengths are multiples
        // of the pen width.
        pen.setDashPattern({3, 1});
        break;
    case dsDot:
        pen.setDashPattern({1, 1});
        break;
    case dsDashDot:
        pen.setDashPattern({3, 1, 1, 1});
        break;
    case dsDashDotDot:
        pen.setDashPattern({3, 1, 1, 1, 1, 1});
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    return pen;
}

TGPBrush TGPBrush::Solid(TColor32 color)
{
    TGPBrush b;
    b.FBrush = QBrush(QColorFromColor32(color));
    return b;
}

TGPBrush TGPBrush::LinearGradient(QPointF P1, QPointF P2,
                                  const std::vector<std::pair<double, TColor32>>& stops)
{
    QLinearGradient g(P1, P2);
    for (const auto& [pos, color] : stops)
        g.setColorAt(pos < 0 ? 0 : pos > 1 ? 1 : pos, QColorFromColor32(color));
    TGPBrush b;
    b.FBrush = QBrush(g);
    return b;
}

TGPBrush TGPBrush::LinearGradient(QPointF P1, QPointF P2, TColor32 C1, TColor32 C2)
{
    return LinearGradient(P1, P2, {{0.0, C1}, {1.0, C2}});
}
