#pragma once
// The one table of the window's tools: a line per tool button (the selection tool has one per
// kind of selection it makes) and per kind of object that has no button of its own. The tool
// buttons, the tool pictures, the mouse handlers, the property panels and the paint tools'
// processing all read it, so a new tool is its own files plus one line here.
#include "app/tools/ToolInput.h"
#include "lang/LangId.h"
#include "shapes/EngineTypes.h"

#include <memory>
#include <span>

class QPainter;

// The property panels a tool or object shows (besides the styles, which its kind's style
// count decides, and the tool settings panels, which pick their tools themselves).
enum TPanel : unsigned {
    pnWidth = 1,
    pnOpacity = 2,
    pnPenStyle = 4,
    pnColor = 8,
    pnFill = 16,
    pnArrow = 32,
    pnText = 64,
};

// How a tool changes the picture's pixels: not at all (objects, selections, view tools),
// by strokes through the engine's processing (ProcessMode says which), or by a flood fill.
enum class TToolPaint { None, Stroke, Fill };

struct TToolEntry {
    TShapeType Kind = shNone;
    // The button's object name; null for a kind without a button (pictures come from pasting).
    const char* Button = nullptr;
    TLangId Text{}; // the button's tip
    // The selection tool's buttons each make a kind of selection (TSelectionKind); -1 others.
    int SelectionKind = -1;
    // Tools that are variants of one another share a menu, opened by holding the button down.
    const char* Variants = nullptr;
    void (*Icon)(QPainter& p) = nullptr;
    std::unique_ptr<TToolHandler> (*MakeHandler)(TToolEnvironment& env, TShapeType kind) = nullptr;
    unsigned Panels = 0;
    TToolPaint Paint = TToolPaint::None;
    TProcessBitmapMode ProcessMode = pbmPencil;
};

// Every line, buttons in the order they show.
std::span<const TToolEntry> ToolTable();
// The line of a kind, and for the selection tool of the kind of selection; an empty line
// (no button, no panels, no handler) for a kind the table does not list.
const TToolEntry& ToolEntry(TShapeType kind, int selectionKind = -1);
