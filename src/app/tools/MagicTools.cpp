#include "app/tools/MagicTools.h"
#include "lang/Texts.h"


const std::vector<TMagicTool>& MagicTools()
{
    // In the order of their buttons.
    static const std::vector<TMagicTool> tools = {
        {.Mode = emMosaic,
         .Button = "sbToolMosaic",
         .Text = Txt::MagicMosaic,
         .SizeCell = {2, 11},
         .Value = {2, 10},
         .ValueMin = 2,
         .ValueMax = 50,
         .ValueText = Txt::ParamCellSize,
         .Eraser = true,
         .Start = TMagicStart::Value},
        {.Mode = emColorize,
         .Button = "sbToolColorize",
         .Text = Txt::MagicColourise,
         .SizeCell = {2, 15},
         .Color = {2, 16},
         .Eraser = true,
         .Start = TMagicStart::Color},
        {.Mode = emColoring, .Button = "sbToolColoring",
         .Text = Txt::MagicColourBack, .SizeCell = {2, 12}, .Eraser = true},
        {.Mode = emBokeh,
         .Button = "sbToolBokeh",
         .Text = Txt::MagicBokeh,
         .SizeCell = {2, 13},
         .Value = {2, 14},
         .ValueMin = 1,
         .ValueMax = 80,
         .ValueText = Txt::ParamBlur,
         .Eraser = true,
         .Start = TMagicStart::Value},
        {.Mode = emHighlighter,
         .Button = "sbToolHighlighter",
         .Text = Txt::MagicHighlighter,
         .SizeCell = {2, 17},
         .SizeMin = 2,
         .SizeMax = 30,
         .Color = {2, 18}},
        {.Mode = emZooming,
         .Button = "sbToolZooming",
         .Text = Txt::MagicZoomLens,
         .SizeCell = {2, 22},
         .Value = {2, 23},
         .ValueText = Txt::ParamSecondStrength,
         .Start = TMagicStart::Value},
        {.Mode = emWarping,
         .Button = "sbToolWarping",
         .Text = Txt::MagicWarping,
         .SizeCell = {2, 20},
         .Value = {2, 21},
         .ValueText = Txt::ParamSecondStrength,
         .Start = TMagicStart::Value},
        {.Mode = emRedEye,
         .Button = "sbToolRedEye",
         .Text = Txt::MagicRedEyeRemoval,
         .SizeCell = {2, 19},
         .SizeMin = 8,
         .SizeMax = 50},
    };
    return tools;
}

const TMagicTool* FindMagicTool(TEffectMode mode)
{
    for (const TMagicTool& tool : MagicTools())
        if (tool.Mode == mode) return &tool;
    return nullptr;
}
