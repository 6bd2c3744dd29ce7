#pragma once
// The EXIF orientation tag (1..8) of a photo and turning pixels upright by it.
#include "kit/Bitmap32.h"

#include <cstddef>
#include <cstdint>

// Orientation from an APP1 payload ("Exif\0\0" followed by a TIFF structure).
// Anything missing, damaged or out of range gives 1 (stored upright).
int ReadExifOrientation(const std::uint8_t* payload, std::size_t size);

// True when the orientation swaps width and height (5..8).
constexpr bool OrientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// Turns a bitmap stored with the given orientation upright; 1 and unknown values leave it.
void ApplyExifOrientation(TBitmap32& bitmap, int orientation);
