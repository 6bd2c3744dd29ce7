#pragma once
// Tool feedback drawn with an inverting pen: every pixel the stroke covers shows the
// inverse of the composed pixel underneath, fully opaque, so it stays visible on any picture.
#include "kit/Bitmap32.h"
#include "shapes/HandlePainter.h"

#include <QPainterPath>
#include <QRect>

// Inverts the pixels covered by a 1-pixel aliased stroke of the path (screen coordinates,
// pixel centres on whole numbers).
void InvertStroke(TBitmap32& target, const QPainterPath& path);
// A dotted focus rectangle (every other pixel inverted) along the edge of r.
void InvertFocusRect(TBitmap32& target, const QRect& r);
