/*
 * Builds the window's button icons by running small drawing callbacks on a transparent pixmap.
 * DrawnIcon owns the canvas: each icon function hands it a lambda that draws in 24-unit grid
 * coordinates, and DrawnIcon maps that grid onto 48 device pixels. The shared pieces Sheet and
 * DrawLens set their own ink pen and white brush, so callers set a new pen afterwards for accent
 * strokes, while DrawFourArrows draws with whatever pen the painter already has. Colours come from
 * the header's ink and accent constants plus a white paper fill.
 */
#include "app/WindowIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

// The callback draws on a fresh transparent pixmap, and the result is wrapped in a QIcon.
// Callbacks may change the painter's transform, pen and font freely, because the painter is
// discarded afterwards.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scale 2 maps the 24-unit grid onto the 48 pixels, so a grid coordinate of 12 lands at pixel
    // 24.
    painter.scale(2, 2);
    // This shift is applied after the scale and is in grid units, so it moves everything by one
    // device pixel: grid point (5, 2) lands at device (11, 5).
    painter.translate(0.5, 0.5);
    draw(painter);
    // Painting is ended before the pixmap's ratio is changed and the pixmap is wrapped in the
    // icon.
    painter.end();
    // With ratio 2, the 48-pixel pixmap reports a 24 x 24 logical size, so it stays sharp on
    // double-density screens.
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

namespace {

// These are references to the header's inline constants, so every icon here uses the same two
// colour objects.
const QColor& Ink = kIconInk;
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor& Accent = kIconAccent;

// A page whose top-right corner is cut by a 4 x 4 diagonal from (15, 2) to (19, 6), outlined in
// ink and filled white. It leaves that pen and brush set.
void Sheet(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(15, 2);
    page.lineTo(19, 6);
    page.lineTo(19, 21);
    page.lineTo(5, 21);
    page.closeSubpath();
    p.drawPath(page);
}

} // namespace

// The ring has radius 6 about (10, 10), so its lower-right diagonal point is near (14.24, 14.24)
// and the handle starts just outside it. The ink pen and white brush stay set for the caller.
void DrawLens(QPainter& p)
{
    p.setPen(QPen(Ink, 1.6));
    p.setBrush(Paper);
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

// tip is the distance along the shaft where each head's two arms end. With reach 8 and head 3, the
// upper head runs from (x-3, y-5) to (x, y-8) and back to (x+3, y-5). The loop over side -1 and 1
// puts heads on both ends of each shaft.
void DrawFourArrows(QPainter& p, QPointF centre, qreal reach, qreal head)
{
    const qreal x = centre.x(), y = centre.y(), tip = reach - head;
    p.drawLine(QPointF(x, y - reach), QPointF(x, y + reach));
    p.drawLine(QPointF(x - reach, y), QPointF(x + reach, y));
    for (const int side : {-1, 1}) {
        p.drawPolyline(QPolygonF{QPointF(x - head, y + side * tip), QPointF(x, y + side * reach),
                                 QPointF(x + head, y + side * tip)});
        p.drawPolyline(QPolygonF{QPointF(x + side * tip, y - head), QPointF(x + side * reach, y),
                                 QPointF(x + side * tip, y + head)});
    }
}

QIcon NewPictureIcon()
{
    return DrawnIcon([](QPainter& p) {
        Sheet(p);
        // Sheet left the ink pen set, so the plus sign, centred at (12, 13), needs its own accent
        // pen.
        p.setPen(QPen(Accent, 2));
        p.drawLine(QPointF(12, 9), QPointF(12, 17));
        p.drawLine(QPointF(8, 13), QPointF(16, 13));
    });
}

QIcon OpenPictureIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(0xF2, 0xC9, 0x4C));
        // The back of the folder comes first. The slanted flap is drawn over it with a second
        // fill, so the flap covers the back's lower part.
        p.drawRect(QRectF(2, 6, 19, 14));
        p.setBrush(QColor(0xF7, 0xDC, 0x83));
        QPainterPath flap;
        flap.moveTo(2, 20);
        flap.lineTo(6, 10);
        flap.lineTo(22, 10);
        flap.lineTo(19, 20);
        flap.closeSubpath();
        p.drawPath(flap);
    });
}

QIcon SavePictureIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Accent);
        // A rounded accent body with two white rectangles: one flush with its top edge at y 3, the
        // other reaching its bottom edge at 21.
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.drawRect(QRectF(6, 13, 12, 8));
    });
}

// A printer with a sheet coming out.
QIcon PrintPictureIcon()
{
    return DrawnIcon([](QPainter& p) {
        // Drawn back to front: the paper at the top, the body overlapping it from y 9, then the
        // outgoing sheet from y 14 over the body, with a line of print at y 17.
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 3, 10, 6));
        p.setBrush(Accent);
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 14, 10, 7));
        p.drawLine(QPointF(9, 17), QPointF(15, 17));
    });
}

QIcon MenuIcon()
{
    return DrawnIcon([](QPainter& p) {
        // Three bars, 16 units long and 6 units apart.
        p.setPen(QPen(Ink, 2));
        for (double y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
    });
}

QIcon FitToWindowIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.4));
        // No brush, so the frame stays hollow. The diagonal from (7, 9) to (17, 15) gets a head at
        // each end, each made of one horizontal and one vertical 3-unit stroke.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 5, 18, 14));
        p.setPen(QPen(Accent, 1.6));
        p.drawLine(QPointF(7, 9), QPointF(17, 15));
        p.drawLine(QPointF(7, 9), QPointF(10, 9));
        p.drawLine(QPointF(7, 9), QPointF(7, 11));
        p.drawLine(QPointF(17, 15), QPointF(14, 15));
        p.drawLine(QPointF(17, 15), QPointF(17, 13));
    });
}

QIcon ActualSizeIcon()
{
    return DrawnIcon([](QPainter& p) {
        QFont font = p.font();
        // The pixel size is in grid units and is scaled with the painter, so it comes out 22
        // device pixels tall.
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Ink);
        // Centred in the whole 24 x 24 grid.
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("1:1"));
    });
}

QIcon ZoomInIcon()
{
    return DrawnIcon([](QPainter& p) {
        DrawLens(p);
        p.setPen(QPen(Accent, 1.6));
        // The plus sign is 6 units across, centred on the lens's centre at (10, 10), so it sits
        // inside the ring of radius 6.
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
    });
}

QIcon ZoomOutIcon()
{
    return DrawnIcon([](QPainter& p) {
        DrawLens(p);
        p.setPen(QPen(Accent, 1.6));
        // Only the horizontal bar of the zoom-in sign.
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
    });
}

namespace {

// A curved arrow turning left (undo) or, mirrored, right (redo).
QIcon TurnIcon(bool mirrored)
{
    return DrawnIcon([mirrored](QPainter& p) {
        if (mirrored) {
            // Together with the flip, this maps grid x to 24 - x, so the arrowhead's point at (3,
            // 11) ends up at (21, 11).
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(6, 10);
        arc.cubicTo(10, 5, 20, 6, 19, 14);
        arc.cubicTo(18, 19, 12, 20, 9, 18);
        p.drawPath(arc);
        p.setBrush(Ink);
        // The filled triangle sits at the arc's start (6, 10) and forms the arrowhead.
        p.drawPolygon(QPolygonF{QPointF(3, 11), QPointF(9, 5), QPointF(10, 12)});
    });
}

} // namespace

QIcon UndoIcon() { return TurnIcon(false); }

QIcon RedoIcon() { return TurnIcon(true); }

QIcon RotatePictureIcon()
{
    return DrawnIcon([](QPainter& p) {
        // A landscape picture with the arrow that stands it up.
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Paper);
        p.drawRect(QRectF(2, 12, 13, 9));
        // An accent arc from (8, 8) over to (19, 10), ending in a filled head that points down to
        // (19, 14).
        p.setPen(QPen(Accent, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(8, 8);
        arc.cubicTo(10, 3, 18, 2, 19, 10);
        p.drawPath(arc);
        p.setBrush(Accent);
        p.drawPolygon(QPolygonF{QPointF(16, 10), QPointF(22, 10), QPointF(19, 14)});
    });
}

QIcon CanvasIcon()
{
    return DrawnIcon([](QPainter& p) {
        // The picture in the middle of a larger canvas, its edges pushed outward.
        p.setPen(QPen(Ink, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2, 19, 19));
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Accent);
        p.drawRect(QRectF(7, 7, 9, 9));
        p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
        for (const auto& [from, to] : {std::pair{QPointF(5, 5), QPointF(3.5, 3.5)},
                                       std::pair{QPointF(18, 5), QPointF(19.5, 3.5)},
                                       std::pair{QPointF(5, 18), QPointF(3.5, 19.5)},
                                       std::pair{QPointF(18, 18), QPointF(19.5, 19.5)}})
            p.drawLine(from, to);
    });
}

QIcon MoreIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // Three dots, 6.5 units apart, on the middle line y 11.5.
        for (double x : {5.0, 11.5, 18.0})
            p.drawEllipse(QPointF(x, 11.5), 2, 2);
    });
}

QIcon MagicToolIcon(TEffectMode mode)
{
    return DrawnIcon([mode](QPainter& p) {
        // This pen is used by the outlined modes. fillRect ignores it, so the mosaic squares have
        // no outline.
        p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        switch (mode) {
        case emMosaic:
            // Blocks of two greys.
            for (int i = 0; i < 9; ++i)
                p.fillRect(QRectF(4 + (i % 3) * 5.5, 4 + (i / 3) * 5.5, 5, 5),
                           (i % 2) ? Accent : Ink);
            break;
        case emColorize:
            p.setBrush(QColor(0xE0, 0x60, 0x40));
            p.drawEllipse(QPointF(9, 10), 5, 5);
            p.setBrush(QColor(0x40, 0xA0, 0x60));
            p.drawEllipse(QPointF(15, 10), 5, 5);
            p.setBrush(Accent);
            p.drawEllipse(QPointF(12, 15), 5, 5);
            break;
        case emColoring:
            // A grey half and a coloured half.
            p.setBrush(QColor(0x90, 0x90, 0x90));
            // Pie angles are in sixteenths of a degree. Starting at 90 and spanning 180 covers the
            // left half; the second pie, starting at -90, covers the right half.
            p.drawPie(QRectF(4, 4, 16, 16), 90 * 16, 180 * 16);
            p.setBrush(QColor(0xE0, 0x60, 0x40));
            p.drawPie(QRectF(4, 4, 16, 16), -90 * 16, 180 * 16);
            break;
        case emBokeh:
            for (auto [x, y, r] : {std::tuple{8.0, 9.0, 4.0}, std::tuple{15.0, 8.0, 3.0},
                                   std::tuple{13.0, 16.0, 5.0}}) {
                // The alpha of 90 lets overlapping circles show through one another.
                p.setBrush(QColor(0x3C, 0x82, 0xC8, 90));
                p.drawEllipse(QPointF(x, y), r, r);
            }
            break;
        case emHighlighter:
            // The band is filled first, so the pen lines are drawn over it.
            p.fillRect(QRectF(3, 14, 18, 5), QColor(0xFF, 0xE0, 0x30));
            p.drawLine(QPointF(8, 13), QPointF(17, 4));
            p.drawLine(QPointF(12, 15), QPointF(20, 7));
            break;
        case emZooming:
            p.drawEllipse(QPointF(10, 10), 6, 6);
            p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
            p.drawLine(QPointF(7, 10), QPointF(13, 10));
            p.drawLine(QPointF(10, 7), QPointF(10, 13));
            break;
        case emWarping: {
            QPainterPath wave;
            wave.moveTo(3, 8);
            // Two curves of the same shape, 8 units apart, in one path.
            wave.cubicTo(8, 2, 14, 14, 21, 8);
            wave.moveTo(3, 16);
            wave.cubicTo(8, 10, 14, 22, 21, 16);
            p.drawPath(wave);
            break;
        }
        case emRedEye:
            p.setBrush(Paper);
            p.drawEllipse(QPointF(12, 12), 9, 6);
            p.setBrush(QColor(0xD0, 0x30, 0x30));
            p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
            break;
        // Any other mode gives an empty, transparent icon.
        default:
            break;
        }
    });
}
