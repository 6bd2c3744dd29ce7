#include "engine/EffectTable.h"

namespace {

using namespace recipe;

std::vector<TEffectEntry> BuildTable()
{
    // Ranges and defaults are those of the single-value dialog and the effects dialog; labels
    // are language texts of section 2.
    enum : int { kBasic = 0, kStylize = 1, kColor = 2, kScene = 3 };
    auto single = [](int min, int max, int def, int label) {
        return std::vector<TEffectParam>{{&TEffectValues::Value, min, max, def, label}};
    };
    const auto level = single(0, 100, 50, 8);
    const auto tone = single(0, 100, 100, 8);
    const auto style = single(0, 100, 100, 8);
    const auto style60 = single(0, 100, 60, 8);
    using V = TEffectValues;
    auto entry = [](TEffectMode mode, const char* name, std::vector<TEffectParam> params,
                    TEffectRecipe recipe, int group) {
        TEffectEntry e;
        e.Mode = mode;
        e.Name = name;
        e.Params = std::move(params);
        e.Recipe = recipe;
        e.Group = group;
        return e;
    };
    auto withOption = [](TEffectEntry e) {
        e.HasOption = true;
        return e;
    };
    auto withColor = [](TEffectEntry e, bool blendModes) {
        e.HasColor = true;
        e.HasBlendMode = blendModes;
        return e;
    };
    return {
        entry(emBlur, "Blur", single(1, 80, 3, 9), Blur, kBasic),
        entry(emSharpen, "Sharpen", single(1, 5, 1, 9), Sharpen, kBasic),
        withOption(entry(emAddNoise, "AddNoise", single(1, 100, 30, 16), recipe::AddNoise, kBasic)),
        entry(emDenoising, "Denoising", single(1, 50, 10, 9), Denoise, kBasic),
        entry(emGrayscale, "Grayscale", {}, Grayscale, kBasic),
        entry(emInvert, "Invert", {}, Invert, kBasic),
        entry(emSoften, "Soften", single(1, 10, 3, 9), Soften, kBasic),
        entry(emMonochrome, "Monochrome",
              {{&V::Value1, 0, 100, 100, 60}, {&V::Value2, 0, 360, 0, 61}}, Monochrome, kBasic),
        entry(emIncreaseLight, "IncreaseLight", level, IncreaseLight, kBasic),
        entry(emReduceLight, "ReduceLight", level, ReduceLight, kBasic),
        entry(emAttemper, "Attemper", single(-100, 100, 0, 9), Attemper, kBasic),
        entry(emLightness, "Lightness", level, Lightness, kBasic),
        entry(emRotate, "Rotate", single(-90, 90, 0, 182), nullptr, kBasic),
        withOption(entry(emMosaic, "Mosaic", single(1, 50, 10, 9), Mosaic, kBasic)),
        entry(emBokeh, "Bokeh", {}, nullptr, -1),
        entry(emColoring, "Coloring", {}, nullptr, -1),
        entry(emColorize, "Colorize", {}, nullptr, -1),
        entry(emHighlighter, "Highlighter", {}, nullptr, -1),
        entry(emWarping, "Warping", {}, nullptr, -1),
        entry(emZooming, "Zooming", {}, nullptr, -1),
        entry(emRedEye, "RedEye", {}, nullptr, -1),
        entry(emLomo, "Lomo",
              {{&V::Value1, 10, 100, 80, 62},
               {&V::Value2, 0, 100, 15, 63},
               {&V::Value3, 0, 100, 50, 64},
               {&V::Value4, 0, 360, 25, 65}},
              Lomo, kStylize),
        withColor(entry(emGlow, "Glow",
                        {{&V::Value1, 5, 100, 80, 66}, {&V::Value2, 0, 100, 70, 67}}, Glow,
                        kStylize),
                  false),
        entry(emOldPhoto, "OldPhoto", {{&V::Value1, 0, 100, 60, 69}, {&V::Value2, 0, 100, 40, 70}},
              OldPhoto, kStylize),
        entry(emColdBlue, "ColdBlue", tone, ColdBlue, kColor),
        entry(emColdGreen, "ColdGreen", tone, ColdGreen, kColor),
        entry(emWarmRed, "WarmRed", tone, WarmRed, kColor),
        entry(emWarmYellow, "WarmYellow", tone, WarmYellow, kColor),
        entry(emYellowing, "Yellowing", single(0, 100, 80, 8), Yellowing, kColor),
        entry(emElegant, "Elegant", {{&V::Value1, 0, 100, 80, 60}, {&V::Value2, 0, 100, 80, 71}},
              Elegant, kColor),
        withColor(
            entry(emBlendMode, "BlendMode", {{&V::Value1, 0, 100, 50, 72}}, BlendLayer, kStylize),
            true),
        entry(emStyleSunshine, "StyleSunshine", style60, StyleSunshine, kScene),
        entry(emStyleSunny, "StyleSunny", style, StyleScreen, kScene),
        entry(emStyleDroplet, "StyleDroplet", style, StyleScreen, kScene),
        entry(emStyleSnow, "StyleSnow", style, StyleSnow, kScene),
        entry(emStyleStar, "StyleStar", style, StyleStar, kScene),
        entry(emStyleHeart, "StyleHeart", style60, StyleScreen, kScene),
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

bool IsSingleValueEffect(const TEffectEntry& entry)
{
    return entry.Params.empty() || entry.Params.front().Slot == &TEffectValues::Value;
}

bool ApplyEffect(TEffectMode mode, TBitmap32& bitmap, const TEffectValues& values)
{
    const TEffectEntry* entry = FindEffect(mode);
    if (!entry || !entry->Recipe) return false;
    entry->Recipe(bitmap, values);
    return true;
}
