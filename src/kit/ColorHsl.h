#pragma once
// Hue, saturation and lightness of 32-bit colours, in two flavours:
//   - floating point: H, S, L in 0..1, hue 0 = red, 1/3 = green, 2/3 = blue;
//   - bytes: H, S, L in 0..255, computed with integer arithmetic only.
// A grey (R = G = B) has hue 0 and saturation 0 in both.
#include "kit/Color32.h"

#include <cstdint>

// Floating-point HSL of a colour; alpha is ignored.
void RGBtoHSL(TColor32 rgb, float& H, float& S, float& L);
// The colour of a floating-point HSL triple; channels rounded and limited to 0..255.
TColor32 HSLtoRGB(float H, float S, float L, int A = 255);

// Byte HSL of a colour; alpha is ignored.
void RGBtoHSLInt(TColor32 rgb, std::uint8_t& H, std::uint8_t& S, std::uint8_t& L);
// The colour of a byte HSL triple (each component 0..255).
TColor32 HSLtoRGBInt(int H, int S, int L, int A = 255);
