#pragma once
// A photo-like picture for benchmarks that save or compress: a smooth sky, a textured ground,
// soft light and sensor grain, so it compresses the way camera pictures do, neither flat nor
// pure noise. The same size always gives the same pixels.
#include "kit/Bitmap32.h"

TBitmap32 MakePhotoPicture(int width, int height);

// The 24-megapixel photo the benchmarks share, made once on first use.
constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;
const TBitmap32& Photo24();
