#include "app/Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// A 32 x 32 cursor drawn black on a white halo, so it shows over any picture.
QCursor Drawn(int hotX, int hotY, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    p.end();
    return QCursor(pixmap, hotX, hotY);
}

QCursor RotateCursor()
{
    static const QCursor cursor = Drawn(16, 16, [](QPainter& p) {
        p.drawArc(QRectF(7, 7, 18, 18), 30 * 16, 280 * 16);
        p.drawLine(QPointF(23, 6), QPointF(24, 12));
        p.drawLine(QPointF(24, 12), QPointF(18, 12));
    });
    return cursor;
}

QCursor ZoomCursor()
{
    static const QCursor cursor = Drawn(12, 12, [](QPainter& p) {
        p.drawEllipse(QPointF(12, 12), 7, 7);
        p.drawLine(QPointF(17, 17), QPointF(26, 26));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
    });
    return cursor;
}

// The pen over a free shape's outline, waiting for a node: a cross with a node square and a
// plus beside it, so the user sees where a click inserts one.
QCursor NodeAddCursor()
{
    static const QCursor cursor = Drawn(8, 8, [](QPainter& p) {
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.drawRect(QRectF(15, 15, 6, 6));
        p.drawLine(QPointF(26, 18), QPointF(30, 18));
        p.drawLine(QPointF(28, 16), QPointF(28, 20));
    });
    return cursor;
}

} // namespace

QCursor CursorOf(TCursor cursor)
{
    switch (cursor) {
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
    case crRulerPick:
        return Qt::SizeAllCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crRotate:
        return RotateCursor();
    case crZoom:
        return ZoomCursor();
    case crHandOpen:
        return Qt::OpenHandCursor;
    case crHandClosed:
        return Qt::ClosedHandCursor;
    case crNone:
        return Qt::BlankCursor;
    case crDrawDefault:
    case crPencil:
    case crFill:
    case crNodeOff:
        return Qt::CrossCursor;
    case crNodeOn:
        return NodeAddCursor();
    default:
        return Qt::ArrowCursor;
    }
}
