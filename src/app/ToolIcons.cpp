/*
 * Draws the pictures for the tool buttons with QPainter on a 24 x 24 grid. Every public painter
 * first calls ToolPen or SelectionPen, which set a pen and clear the brush, and then draws. Many
 * painters then change the pen or brush for the later strokes and leave them changed, so a caller
 * must not rely on the painter's state after a call. Shared shapes such as the lasso loop live in
 * the unnamed namespace, next to aliases of the common icon colours.
 */
#include "app/ToolIcons.h"

#include "app/WindowIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

// These are references to the shared icon colours, so a change to kIconInk or kIconAccent reaches
// every picture here.
const QColor& Ink = kIconInk;
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor& Accent = kIconAccent;

// The outline every tool picture starts with.
void ToolPen(QPainter& p)
{
    // The pen is 1.6 wide with round ends and corners. Shapes drawn after this are outlines until
    // a painter sets a brush.
    p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// The marching-ants outline every selection picture starts with.
void SelectionPen(QPainter& p)
{
    // The pen is dashed and 1.2 wide. Several selection painters replace it straight away and keep
    // only the cleared brush.
    p.setPen(QPen(Ink, 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
}

void DrawLassoLoop(QPainter& p)
{
    QPainterPath loop(QPointF(12, 4));
    // Each half is a cubic whose middle point, at t = 0.5, lies at 0.125*12 + 0.375*22 + 0.375*22
    // + 0.125*12 = 19.5 across and 9 down. PaintNodeLassoIcon places its side nodes on these
    // points.
    loop.cubicTo(QPointF(22, 4), QPointF(22, 14), QPointF(12, 14));
    loop.cubicTo(QPointF(2, 14), QPointF(2, 4), QPointF(12, 4));
    p.drawPath(loop);
    // The tail starts near the bottom of the loop and runs down to the left.
    p.drawLine(QPointF(8, 13.5), QPointF(6, 20));
}

} // namespace

void PaintRectangleIcon(QPainter& p)
{
    ToolPen(p);
    p.drawRect(QRectF(4, 6, 16, 12));
}

void PaintEllipseIcon(QPainter& p)
{
    ToolPen(p);
    p.drawEllipse(QRectF(3, 6, 18, 12));
}

void PaintLineIcon(QPainter& p)
{
    ToolPen(p);
    p.drawLine(QPointF(4, 19), QPointF(20, 5));
}

void PaintArrowIcon(QPainter& p)
{
    ToolPen(p);
    p.drawLine(QPointF(4, 19), QPointF(18, 6));
    p.setBrush(Ink);
    // The brush is switched to Ink before the polygon, so only the arrow head is filled.
    p.drawPolygon(QPolygonF{QPointF(20, 4), QPointF(12, 7), QPointF(17, 12)});
}

void PaintHighlighterIcon(QPainter& p)
{
    ToolPen(p);
    // ToolPen's outline is cleared so the yellow band has no border. A thin line then marks its
    // middle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE0, 0x40));
    p.drawRect(QRectF(3, 8, 18, 8));
    p.setPen(QPen(Ink, 1.2));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void PaintTextIcon(QPainter& p)
{
    ToolPen(p);
    QFont font = p.font();
    // A pixel size ties the letter to the 24 x 24 grid instead of the font's point size.
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(2, 1, 20, 22), Qt::AlignCenter, QStringLiteral("A"));
}

void PaintCalloutIcon(QPainter& p)
{
    ToolPen(p);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 4, 18, 12), 4, 4);
    bubble.moveTo(8, 16);
    bubble.lineTo(6, 21);
    bubble.lineTo(12, 16);
    // simplified() merges the rounded box and the tail into one outline, so the seam where they
    // join is not drawn.
    p.drawPath(bubble.simplified());
}

void PaintHandIcon(QPainter& p)
{
    ToolPen(p);
    p.drawRoundedRect(QRectF(7, 9, 11, 12), 4, 4);
    // The four fingers are 2.7 apart, starting at x 8.5. f % 3 gives tops at y 4, 5, 6 and 4, so
    // the first and last fingers reach highest.
    for (int f = 0; f < 4; ++f)
        p.drawLine(QPointF(8.5 + f * 2.7, 10), QPointF(8.5 + f * 2.7, 4 + (f % 3)));
}

void PaintZoomIcon(QPainter& p)
{
    ToolPen(p);
    DrawLens(p);
}

void PaintRulerIcon(QPainter& p)
{
    ToolPen(p);
    // A slanted rule with its ticks.
    p.drawLine(QPointF(4, 18), QPointF(18, 4));
    // The far edge runs alongside the first, and the two short lines close the ends into a strip.
    p.drawLine(QPointF(6, 21), QPointF(21, 6));
    p.drawLine(QPointF(4, 18), QPointF(6, 21));
    p.drawLine(QPointF(18, 4), QPointF(21, 6));
    // Ticks sit at steps of 2.8 along the near edge for t = 1 to 4, each a 1.4 by 1.4 step toward
    // the far edge. For example, t = 1 runs from (6.8, 15.2) to (8.2, 16.6).
    for (int t = 1; t < 5; ++t)
        p.drawLine(QPointF(4 + t * 2.8, 18 - t * 2.8), QPointF(5.4 + t * 2.8, 19.4 - t * 2.8));
}

void PaintPencilStrokeIcon(QPainter& p)
{
    ToolPen(p);
    QPainterPath wave(QPointF(3, 16));
    wave.cubicTo(QPointF(8, 2), QPointF(12, 24), QPointF(21, 7));
    p.drawPath(wave);
}

void PaintPencilIcon(QPainter& p)
{
    ToolPen(p);
    p.drawPolygon(
        QPolygonF{QPointF(5, 19), QPointF(6, 15), QPointF(17, 4), QPointF(20, 7), QPointF(9, 18)});
    p.drawLine(QPointF(15, 6), QPointF(18, 9));
}

void PaintEraserIcon(QPainter& p)
{
    ToolPen(p);
    p.drawPolygon(QPolygonF{QPointF(4, 15), QPointF(13, 6), QPointF(20, 13), QPointF(14, 19),
                            QPointF(8, 19)});
    p.drawLine(QPointF(9, 10), QPointF(16, 17));
}

void PaintBrushIcon(QPainter& p)
{
    ToolPen(p);
    p.drawLine(QPointF(20, 4), QPointF(11, 13));
    // The handle is drawn before the brush changes, so only the ellipse at its tip is filled.
    p.setBrush(Ink);
    p.drawEllipse(QRectF(4, 13, 8, 7));
}

void PaintFillIcon(QPainter& p)
{
    ToolPen(p);
    p.drawPolygon(QPolygonF{QPointF(4, 11), QPointF(11, 4), QPointF(18, 11), QPointF(11, 18)});
    // The diamond is left as an outline, and the small ellipse beside it is filled.
    p.setBrush(Ink);
    p.drawEllipse(QRectF(18, 14, 3.5, 5));
}

void PaintCloneStampIcon(QPainter& p)
{
    ToolPen(p);
    p.drawRoundedRect(QRectF(9, 3, 6, 8), 2, 2);
    p.drawRect(QRectF(5, 11, 14, 5));
    p.drawLine(QPointF(4, 20), QPointF(20, 20));
}

void PaintCropIcon(QPainter& p)
{
    ToolPen(p);
    // Two overlapping L shapes, one opening down-right and one up-left.
    p.drawPolyline(QPolygonF{QPointF(7, 3), QPointF(7, 17), QPointF(21, 17)});
    p.drawPolyline(QPolygonF{QPointF(3, 7), QPointF(17, 7), QPointF(17, 21)});
}

void PaintPolygonIcon(QPainter& p)
{
    ToolPen(p);
    QPolygonF star;
    // Ten points, 36 degrees apart, alternate between radius 9.5 and 4.0, starting straight up at
    // -pi/2. They form a five-pointed star around (12, 13); i = 0 gives (12, 3.5).
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 4.0 : 9.5;
        star << QPointF(12 + r * std::cos(a), 13 + r * std::sin(a));
    }
    p.drawPolygon(star);
}

void PaintFreeShapeIcon(QPainter& p)
{
    ToolPen(p);
    QPainterPath curve(QPointF(3, 18));
    curve.cubicTo(QPointF(6, 4), QPointF(16, 22), QPointF(20, 6));
    p.drawPath(curve);
    // Filled 4 x 4 squares are centred on the curve's two end nodes.
    p.setBrush(Ink);
    for (const QPointF& node : {QPointF(3, 18), QPointF(20, 6)})
        p.drawRect(QRectF(node - QPointF(2, 2), QSizeF(4, 4)));
}

// a box shaded from dark to light
void PaintGradientIcon(QPainter& p)
{
    SelectionPen(p);
    // The gradient runs across x 4 to 20 in the painter's coordinates, dark at the left and white
    // at the right.
    QLinearGradient shade(4, 0, 20, 0);
    shade.setColorAt(0, Ink);
    shade.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
    // A solid outline replaces SelectionPen's dashes before the box is drawn.
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(shade);
    p.drawRect(QRectF(3.5, 5.5, 17, 13));
}

// a dashed frame with four arrows over it
void PaintMovePixelsIcon(QPainter& p)
{
    SelectionPen(p);
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pen turns solid before the arrows, so only the frame is dashed.
    DrawFourArrows(p, QPointF(12, 12), 6, 2);
}

// ellipse
void PaintEllipseSelectionIcon(QPainter& p)
{
    SelectionPen(p);
    p.drawEllipse(QRectF(3, 5, 18, 14));
}

// polygon lasso
void PaintPolygonLassoIcon(QPainter& p)
{
    SelectionPen(p);
    // The edges are solid, which overrides the dashes; only the cleared brush from SelectionPen
    // still applies.
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygonF corners{QPointF(4, 6), QPointF(15, 3), QPointF(20, 12), QPointF(10, 19)};
    p.drawPolygon(corners);
    // The fill is switched on after the outline, so only the 2.4-wide squares centred on each
    // corner are solid.
    p.setBrush(Ink);
    for (const QPointF& c : corners)
        p.drawRect(QRectF(c.x() - 1.2, c.y() - 1.2, 2.4, 2.4));
}

// lasso
void PaintLassoIcon(QPainter& p)
{
    SelectionPen(p);
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    DrawLassoLoop(p);
}

// node lasso
void PaintNodeLassoIcon(QPainter& p)
{
    SelectionPen(p);
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    DrawLassoLoop(p);
    p.setPen(QPen(Ink, 1));
    // The nodes have a thin outline and a white fill so they show over the loop line. (12, 4) is
    // where the loop starts and ends, and (19.5, 9) and (4.5, 9) are the midpoints of its two
    // halves.
    p.setBrush(Paper);
    for (const QPointF& c : {QPointF(12, 4), QPointF(19.5, 9), QPointF(4.5, 9)})
        p.drawRect(QRectF(c.x() - 2, c.y() - 2, 4, 4));
}

// magic wand
void PaintMagicWandIcon(QPainter& p)
{
    SelectionPen(p);
    p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 20), QPointF(14, 10));
    // The five accent rays sit around the point (17, 8), just beyond the wand's tip at (14, 10).
    p.setPen(QPen(Accent, 1.4, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& ray : {QLineF(17, 3, 17, 6), QLineF(17, 10, 17, 13), QLineF(12, 8, 15, 8),
                              QLineF(19, 8, 22, 8), QLineF(20, 4, 21.5, 2.5)})
        p.drawLine(ray);
}

// single row
void PaintRowSelectionIcon(QPainter& p)
{
    SelectionPen(p);
    // A dashed band 3 high runs across the grid, crossed by a thin line at x 12.
    p.drawRect(QRectF(2, 10, 20, 3));
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(12, 4), QPointF(12, 19));
}

// single column
void PaintColumnSelectionIcon(QPainter& p)
{
    SelectionPen(p);
    // A dashed band 3 wide runs down the grid, crossed by a thin line at y 12.
    p.drawRect(QRectF(10, 2, 3, 20));
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(4, 12), QPointF(19, 12));
}

// A rectangle.
void PaintRectangleSelectionIcon(QPainter& p)
{
    SelectionPen(p);
    p.drawRect(QRectF(4, 5, 16, 14));
}
