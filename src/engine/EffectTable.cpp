#include "engine/EffectTable.h"

namespace {

using namespace recipe;

std::vector<TEffectEntry> BuildTable()
{
    // Ranges and defaults are those of the single-value dialog and the effects dialog.
    const std::vector<TEffectParam> level{{&TEffectValues::Value, 0, 100, 50}};
    const std::vector<TEffectParam> tone{{&TEffectValues::Value, 0, 100, 100}};
    return {
        {emBlur, "Blur", {{&TEffectValues::Value, 1, 80, 3}}, Blur},
        {emSharpen, "Sharpen", {{&TEffectValues::Value, 1, 5, 1}}, Sharpen},
        {emAddNoise, "AddNoise", {{&TEffectValues::Value, 1, 100, 30}}, recipe::AddNoise, true},
        {emDenoising, "Denoising", {{&TEffectValues::Value, 1, 50, 10}}, Denoise},
        {emGrayscale, "Grayscale", {}, Grayscale},
        {emInvert, "Invert", {}, Invert},
        {emSoften, "Soften", {{&TEffectValues::Value, 1, 10, 3}}, Soften},
        {emMonochrome,
         "Monochrome",
         {{&TEffectValues::Value1, 0, 100, 100}, {&TEffectValues::Value2, 0, 360, 0}},
         Monochrome},
        {emIncreaseLight, "IncreaseLight", level, IncreaseLight},
        {emReduceLight, "ReduceLight", level, ReduceLight},
        {emAttemper, "Attemper", {{&TEffectValues::Value, -100, 100, 0}}, Attemper},
        {emLightness, "Lightness", level, Lightness},
        {emRotate, "Rotate", {{&TEffectValues::Value, -90, 90, 0}}},
        {emMosaic, "Mosaic", {{&TEffectValues::Value, 1, 50, 10}}, Mosaic, true},
        {emBokeh, "Bokeh", {}},
        {emColoring, "Coloring", {}},
        {emColorize, "Colorize", {}},
        {emHighlighter, "Highlighter", {}},
        {emWarping, "Warping", {}},
        {emZooming, "Zooming", {}},
        {emRedEye, "RedEye", {}},
        {emLomo,
         "Lomo",
         {{&TEffectValues::Value1, 10, 100, 80},
          {&TEffectValues::Value2, 0, 100, 15},
          {&TEffectValues::Value3, 0, 100, 50},
          {&TEffectValues::Value4, 0, 360, 25}},
         Lomo},
        {emGlow,
         "Glow",
         {{&TEffectValues::Value1, 5, 100, 80}, {&TEffectValues::Value2, 0, 100, 70}},
         Glow},
        {emOldPhoto,
         "OldPhoto",
         {{&TEffectValues::Value1, 0, 100, 60}, {&TEffectValues::Value2, 0, 100, 40}},
         OldPhoto},
        {emColdBlue, "ColdBlue", tone, ColdBlue},
        {emColdGreen, "ColdGreen", tone, ColdGreen},
        {emWarmRed, "WarmRed", tone, WarmRed},
        {emWarmYellow, "WarmYellow", tone, WarmYellow},
        {emYellowing, "Yellowing", {{&TEffectValues::Value, 0, 100, 80}}, Yellowing},
        {emElegant,
         "Elegant",
         {{&TEffectValues::Value1, 0, 100, 80}, {&TEffectValues::Value2, 0, 100, 80}},
         Elegant},
        {emBlendMode, "BlendMode", {{&TEffectValues::Value1, 0, 100, 50}}, BlendLayer},
        {emStyleSunshine, "StyleSunshine", {{&TEffectValues::Value, 0, 100, 60}}},
        {emStyleSunny, "StyleSunny", tone},
        {emStyleDroplet, "StyleDroplet", tone},
        {emStyleSnow, "StyleSnow", tone},
        {emStyleStar, "StyleStar", tone},
        {emStyleHeart, "StyleHeart", {{&TEffectValues::Value, 0, 100, 60}}},
    };
}

} // namespace

const std::vector<TEffectEntry>& EffectTable()
{
    static const std::vector<TEffectEntry> table = BuildTable();
    return table;
}

const TEffectEntry* FindEffect(TEffectMode mode)
{
    for (const TEffectEntry& entry : EffectTable())
        if (entry.Mode == mode) return &entry;
    return nullptr;
}

TEffectValues DefaultEffectValues(const TEffectEntry& entry)
{
    TEffectValues values;
    for (const TEffectParam& p : entry.Params)
        values.*(p.Slot) = p.Default;
    return values;
}

bool ApplyEffect(TEffectMode mode, TBitmap32& bitmap, const TEffectValues& values)
{
    const TEffectEntry* entry = FindEffect(mode);
    if (!entry || !entry->Recipe) return false;
    entry->Recipe(bitmap, values);
    return true;
}
