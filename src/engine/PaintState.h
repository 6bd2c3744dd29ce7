#pragma once
// State of the paint tools inside the engine: the stroke of the pencil, eraser, brush and
// clone stamp, the fill and the gradient drag. Field names follow the engine's other fields.
#include "engine/StrokeTiles.h"
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"

// "No point yet" for the stroke's remembered points.
constexpr int kNoProcessPoint = -100000;

// The arguments of ProcessBitmapBegin, passed by name: X, Y the first dab's top-left corner
// (picture pixels); Opacity 0..255; FillColor the tool colour; StyleIndex the brush tip (-1
// for pencil and eraser).
struct TProcessBitmapBeginArgs {
    int X = 0;
    int Y = 0;
    int Opacity = 255;
    TColor FillColor = 0;
    int StyleIndex = -1;
};

struct TPaintStroke {
    int FProcessX = kNoProcessPoint; // end of the last painted segment
    int FProcessY = kNoProcessPoint;
    int FProcessDownX = 0; // press point of the stroke
    int FProcessDownY = 0;
    int FProcessDirection = 0; // Shift constraint: 0 free, 1 horizontal, 2 vertical
    int FProcessOpacity = 255;
    TColor32 FProcessFillColor = 0; // tool colour, alpha = opacity
    int FProcessStyleIndex = -1;
    TBitmap32 FProcessBrush;     // the tip laid by each dab
    TBitmap32 FProcessBrushMask; // the tip's shape as intensity
    int FProcessBrushFlow = 100;
    int FProcessBrushOffset = 0;
    int FProcessStep = 1;
    int FProcessLastX = kNoProcessPoint; // last brush or stamp dab
    int FProcessLastY = kNoProcessPoint;
    int FProcessStartX = kNoProcessPoint; // first dab since the clone source was picked
    int FProcessStartY = kNoProcessPoint;
    // The raster before the stroke and the stroke's own layer, both holding only the tiles
    // the stroke touched.
    TStrokeTiles Before;
    TStrokeTiles Layer;
    bool Active = false;
    // Raster changed by the stroke, and since the view was last recomposed.
    TRect Touched;
    TRect Unshown;
};

struct TFillState {
    TColor32 FFillColor = 0xFF000000u;
    TColor32 FFillSrcColor = 0;
    int FFillTolerance = 0;
    // With a selection: fill all of it (else flood from the click, inside it only).
    bool FFillWholeSelection = true;
};
