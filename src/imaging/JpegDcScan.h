#pragma once
// A quick JPEG decoder for thumbnails: one pixel per 8 x 8 block, taken from the block's DC
// coefficient alone, as libjpeg's 1/8 scaling computes it. Only the DC coefficients are
// decoded; the AC coefficients are stepped over, which is most of the work of a 1/8 decode.
#include "kit/Bitmap32.h"

#include <cstddef>
#include <cstdint>

// Decodes a ceil(width / 8) x ceil(height / 8) picture (opaque, stored orientation) into
// `out`. False, with `out` untouched, for a stream this decoder leaves to libjpeg:
// progressive, arithmetic coding, 12-bit samples, CMYK, several scans, damaged or truncated
// headers, sizes beyond the picture limits. Damage inside the scan data is not a failure:
// from the damaged spot up to the next restart marker the picture is mid grey, as libjpeg
// shows it.
bool DecodeJpegDcOnly(const std::uint8_t* data, std::size_t size, TBitmap32& out);
