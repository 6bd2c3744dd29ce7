#pragma once
// Small pixel painters of the control layer: handle pictures and 1-pixel (dashed) lines in
// screen coordinates.
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"

// Blends a handle picture with its top-left corner at (x, y).
void DrawGlyph(TBitmap32& target, const TBitmap32& glyph, int x, int y);

// Inverts one pixel, fully opaque, so it shows on any picture (nothing outside the target).
void InvertPoint(TBitmap32& target, int x, int y);
// Inverts the 1-pixel outline of the square from (left, top) to (right, bottom), inclusive.
void InvertSquareOutline(TBitmap32& target, int left, int top, int right, int bottom);
// Inverts the whole square from (left, top) to (right, bottom), inclusive.
void InvertSquare(TBitmap32& target, int left, int top, int right, int bottom);
// Inverts the 1-pixel line from a towards b, b left out, so two lines meeting there do not
// invert it back.
void InvertLine(TBitmap32& target, TPoint a, TPoint b);

// A 1-pixel line pattern: Pattern[i % Pattern.size()] is drawn at the i-th pixel of the
// polyline (0 means skip); the count runs on across segments.
struct TStipple {
    std::vector<TColor32> Pattern;
    std::size_t Counter = 0;
};

// 3 pixels opaque red, 3 skipped.
TStipple RedDashStipple();
// Draws the polyline through the points; each segment leaves out its end point, which starts
// the next one; the very last point is drawn.
void DrawStippledPolyline(TBitmap32& target, const TArrayOfPoint& points, TStipple& stipple);
void DrawSolidLine(TBitmap32& target, TPoint a, TPoint b, TColor32 color);
