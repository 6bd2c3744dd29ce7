/*
 * Works out which rectangles of other programs' windows to capture and builds pictures from
 * desktop grabs through TDesktopBackend. The active window is clipped to the work area of the
 * screen holding most of it. The menu cascade comes from one grab of the menus' united rectangle.
 * The shadow trim compares two same-sized grabs pixel by pixel.
 */
#include "capture/WindowCapture.h"

#include "capture/ScreenCopy.h"

#include <algorithm>

QRect ActiveWindowRect(TDesktopBackend& desktop)
{
    const std::optional<TDesktopWindow> active = desktop.ActiveWindow();
    if (!active) return {};
    const QList<TDesktopScreen> screens = desktop.Screens();
    const TDesktopScreen* home = nullptr;
    // The screen sharing the largest area wins; on a tie the earlier screen is kept. A window on
    // no screen leaves home null and the result empty.
    qint64 most = 0;
    for (const TDesktopScreen& screen : screens) {
        const QRect shared = screen.Native & active->Frame;
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > most) {
            most = area;
            home = &screen;
        }
    }
    if (!home) return {};
    // A screen without a work area clips to its whole native rectangle.
    return active->Frame & (home->WorkArea.isEmpty() ? home->Native : home->WorkArea);
}

QList<QRect> MenuCascade(const QList<TDesktopWindow>& menus)
{
    QList<QRect> cascade;
    for (const TDesktopWindow& menu : menus) {
        // A submenu opens beside its parent: rectangles that only share an edge touch too.
        if (!cascade.isEmpty() && !cascade.last().adjusted(-1, -1, 1, 1).intersects(menu.Frame))
            break;
        cascade.append(menu.Frame);
    }
    return cascade;
}

TBitmap32 CaptureMenus(TDesktopBackend& desktop, bool includeCursor)
{
    const QList<QRect> cascade = MenuCascade(desktop.Menus());
    QRect united;
    for (const QRect& r : cascade)
        united |= r;
    if (united.isEmpty()) return {};
    // One grab of the united area holds every menu as stacked on screen; the corners that no
    // menu covers stay white.
    const TBitmap32 screen = CaptureToBitmap(desktop, united, includeCursor);
    if (screen.Empty()) return {};
    const QRect grabbed = united & DesktopBounds(desktop.Screens());
    TBitmap32 result(united.width(), united.height(), clWhite32);
    for (const QRect& r : cascade) {
        // Menu pixels outside the desktop keep the white fill.
        const QRect part = r & grabbed;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const TColor32* from =
                screen.ScanLine(y - grabbed.top()) + (part.left() - grabbed.left());
            std::copy(from, from + part.width(),
                      result.ScanLine(y - united.top()) + (part.left() - united.left()));
        }
    }
    return result;
}

TBitmap32 TrimWindowShadow(const TBitmap32& onWhite, const TBitmap32& onBlack)
{
    if (onWhite.Width() != onBlack.Width() || onWhite.Height() != onBlack.Height()) return onWhite;
    TBitmap32 result(onWhite.Width(), onWhite.Height());
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x) {
            const TColor32 w = onWhite.Pixel(x, y);
            const TColor32 b = onBlack.Pixel(x, y);
            // The backdrop shows through by the largest channel difference (noise-safe).
            const int seen = std::clamp(std::max({int(RedComponent(w)) - RedComponent(b),
                                                  int(GreenComponent(w)) - GreenComponent(b),
                                                  int(BlueComponent(w)) - BlueComponent(b)}),
                                        0, 255);
            // Over white 255 and black 0, seen is 255 and the pixel becomes fully transparent.
            // Over white 200 and black 100, seen is 100, a is 155, and the colour is (100 × 255 +
            // 77) / 155 = 165.
            const unsigned a = 255 - unsigned(seen);
            if (a == 0) {
                result.SetPixel(x, y, 0);
                continue;
            }
            auto own = [a](unsigned black) { return std::min(255u, (black * 255 + a / 2) / a); };
            result.SetPixel(
                x, y,
                Color32(own(RedComponent(b)), own(GreenComponent(b)), own(BlueComponent(b)), a));
        }
    return result;
}
