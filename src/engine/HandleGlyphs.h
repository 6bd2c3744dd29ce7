#pragma once
// The handle pictures of the control layer and the 8 x 8 stripe pattern of selections.
#include "shapes/ShapeOwner.h"

// Squares are opaque; discs, the diamond and the arrows are antialiased on transparent.
// Every picture blends when drawn.
THandleGlyphs BuildHandleGlyphs();
// Black diagonal stripes on white.
TBitmap32 BuildBrushBitmap();
