#pragma once
// The one table of one-click effects: each entry names its mode once, with its strengths
// (ranges and defaults) and its recipe, so the engine's dispatch, the effects strip, the
// dialogs and the tests all read the same list. An entry without a recipe is done by the
// engine itself (free rotation, the effect brushes).
#include "imaging/EffectRecipes.h"
#include "shapes/EngineTypes.h"

#include <vector>

struct TEffectParam {
    int TEffectValues::*Slot; // which strength: Value, Value1..Value4
    int Min = 0;
    int Max = 0;
    int Default = 0;
    int Label = 0; // language text of its slider's label (section 2; 1 182 for the angle)
};

using TEffectRecipe = void (*)(TBitmap32& bitmap, const TEffectValues& values);

struct TEffectEntry {
    TEffectMode Mode = emNone;
    const char* Name = "";
    std::vector<TEffectParam> Params;
    TEffectRecipe Recipe = nullptr;
    // The option box is offered (monochrome noise, feathered mosaic).
    bool HasOption = false;
    // Group of the effects strip (basic, stylize, colour, scene); -1 for the brush tools.
    int Group = -1;
    // The dialog offers a colour (ValueColor) and the blend modes (ValueBlendMode).
    bool HasColor = false;
    bool HasBlendMode = false;
};

// Language section of the effects' captions: text (kEffectTextSection, mode).
constexpr int kEffectTextSection = 9;
// The strength is a single Value (the single-value dialog and EffectDo), else Value1..Value4
// and the rest (the effects dialog and EffectDo2).
bool IsSingleValueEffect(const TEffectEntry& entry);

const std::vector<TEffectEntry>& EffectTable();
// The entry of a mode; null for a mode the table does not list.
const TEffectEntry* FindEffect(TEffectMode mode);
// Strengths at the entry's defaults.
TEffectValues DefaultEffectValues(const TEffectEntry& entry);
// Runs the mode's recipe on bitmap; false (bitmap unchanged) when it has none.
bool ApplyEffect(TEffectMode mode, TBitmap32& bitmap, const TEffectValues& values);
