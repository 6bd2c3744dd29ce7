#pragma once
// Per-pixel and per-block colour filters of the magic brushes: red-eye removal, colourising,
// a colour layer shaped like a picture, and mosaic blocks.
#include "kit/Bitmap32.h"

// Pixels whose red dominates green and blue lose their red (pure red becomes black); alpha
// is kept.
void RemoveRedEye(TBitmap32& bitmap);
// dest := source's size, every pixel colour's R, G, B with the alpha of source's pixel.
void FillColorKeepAlpha(TBitmap32& dest, const TBitmap32& source, TColor32 color);
// A layer of colour shaped like the picture, combined into it in Soft Light.
void ColorizeBitmap(TBitmap32& bitmap, TColor32 color);
// Cuts the picture into size x size blocks from the top-left corner (the last ones clipped)
// and gives every pixel of a block the mean colour of its visible pixels, each keeping its
// own alpha. Partly transparent pixels count as laid over white (transparent canvas) or over
// the canvas colour. A 1 x 1 picture, or a size below 1, stays as it is.
void MosaicBitmap(TBitmap32& bitmap, int size, bool canvasTransparent, TColor32 canvasColor);
