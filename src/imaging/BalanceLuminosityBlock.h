#pragma once
// The lightness-keeping step of the colour balance for a run of pixels at once. Every pixel gets
// exactly the bytes of balancerule::BalancePixel with luminosity preserved: each stage is the
// same float and double arithmetic as RGBtoHSL / HSLtoRGB, written branch-free over a block so
// the compiler can run it on vector registers.
#include "kit/Color32.h"

#include <array>
#include <cstdint>

// dst[i] = the looked-up colour of src[i] with the HSL lightness of src[i]'s own channels,
// alpha from alpha[i]'s alpha byte. dst may be the same array as src or alpha.
void BalancePixelsKeepingLightness(const TColor32* src, const TColor32* alpha, TColor32* dst,
                                   int count, const std::array<std::uint8_t, 256>& red,
                                   const std::array<std::uint8_t, 256>& green,
                                   const std::array<std::uint8_t, 256>& blue);
