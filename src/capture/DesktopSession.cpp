#include "capture/DesktopSession.h"

#include "capture/PortalDesktop.h"
#include "capture/X11Desktop.h"
#include "capture/X11Hotkeys.h"

#include <QGuiApplication>
#include <QtGlobal>

TDesktopSession DetectDesktopSession()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0)
        return TDesktopSession::Wayland;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return TDesktopSession::X11;
    return TDesktopSession::None;
}

std::unique_ptr<TDesktopBackend> MakeDesktopBackend(TDesktopSession session)
{
    if (session == TDesktopSession::X11) {
        auto x11 = std::make_unique<TX11Desktop>();
        if (x11->Connected()) return x11;
    }
    if (session == TDesktopSession::Wayland && QDBusConnection::sessionBus().isConnected())
        return std::make_unique<TPortalDesktop>();
    return nullptr;
}

std::unique_ptr<THotkeyBackend> MakeHotkeyBackend(TDesktopSession session)
{
    // Keys are taken on the server our windows are on, never on a display the program only
    // happens to see (offscreen windows with DISPLAY set).
    if (session == TDesktopSession::X11 &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto x11 = std::make_unique<TX11Hotkeys>();
        if (x11->Connected()) return x11;
    }
    return std::make_unique<TNoHotkeys>();
}
