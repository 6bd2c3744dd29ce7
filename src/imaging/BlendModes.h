#pragma once
// The 28 pixel-combine functions of the blend-mode layers, their display names and the lookup
// from a list index to a function. A combine function merges the layer pixel F into the
// picture pixel B (changed in place) under master alpha M; it changes B's red, green and blue
// and never its alpha.
#include "kit/Color32.h"

#include <QStringList>

#include <array>
#include <cstdint>

using TBlendModeFunc = void (*)(TColor32 F, TColor32& B, TColor32 M);

constexpr int BlendModeCount = 28;

// The display names in list order; the index is what effect settings store.
QStringList BlendModeList();
// The combine function of a list index 0..27; nullptr for -1 and any other index.
TBlendModeFunc GetBlendMode(int index);

// Entry i = round(sqrt(i)), for i = 0..65535; the entries from 65281 on, whose root rounds to
// 256, hold 255 (products of two bytes never reach them).
const std::uint8_t* BlendSqrtTable();
// [layer value][picture value]: each entry holds the layer value in its three low bytes.
using TBlendMap = std::array<std::array<std::uint32_t, 256>, 256>;
const TBlendMap& CustomBlendMap();

void BlendNormal(TColor32 F, TColor32& B, TColor32 M);
void BlendMultiply(TColor32 F, TColor32& B, TColor32 M);
void BlendScreen(TColor32 F, TColor32& B, TColor32 M);
void BlendOverlay(TColor32 F, TColor32& B, TColor32 M);
void BlendReflect(TColor32 F, TColor32& B, TColor32 M);
void BlendSoftLight(TColor32 F, TColor32& B, TColor32 M);
void BlendBrightLight(TColor32 F, TColor32& B, TColor32 M);
void BlendHardLight(TColor32 F, TColor32& B, TColor32 M);
void BlendColorDodge(TColor32 F, TColor32& B, TColor32 M);
void BlendColorBurn(TColor32 F, TColor32& B, TColor32 M);
void BlendLighten(TColor32 F, TColor32& B, TColor32 M);
void BlendDarken(TColor32 F, TColor32& B, TColor32 M);
void BlendAdditive(TColor32 F, TColor32& B, TColor32 M);
void BlendSubtractive(TColor32 F, TColor32& B, TColor32 M);
void BlendAverage(TColor32 F, TColor32& B, TColor32 M);
void BlendDifference(TColor32 F, TColor32& B, TColor32 M);
void BlendExclusion(TColor32 F, TColor32& B, TColor32 M);
void BlendNegation(TColor32 F, TColor32& B, TColor32 M);
void BlendGlow(TColor32 F, TColor32& B, TColor32 M);
void BlendHeat(TColor32 F, TColor32& B, TColor32 M);
void BlendFreeze(TColor32 F, TColor32& B, TColor32 M);
void BlendRed(TColor32 F, TColor32& B, TColor32 M);
void BlendGreen(TColor32 F, TColor32& B, TColor32 M);
void BlendBlue(TColor32 F, TColor32& B, TColor32 M);
void BlendHue(TColor32 F, TColor32& B, TColor32 M);
void BlendSaturation(TColor32 F, TColor32& B, TColor32 M);
void BlendLightness(TColor32 F, TColor32& B, TColor32 M);
void BlendCustomMap(TColor32 F, TColor32& B, TColor32 M);

// The per-channel value f of the integer modes, from the layer value F and the picture
// value B (both 0..255). Exposed so that each rule can be checked on its own.
namespace blendrule {
int Multiply(int F, int B);
int Screen(int F, int B);
int Overlay(int F, int B);
int Reflect(int F, int B);
int SoftLight(int F, int B);
int BrightLight(int F, int B);
int HardLight(int F, int B);
int ColorDodge(int F, int B);
int ColorBurn(int F, int B);
int Lighten(int F, int B);
int Darken(int F, int B);
int Additive(int F, int B);
int Subtractive(int F, int B);
int Average(int F, int B);
int Difference(int F, int B);
int Exclusion(int F, int B);
int Negation(int F, int B);
int Glow(int F, int B);
int Heat(int F, int B);
int Freeze(int F, int B);

// The mixing step shared by the modes: B + ((f - B) * c) shr 8, an arithmetic shift.
constexpr int Mix(int f, int B, int c) { return B + (((f - B) * c) >> 8); }
// The layer weight: c = (M * alpha of F) shr 8.
constexpr int Weight(TColor32 F, TColor32 M) { return int(((M & 0xFF) * (F >> 24)) >> 8); }
} // namespace blendrule
