#pragma once
// Colour adjustments of the adjustment panel and of the one-click effects. Each works in place
// on every pixel of the bitmap and leaves alpha unchanged.
#include "kit/Bitmap32.h"

#include <array>
#include <cstdint>

// R, G, B += amount (panel range -100..100), limited to 0..255; transparent pixels included.
void AdjustBrightness(TBitmap32& bitmap, int amount);
// Stretches (amount > 0) or squeezes (amount < 0) R, G, B around 127 (panel range -240..240).
void AdjustContrast(TBitmap32& bitmap, int amount);
// Rotates the hue by `hue` degrees (panel range -180..180) and changes the saturation by
// `saturation` (panel range -150..150); greys stay as they are.
void AdjustHueSaturation(TBitmap32& bitmap, int hue, int saturation);
// Blends R, G, B towards white (amount > 0) or black (amount < 0), amount -100..100;
// pixels with alpha 0 are skipped.
void AdjustLightness(TBitmap32& bitmap, int amount);

// The per-value rules, exposed so each can be checked on its own.
namespace adjustrule {
using TByteTable = std::array<std::uint8_t, 256>;
TByteTable BrightnessTable(int amount);
TByteTable ContrastTable(int amount);
// One pixel's R, G, B (in place) under a hue shift and saturation amount.
void HueSaturation(int& r, int& g, int& b, int hue, int saturation);
// One channel under a lightness step b = round(amount * 255 / 100).
int Lightness(int v, int step);
int LightnessStep(int amount);
} // namespace adjustrule
