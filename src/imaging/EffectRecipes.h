#pragma once
// The one-click effects as steps over the picture: each recipe works in place on the part of
// the picture the engine hands it, with the strengths of the effect panel or dialog.
#include "kit/Bitmap32.h"
#include "kit/Color32.h"

#include <cstdint>

// Strengths: Value for single-value effects; Value1..Value4, the blend mode, the colour and
// the option box for the effects dialog; Mask is the style picture of the style effects.
// Seed makes noise repeatable.
struct TEffectValues {
    int Value = 0;
    int Value1 = 0;
    int Value2 = 0;
    int Value3 = 0;
    int Value4 = 0;
    int ValueBlendMode = 0;
    TColor ValueColor = 0xFFFFFF;
    bool OptionChecked = false;
    const TBitmap32* Mask = nullptr;
    std::uint32_t Seed = 1;
};

namespace recipe {
void Blur(TBitmap32& bitmap, const TEffectValues& v);
void Sharpen(TBitmap32& bitmap, const TEffectValues& v);
void AddNoise(TBitmap32& bitmap, const TEffectValues& v);
void Denoise(TBitmap32& bitmap, const TEffectValues& v);
void Grayscale(TBitmap32& bitmap, const TEffectValues& v);
void Invert(TBitmap32& bitmap, const TEffectValues& v);
void Soften(TBitmap32& bitmap, const TEffectValues& v);
void IncreaseLight(TBitmap32& bitmap, const TEffectValues& v);
void ReduceLight(TBitmap32& bitmap, const TEffectValues& v);
void Attemper(TBitmap32& bitmap, const TEffectValues& v);
void Lightness(TBitmap32& bitmap, const TEffectValues& v);
void ColdBlue(TBitmap32& bitmap, const TEffectValues& v);
void ColdGreen(TBitmap32& bitmap, const TEffectValues& v);
void WarmRed(TBitmap32& bitmap, const TEffectValues& v);
void WarmYellow(TBitmap32& bitmap, const TEffectValues& v);
void Yellowing(TBitmap32& bitmap, const TEffectValues& v);
void Monochrome(TBitmap32& bitmap, const TEffectValues& v);
void OldPhoto(TBitmap32& bitmap, const TEffectValues& v);
void Elegant(TBitmap32& bitmap, const TEffectValues& v);
void BlendLayer(TBitmap32& bitmap, const TEffectValues& v);
void Lomo(TBitmap32& bitmap, const TEffectValues& v);
// A band of ValueColor along the edges; pictures too small for a band of 2 pixels stay.
void Glow(TBitmap32& bitmap, const TEffectValues& v);
// Mosaic blocks of side Value over the whole target, partly transparent pixels counted as
// over white (the engine feathers the edges of a selection's mosaic).
void Mosaic(TBitmap32& bitmap, const TEffectValues& v);
// The style picture (values.Mask, resized to the picture) as a layer at Value %: in Reflect
// (sunshine), Screen (sunny, droplet, heart), Soft Light (star), or Screen after dimming and
// greying the picture (snow). Without a style picture the picture stays.
void StyleSunshine(TBitmap32& bitmap, const TEffectValues& v);
void StyleScreen(TBitmap32& bitmap, const TEffectValues& v);
void StyleSnow(TBitmap32& bitmap, const TEffectValues& v);
void StyleStar(TBitmap32& bitmap, const TEffectValues& v);
// The shared steps of the four cold and warm tones, with the tint's hue in degrees.
void ToneWithHue(TBitmap32& bitmap, int hue, int alpha);
} // namespace recipe
