/*
 * Builds the magic tool table once, as a function-local static that lives for the rest of the
 * program, and lists the tools in the order of their buttons. FindMagicTool scans that table and
 * returns a pointer into it, so those pointers stay valid. Entries leave out the fields they do
 * not need, and those fields keep the TMagicTool defaults: size range 8 to 200, no second slider,
 * no colour, no eraser and a start of None.
 */
#include "app/tools/MagicTools.h"
#include "lang/Texts.h"

// Zooming and Warping name a second slider but give no range, so both use the default 0 to 100.
// Highlighter and Red Eye set their own size ranges; the other tools keep 8 to 200.
const std::vector<TMagicTool>& MagicTools()
{
    // In the order of their buttons.
    static const std::vector<TMagicTool> tools = {
        {.Mode = emMosaic,
         .Button = "sbToolMosaic",
         .Text = Txt::MagicMosaic,
         .SizeCell = ConfigCells::MosaicBrushSize,
         .Value = ConfigCells::EffectMosaic,
         .ValueMin = 2,
         .ValueMax = 50,
         .ValueText = Txt::ParamCellSize,
         .Eraser = true,
         .Start = TMagicStart::Value},
        {.Mode = emColorize,
         .Button = "sbToolColorize",
         .Text = Txt::MagicColourise,
         .SizeCell = ConfigCells::ColorizeBrushSize,
         .Color = ConfigCells::ColorizeColor,
         .Eraser = true,
         .Start = TMagicStart::Color},
        {.Mode = emColoring,
         .Button = "sbToolColoring",
         .Text = Txt::MagicColourBack,
         .SizeCell = ConfigCells::ColoringBrushSize,
         .Eraser = true},
        {.Mode = emBokeh,
         .Button = "sbToolBokeh",
         .Text = Txt::MagicBokeh,
         .SizeCell = ConfigCells::BokehBrushSize,
         .Value = ConfigCells::BokehBlur,
         .ValueMin = 1,
         .ValueMax = 80,
         .ValueText = Txt::ParamBlur,
         .Eraser = true,
         .Start = TMagicStart::Value},
        {.Mode = emHighlighter,
         .Button = "sbToolHighlighter",
         .Text = Txt::MagicHighlighter,
         .SizeCell = ConfigCells::HighlighterSize,
         .SizeMin = 2,
         .SizeMax = 30,
         .Color = ConfigCells::HighlighterColor},
        {.Mode = emZooming,
         .Button = "sbToolZooming",
         .Text = Txt::MagicZoomLens,
         .SizeCell = ConfigCells::ZoomingBrushSize,
         .Value = ConfigCells::ZoomingStrength,
         .ValueText = Txt::ParamSecondStrength,
         .Start = TMagicStart::Value},
        {.Mode = emWarping,
         .Button = "sbToolWarping",
         .Text = Txt::MagicWarping,
         .SizeCell = ConfigCells::WarpingBrushSize,
         .Value = ConfigCells::WarpingStrength,
         .ValueText = Txt::ParamSecondStrength,
         .Start = TMagicStart::Value},
        {.Mode = emRedEye,
         .Button = "sbToolRedEye",
         .Text = Txt::MagicRedEyeRemoval,
         .SizeCell = ConfigCells::RedEyeBrushSize,
         .SizeMin = 8,
         .SizeMax = 50},
    };
    // A reference to the static is returned, so callers read the same vector each time and never
    // own it.
    return tools;
}

const TMagicTool* FindMagicTool(TEffectMode mode)
{
    // The scan is linear over the table's eight entries. The first match wins, so an entry that
    // repeated a mode would never be found.
    for (const TMagicTool& tool : MagicTools())
        if (tool.Mode == mode) return &tool;
    return nullptr;
}
