#pragma once
// Figures of the vector drawing services. Points are in picture pixels with pixel centres on
// whole coordinates; arcs take clockwise angles measured on the ellipse, as the objects
// compute them. A path keeps an open figure until CloseFigure() or a closed figure (ellipse,
// polygon, rectangle) is added; adding to an open figure joins it with a line.
#include "shapes/Geometry.h"
#include "shapes/VectorPen.h"

#include <QPainterPath>
#include <QPointF>

#include <vector>

enum TGPFillMode { fmAlternate = 0, fmWinding = 1 };

class TGPPath {
public:
    explicit TGPPath(TGPFillMode mode = fmAlternate);

    TGPFillMode FillMode() const { return FFillMode; }
    void SetFillMode(TGPFillMode mode);

    void AddLine(QPointF p1, QPointF p2);
    void AddLine(int x1, int y1, int x2, int y2) { AddLine(QPointF(x1, y1), QPointF(x2, y2)); }
    void AddLines(const std::vector<QPointF>& points);
    // Arc of the ellipse in the box (x, y, w, h), from StartAngle sweeping SweepAngle degrees,
    // both clockwise on screen and measured on the ellipse.
    void AddArc(double x, double y, double w, double h, double StartAngle, double SweepAngle);
    void AddBezier(QPointF p1, QPointF p2, QPointF p3, QPointF p4);
    // Beziers through 1 + 3n points: each further three points add one segment.
    void AddBeziers(const std::vector<QPointF>& points);
    void AddEllipse(double x, double y, double w, double h);
    void AddRectangle(double x, double y, double w, double h);
    void AddPolygon(const std::vector<QPointF>& points);
    void AddPolygon(const TArrayOfGPPoint& points, int count);

    void StartFigure() { FFigureOpen = false; }
    void CloseFigure();

    bool IsEmpty() const { return FPath.elementCount() == 0; }
    // The last point added; (0, 0) for an empty path.
    QPointF LastPoint() const;
    // Every point of the path (curve control points included).
    std::vector<QPointF> PathPoints() const;

    // The outline of a stroke of this path with the pen (flatness 0.25), filled with the
    // winding rule.
    TGPPath Widen(const TGPPen& pen) const;
    // Overlapping figures merged into one outline (flatness 0.25).
    TGPPath WindingOutline() const;

    const QPainterPath& Path() const { return FPath; }
    QPainterPath& Path() { return FPath; }

private:
    void JoinTo(QPointF p);

    QPainterPath FPath;
    TGPFillMode FFillMode;
    bool FFigureOpen = false;
};

// Qt's counter-clockwise parametric arc angles for a clockwise angle measured on the ellipse
// of the box w x h: {start, sweep}.
QPointF ArcAnglesToQt(double w, double h, double StartAngle, double SweepAngle);
