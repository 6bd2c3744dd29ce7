#pragma once
// Reading picture files into 32-bit bitmaps. The kind is taken from the file's contents:
// BMP (1 to 32 bits, RLE), PNG (every colour type and depth), JPEG (grey, colour, CMYK),
// GIF (first frame), TIFF (first page) and ICO. WMF and EMF are not read yet and fail
// like any unreadable file. EXIF orientation is applied, so photos come out upright.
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
// `damaged`, when given, is set for a JPEG whose data ends early or is corrupt: the part
// that could not be read is filled by the decoder.
// A picture declaring a zero width or height gives an empty bitmap. Raises EImageLoadError
// for a file that cannot be read or declares a size beyond the picture limits.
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
// QImage's pixel format (for callers that decoded through Qt themselves).
std::unique_ptr<TBitmap32> GPBitmapToBitmap32(const QImage& decoded, bool& transparent,
                                              int& bitDepth);
