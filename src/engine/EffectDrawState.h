#pragma once
// State of the magic brushes (effect drawing) inside the engine: mosaic, bokeh, colouring,
// colourise, highlighter, red-eye, warping and the zoom lens. The prepared copies of the
// picture are the engine's FSrcBmp_T and FSrcBmp_T2.
#include "engine/ImageWarping.h"
#include "shapes/Geometry.h"
#include "shapes/ImageLines.h"

#include <memory>

// "No dab yet" for the last dab's position.
constexpr int kNoEffectDab = -10000;

struct TEffectDrawState {
    bool FEffectDrawing = false;  // between EffectDrawBegin and EffectDrawOver
    bool FEffectDrawDone = false; // a stroke was finished
    bool FEffectDrawErase = false;
    int FEffectDrawLastX = kNoEffectDab;
    int FEffectDrawLastY = kNoEffectDab;
    int FEffectDrawRadius = 10;
    int FEffectDrawStyle = 0;
    std::unique_ptr<TImgLines> FHighlightPen;
    TPoint FHighlightLastPoint{kNoEffectDab, kNoEffectDab};
    std::unique_ptr<TImgWarping> FImgWarping;
    // Undo steps stored by the preparations of the bokeh and colouring brushes, less one.
    int FUndoTempCount = 0;
    // Raster changed by the stroke under way.
    TRect Touched;
};
