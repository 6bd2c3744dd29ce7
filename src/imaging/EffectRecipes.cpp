/*
 * Runs the effects of the panel and dialog as short sequences of kit and imaging calls that change
 * the picture in place. The lighting, tint and tone recipes turn a strength into an alpha with
 * PercentAlpha or ScaledAlpha and combine a solid colour layer through CombineColorLayer. Others
 * build a second bitmap (a grey or toned copy, a shade, a glow layer or a resized style picture)
 * and blend it back row by row or through CombineLayer. The four style recipes share a guard that
 * leaves the picture unchanged when there is no usable style picture.
 */
#include "imaging/EffectRecipes.h"

#include "imaging/ColorAdjust.h"
#include "imaging/ColorFilters.h"
#include "imaging/EffectLayers.h"
#include "imaging/ImageResize.h"
#include "imaging/MaskFilters.h"
#include "imaging/NoiseFilters.h"
#include "imaging/SharpenFilters.h"
#include "kit/Blend.h"
#include "kit/Filters.h"

#include <cstdlib>

namespace recipe {

void Blur(TBitmap32& b, const TEffectValues& v) { BlurBitmap(b, v.Value); }

void Sharpen(TBitmap32& b, const TEffectValues& v)
{
    // Runs SharpenBitmap Value times, so a Value of 0 or below leaves the picture as it was.
    for (int i = 0; i < v.Value; ++i)
        SharpenBitmap(b, 0);
}

void AddNoise(TBitmap32& b, const TEffectValues& v)
{
    ::AddNoise(b, v.Value * 3, v.OptionChecked, v.Seed);
}

void Denoise(TBitmap32& b, const TEffectValues& v) { DenoiseBitmap(b, 3, v.Value); }
void Grayscale(TBitmap32& b, const TEffectValues&) { ColorToGrayscale(b, b); }
void Invert(TBitmap32& b, const TEffectValues&) { InvertRGB(b, b); }
// The strength passed on is Value + 1, so a Value of 0 still calls SoftenBitmap with 1.
void Soften(TBitmap32& b, const TEffectValues& v) { SoftenBitmap(b, v.Value + 1); }

void IncreaseLight(TBitmap32& b, const TEffectValues& v)
{
    // Value is a percentage: 50 gives alpha 128 and 100 gives 255, with halves going to even (30
    // gives 76.5, which becomes 76).
    CombineColorLayer(b, 0xFFFFFFFFu, PercentAlpha(v.Value), BlendSoftLight);
}

void ReduceLight(TBitmap32& b, const TEffectValues& v)
{
    CombineColorLayer(b, 0xFF000000u, PercentAlpha(v.Value), BlendSoftLight);
}

void Attemper(TBitmap32& b, const TEffectValues& v)
{
    // Positive values warm the picture, negative ones cool it.
    const TColor tint = v.Value > 0 ? 0x2F69AA : 0xDF8204;
    // The sign only picks the tint; the strength uses the magnitude, so -40 and 40 both combine at
    // alpha 102.
    CombineColorLayer(b, Color32FromColor(tint), PercentAlpha(std::abs(v.Value)), BlendSoftLight);
}

void Lightness(TBitmap32& b, const TEffectValues& v) { AdjustLightness(b, v.Value); }

void ToneWithHue(TBitmap32& b, int hue, int alpha)
{
    // Order matters: the hue overlay goes onto the softened, contrast-raised and desaturated
    // picture, and the fixed soft-light layer at alpha 166 goes on after the brightness is lowered
    // by 20.
    SoftenBitmap(b, 4);
    AdjustContrast(b, 60);
    AdjustHueSaturation(b, 0, -100);
    CombineColorLayer(b, HueColor(hue), alpha, BlendOverlay);
    AdjustBrightness(b, -20);
    CombineColorLayer(b, 0xFFFFFFFFu, 166, BlendSoftLight);
}

// The tint's alpha is the value itself, not a percentage.
void ColdBlue(TBitmap32& b, const TEffectValues& v) { ToneWithHue(b, 210, v.Value); }
void ColdGreen(TBitmap32& b, const TEffectValues& v) { ToneWithHue(b, 150, v.Value); }
void WarmRed(TBitmap32& b, const TEffectValues& v) { ToneWithHue(b, 10, v.Value); }
void WarmYellow(TBitmap32& b, const TEffectValues& v) { ToneWithHue(b, 50, v.Value); }

void Yellowing(TBitmap32& b, const TEffectValues& v)
{
    // The strength is |Value| at 175 hundredths: 100 gives 175, and 2 gives 3.5, which rounds to
    // the even 4.
    CombineColorLayer(b, 0xFFFFFF00u, ScaledAlpha(std::abs(v.Value), 175), BlendColorBurn);
}

void Monochrome(TBitmap32& b, const TEffectValues& v)
{
    ColorToGrayscale(b, b);
    // The picture is made grey before the soft-light layer at Value1 %, so the layer alone sets
    // the tint; Value2 is the hue in degrees.
    CombineColorLayer(b, HueColor(v.Value2), PercentAlpha(v.Value1), BlendSoftLight);
}

void OldPhoto(TBitmap32& b, const TEffectValues& v)
{
    TBitmap32 toned;
    // The grey, tinted and noisy copy is built apart from the picture, so the blend below lays it
    // over the untouched original.
    ColorToGrayscale(toned, b);
    CombineColorLayer(toned, HueColor(30), 255, BlendSoftLight);
    ::AddNoise(toned, v.Value2, true, v.Seed);
    // The toned copy over the picture at Value1 %, with the kit's blend rule.
    const std::uint32_t master = PercentAlpha(v.Value1);
    for (int y = 0; y < b.Height(); ++y)
        BlendLineEx(toned.ScanLine(y), b.ScanLine(y), b.Width(), master);
}

void Elegant(TBitmap32& b, const TEffectValues& v)
{
    TBitmap32 grey;
    ColorToGrayscale(grey, b);
    // The grey copy is taken before the saturation change, so it keeps the original tones; a
    // Value2 of 100 leaves saturation as is, and 0 lowers it by 100.
    AdjustHueSaturation(b, 0, v.Value2 - 100);
    CombineLayer(b, grey, PercentAlpha(v.Value1), BlendOverlay);
}

void BlendLayer(TBitmap32& b, const TEffectValues& v)
{
    const TBlendModeFunc mode = GetBlendMode(v.ValueBlendMode);
    // A blend mode index with no function leaves the picture unchanged.
    if (!mode) return;
    // Combined twice in succession, as the effect always has been.
    for (int pass = 0; pass < 2; ++pass)
        CombineColorLayer(b, Color32FromColor(v.ValueColor), PercentAlpha(v.Value1), mode);
}

void Lomo(TBitmap32& b, const TEffectValues& v)
{
    ::AddNoise(b, v.Value2, true, v.Seed);
    // The noise, the Value3 % freeze layer and the hue layer at fixed alpha 60 all go on before
    // the corner shading.
    CombineColorLayer(b, 0xFF7F7F7Fu, PercentAlpha(v.Value3), BlendFreeze);
    CombineColorLayer(b, HueColor(v.Value4), 60, BlendSoftLight);
    // Black darkening the corners through the vignette's alpha.
    TBitmap32 shade(b.Width(), b.Height(), 0xFF000000u);
    VignetteMask(shade, v.Value1);
    // Each picture pixel is darkened by the shade pixel at the same place, at full master alpha.
    for (int y = 0; y < b.Height(); ++y) {
        TColor32* p = b.ScanLine(y);
        const TColor32* s = shade.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x)
            BlendDarken(s[x], p[x], 255);
    }
}

void Glow(TBitmap32& b, const TEffectValues& v)
{
    TBitmap32 layer(b.Width(), b.Height(), Color32FromColor(v.ValueColor));
    // When GlowMask reports failure the picture stays; otherwise the coloured layer is blended
    // over it row by row.
    if (!GlowMask(layer, b, v.Value1, v.Value2)) return;
    for (int y = 0; y < b.Height(); ++y)
        BlendLine(layer.ScanLine(y), b.ScanLine(y), b.Width());
}

void Mosaic(TBitmap32& b, const TEffectValues& v) { MosaicBitmap(b, v.Value, true, 0); }

namespace {

bool HasStyle(const TBitmap32& b, const TEffectValues& v)
{
    // A style needs a non-null, non-empty style picture and a non-empty target.
    return v.Mask && !v.Mask->Empty() && !b.Empty();
}

void CombineStyle(TBitmap32& b, const TEffectValues& v, TBlendModeFunc mode)
{
    TBitmap32 layer;
    // The style picture is resized to the target first because CombineLayer works pixel by pixel
    // on a layer of the same size.
    ResizeBitmap32(*v.Mask, layer, b.Width(), b.Height());
    CombineLayer(b, layer, PercentAlpha(v.Value), mode);
}

} // namespace

void StyleSunshine(TBitmap32& b, const TEffectValues& v)
{
    if (HasStyle(b, v)) CombineStyle(b, v, BlendReflect);
}

void StyleScreen(TBitmap32& b, const TEffectValues& v)
{
    if (HasStyle(b, v)) CombineStyle(b, v, BlendScreen);
}

void StyleSnow(TBitmap32& b, const TEffectValues& v)
{
    if (!HasStyle(b, v)) return;
    // Brightness goes down by 30 and saturation by 50 before the style layer is screened on, so
    // the layer combines with the dimmed picture.
    AdjustBrightness(b, -30);
    AdjustHueSaturation(b, 0, -50);
    CombineStyle(b, v, BlendScreen);
}

void StyleStar(TBitmap32& b, const TEffectValues& v)
{
    if (HasStyle(b, v)) CombineStyle(b, v, BlendSoftLight);
}

} // namespace recipe
