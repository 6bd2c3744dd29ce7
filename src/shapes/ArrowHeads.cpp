#include "shapes/ArrowHeads.h"

#include "shapes/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Corner, tip, corner of a triangle x long and x wide whose tip is P, pointing away from A.
std::vector<QPointF> Triangle(QPointF A, QPointF P, double x)
{
    const double t = std::atan2(A.y() - P.y(), A.x() - P.x());
    const QPointF back(x * std::cos(t), x * std::sin(t));
    const QPointF side(-x / 2 * std::sin(t), x / 2 * std::cos(t));
    return {P + back + side, P, P + back - side};
}

// Foot of the perpendicular from Q onto the line through A and B (A when they coincide).
QPointF Foot(QPointF Q, QPointF A, QPointF B)
{
    const QPointF d = B - A;
    const double len2 = QPointF::dotProduct(d, d);
    if (len2 == 0) return A;
    return A + d * (QPointF::dotProduct(Q - A, d) / len2);
}

} // namespace

QPointF PointToward(QPointF From, QPointF To, double d)
{
    const double len = std::hypot(From.x() - To.x(), From.y() - To.y());
    if (d >= len || len == 0) return From;
    return To + (From - To) * (d / len);
}

std::vector<QPointF> ArrowHead(QPointF A, QPointF P, double x)
{
    return Triangle(A, P, std::max(x, 9.0));
}

std::vector<QPointF> ArrowHeadNotched(QPointF A, QPointF P, double x)
{
    x = std::max(x, 10.0);
    std::vector<QPointF> head = Triangle(A, P, x);
    head.push_back(PointToward(A, P, RoundHalfEven(x / 2)));
    return head;
}

std::vector<QPointF> ArrowHeadOpen(QPointF A, QPointF P, double s, double x)
{
    x = std::max(x, 10.0);
    const std::vector<QPointF> outer = Triangle(A, P, x);
    const QPointF M = PointToward(A, P, s);
    // The inner triangle only gives the directions of the V's inner edges.
    const std::vector<QPointF> inner = Triangle(A, M, x / 2);
    const QPointF F1 = Foot(outer[0], M, inner[0]);
    const QPointF F2 = Foot(outer[2], M, inner[2]);
    return {outer[0], P, outer[2], F2, M, F1};
}
