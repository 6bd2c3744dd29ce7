#pragma once
// Reading picture files into 32-bit bitmaps. The kind is taken from the file's contents:
// BMP (1 to 32 bits, RLE), PNG (every colour type and depth), JPEG (grey, colour, CMYK),
// GIF (first frame), TIFF (first page), ICO, and WMF and EMF drawn by the program's own
// metafile player. EXIF orientation is applied, so photos come out upright.
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

// Decodes a file. `transparent` is set when the file's pixel format carries an alpha channel
// (palette pictures with transparent entries still get alpha 0 in those pixels);
// `bitDepth` is the file's bits per pixel (1, 4, 8, 16, 24, 32) or -1 when not known.
// `damaged`, when given, is set for a picture whose data ends early or is corrupt: what
// was read is shown, the rest is transparent (BMP, GIF) or filled by the decoder (JPEG).
// A picture declaring a zero width or height gives an empty bitmap. Every failure, running
// out of memory included, raises EImageLoadError with its reason; a picture that declares
// a size and cannot be read is never returned empty.
std::unique_ptr<TBitmap32> LoadImageToBitmap32(const QString& fileName, bool& transparent,
                                               int& bitDepth, bool* damaged = nullptr);

// A picture file's bytes, read whole (not mapped). Raises EImageLoadError when it cannot be
// opened or read, is empty, or is far larger than any picture within the limits.
QByteArray ReadPictureFile(const QString& fileName);

// The same for a file's bytes already in memory.
std::unique_ptr<TBitmap32> LoadImageFromData(const std::uint8_t* data, std::size_t size,
                                             bool& transparent, int& bitDepth,
                                             bool* damaged = nullptr);

// A decoded QImage as a bitmap of straight-alpha pixels; the flag and depth follow the
// QImage's pixel format (for callers that decoded through Qt themselves). Converts the
// QImage in place where it can. Raises EImageLoadError when memory runs out.
std::unique_ptr<TBitmap32> GPBitmapToBitmap32(QImage decoded, bool& transparent, int& bitDepth);
