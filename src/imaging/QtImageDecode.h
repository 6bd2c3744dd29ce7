#pragma once
// Decoding through Qt's image readers, restricted to one named format and to the
// picture limits (checked from the header before the pixels are allocated).
#include <QImage>

#include <cstddef>
#include <cstdint>

// Decodes with the reader of `qtFormat` ("bmp", "png", ...), EXIF orientation applied.
// A declared zero width or height gives a null QImage and sets *zeroSize.
// Raises EImageLoadError when the data cannot be decoded or is too large.
QImage DecodeWithQt(const std::uint8_t* data, std::size_t size, const char* qtFormat,
                    bool* zeroSize);
