#include "engine/EffectTable.h"

#include <algorithm>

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
    // Value as a length (a radius, a block side).
    auto lengthOf = [](std::vector<TEffectParam> params) {
        params.front().Length = true;
        return params;
    };
    auto near = [](TEffectEntry e, TEffectReach (*reach)(const TEffectValues&)) {
        e.Scope = TEffectScope::Neighbourhood;
        e.Reach = reach;
        return e;
    };
    auto whole = [](TEffectEntry e) {
        e.Scope = TEffectScope::Whole;
        return e;
    };
    // The neighbourhoods the recipes read. The recursive blur has no hard edge: at twice its
    // radius what lies further weighs less than a level.
    const auto blurReach = [](const V& v) { return TEffectReach{2 * v.Value + 2, 1}; };
    const auto sharpenReach = [](const V& v) { return TEffectReach{v.Value, 1}; };
    const auto denoiseReach = [](const V&) { return TEffectReach{3, 1}; };
    const auto softenReach = [](const V& v) { return TEffectReach{v.Value + 1, 1}; };
    const auto mosaicReach = [](const V& v) { return TEffectReach{0, std::max(v.Value, 1)}; };
    const auto toneReach = [](const V&) { return TEffectReach{4, 1}; };
    return {
        near(entry(emBlur, "Blur", lengthOf(single(1, 80, 3, 9)), Blur, kBasic), blurReach),
        near(entry(emSharpen, "Sharpen", single(1, 5, 1, 9), Sharpen, kBasic), sharpenReach),
        withOption(entry(emAddNoise, "AddNoise", single(1, 100, 30, 16), recipe::AddNoise, kBasic)),
        near(entry(emDenoising, "Denoising", single(1, 50, 10, 9), Denoise, kBasic), denoiseReach),
        entry(emGrayscale, "Grayscale", {}, Grayscale, kBasic),
        entry(emInvert, "Invert", {}, Invert, kBasic),
        near(entry(emSoften, "Soften", lengthOf(single(1, 10, 3, 9)), Soften, kBasic), softenReach),
        entry(emMonochrome, "Monochrome",
              {{&V::Value1, 0, 100, 100, 60}, {&V::Value2, 0, 360, 0, 61}}, Monochrome, kBasic),
        entry(emIncreaseLight, "IncreaseLight", level, IncreaseLight, kBasic),
        entry(emReduceLight, "ReduceLight", level, ReduceLight, kBasic),
        entry(emAttemper, "Attemper", single(-100, 100, 0, 9), Attemper, kBasic),
        entry(emLightness, "Lightness", level, Lightness, kBasic),
        entry(emRotate, "Rotate", single(-90, 90, 0, 182), nullptr, kBasic),
        near(withOption(entry(emMosaic, "Mosaic", lengthOf(single(1, 50, 10, 9)), Mosaic, kBasic)),
             mosaicReach),
        entry(emBokeh, "Bokeh", {}, nullptr, -1),
        entry(emColoring, "Coloring", {}, nullptr, -1),
        entry(emColorize, "Colorize", {}, nullptr, -1),
        entry(emHighlighter, "Highlighter", {}, nullptr, -1),
        entry(emWarping, "Warping", {}, nullptr, -1),
        entry(emZooming, "Zooming", {}, nullptr, -1),
        entry(emRedEye, "RedEye", {}, nullptr, -1),
        whole(entry(emLomo, "Lomo",
                    {{&V::Value1, 10, 100, 80, 62},
                     {&V::Value2, 0, 100, 15, 63},
                     {&V::Value3, 0, 100, 50, 64},
                     {&V::Value4, 0, 360, 25, 65}},
                    Lomo, kStylize)),
        whole(withColor(entry(emGlow, "Glow",
                              {{&V::Value1, 5, 100, 80, 66}, {&V::Value2, 0, 100, 70, 67}}, Glow,
                              kStylize),
                        false)),
        entry(emOldPhoto, "OldPhoto", {{&V::Value1, 0, 100, 60, 69}, {&V::Value2, 0, 100, 40, 70}},
              OldPhoto, kStylize),
        near(entry(emColdBlue, "ColdBlue", tone, ColdBlue, kColor), toneReach),
        near(entry(emColdGreen, "ColdGreen", tone, ColdGreen, kColor), toneReach),
        near(entry(emWarmRed, "WarmRed", tone, WarmRed, kColor), toneReach),
        near(entry(emWarmYellow, "WarmYellow", tone, WarmYellow, kColor), toneReach),
        entry(emYellowing, "Yellowing", single(0, 100, 80, 8), Yellowing, kColor),
        entry(emElegant, "Elegant", {{&V::Value1, 0, 100, 80, 60}, {&V::Value2, 0, 100, 80, 71}},
              Elegant, kColor),
        withColor(
            entry(emBlendMode, "BlendMode", {{&V::Value1, 0, 100, 50, 72}}, BlendLayer, kStylize),
            true),
        whole(entry(emStyleSunshine, "StyleSunshine", style60, StyleSunshine, kScene)),
        whole(entry(emStyleSunny, "StyleSunny", style, StyleScreen, kScene)),
        whole(entry(emStyleDroplet, "StyleDroplet", style, StyleScreen, kScene)),
        whole(entry(emStyleSnow, "StyleSnow", style, StyleSnow, kScene)),
        whole(entry(emStyleStar, "StyleStar", style, StyleStar, kScene)),
        whole(entry(emStyleHeart, "StyleHeart", style60, StyleScreen, kScene)),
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

TEffectValues StepEffectValues(const TEffectEntry& entry, const TEffectValues& values, int step)
{
    TEffectValues stepped = values;
    for (const TEffectParam& p : entry.Params)
        if (p.Length)
            stepped.*(p.Slot) =
                std::clamp((values.*(p.Slot) + step / 2) / std::max(step, 1), p.Min, p.Max);
    return stepped;
}

bool ApplyEffect(TEffectMode mode, TBitmap32& bitmap, const TEffectValues& values)
{
    const TEffectEntry* entry = FindEffect(mode);
    if (!entry || !entry->Recipe) return false;
    entry->Recipe(bitmap, values);
    return true;
}
