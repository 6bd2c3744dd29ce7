#pragma once
// Noise, soften and denoise: per-pixel filters that leave fully transparent pixels alone.
#include "kit/Bitmap32.h"

#include <cstdint>

// Adds to R, G, B a random offset in -(range shr 1)..range - 1 - (range shr 1) (one offset
// for all three when monochrome, else one each in the order R, G, B), limited to 0..255.
// The offsets are a hash of the seed and the pixel's place, so the same seed gives the same
// picture (a preview and its applied result agree) on any number of threads. range <= 0
// changes nothing.
void AddNoise(TBitmap32& bitmap, int range, bool monochrome, std::uint32_t seed);
// Each visible pixel moves a third of the way towards the mean of the visible pixels of the
// (2 radius + 1)-square around it, clipped to the picture; alpha is kept. Pictures narrower or
// lower than 3 pixels stay as they are; a negative radius counts as 0.
void SoftenBitmap(TBitmap32& bitmap, int radius);
// Each visible pixel becomes the mean of the same window (keeping its alpha) when at least one
// of its channels lies within threshold of the window's mean.
void DenoiseBitmap(TBitmap32& bitmap, int radius, int threshold);
