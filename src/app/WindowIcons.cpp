#include "app/WindowIcons.h"

#include "shapes/ImgSelection.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

QIcon DrawnIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.translate(0.5, 0.5);
    draw(painter);
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

namespace {

const QColor& Ink = kIconInk;
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor& Accent = kIconAccent;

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

void Lens(QPainter& p)
{
    p.setPen(QPen(Ink, 1.6));
    p.setBrush(Paper);
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

} // namespace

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
        p.setPen(QPen(Ink, 2));
        for (double y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
    });
}

QIcon FitToWindowIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.4));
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
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Ink);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("1:1"));
    });
}

QIcon ZoomInIcon()
{
    return DrawnIcon([](QPainter& p) {
        Lens(p);
        p.setPen(QPen(Accent, 1.6));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
    });
}

QIcon ZoomOutIcon()
{
    return DrawnIcon([](QPainter& p) {
        Lens(p);
        p.setPen(QPen(Accent, 1.6));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
    });
}

namespace {

// A curved arrow turning left (undo) or, mirrored, right (redo).
QIcon TurnIcon(bool mirrored)
{
    return DrawnIcon([mirrored](QPainter& p) {
        if (mirrored) {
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
        for (double x : {5.0, 11.5, 18.0})
            p.drawEllipse(QPointF(x, 11.5), 2, 2);
    });
}

QIcon ToolIcon(TShapeType tool)
{
    return DrawnIcon([tool](QPainter& p) {
        p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        switch (tool) {
        case shRectangle:
            p.drawRect(QRectF(4, 6, 16, 12));
            break;
        case shEllipse:
            p.drawEllipse(QRectF(3, 6, 18, 12));
            break;
        case shLine:
            p.drawLine(QPointF(4, 19), QPointF(20, 5));
            break;
        case shArrow:
            p.drawLine(QPointF(4, 19), QPointF(18, 6));
            p.setBrush(Ink);
            p.drawPolygon(QPolygonF{QPointF(20, 4), QPointF(12, 7), QPointF(17, 12)});
            break;
        case shHLRect:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xE0, 0x40));
            p.drawRect(QRectF(3, 8, 18, 8));
            p.setPen(QPen(Ink, 1.2));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
            break;
        case shText: {
            QFont font = p.font();
            font.setPixelSize(18);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(2, 1, 20, 22), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
        case shCallout: {
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(3, 4, 18, 12), 4, 4);
            bubble.moveTo(8, 16);
            bubble.lineTo(6, 21);
            bubble.lineTo(12, 16);
            p.drawPath(bubble.simplified());
            break;
        }
        case shHand:
            p.drawRoundedRect(QRectF(7, 9, 11, 12), 4, 4);
            for (int f = 0; f < 4; ++f)
                p.drawLine(QPointF(8.5 + f * 2.7, 10), QPointF(8.5 + f * 2.7, 4 + (f % 3)));
            break;
        case shZoom:
            Lens(p);
            break;
        case shRuler:
            // A slanted rule with its ticks.
            p.drawLine(QPointF(4, 18), QPointF(18, 4));
            p.drawLine(QPointF(6, 21), QPointF(21, 6));
            p.drawLine(QPointF(4, 18), QPointF(6, 21));
            p.drawLine(QPointF(18, 4), QPointF(21, 6));
            for (int t = 1; t < 5; ++t)
                p.drawLine(QPointF(4 + t * 2.8, 18 - t * 2.8),
                           QPointF(5.4 + t * 2.8, 19.4 - t * 2.8));
            break;
        case shSelection:
            p.setPen(QPen(Ink, 1.2, Qt::DashLine));
            p.drawRect(QRectF(4, 5, 16, 14));
            break;
        case shLines: {
            QPainterPath wave(QPointF(3, 16));
            wave.cubicTo(QPointF(8, 2), QPointF(12, 24), QPointF(21, 7));
            p.drawPath(wave);
            break;
        }
        case shPencil:
            p.drawPolygon(QPolygonF{QPointF(5, 19), QPointF(6, 15), QPointF(17, 4), QPointF(20, 7),
                                    QPointF(9, 18)});
            p.drawLine(QPointF(15, 6), QPointF(18, 9));
            break;
        case shEraser:
            p.drawPolygon(QPolygonF{QPointF(4, 15), QPointF(13, 6), QPointF(20, 13),
                                    QPointF(14, 19), QPointF(8, 19)});
            p.drawLine(QPointF(9, 10), QPointF(16, 17));
            break;
        case shBrush:
            p.drawLine(QPointF(20, 4), QPointF(11, 13));
            p.setBrush(Ink);
            p.drawEllipse(QRectF(4, 13, 8, 7));
            break;
        case shFill:
            p.drawPolygon(
                QPolygonF{QPointF(4, 11), QPointF(11, 4), QPointF(18, 11), QPointF(11, 18)});
            p.setBrush(Ink);
            p.drawEllipse(QRectF(18, 14, 3.5, 5));
            break;
        case shCloneStamp:
            p.drawRoundedRect(QRectF(9, 3, 6, 8), 2, 2);
            p.drawRect(QRectF(5, 11, 14, 5));
            p.drawLine(QPointF(4, 20), QPointF(20, 20));
            break;
        case shCrop:
            p.drawPolyline(QPolygonF{QPointF(7, 3), QPointF(7, 17), QPointF(21, 17)});
            p.drawPolyline(QPolygonF{QPointF(3, 7), QPointF(17, 7), QPointF(17, 21)});
            break;
        case shPolygon: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 4.0 : 9.5;
                star << QPointF(12 + r * std::cos(a), 13 + r * std::sin(a));
            }
            p.drawPolygon(star);
            break;
        }
        case shFreeShape: {
            QPainterPath curve(QPointF(3, 18));
            curve.cubicTo(QPointF(6, 4), QPointF(16, 22), QPointF(20, 6));
            p.drawPath(curve);
            p.setBrush(Ink);
            for (const QPointF& node : {QPointF(3, 18), QPointF(20, 6)})
                p.drawRect(QRectF(node - QPointF(2, 2), QSizeF(4, 4)));
            break;
        }
        default:
            p.drawRect(QRectF(6, 6, 12, 12));
            break;
        }
    });
}

namespace {

void DrawLassoLoop(QPainter& p)
{
    QPainterPath loop(QPointF(12, 4));
    loop.cubicTo(QPointF(22, 4), QPointF(22, 14), QPointF(12, 14));
    loop.cubicTo(QPointF(2, 14), QPointF(2, 4), QPointF(12, 4));
    p.drawPath(loop);
    p.drawLine(QPointF(8, 13.5), QPointF(6, 20));
}

} // namespace

QIcon SelectionKindIcon(int kind)
{
    return DrawnIcon([kind](QPainter& p) {
        p.setPen(QPen(Ink, 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        switch (kind) {
        case skGradient: { // a box shaded from dark to light
            QLinearGradient shade(4, 0, 20, 0);
            shade.setColorAt(0, Ink);
            shade.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
            p.setPen(QPen(Ink, 1.2));
            p.setBrush(shade);
            p.drawRect(QRectF(3.5, 5.5, 17, 13));
            break;
        }
        case skMovePixels: { // a dashed frame with four arrows over it
            p.drawRect(QRectF(3.5, 3.5, 17, 17));
            p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            DrawFourArrows(p, QPointF(12, 12), 6, 2);
            break;
        }
        case 1: // ellipse
            p.drawEllipse(QRectF(3, 5, 18, 14));
            break;
        case 2: { // polygon lasso
            p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPolygonF corners{QPointF(4, 6), QPointF(15, 3), QPointF(20, 12),
                                    QPointF(10, 19)};
            p.drawPolygon(corners);
            p.setBrush(Ink);
            for (const QPointF& c : corners)
                p.drawRect(QRectF(c.x() - 1.2, c.y() - 1.2, 2.4, 2.4));
            break;
        }
        case 3: // lasso
            p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
            DrawLassoLoop(p);
            break;
        case 4: // node lasso
            p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
            DrawLassoLoop(p);
            p.setPen(QPen(Ink, 1));
            p.setBrush(Paper);
            for (const QPointF& c : {QPointF(12, 4), QPointF(19.5, 9), QPointF(4.5, 9)})
                p.drawRect(QRectF(c.x() - 2, c.y() - 2, 4, 4));
            break;
        case 5: // magic wand
            p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 20), QPointF(14, 10));
            p.setPen(QPen(Accent, 1.4, Qt::SolidLine, Qt::RoundCap));
            for (const QLineF& ray :
                 {QLineF(17, 3, 17, 6), QLineF(17, 10, 17, 13), QLineF(12, 8, 15, 8),
                  QLineF(19, 8, 22, 8), QLineF(20, 4, 21.5, 2.5)})
                p.drawLine(ray);
            break;
        case 9: // single row
            p.drawRect(QRectF(2, 10, 20, 3));
            p.setPen(QPen(Ink, 1));
            p.drawLine(QPointF(12, 4), QPointF(12, 19));
            break;
        case 10: // single column
            p.drawRect(QRectF(10, 2, 3, 20));
            p.setPen(QPen(Ink, 1));
            p.drawLine(QPointF(4, 12), QPointF(19, 12));
            break;
        default:
            p.drawRect(QRectF(4, 5, 16, 14));
            break;
        }
    });
}

QIcon MagicToolIcon(TEffectMode mode)
{
    return DrawnIcon([mode](QPainter& p) {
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
            p.drawPie(QRectF(4, 4, 16, 16), 90 * 16, 180 * 16);
            p.setBrush(QColor(0xE0, 0x60, 0x40));
            p.drawPie(QRectF(4, 4, 16, 16), -90 * 16, 180 * 16);
            break;
        case emBokeh:
            for (auto [x, y, r] : {std::tuple{8.0, 9.0, 4.0}, std::tuple{15.0, 8.0, 3.0},
                                   std::tuple{13.0, 16.0, 5.0}}) {
                p.setBrush(QColor(0x3C, 0x82, 0xC8, 90));
                p.drawEllipse(QPointF(x, y), r, r);
            }
            break;
        case emHighlighter:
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
        default:
            break;
        }
    });
}
