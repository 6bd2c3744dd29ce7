/*
 * Builds desktop pictures from a backend. DesktopBounds gives the box around the native screen
 * rectangles; CaptureToBitmap clips a rectangle to it, grabs it and draws the pointer in.
 * FreezeDesktop captures that whole box once into a TFrozenDesktop, and its Copy and ScreenAt
 * answer later queries from that copy, offset by Origin.
 */
#include "capture/ScreenCopy.h"

#include <algorithm>
#include <climits>

QRect DesktopBounds(const QList<TDesktopScreen>& screens)
{
    QRect bounds;
    // Uniting with a null QRect keeps the other rectangle, so an empty list gives a null
    // rectangle.
    for (const TDesktopScreen& screen : screens)
        bounds |= screen.Native;
    return bounds;
}

const TDesktopScreen* TFrozenDesktop::ScreenAt(const QPoint& p) const
{
    const TDesktopScreen* nearest = nullptr;
    qint64 best = LLONG_MAX;
    for (const TDesktopScreen& screen : Screens) {
        // A point inside a screen returns at once. Otherwise the squared distance to the screen's
        // nearest edge is compared: p = (2000, 100) beside a screen whose right edge is 1919 gives
        // dx = 81.
        if (screen.Native.contains(p)) return &screen;
        const QRect& r = screen.Native;
        // Computed in qint64 so the squares cannot overflow.
        const qint64 dx = p.x() < r.left() ? r.left() - p.x() : std::max(0, p.x() - r.right());
        const qint64 dy = p.y() < r.top() ? r.top() - p.y() : std::max(0, p.y() - r.bottom());
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &screen;
        }
    }
    return nearest;
}

TBitmap32 TFrozenDesktop::Copy(const QRect& rect) const
{
    // Pixels' (0, 0) lies at Origin: with Origin (-1920, 0), a rect starting at x = -100 reads
    // column 1820.
    const QRect part = rect & Bounds();
    if (part.isEmpty()) return {};
    TBitmap32 result(part.width(), part.height());
    for (int y = 0; y < part.height(); ++y) {
        const TColor32* from =
            Pixels.ScanLine(part.top() - Origin.y() + y) + (part.left() - Origin.x());
        std::copy(from, from + part.width(), result.ScanLine(y));
    }
    return result;
}

void DrawCursor(TBitmap32& bitmap, const QPoint& origin, const TCursorImage& cursor)
{
    // Straight-alpha "over": out = src × a + dst × (1 − a), the destination stays opaque.
    const QPoint topLeft = cursor.Position - cursor.Hotspot - origin;
    const QRect area =
        QRect(topLeft, QSize(cursor.Image.Width(), cursor.Image.Height())) & bitmap.BoundsRect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const TColor32 src = cursor.Image.Pixel(x - topLeft.x(), y - topLeft.y());
            const unsigned a = AlphaComponent(src);
            if (a == 0) continue;
            const TColor32 dst = bitmap.Pixel(x, y);
            // Rounds to nearest: a = 128, s = 255, d = 0 gives (32640 + 127) / 255 = 128.
            auto mix = [a](unsigned s, unsigned d) { return (s * a + d * (255 - a) + 127) / 255; };
            bitmap.SetPixel(x, y,
                            Color32(mix(RedComponent(src), RedComponent(dst)),
                                    mix(GreenComponent(src), GreenComponent(dst)),
                                    mix(BlueComponent(src), BlueComponent(dst)),
                                    AlphaComponent(dst)));
        }
}

TBitmap32 CaptureToBitmap(TDesktopBackend& desktop, const QRect& rect, bool includeCursor)
{
    // Normalized, so a rectangle given with reversed corners still works, then clipped to the
    // screens.
    const QRect part = rect.normalized() & DesktopBounds(desktop.Screens());
    if (part.isEmpty()) return {};
    TBitmap32 bitmap = desktop.Grab(part);
    // A grab of any other size than asked for is treated as failed.
    if (bitmap.Width() != part.width() || bitmap.Height() != part.height()) return {};
    if (includeCursor) {
        const std::optional<TCursorImage> cursor = desktop.Cursor();
        // The pointer is drawn only when its position lies inside the part; DrawCursor clips its
        // picture to the bitmap.
        if (cursor && part.contains(cursor->Position)) DrawCursor(bitmap, part.topLeft(), *cursor);
    }
    return bitmap;
}

TFrozenDesktop FreezeDesktop(TDesktopBackend& desktop, bool includeCursor)
{
    TFrozenDesktop frozen;
    frozen.Screens = desktop.Screens();
    const QRect bounds = DesktopBounds(frozen.Screens);
    // Origin is the box's top-left, so Copy can map desktop points into Pixels.
    frozen.Origin = bounds.topLeft();
    frozen.Pixels = CaptureToBitmap(desktop, bounds, includeCursor);
    return frozen;
}
