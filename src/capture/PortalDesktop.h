#pragma once
// The desktop of a Wayland session, through the desktop portal's Screenshot call: one still of
// the whole desktop per capture, on which our own overlay then runs. Other programs' windows,
// the pointer's picture and pointer warps are not given out there.
#include "capture/DesktopBackend.h"

#include <QDBusConnection>
#include <QImage>

// Asks the portal for a still (non-interactive) and waits up to timeoutMs for its answer. The
// answer is subscribed on the request path predicted from the token before the call is made,
// so it cannot be missed. The picture file the portal wrote is read and removed. A null image
// when there is no portal, the user refused, or the file could not be read.
QImage PortalScreenshot(const QDBusConnection& bus, int timeoutMs = 60000);

class TPortalDesktop : public TDesktopBackend {
public:
    explicit TPortalDesktop(const QDBusConnection& bus = QDBusConnection::sessionBus());

    QString Name() const override { return QStringLiteral("Wayland portal"); }
    void Freeze() override;
    // The screens as Qt knows them when the still matches their native layout; else the still
    // as one screen, its pixel ratio taken from the logical width of the desktop.
    QList<TDesktopScreen> Screens() override;
    TBitmap32 Grab(const QRect& rect) override;
    std::optional<TCursorImage> Cursor() override { return std::nullopt; }
    QPoint Pointer() override;
    void WarpPointer(const QPoint&) override {}
    bool KnowsWindows() const override { return false; }
    QList<TDesktopWindow> Windows() override { return {}; }
    std::optional<TDesktopWindow> ActiveWindow() override { return std::nullopt; }
    QList<TDesktopWindow> Menus() override { return {}; }
    bool CompositorRuns() override { return true; }
    void ExcludeWindow(quint64) override {}
    void StackBelow(quint64, quint64) override {}

private:
    QDBusConnection FBus;
    QImage FStill;
};
