#pragma once
// Reading the first frame of a GIF through giflib, a row at a time straight into the bitmap
// (interlaced frames too). The bitmap has the logical screen's size; pixels outside the
// frame, of the transparent index, or that the data never reaches stay transparent.
#include "kit/Bitmap32.h"

#include <cstddef>
#include <cstdint>

// Raises EImageLoadError. Returns true when the data ends or breaks inside the frame
// (the picture is damaged: the rows before that are kept). A screen and frame of zero width
// or height give an empty bitmap.
bool DecodeGif(const std::uint8_t* data, std::size_t size, TBitmap32& out);
