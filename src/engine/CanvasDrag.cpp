// The canvas handles: painting them around the picture, picking one under the pointer, the
// frame and size shown while one is dragged, and extending the canvas by the drag.
#include "engine/CanvasDrag.h"

#include "engine/ImageDraw.h"
#include "engine/InvertingPen.h"
#include "shapes/HandlePainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

// Only records the latest drag and notifies the document; the canvas changes only in
// ExtendCanvasByHandle.
void TCanvasDrag::DragCanvasHandle(const TPointerState& pointer, TPoint viewDrag,
                                   TPoint pictureDrag)
{
    FDocument.FPointer = pointer;
    FCtrDx = viewDrag.X;
    FCtrDy = viewDrag.Y;
    FDx = pictureDrag.X;
    FDy = pictureDrag.Y;
    FDocument.ControlsChanged();
}

void TCanvasDrag::EndCanvasDrag()
{
    // Clearing the pick and the drag stops PaintResizeFeedback from drawing the frame.
    FCtrIndex = 0;
    FDx = FDy = FCtrDx = FCtrDy = 0;
}

bool TCanvasDrag::ExtendCanvasByHandle()
{
    const int h = FCtrIndex;
    // With no handle picked, it returns false without touching the document.
    if (h < 1 || h > 8) return false;
    const bool left = h == 1 || h == 4 || h == 7, right = h == 2 || h == 3 || h == 8;
    const bool top = h == 1 || h == 2 || h == 5, bottom = h == 3 || h == 4 || h == 6;
    // The left and top edges grow when dragged outward, where the drag is negative, so their drag
    // is negated: handle 1 dragged by (-10, -5) extends 10 left and 5 top.
    return FDocument.ExtendCanvas(left ? -FDx : 0, right ? FDx : 0, top ? -FDy : 0,
                                  bottom ? FDy : 0);
}

TCursor TCanvasDrag::Pick(int XA, int YA)
{
    for (int i = 1; i <= 8; ++i) {
        // Index 0 is skipped. The first rectangle that holds the point wins and is remembered for
        // the drag.
        if (!FCtrRect[std::size_t(i)].Contains(XA, YA)) continue;
        FCtrIndex = i;
        switch (i) {
        case 1:
        case 3:
            return crSizeNWSE;
        case 2:
        case 4:
            return crSizeNESW;
        case 5:
        case 6:
            return crSizeNS;
        // Handles 7 and 8, on the left and right sides.
        default:
            return crSizeWE;
        }
    }
    return crDrawDefault;
}

void TCanvasDrag::Paint(TBitmap32& buffer)
{
    PaintHandles(buffer);
    PaintResizeFeedback(buffer);
}

void TCanvasDrag::PaintHandles(TBitmap32& buffer)
{
    const int s = FDocument.CtrBmpW().Width();
    const int x0 = FDocument.OffsetHorz(), y0 = FDocument.OffsetVert();
    const int x1 = x0 + FDocument.ScaleWidth(), y1 = y0 + FDocument.ScaleHeight();
    const int xm = x0 + (x1 - x0) / 2, ym = y0 + (y1 - y0) / 2;
    // Clears every rectangle first, so middle handles left out on a small picture cannot be picked
    // from an earlier paint.
    FCtrRect.fill(TRect{});
    FCtrRect[1] = {x0 - s, y0 - s, x0, y0};
    FCtrRect[2] = {x1, y0 - s, x1 + s, y0};
    FCtrRect[3] = {x1, y1, x1 + s, y1 + s};
    FCtrRect[4] = {x0 - s, y1, x0, y1 + s};
    // Middle handles appear only when the scaled picture is more than 20 view pixels across, which
    // keeps them clear of the corners.
    if (x1 - x0 > 20) {
        // Centred on the midpoint: from xm - s / 2 to the same plus s.
        FCtrRect[5] = {xm - s / 2, y0 - s, xm - s / 2 + s, y0};
        FCtrRect[6] = {xm - s / 2, y1, xm - s / 2 + s, y1 + s};
    }
    if (y1 - y0 > 20) {
        FCtrRect[7] = {x0 - s, ym - s / 2, x0, ym - s / 2 + s};
        FCtrRect[8] = {x1, ym - s / 2, x1 + s, ym - s / 2 + s};
    }
    for (int i = 1; i <= 8; ++i)
        if (!FCtrRect[std::size_t(i)].IsEmpty())
            DrawGlyph(buffer, FDocument.CtrBmpW(), FCtrRect[std::size_t(i)].Left,
                      FCtrRect[std::size_t(i)].Top);
}

void TCanvasDrag::PaintResizeFeedback(TBitmap32& buffer) const
{
    const int h = FCtrIndex;
    // Draws feedback only while a handle is picked and the left button is held.
    if (h < 1 || h > 8 || !FDocument.Pointer().LeftDown()) return;
    // Handles: 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left, 5 top, 6 bottom,
    // 7 left, 8 right. Left and top handles subtract the drag.
    const bool left = h == 1 || h == 4 || h == 7, right = h == 2 || h == 3 || h == 8;
    const bool top = h == 1 || h == 2 || h == 5, bottom = h == 3 || h == 4 || h == 6;
    int w = FDocument.Width(), ht = FDocument.Height();
    if (left) w -= FDx;
    if (right) w += FDx;
    if (top) ht -= FDy;
    if (bottom) ht += FDy;
    // The shown size never drops below 1: a width of 100 dragged by +150 on a left handle shows 1.
    w = std::max(w, 1);
    ht = std::max(ht, 1);

    int x0 = FDocument.OffsetHorz(), y0 = FDocument.OffsetVert();
    int x1 = x0 + FDocument.ScaleWidth(), y1 = y0 + FDocument.ScaleHeight();
    if (left) x0 += FCtrDx;
    if (right) x1 += FCtrDx;
    if (top) y0 += FCtrDy;
    if (bottom) y1 += FCtrDy;
    // min and max keep the frame valid when the drag crosses the opposite edge; the -1 makes the
    // right and bottom corner inclusive.
    InvertFocusRect(buffer, QRect(QPoint(std::min(x0, x1), std::min(y0, y1)),
                                  QPoint(std::max(x0, x1) - 1, std::max(y0, y1) - 1)));

    // Without an application instance the frame is drawn but no text.
    if (!QGuiApplication::instance()) return; // text needs the font system
    const QString text = QString::number(w) + QStringLiteral(" × ") + QString::number(ht);
    const QFont font = FDocument.FBitmapFont.ToQFont();
    const int tw = QFontMetrics(font).horizontalAdvance(text);
    const int cx = buffer.Width() / 2, cy = buffer.Height() / 2;
    // A 14-pixel-high label centred in the buffer, with 3 pixels of padding on each side of the
    // text.
    const QRect box(cx - tw / 2 - 3, cy - 7, tw + 6, 14);
    QImage image = buffer.AsQImage();
    QPainter painter(&image);
    painter.fillRect(box, QColor(255, 255, 0));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}
