#pragma once
// Geometry of the capture overlay, free of windows: the rectangle of two clicks, the
// information box beside the pointer, the magnifier's pixels and the polygon cut-out.
#include "capture/ScreenCopy.h"
#include "capture/SnapMode.h"

#include <QPolygon>
#include <QRegion>

// Information box and magnifier, in logical pixels (scaled by the screen's ratio on screen).
constexpr int kInfoBoxWidth = 220;
constexpr int kInfoBoxHeight = 130;
constexpr int kLoupeCells = 13; // screen pixels on a side, centred on the pointer
constexpr int kLoupeZoom = 6;   // each shown as a 6 × 6 block

// The rectangle spanned by two clicked pixels, both included: (min, min)–(max + 1, max + 1).
QRect SpannedRect(const QPoint& a, const QPoint& b);

// Where the information box stands for the pointer on screen: beside and below the pointer,
// flipped to the left near the right edge and above near the bottom. fixedSize is the
// smFixRect rectangle (the box then stands below it). Desktop native pixels.
QRect InfoBoxRect(TSnapMode mode, const QPoint& pointer, const TDesktopScreen& screen,
                  const QSize& fixedSize);

// The kLoupeCells² pixels centred on the pointer; pixels off every screen are opaque black.
TBitmap32 LoupePixels(const TFrozenDesktop& frozen, const QPoint& pointer);

// The polygon's bounding box cut from the frozen desktop; pixels outside the polygon (winding
// rule) are transparent. Empty when the polygon covers no pixel.
TBitmap32 PolygonPicture(const TFrozenDesktop& frozen, const QPolygon& polygon);

// The four edge strips of r, thickness pixels wide: what a 1-pixel outline's repaint needs.
QRegion OutlineRegion(const QRect& r, int thickness);
