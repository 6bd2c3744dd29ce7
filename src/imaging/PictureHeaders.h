#pragma once
// What a picture file's header declares, read without decoding: the bit depth to report
// (decoders convert to 32 bits and forget it), whether the pixel format carries an alpha
// channel, and a cheap plausibility check of the amount of PNG data.
#include "imaging/ImageFormat.h"

#include <cstddef>
#include <cstdint>

struct TDeclaredFormat {
    int BitDepth = -1; // 1, 4, 8, 16, 24 or 32; -1 when the header does not say
    int HasAlpha = -1; // 1 yes, 0 no, -1 when the decoded pixel format must tell
};

TDeclaredFormat ReadDeclaredFormat(TImageFormat format, const std::uint8_t* data, std::size_t size);

// True when a PNG header declares a width or height of 0: not an error, the picture is
// empty.
bool DeclaresZeroSize(TImageFormat format, const std::uint8_t* data, std::size_t size);

// True when a PNG's compressed data is too short to hold its declared pixels even at
// deflate's best ratio (1032:1): a truncated or hostile file, refused before allocating.
bool PngDataTooShort(const std::uint8_t* data, std::size_t size);
