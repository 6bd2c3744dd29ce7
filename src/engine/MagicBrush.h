#pragma once
// One line per magic brush: what it prepares when it starts and on a new strength, how a dab
// paints, and what it asks of the rest of the run. A mode without a line gets the plain round
// dab and prepares nothing. Adding a brush is its line in MagicBrushes.cpp.
#include "engine/ImageDraw.h"

struct TImageDraw::TMagicBrush {
    TEffectMode Mode = emNone;
    // Prepares the copies of the picture when the brush starts, with its strength.
    void (*Prepare)(TImageDraw& draw, unsigned value) = nullptr;
    // Prepares again for a new strength (first: called from Prepare).
    void (*Restrength)(TImageDraw& draw, unsigned value, bool first) = nullptr;
    // Paints at the pointer; null: the round dab through the soft mask, spaced as below.
    void (*Dab)(TImageDraw& draw, const TPointerState& pointer) = nullptr;
    // The pointer moved without painting.
    void (*Hover)(TImageDraw& draw, int x, int y) = nullptr;
    // Peak of the round dab's cone; null: 255.
    int (*Peak)(bool erase, int radius) = nullptr;
    // Round dabs closer than this to the last one (both ways) add nothing.
    int Spacing = 4;
    // The eraser brings back the picture as it was before.
    bool Erases = true;
    // Its strokes build on one another: the whole run is one undo step.
    bool RunIsOneStep = false;
    // Put away with nothing painted: the picture as it was, the preparation's steps dropped.
    bool DropsUnpaintedPreparation = false;
};
