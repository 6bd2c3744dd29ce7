#pragma once
// JPEG through libjpeg-turbo: full decoding, DCT-scaled decoding for thumbnails (only
// 1/2, 1/4 or 1/8 of the pixels are ever produced) and encoding.
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct TJpegInfo {
    int Width = 0; // stored size, before any scaling or orientation
    int Height = 0;
    int Components = 0;  // 1 grey, 3 colour, 4 CMYK/YCCK
    int Orientation = 1; // EXIF orientation, 1..8
    // The data was cut short or corrupt: the decoder filled what it could not read.
    bool Damaged = false;
};

// The header alone: size, components and orientation. Raises EImageLoadError.
TJpegInfo ReadJpegInfo(const std::uint8_t* data, std::size_t size);

// Decodes into `out` (opaque pixels, stored orientation: the caller turns it upright).
// With minWidth/minHeight > 0 the largest DCT reduction (1/8, 1/4, 1/2) is used whose
// result still covers minWidth x minHeight; 0 decodes at full size. The stored size must be
// within the picture limits. Raises EImageLoadError on any failure.
TJpegInfo DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap32& out, int minWidth = 0,
                     int minHeight = 0);

// Baseline JPEG of the colour channels (alpha dropped), quality 1..100 (clamped).
// False, with a reason in *error, when the encoder fails.
bool EncodeJpeg(const TBitmap32& bitmap, int quality, QByteArray& out, QString* error = nullptr);
