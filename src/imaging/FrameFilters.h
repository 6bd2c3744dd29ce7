#pragma once
// The pieces frames are made of: a bevelled edge of rings darkening inwards, and a pattern
// tiled over a rectangle or along its border with mitred corners.
#include "kit/Bitmap32.h"

#include <QRect>

// n one-pixel rings inside rect grown by n - margin on every side (shrunk when margin > n),
// each one pixel further in and darker by one step than the last: step = ((max + min of the
// channels of the pixel at rect's top-left) div 2) div (n + 3), in integer HSL lightness. A
// width of 0, or a step of 0, draws nothing; n is limited to half the rectangle's sides.
void BevelFrame(TBitmap32& bitmap, const QRect& rect, int margin, int width);
// Tiles pattern over rect (clipped to it), row by row from its top-left corner, or, with
// border, only along its four edges: the top edge as the pattern lies, the right, bottom and
// left edges turned a quarter further each, with mitred tiles where the edges meet. Plain
// tiles use the pattern's draw mode, mitred ones blend. The destination's clip rectangle is
// kept; an empty pattern or rectangle draws nothing.
void TilePattern(const TBitmap32& pattern, TBitmap32& dest, const QRect& rect, bool border);
