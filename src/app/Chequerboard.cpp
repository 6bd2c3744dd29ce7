#include "app/Chequerboard.h"

#include <QBrush>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>

TColor32 ButtonFaceColor32()
{
    return QGuiApplication::palette().color(QPalette::Button).rgb() | 0xFF000000u;
}

void DrawChequerboard(TBitmap32& bitmap, const QRect& rect, int a, TColor32 faceColor)
{
    bitmap.Clear(faceColor);
    if (a <= 0 || rect.isEmpty()) return;
    const QRect area = rect & QRect(0, 0, bitmap.Width(), bitmap.Height());
    if (area.isEmpty()) return;
    // Square (j, k) covers rect.left + j*a .. +a; grey when j and k have the same parity.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int k = (y - rect.top()) / a;
        TColor32* line = bitmap.ScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const int j = (x - rect.left()) / a;
            line[x] = ((j ^ k) & 1) == 0 ? ChequerGrey32 : ChequerWhite32;
        }
    }
}

void PaintChequerboard(QPainter& painter, const QRect& rect, const QRect& clip, int a)
{
    const QRect area = rect & clip;
    if (a <= 0 || area.isEmpty()) return;
    // One 2a x 2a tile repeated as a brush whose origin is the rect's corner.
    QImage tile(2 * a, 2 * a, QImage::Format_RGB32);
    tile.fill(QColor::fromRgba(ChequerWhite32));
    QPainter tp(&tile);
    tp.fillRect(0, 0, a, a, QColor::fromRgba(ChequerGrey32));
    tp.fillRect(a, a, a, a, QColor::fromRgba(ChequerGrey32));
    tp.end();
    painter.save();
    painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(area, QBrush(tile));
    painter.restore();
}
