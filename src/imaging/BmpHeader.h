#pragma once
// The headers of a BMP file: every info header size from 12 to 124 bytes (OS/2 1.x and 2.x,
// Windows 3 to 5), bit fields, palette and where the pixels start.
#include "kit/Color32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class TBmpCompression { Rgb, Rle8, Rle4, Rle24, BitFields };

struct TBmpHeader {
    int Width = 0;
    int Height = 0; // rows, always positive
    bool TopDown = false;
    int Bits = 0; // 1, 2, 4, 8, 16, 24 or 32
    TBmpCompression Compression = TBmpCompression::Rgb;
    // Red, green, blue, alpha masks of 16-, 24- and 32-bit pixels (alpha 0: opaque).
    std::uint32_t Masks[4] = {0, 0, 0, 0};
    std::vector<TColor32> Palette; // opaque colours of 1- to 8-bit pictures
    bool PaletteCut = false;       // the file ends inside the palette
    std::size_t PixelOffset = 0;   // may lie past the end of the data
};

// Raises EImageLoadError: Damaged for a header that is cut short or contradicts itself,
// NotAPicture for compressions this program does not read (JPEG, PNG, Huffman), TooLarge
// beyond the picture limits. A zero width or height is returned as it is.
TBmpHeader ReadBmpHeader(const std::uint8_t* data, std::size_t size);
