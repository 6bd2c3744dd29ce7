/*
 * Builds the list of effect entries once; FindEffect, DefaultEffectValues, StepEffectValues and
 * ApplyEffect all read that list. BuildTable composes each entry from small lambdas. The entry
 * lambda fills the required fields. Wrappers such as near, whole, asking, withOption and withColor
 * each take an entry by value, set one more trait and return it, so they nest in any order.
 * EffectTable keeps the built vector in a function-local static that is never changed, so pointers
 * from FindEffect stay valid for the whole run. ApplyEffect looks up an entry and calls its
 * recipe; entries with a null recipe are left to the engine.
 */
#include "engine/EffectTable.h"
#include "lang/Texts.h"

#include <algorithm>

namespace {

using namespace recipe;

// The brush entries (bokeh through red-eye) have no caption, strengths or recipe and are in group
// -1. For them only the mode, name and group carry anything.
std::vector<TEffectEntry> BuildTable()
{
    // Ranges and defaults are those of the single-value dialog and the effects dialog.
    enum : int { kBasic = 0, kStylize = 1, kColor = 2, kScene = 3 };
    // Makes one strength in the Value slot, which is what makes IsSingleValueEffect true; for
    // example single(1, 80, 3, ...) gives blur a range of 1..80 that starts at 3.
    auto single = [](int min, int max, int def, TLangId label) {
        return std::vector<TEffectParam>{{&TEffectValues::Value, min, max, def, label}};
    };
    // These parameter lists are shared by copy. level and tone differ only in their default (50
    // against 100), and style60 is style with a default of 60.
    const auto level = single(0, 100, 50, Txt::ParamLevel);
    const auto tone = single(0, 100, 100, Txt::ParamLevel);
    const auto style = single(0, 100, 100, Txt::ParamLevel);
    const auto style60 = single(0, 100, 60, Txt::ParamLevel);
    using V = TEffectValues;
    // Sets only mode, name, caption, strengths, recipe and strip group. Every other field keeps
    // its TEffectEntry default (per-pixel scope, no option, no colour, never asks) until a wrapper
    // changes it.
    auto entry = [](TEffectMode mode, const char* name, TLangId text,
                    std::vector<TEffectParam> params, TEffectRecipe recipe, int group) {
        TEffectEntry e;
        e.Mode = mode;
        e.Name = name;
        e.Text = text;
        e.Params = std::move(params);
        e.Recipe = recipe;
        e.Group = group;
        return e;
    };
    auto withOption = [](TEffectEntry e, TLangId text) {
        e.HasOption = true;
        e.OptionText = text;
        return e;
    };
    auto withColor = [](TEffectEntry e, bool blendModes) {
        e.HasColor = true;
        e.HasBlendMode = blendModes;
        return e;
    };
    // Value as a length (a radius, a block side).
    auto lengthOf = [](std::vector<TEffectParam> params) {
        // Marks only the first parameter, so the list must not be empty; every use here passes a
        // single-value list.
        params.front().Length = true;
        return params;
    };
    // The parameter is a plain function pointer, so the reach lambdas below must stay captureless
    // to convert to it.
    auto near = [](TEffectEntry e, TEffectReach (*reach)(const TEffectValues&)) {
        e.Scope = TEffectScope::Neighbourhood;
        e.Reach = reach;
        return e;
    };
    auto whole = [](TEffectEntry e) {
        e.Scope = TEffectScope::Whole;
        return e;
    };
    // Sets the pixel count above which the effect asks before running. In this table blur asks
    // above two million, and the other effects wrapped in asking ask above four million.
    auto asking = [](TEffectEntry e, long long pixels) {
        e.AskAbovePixels = pixels;
        return e;
    };
    auto styleOf = [](TEffectEntry e) {
        e.StyleEffect = true;
        return e;
    };
    // The neighbourhoods the recipes read. The recursive blur has no hard edge: at twice its
    // radius what lies further weighs less than a level.
    const auto blurReach = [](const V& v) { return TEffectReach{2 * v.Value + 2, 1}; };
    // Worked reaches: blur at strength 3 reads 2*3+2 = 8 pixels around each pixel. Sharpen reads
    // as far as its strength, soften one pixel further than its strength, denoise a fixed 3 and
    // the tones a fixed 4.
    const auto sharpenReach = [](const V& v) { return TEffectReach{v.Value, 1}; };
    const auto denoiseReach = [](const V&) { return TEffectReach{3, 1}; };
    const auto softenReach = [](const V& v) { return TEffectReach{v.Value + 1, 1}; };
    // Mosaic reads no margin but aligns to blocks of Value pixels from the top-left corner; Value
    // 10 gives 10 x 10 blocks. The max keeps the grid at least 1.
    const auto mosaicReach = [](const V& v) { return TEffectReach{0, std::max(v.Value, 1)}; };
    const auto toneReach = [](const V&) { return TEffectReach{4, 1}; };
    // Each mode appears once, so FindEffect's first match is the only one. Several scene styles
    // share the StyleScreen recipe and differ only in mode and default.
    return {
        asking(near(entry(emBlur, "Blur", Txt::EffectBlur,
                          lengthOf(single(1, 80, 3, Txt::ParamStrength)), Blur, kBasic),
                    blurReach),
               2000000),
        asking(near(entry(emSharpen, "Sharpen", Txt::EffectSharpen,
                          single(1, 5, 1, Txt::ParamStrength), Sharpen, kBasic),
                    sharpenReach),
               4000000),
        withOption(entry(emAddNoise, "AddNoise", Txt::EffectAddNoise,
                         single(1, 100, 30, Txt::ParamAmount), recipe::AddNoise, kBasic),
                   Txt::OptionMonochrome),
        asking(near(entry(emDenoising, "Denoising", Txt::EffectDenoising,
                          single(1, 50, 10, Txt::ParamStrength), Denoise, kBasic),
                    denoiseReach),
               4000000),
        entry(emGrayscale, "Grayscale", Txt::EffectGrayscale, {}, Grayscale, kBasic),
        entry(emInvert, "Invert", Txt::EffectInvert, {}, Invert, kBasic),
        asking(near(entry(emSoften, "Soften", Txt::EffectSoften,
                          lengthOf(single(1, 10, 3, Txt::ParamStrength)), Soften, kBasic),
                    softenReach),
               4000000),
        entry(emMonochrome, "Monochrome", Txt::EffectMonochrome,
              {{&V::Value1, 0, 100, 100, Txt::ParamIntensity},
               {&V::Value2, 0, 360, 0, Txt::ParamColor}},
              Monochrome, kBasic),
        entry(emIncreaseLight, "IncreaseLight", Txt::EffectIncreaseLight, level, IncreaseLight,
              kBasic),
        entry(emReduceLight, "ReduceLight", Txt::EffectReduceLight, level, ReduceLight, kBasic),
        entry(emAttemper, "Attemper", Txt::EffectColourTemperature,
              single(-100, 100, 0, Txt::ParamStrength), Attemper, kBasic),
        entry(emLightness, "Lightness", Txt::EffectLightness, level, Lightness, kBasic),
        entry(emRotate, "Rotate", Txt::EffectRotate, single(-90, 90, 0, Txt::ParamAngle), nullptr,
              kBasic),
        near(withOption(entry(emMosaic, "Mosaic", Txt::EffectMosaic,
                              lengthOf(single(1, 50, 10, Txt::ParamStrength)), Mosaic, kBasic),
                        Txt::OptionFeather),
             mosaicReach),
        entry(emBokeh, "Bokeh", {}, {}, nullptr, -1),
        entry(emColoring, "Coloring", {}, {}, nullptr, -1),
        entry(emColorize, "Colorize", {}, {}, nullptr, -1),
        entry(emHighlighter, "Highlighter", {}, {}, nullptr, -1),
        entry(emWarping, "Warping", {}, {}, nullptr, -1),
        entry(emZooming, "Zooming", {}, {}, nullptr, -1),
        entry(emRedEye, "RedEye", {}, {}, nullptr, -1),
        whole(entry(emLomo, "Lomo", Txt::EffectLomo,
                    {{&V::Value1, 10, 100, 80, Txt::ParamDarkRange},
                     {&V::Value2, 0, 100, 15, Txt::ParamLomoNoise},
                     {&V::Value3, 0, 100, 50, Txt::ParamContrast},
                     {&V::Value4, 0, 360, 25, Txt::ParamHue}},
                    Lomo, kStylize)),
        whole(withColor(entry(emGlow, "Glow", Txt::EffectVignette,
                              {{&V::Value1, 5, 100, 80, Txt::ParamRange},
                               {&V::Value2, 0, 100, 70, Txt::ParamGlowIntensity}},
                              Glow, kStylize),
                        false)),
        entry(emOldPhoto, "OldPhoto", Txt::EffectOldPhoto,
              {{&V::Value1, 0, 100, 60, Txt::ParamOldPhotoLevel},
               {&V::Value2, 0, 100, 40, Txt::ParamOldPhotoNoise}},
              OldPhoto, kStylize),
        asking(near(entry(emColdBlue, "ColdBlue", Txt::EffectColdBlue, tone, ColdBlue, kColor),
                    toneReach),
               4000000),
        asking(near(entry(emColdGreen, "ColdGreen", Txt::EffectColdGreen, tone, ColdGreen, kColor),
                    toneReach),
               4000000),
        asking(
            near(entry(emWarmRed, "WarmRed", Txt::EffectWarmRed, tone, WarmRed, kColor), toneReach),
            4000000),
        asking(
            near(entry(emWarmYellow, "WarmYellow", Txt::EffectWarmYellow, tone, WarmYellow, kColor),
                 toneReach),
            4000000),
        entry(emYellowing, "Yellowing", Txt::EffectYellowing, single(0, 100, 80, Txt::ParamLevel),
              Yellowing, kColor),
        entry(emElegant, "Elegant", Txt::EffectElegant,
              {{&V::Value1, 0, 100, 80, Txt::ParamIntensity},
               {&V::Value2, 0, 100, 80, Txt::ParamSaturation}},
              Elegant, kColor),
        withColor(entry(emBlendMode, "BlendMode", Txt::EffectBlendMode,
                        {{&V::Value1, 0, 100, 50, Txt::ParamOpacity}}, BlendLayer, kStylize),
                  true),
        styleOf(whole(entry(emStyleSunshine, "StyleSunshine", Txt::EffectSunshine, style60,
                            StyleSunshine, kScene))),
        styleOf(
            whole(entry(emStyleSunny, "StyleSunny", Txt::EffectSunny, style, StyleScreen, kScene))),
        styleOf(whole(
            entry(emStyleDroplet, "StyleDroplet", Txt::EffectDroplet, style, StyleScreen, kScene))),
        styleOf(whole(entry(emStyleSnow, "StyleSnow", Txt::EffectSnow, style, StyleSnow, kScene))),
        styleOf(whole(entry(emStyleStar, "StyleStar", Txt::EffectStar, style, StyleStar, kScene))),
        styleOf(whole(
            entry(emStyleHeart, "StyleHeart", Txt::EffectHeart, style60, StyleScreen, kScene))),
    };
}

} // namespace

const std::vector<TEffectEntry>& EffectTable()
{
    // Built on the first call; the language runs this initialisation once even with concurrent
    // callers.
    static const std::vector<TEffectEntry> table = BuildTable();
    return table;
}

// Scans the table in order and returns null for emNone or any mode the table does not list.
const TEffectEntry* FindEffect(TEffectMode mode)
{
    for (const TEffectEntry& entry : EffectTable())
        if (entry.Mode == mode) return &entry;
    return nullptr;
}

// Sets only the slots the entry lists; the rest keep their value from a default-constructed
// TEffectValues.
TEffectValues DefaultEffectValues(const TEffectEntry& entry)
{
    TEffectValues values;
    for (const TEffectParam& p : entry.Params)
        values.*(p.Slot) = p.Default;
    return values;
}

// An entry with no strengths counts as single-value, so grayscale, invert and the brush entries do
// too.
bool IsSingleValueEffect(const TEffectEntry& entry)
{
    return entry.Params.empty() || entry.Params.front().Slot == &TEffectValues::Value;
}

// Divides only Length strengths, rounding halves up: blur 10 at step 4 gives (10 + 2) / 4 = 3.
// Results below Min are raised: blur 3 at step 8 gives 7 / 8 = 0, which is kept at 1. A step of 0
// divides by 1, so the value is only clamped.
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
    // Unlisted modes and entries without a recipe (free rotation, the brushes) leave the bitmap
    // untouched.
    if (!entry || !entry->Recipe) return false;
    entry->Recipe(bitmap, values);
    return true;
}
