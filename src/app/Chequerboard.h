#pragma once
// The transparency pattern drawn under transparent pixels: grey and white squares of a
// fixed screen size (they do not scale with the zoom), the top-left square grey.
#include "kit/Bitmap32.h"

#include <QRect>

class QPainter;

inline constexpr TColor32 ChequerGrey32 = 0xFFCCCCCCu;
inline constexpr TColor32 ChequerWhite32 = 0xFFFFFFFFu;

// The system button-face colour as an opaque TColor32.
TColor32 ButtonFaceColor32();

// Clears the whole bitmap to faceColor, then covers rect (clipped to the bitmap) with
// squares of size a starting at rect's top-left corner.
void DrawChequerboard(TBitmap32& bitmap, const QRect& rect, int a,
                      TColor32 faceColor = ButtonFaceColor32());

// The same squares painted through a painter: only rect & clip is touched, so a view can
// paint just its exposed part; squares stay aligned to rect's top-left corner.
void PaintChequerboard(QPainter& painter, const QRect& rect, const QRect& clip, int a);
