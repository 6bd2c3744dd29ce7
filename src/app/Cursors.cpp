/*
 * Maps engine TCursor numbers to Qt cursors: standard Qt shapes where one fits, otherwise 32 x 32
 * pixmaps made by Drawn and kept in function statics after the first use. Drawn runs each drawing
 * twice, a wide white stroke under a thin black one, which gives the halo. Selection and move
 * cursors are cached per value in small arrays. An empty slot is told apart because a default
 * QCursor is not a bitmap cursor.
 */
#include "app/Cursors.h"

#include "app/WindowIcons.h"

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
    // The same draw callback runs under both pens, so it must stroke only and never set its own
    // pen or the halo is lost.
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
        // Qt arc angles are in sixteenths of a degree: the arc starts at 30° and sweeps 280°,
        // leaving an 80° gap on the right where the arrowhead lines end.
        p.drawArc(QRectF(7, 7, 18, 18), 30 * 16, 280 * 16);
        p.drawLine(QPointF(23, 6), QPointF(24, 12));
        p.drawLine(QPointF(24, 12), QPointF(18, 12));
    });
    return cursor;
}

QCursor ZoomCursor()
{
    // The hot spot is the lens centre, not the handle's end.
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
    // Hot spot 8,8 is the cross centre; the square and plus lie below and to the right of it.
    static const QCursor cursor = Drawn(8, 8, [](QPainter& p) {
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.drawRect(QRectF(15, 15, 6, 6));
        p.drawLine(QPointF(26, 18), QPointF(30, 18));
        p.drawLine(QPointF(28, 16), QPointF(28, 20));
    });
    return cursor;
}

// The selection cursors: a cross with the tool's small sign beside it, and a "+" for adding
// or a "-" for cutting.
QCursor SelectionCursor(TCursor cursor)
{
    // Finds the tool's first cursor by testing the bases from highest down: crLasso + 2 = 35 is
    // below crPolygonLasso (36) but not below crLasso (33), so base is 33 and variant 2.
    const int base = cursor >= crWand           ? crWand
                     : cursor >= crNodeLasso    ? crNodeLasso
                     : cursor >= crPolygonLasso ? crPolygonLasso
                     : cursor >= crLasso        ? crLasso
                                                : crSelect;
    const int variant = cursor - base;
    static QCursor made[16];
    // CursorOf only passes 30..44, so the offsets 0..14 fit in the 16 slots.
    QCursor& slot = made[cursor - crSelect];
    if (slot.shape() == Qt::BitmapCursor) return slot;
    slot = Drawn(8, 8, [base, variant](QPainter& p) {
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        if (base == crLasso || base == crNodeLasso) {
            p.drawEllipse(QRectF(13, 12, 12, 8));
            p.drawLine(QPointF(16, 19.5), QPointF(15, 24));
        } else if (base == crPolygonLasso) {
            p.drawPolygon(QPolygonF{QPointF(13, 13), QPointF(24, 12), QPointF(21, 22)});
        } else if (base == crWand) {
            p.drawLine(QPointF(13, 24), QPointF(21, 16));
            p.drawLine(QPointF(23, 11), QPointF(23, 14));
            p.drawLine(QPointF(22, 12.5), QPointF(25, 12.5));
        }
        if (base == crNodeLasso) p.drawRect(QRectF(22, 11, 3, 3));
        // Variant 1 gets both strokes, a plus; variant 2 only the horizontal one, a minus; variant
        // 0 neither.
        if (variant == 1 || variant == 2) p.drawLine(QPointF(24, 27), QPointF(30, 27));
        if (variant == 1) p.drawLine(QPointF(27, 24), QPointF(27, 30));
    });
    return slot;
}

// Four arrows; the lifting form shows a small frame below them (the pixels leave it), the
// copying form a "+".
QCursor MoveCursor(TCursor cursor)
{
    static QCursor made[2];
    // Slot 1 holds crMoveCopy and slot 0 every other value; CursorOf sends only crMoveCut and
    // crMoveCopy here.
    QCursor& slot = made[cursor == crMoveCopy ? 1 : 0];
    if (slot.shape() == Qt::BitmapCursor) return slot;
    slot = Drawn(12, 12, [cursor](QPainter& p) {
        DrawFourArrows(p, QPointF(12, 12), 10, 3);
        if (cursor == crMoveCopy) {
            p.drawLine(QPointF(23, 27), QPointF(30, 27));
            p.drawLine(QPointF(26.5, 23.5), QPointF(26.5, 30.5));
        } else {
            p.drawRect(QRectF(22, 23, 8, 6));
        }
    });
    return slot;
}

} // namespace

// crMove equals crRulerPick and so gets the size-all case. The node lasso has no +1 or +2 case,
// and any value without a case falls to the arrow.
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
    case crSelect:
    case crSelect + 1:
    case crSelect + 2:
    case crLasso:
    case crLasso + 1:
    case crLasso + 2:
    case crPolygonLasso:
    case crPolygonLasso + 1:
    case crPolygonLasso + 2:
    case crNodeLasso:
    case crWand:
    case crWand + 1:
    case crWand + 2:
        return SelectionCursor(cursor);
    case crMoveCut:
    case crMoveCopy:
        return MoveCursor(cursor);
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
