/*
 * Inverts pixels along a path stroke or along the dotted edge of a rectangle, handing each chosen
 * pixel to InvertPoint. The stroke is first rasterised into an alpha mask sized to the path's
 * bounds, and only mask pixels at least half covered are inverted.
 */
#include "engine/InvertingPen.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

void InvertStroke(TBitmap32& target, const QPainterPath& path)
{
    // Rasterise the stroke into a mask over just its bounds, clipped to the target.
    const QRect area = path.boundingRect()
                           .toAlignedRect()
                           .adjusted(-2, -2, 2, 2)
                           .intersected(QRect(0, 0, target.Width(), target.Height()));
    // A path wholly outside the target leaves an empty area, so no mask is built.
    if (area.isEmpty()) return;
    QImage mask(area.size(), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    // Subtracting the area's corner maps picture coordinates to mask coordinates, and the half
    // pixel puts whole numbers on pixel centres: with the area at (10, 20), the point (10, 20)
    // lands on the centre of mask pixel (0, 0).
    painter.translate(0.5 - area.left(), 0.5 - area.top());
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.end();
    for (int y = 0; y < area.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < area.width(); ++x)
            if (line[x] >= 128) InvertPoint(target, area.left() + x, area.top() + y);
    }
}

void InvertFocusRect(TBitmap32& target, const QRect& r)
{
    if (r.isEmpty()) return;
    // Only the part of the edge inside the target is walked.
    const int x0 = std::max(r.left(), -1), x1 = std::min(r.right(), target.Width());
    const int y0 = std::max(r.top(), -1), y1 = std::min(r.bottom(), target.Height());
    for (int x = x0; x <= x1; ++x) {
        // The parity is taken from r.left(), not from x0, so the dots stay anchored to the
        // rectangle when it is clipped. Each corner column is always a dot.
        if (((x - r.left()) & 1) == 0) {
            InvertPoint(target, x, r.top());
            InvertPoint(target, x, r.bottom());
        }
    }
    // Starting one row below y0 and stopping before y1 skips the top and bottom rows, whose dots
    // the first loop already inverted. Inverting them twice would undo them.
    for (int y = y0 + 1; y < y1; ++y) {
        if (((y - r.top()) & 1) == 0) {
            InvertPoint(target, r.left(), y);
            InvertPoint(target, r.right(), y);
        }
    }
}
