/*
 * Geometry helpers for the capture overlay, in native desktop pixels: the rectangle between two
 * points, where the information box goes, the loupe's cells around the pointer, a polygon cut out
 * of the frozen desktop, and the ring drawn around a rectangle. Sizes given in logical units are
 * scaled by the screen's ratio.
 */
#include "capture/SnapGeometry.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QRect SpannedRect(const QPoint& a, const QPoint& b)
{
    // QRect corners are inclusive: (3, 3) and (1, 1) give a 3×3 rectangle from (1, 1).
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRect InfoBoxRect(TSnapMode mode, const QPoint& pointer, const TDesktopScreen& screen,
                  const QSize& fixedSize)
{
    const qreal r = screen.Ratio;
    // Rounded to nearest: 20 at ratio 1.5 gives 30.
    auto scaled = [r](int logical) { return int(std::lround(logical * r)); };
    const int width = scaled(kInfoBoxWidth);
    const int height = scaled(kInfoBoxHeight);
    const bool fixed = mode == smFixRect;
    // Beside the pointer, or under the fixed rectangle, which hangs from the pointer.
    const QPoint offset =
        fixed ? QPoint(0, fixedSize.height() + scaled(8)) : QPoint(scaled(20), scaled(13));
    const QPoint gapBack = fixed ? QPoint(scaled(8), scaled(8)) : QPoint(scaled(20), scaled(13));
    const QRect& area = screen.Native;
    int left = pointer.x() + offset.x();
    // Flips to the pointer's other side when the box would cross the right edge. With a 200-wide
    // box, pointer x 1900 and right edge 1919, 1920 + 200 passes 1919, so left = 1900 − 20 − 200 =
    // 1680.
    if (left + width > area.right()) left = pointer.x() - gapBack.x() - width;
    int top = pointer.y() + offset.y();
    if (top + height > area.bottom()) top = pointer.y() - gapBack.y() - height;
    return QRect(left, top, width, height);
}

TBitmap32 LoupePixels(const TFrozenDesktop& frozen, const QPoint& pointer)
{
    // Starts black, so cells that fall outside every screen stay black.
    TBitmap32 loupe(kLoupeCells, kLoupeCells, clBlack32);
    // The pointer lands on the middle cell.
    const QPoint first = pointer - QPoint(kLoupeCells / 2, kLoupeCells / 2);
    const QRect bounds = frozen.Bounds();
    for (const TDesktopScreen& screen : frozen.Screens) {
        // Cells are copied only from screen areas inside the frozen box.
        const QRect part = QRect(first, QSize(kLoupeCells, kLoupeCells)) & screen.Native & bounds;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                loupe.SetPixel(x - first.x(), y - first.y(),
                               frozen.Pixels.Pixel(x - bounds.left(), y - bounds.top()));
    }
    return loupe;
}

TBitmap32 PolygonPicture(const TFrozenDesktop& frozen, const QPolygon& polygon)
{
    // The box is clipped to the frozen desktop, so parts of the polygon off the desktop are
    // dropped.
    const QRect box = polygon.boundingRect() & frozen.Bounds();
    if (box.isEmpty()) return {};
    // The mask: pixel centres inside the polygon, as a region of the points would hold.
    QImage mask(box.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(QPolygonF(polygon.translated(-box.topLeft())));
        path.closeSubpath();
        painter.fillPath(path, Qt::white);
    }
    const TBitmap32 pixels = frozen.Copy(box);
    // Pixels outside the polygon stay at 0.
    TBitmap32 picture(box.width(), box.height(), 0);
    bool any = false;
    for (int y = 0; y < box.height(); ++y) {
        const uchar* inside = mask.constScanLine(y);
        for (int x = 0; x < box.width(); ++x)
            if (inside[x] >= 128) {
                picture.SetPixel(x, y, pixels.Pixel(x, y));
                any = true;
            }
    }
    // A polygon that covers no pixel gives an empty bitmap.
    return any ? picture : TBitmap32();
}

QRegion OutlineRegion(const QRect& r, int thickness)
{
    if (r.isEmpty()) return {};
    // The ring reaches thickness pixels both outside and inside r: for r at (0, 0) sized 10×10
    // with thickness 2, it covers −2..11 minus 2..7.
    const QRect grown = r.adjusted(-thickness, -thickness, thickness, thickness);
    const QRect inner = r.adjusted(thickness, thickness, -thickness, -thickness);
    return QRegion(grown).subtracted(QRegion(inner));
}
