#pragma once
// Hue and saturation of eight pixels at a time on AVX2 registers, giving exactly the bytes of
// adjustrule::HueSaturation. Built with -mavx2: call it only on processors that have AVX2.
#include "kit/Color32.h"

#include <cstddef>

// Adjusts the first pixels of p[0..n) in whole groups of eight and returns how many it did;
// the rest (fewer than eight) is left to the caller. `hue` must already be within -180..180
// and `saturation` at least -65025.
std::size_t HueSaturationAvx2(TColor32* p, std::size_t n, int hue, int saturation);
