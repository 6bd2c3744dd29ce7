#pragma once
// Which desktop session the program runs in, and the capture backend for it.
#include "capture/DesktopBackend.h"
#include "capture/HotkeyBackend.h"

#include <memory>

enum class TDesktopSession { None, X11, Wayland };

// Wayland when the session says so (WAYLAND_DISPLAY, or XDG_SESSION_TYPE "wayland"), even
// with an XWayland DISPLAY beside it: root-window grabs are black there. X11 when only
// DISPLAY is set.
TDesktopSession DetectDesktopSession();

// The backend for the session; nullptr when there is none (no display at all).
std::unique_ptr<TDesktopBackend> MakeDesktopBackend(TDesktopSession session);

// The hot keys of the session: X11 grabs where the server answers, else none (a Wayland
// session takes keys only through its own shortcut settings, where the capture verbs of the
// command line are bound).
std::unique_ptr<THotkeyBackend> MakeHotkeyBackend(TDesktopSession session);
