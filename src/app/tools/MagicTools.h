#pragma once
// The one table of the magic tools (effect brushes): each names its button, the settings
// cells of its brush size, its second strength and its colour, and what its start takes.
// The tool buttons, the brush panel and the window's start of a brush all read it.
#include "appcore/ConfigCells.h"
#include "lang/LangId.h"
#include "shapes/EngineTypes.h"

#include <vector>

// What the brush's start takes: nothing, the second slider's value, or the colour.
enum class TMagicStart { None, Value, Color };

struct TMagicTool {
    TEffectMode Mode = emNone;
    const char* Button = "";
    TLangId Text{}; // the button's tip
    // The settings cell of the brush size (a diameter) and its range.
    TConfigCell SizeCell{2, 0};
    int SizeMin = 8;
    int SizeMax = 200;
    // The second slider, when the tool has one (Value.Row < 0: none), and its caption.
    TConfigCell Value{-1, -1};
    int ValueMin = 0;
    int ValueMax = 100;
    TLangId ValueText{};
    // The brush colour's cell, when the tool has a colour.
    TConfigCell Color{-1, -1};
    // The tool offers the brush or the eraser (painting back what was there).
    bool Eraser = false;
    TMagicStart Start = TMagicStart::None;
};

const std::vector<TMagicTool>& MagicTools();
// Null for a mode that is no magic tool.
const TMagicTool* FindMagicTool(TEffectMode mode);
