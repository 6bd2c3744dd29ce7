#pragma once
// Capture of other programs' windows: the active window within the work area, the cascade of
// open menus, and the shadow trim of a window caught over a white and a black backdrop.
#include "capture/DesktopBackend.h"

// The active window's frame clipped to the work area of the screen it mostly lies on; empty
// when no window is active or nothing of it is left.
QRect ActiveWindowRect(TDesktopBackend& desktop);

// The menus to capture from a topmost-first list: the topmost, then each next one as long as
// it touches or overlaps the one before (a menu with its open submenus); a separate menu
// elsewhere ends the cascade.
QList<QRect> MenuCascade(const QList<TDesktopWindow>& menus);

// One picture of the cascade: the united rectangle filled white, each menu's pixels copied
// from the screen. Empty when no menu is open.
TBitmap32 CaptureMenus(TDesktopBackend& desktop, bool includeCursor);

// Recovers a window's own alpha from two captures of it, over a white (onWhite) and a black
// (onBlack) backdrop of the same size: over white a pixel shows C·a + 255·(1 − a), over black
// C·a, so a = 1 − (white − black) / 255 and C = black / a. Fully see-through pixels become
// transparent; the result is straight alpha. Sizes must agree (else onWhite is returned).
TBitmap32 TrimWindowShadow(const TBitmap32& onWhite, const TBitmap32& onBlack);
