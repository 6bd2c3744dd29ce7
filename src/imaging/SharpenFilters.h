#pragma once
// Neighbourhood filters of the one-click effects: Gaussian blur, the 3 x 3 sharpening pass and
// the 1-2-1 smoothing pass. Each works in place on all four channels.
#include "kit/Bitmap32.h"

// Gaussian blur with the recursive method, the same radius both ways.
void BlurBitmap(TBitmap32& bitmap, double radius);
// One 3 x 3 sharpening pass read from an unchanged copy; an even selector takes the kernel
// every effect uses (-1 -2 -1 / -2 28 -2 / -1 -2 -1), an odd one -2 -1 -2 / -1 28 -1 /
// -2 -1 -2; sums divided by 16 (truncating) and limited to 0..255. A neighbour outside the
// picture counts as the centre pixel.
void SharpenBitmap(TBitmap32& bitmap, int selector = 0);
// One 1 2 1 / 2 4 2 / 1 2 1 pass, sums shifted right by 4; the outermost rows and columns
// keep their values, and pictures narrower or lower than 3 pixels stay as they are.
void Smooth3x3(TBitmap32& bitmap);
