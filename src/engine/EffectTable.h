#pragma once
// The one table of one-click effects: each entry names its mode once, with its strengths
// (ranges and defaults) and its recipe, so the engine's dispatch, the effects strip, the
// dialogs and the tests all read the same list. An entry without a recipe is done by the
// engine itself (free rotation, the effect brushes).
#include "imaging/EffectRecipes.h"
#include "lang/LangId.h"
#include "shapes/EngineTypes.h"

#include <vector>

struct TEffectParam {
    int TEffectValues::*Slot; // which strength: Value, Value1..Value4
    int Min = 0;
    int Max = 0;
    int Default = 0;
    TLangId Label; // its slider's label
    // A distance in picture pixels (a radius, a block side): a preview computed on every
    // step-th pixel divides it by the step.
    bool Length = false;
};

using TEffectRecipe = void (*)(TBitmap32& bitmap, const TEffectValues& values);

// What the result at a pixel reads of the picture, so a preview can compute a part of it:
// only that pixel, its neighbourhood (Reach), or the whole picture (its size, its edges).
// Noise counts as per pixel: a part gets a pattern of its own, of the same strength.
enum class TEffectScope { Pixel, Neighbourhood, Whole };
// The neighbourhood at given strengths: the result at a pixel depends on the pixels up to
// Margin away, and on a grid of Grid x Grid blocks from the picture's top-left corner.
struct TEffectReach {
    int Margin = 0;
    int Grid = 1;
};

struct TEffectEntry {
    TEffectMode Mode = emNone;
    const char* Name = "";
    TLangId Text; // its caption in the menu and on its dialog
    std::vector<TEffectParam> Params;
    TEffectRecipe Recipe = nullptr;
    // The option box is offered (monochrome noise, feathered mosaic), with this caption.
    bool HasOption = false;
    TLangId OptionText;
    // Group of the effects strip (basic, stylize, colour, scene); -1 for the brush tools.
    int Group = -1;
    // The dialog offers a colour (ValueColor) and the blend modes (ValueBlendMode).
    bool HasColor = false;
    bool HasBlendMode = false;
    TEffectScope Scope = TEffectScope::Pixel;
    TEffectReach (*Reach)(const TEffectValues& values) = nullptr; // for Neighbourhood
    // Effects that take long ask first on a picture (or selection) of more pixels than
    // this; -1 never asks.
    long long AskAbovePixels = -1;
    // A scene style: laid over the picture from its picture in the effects library, and
    // offered only when that picture is there.
    bool StyleEffect = false;
};

// The strength is a single Value (the single-value dialog and EffectDo), else Value1..Value4
// and the rest (the effects dialog and EffectDo2).
bool IsSingleValueEffect(const TEffectEntry& entry);

const std::vector<TEffectEntry>& EffectTable();
// The entry of a mode; null for a mode the table does not list.
const TEffectEntry* FindEffect(TEffectMode mode);
// Strengths at the entry's defaults.
TEffectValues DefaultEffectValues(const TEffectEntry& entry);
// The strengths for the picture sampled every step pixels: lengths divided by the step,
// rounded, kept within their ranges.
TEffectValues StepEffectValues(const TEffectEntry& entry, const TEffectValues& values, int step);
// Runs the mode's recipe on bitmap; false (bitmap unchanged) when it has none.
bool ApplyEffect(TEffectMode mode, TBitmap32& bitmap, const TEffectValues& values);
