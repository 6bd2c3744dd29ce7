#pragma once
// The picture blocks of a document's sidecar and of its in-memory form: 32-bit BMP images
// (file header, information header, bottom-up rows of four-byte pixels), stored plain or
// zlib-compressed. Readers take blocks from files as untrusted: sizes are checked against the
// picture limits before anything is allocated, and inflating stops at the declared size; a
// stream that holds more or less than its header declares is refused.
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// The BMP image of the bitmap.
QByteArray EncodeBmp32(const TBitmap32& bitmap);
// The same, zlib-compressed on every core at a level fast enough for large pictures.
QByteArray DeflateBmp32(const TBitmap32& bitmap);
// Reads a plain 32-bit BMP image; false (bitmap untouched) when it is not one, is damaged,
// or declares a size beyond the picture limits.
bool DecodeBmp32(QByteArrayView bytes, TBitmap32& bitmap);
// Reads a zlib-compressed 32-bit BMP image, the same way.
bool InflateBmp32(QByteArrayView zlibData, TBitmap32& bitmap);
// The pixel count a 32-bit BMP image declares, from its headers alone (only they are inflated
// when it is compressed); 0 when the headers are not those of a picture within the limits.
std::uint64_t DeclaredBmp32Pixels(QByteArrayView block, bool compressed);

// The level sidecar pictures are compressed with. Saving deflates the whole working raster
// besides encoding the picture file; on camera pictures level 1 makes that block about 7 %
// larger than level 5 in a third of the time, which keeps saving a document with objects
// within twice the time of saving the picture alone (see bench/engine_save_bench.cpp).
constexpr int kSidecarDeflateLevel = 1;
