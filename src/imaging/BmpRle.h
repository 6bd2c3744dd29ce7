#pragma once
// Run-length encoded BMP pixels (RLE8, RLE4, OS/2 RLE24): runs, literal runs, ends of line,
// deltas and an early end of the picture. Pixels the data skips are left as they are.
#include "imaging/BmpHeader.h"
#include "kit/Bitmap32.h"

#include <cstddef>
#include <cstdint>

// Decodes into `out`, already sized to the header. False when the data ends before the
// end-of-picture code while rows remain (a damaged file).
bool DecodeBmpRle(const TBmpHeader& header, const std::uint8_t* data, std::size_t size,
                  TBitmap32& out);
