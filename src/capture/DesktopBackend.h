#pragma once
// The seam between capture and the desktop session: screens, pixels, the pointer and the
// windows of other programs. Every rectangle and point is in native (device) pixels of the
// whole desktop; a screen at device pixel ratio 2 is twice as many native pixels wide as its
// logical size.
#include "kit/Bitmap32.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

struct TDesktopScreen {
    QRect Native;      // the screen's area on the desktop
    qreal Ratio = 1.0; // device pixels per logical pixel
    QRect WorkArea;    // the part not reserved by docks and panels (native)
};

// A top-level window of another program as it stood when the list was taken.
struct TDesktopWindow {
    quint64 Id = 0;
    QRect Frame; // the window with its decoration, without client-side shadows
};

// The pointer's picture, straight alpha, and where it stands.
struct TCursorImage {
    TBitmap32 Image;
    QPoint Hotspot;  // inside Image
    QPoint Position; // of the hotspot on the desktop
};

class TDesktopBackend {
public:
    virtual ~TDesktopBackend() = default;

    // A short name of the session kind, for messages ("X11", "Wayland portal", ...).
    virtual QString Name() const = 0;
    // Called once as each capture starts. A backend that takes the whole desktop in one still
    // (the portal) takes it here; Screens() and Grab() then describe that still.
    virtual void Freeze() {}
    // The screens, the primary first. Empty when the session gives none.
    virtual QList<TDesktopScreen> Screens() = 0;
    // The pixels of rect, opaque; parts of rect outside every screen are black. An empty
    // bitmap when the session refused (the caller reports it).
    virtual TBitmap32 Grab(const QRect& rect) = 0;
    // The pointer's picture; nothing when the session does not tell.
    virtual std::optional<TCursorImage> Cursor() = 0;
    virtual QPoint Pointer() = 0;
    // Moves the pointer (arrow-key nudges); may do nothing where the session forbids it.
    virtual void WarpPointer(const QPoint& p) = 0;
    // False where the session hides other programs' windows (Wayland): window, active-window
    // and menu capture are unavailable then.
    virtual bool KnowsWindows() const = 0;
    // Managed windows, topmost first, without ours, desktops, docks and unmapped ones.
    virtual QList<TDesktopWindow> Windows() = 0;
    // The active window; nothing when none (or the desktop) is active.
    virtual std::optional<TDesktopWindow> ActiveWindow() = 0;
    // Open menus (unmanaged pop-ups of other programs, 60 to 800 pixels wide), topmost first.
    virtual QList<TDesktopWindow> Menus() = 0;
    // A compositing manager runs (windows may carry see-through shadows).
    virtual bool CompositorRuns() = 0;
    // Windows of ours (overlay, countdown) that no list may report.
    virtual void ExcludeWindow(quint64 id) = 0;
    // Puts our window directly below another program's window (a backdrop behind it).
    virtual void StackBelow(quint64 ours, quint64 theirs) = 0;
};
