#pragma once
// Resizing with the draft resampler's rules: each axis is averaged over the covered
// source pixels (box) when it shrinks and interpolated linearly when it grows. Colours are
// weighted by alpha, as in the bitmap kit's resamplers: transparent pixels lend no colour.
#include "kit/Bitmap32.h"

// Resamples `src` to width x height into `dst` (which may be `src` itself). A size below 1
// or beyond the picture limits gives an empty `dst`; an empty source gives transparent
// black. `dst` keeps its own draw mode, combine mode and master alpha.
void ResizeBitmap32(const TBitmap32& src, TBitmap32& dst, int width, int height);
