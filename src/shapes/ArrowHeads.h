#pragma once
// Geometry of line decorations: points along a line and the outlines of arrow heads. A head
// points from A (a point behind it on the line) to its tip P.
#include <QPointF>

#include <vector>

// The point at distance d from To toward From; From itself when d is |From To| or more.
QPointF PointToward(QPointF From, QPointF To, double d);
// Triangle: corner, tip, corner; x long and x wide at its base (x at least 9).
std::vector<QPointF> ArrowHead(QPointF A, QPointF P, double x);
// The triangle with a notch round(x / 2) behind the tip: corner, tip, corner, notch (x at
// least 10).
std::vector<QPointF> ArrowHeadNotched(QPointF A, QPointF P, double x);
// An open chevron: the triangle (x at least 10) less a triangle half as long whose tip lies s
// behind the tip, leaving a V of about even thickness. Six points: corner, tip, corner, inner
// foot, inner tip, inner foot.
std::vector<QPointF> ArrowHeadOpen(QPointF A, QPointF P, double s, double x);
