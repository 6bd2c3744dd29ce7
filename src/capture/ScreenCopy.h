#pragma once
// Copies of the screen: one rectangle with or without the pointer, and the frozen image of
// the whole desktop the overlay shows.
#include "capture/DesktopBackend.h"

// The desktop frozen before the overlay shows: the bounding box of every screen in native
// pixels (gaps between screens black), and the screens as they were.
struct TFrozenDesktop {
    TBitmap32 Pixels;
    QPoint Origin; // desktop position of Pixels' (0, 0)
    QList<TDesktopScreen> Screens;

    QRect Bounds() const { return QRect(Origin, QSize(Pixels.Width(), Pixels.Height())); }
    // The screen holding p, else the nearest one; nullptr without screens.
    const TDesktopScreen* ScreenAt(const QPoint& p) const;
    // The part of rect (desktop pixels) as a bitmap; rect is clipped to the desktop first.
    TBitmap32 Copy(const QRect& rect) const;
};

// The bounding box of the screens.
QRect DesktopBounds(const QList<TDesktopScreen>& screens);

// Draws the pointer's picture into bitmap, whose (0, 0) lies at origin on the desktop.
void DrawCursor(TBitmap32& bitmap, const QPoint& origin, const TCursorImage& cursor);

// The pixels of rect, clipped to the desktop, with the pointer drawn in when includeCursor
// is set and the pointer lies inside rect. Empty when nothing is left or the grab failed.
TBitmap32 CaptureToBitmap(TDesktopBackend& desktop, const QRect& rect, bool includeCursor);

// Every screen in one bitmap; Pixels is empty when the session gave nothing.
TFrozenDesktop FreezeDesktop(TDesktopBackend& desktop, bool includeCursor);
