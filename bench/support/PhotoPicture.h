#pragma once
// A photo-like picture for benchmarks that save or compress: a smooth sky, a textured ground,
// soft light and sensor grain, so it compresses the way camera pictures do, neither flat nor
// pure noise. The same size and variant always give the same pixels; other variants move the
// horizon and the light and change the texture and the grain, as other photos would.
#include "kit/Bitmap32.h"

TBitmap32 MakePhotoPicture(int width, int height, int variant = 0);

// The 24-megapixel photo the benchmarks share, made once on first use.
constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;
const TBitmap32& Photo24();
