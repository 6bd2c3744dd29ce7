#pragma once
// Effect layers: a layer of one colour and one alpha combined into the picture pixel by pixel
// with a blend mode, and the exact integer forms of the alphas the recipes name.
#include "imaging/BlendModes.h"
#include "kit/Bitmap32.h"

// round(percent x 2.55), halves to even, computed on integers (50 gives 128).
int PercentAlpha(int percent);
// round(value x hundredths / 100) on integers, halves to even (1.75 is 175 hundredths).
int ScaledAlpha(int value, int hundredths);
// The opaque colour of a hue in degrees at saturation 1 and lightness 0.5.
TColor32 HueColor(int degrees);
// A layer whose every pixel is colour (R, G, B) with the given alpha, combined into the
// picture by mode at master alpha 255.
void CombineColorLayer(TBitmap32& bitmap, TColor32 color, int alpha, TBlendModeFunc mode);
// A layer of the same size combined into the picture pixel by pixel, each layer pixel's alpha
// replaced by alpha.
void CombineLayer(TBitmap32& bitmap, const TBitmap32& layer, int alpha, TBlendModeFunc mode);
