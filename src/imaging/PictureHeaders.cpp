#include "imaging/PictureHeaders.h"

#include "imaging/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

struct PngHeader {
    std::uint32_t Width = 0, Height = 0;
    int Depth = 0, ColourType = -1;
    bool HasTrns = false;
    std::uint64_t IdatBytes = 0; // compressed bytes actually present in the file
};

bool ReadPngHeader(const std::uint8_t* data, std::size_t size, PngHeader& h)
{
    // Signature (8), then IHDR: length (4), type (4), width, height, depth, colour type...
    if (size < 8 + 8 + 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    h.Width = U32BE(data + 16);
    h.Height = U32BE(data + 20);
    h.Depth = data[24];
    h.ColourType = data[25];
    std::size_t at = 8;
    while (size - at >= 8) {
        const std::uint64_t length = U32BE(data + at);
        const std::uint8_t* type = data + at + 4;
        const std::uint64_t present = std::min<std::uint64_t>(length, size - at - 8);
        if (std::memcmp(type, "tRNS", 4) == 0)
            h.HasTrns = true;
        else if (std::memcmp(type, "IDAT", 4) == 0)
            h.IdatBytes += present;
        else if (std::memcmp(type, "IEND", 4) == 0)
            break;
        if (length + 12 > size - at) break;
        at += std::size_t(length) + 12;
    }
    return true;
}

int PngChannels(int colourType)
{
    switch (colourType) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 3:
        return 1;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

TDeclaredFormat PngDeclared(const std::uint8_t* data, std::size_t size)
{
    PngHeader h;
    if (!ReadPngHeader(data, size, h)) return {};
    const int d = h.Depth;
    switch (h.ColourType) {
    case 0: // grey; a tRNS colour key turns it into a picture with alpha
        if (h.HasTrns) return {32, 1};
        return {d == 1 ? 1 : d <= 4 ? 4 : d == 8 ? 8 : 16, 0};
    case 2:
        if (h.HasTrns) return {32, 1};
        return {d == 8 ? 24 : 32, 0};
    case 3: // palette: tRNS entries give pixel alpha but the format stays indexed
        return {d == 1 ? 1 : d <= 4 ? 4 : 8, 0};
    case 4:
    case 6:
        return {32, 1};
    default:
        return {};
    }
}

} // namespace

TDeclaredFormat ReadDeclaredFormat(TImageFormat format, const std::uint8_t* data, std::size_t size)
{
    switch (format) {
    case ifPng:
        return PngDeclared(data, size);
    case ifIco:
        return {32, 1};
    default:
        return {};
    }
}

bool PngDataTooShort(const std::uint8_t* data, std::size_t size)
{
    PngHeader h;
    if (!ReadPngHeader(data, size, h))
        return false; // not for this check to judge: the decoder rejects it
    if (h.Width > 0xFFFF || h.Height > 0xFFFF)
        return false; // beyond the picture limits, refused by the size check
    const std::uint64_t bitsPerPixel = std::uint64_t(h.Depth) * PngChannels(h.ColourType);
    const std::uint64_t rawBytes = std::uint64_t(h.Width) * h.Height * bitsPerPixel / 8;
    return rawBytes > h.IdatBytes * 1032 + 4096;
}

bool DeclaresZeroSize(TImageFormat format, const std::uint8_t* data, std::size_t size)
{
    PngHeader h;
    return format == ifPng && ReadPngHeader(data, size, h) && (h.Width == 0 || h.Height == 0);
}
