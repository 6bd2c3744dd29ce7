/*
 * Parses the 14-byte file header and the info header of a BMP held in memory into a TBmpHeader:
 * size, row order, depth, compression, channel masks, palette and pixel offset. Core (12-byte),
 * Windows and OS/2 2.x headers are told apart only by the info header's size. Structural damage
 * throws EImageLoadError with Damaged, an oversized picture with TooLarge and an unreadable
 * compression with NotAPicture. A palette cut short by the end of the file is padded with black
 * and flagged in PaletteCut instead of being rejected.
 */
#include "imaging/BmpHeader.h"

#include "imaging/ByteOrder.h"
#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12; // OS/2 1.x: 16-bit sizes, 3-byte palette

[[noreturn]] void Damaged(const char* why)
{
    throw EImageLoadError(TLoadFailure::Damaged, std::string("damaged BMP: ") + why);
}

// Windows headers have these sizes; every other size from 16 to 64 is an OS/2 2.x header,
// whose fields after the first four may be left out.
bool IsWindowsHeader(std::uint32_t infoSize)
{
    return infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
}

// A field of the info header, or 0 when the header is too short to hold it.
std::uint32_t Field(const std::uint8_t* info, std::uint32_t infoSize, std::uint32_t at)
{
    return at + 4 <= infoSize ? U32LE(info + at) : 0;
}

TBmpCompression CompressionOf(std::uint32_t value, bool os2, int bits)
{
    // Throws when a compression that fixes its depth comes with another bit count.
    const auto needBits = [&](int wanted, TBmpCompression c) {
        if (bits != wanted) Damaged("compression does not match the bits per pixel");
        return c;
    };
    switch (value) {
    case 0:
        return TBmpCompression::Rgb;
    case 1:
        return needBits(8, TBmpCompression::Rle8);
    case 2:
        return needBits(4, TBmpCompression::Rle4);
    case 3:
        if (os2) break; // OS/2 Huffman 1D
        if (bits != 16 && bits != 24 && bits != 32) Damaged("bit fields need 16 to 32 bits");
        return TBmpCompression::BitFields;
    case 4:
        // Value 4 is RLE24 only in OS/2 headers; in Windows headers it falls through to the throw
        // below.
        if (os2) return needBits(24, TBmpCompression::Rle24);
        break; // embedded JPEG
    // Value 6 is bit fields with an alpha mask, which ReadBmpHeader reads as a fourth mask.
    case 6:
        if (bits != 16 && bits != 24 && bits != 32) Damaged("bit fields need 16 to 32 bits");
        return TBmpCompression::BitFields;
    default:
        break;
    }
    // Every value not returned above ends here, including OS/2 Huffman and embedded JPEG.
    throw EImageLoadError(TLoadFailure::NotAPicture, "BMP compression this program cannot read");
}

void DefaultMasks(TBmpHeader& h)
{
    // 5-5-5 for 16 bits and 8-8-8 for 24 and 32; with BitFields compression the caller replaces
    // them.
    if (h.Bits == 16) {
        h.Masks[0] = 0x7C00;
        h.Masks[1] = 0x03E0;
        h.Masks[2] = 0x001F;
    } else if (h.Bits >= 24) {
        h.Masks[0] = 0xFF0000;
        h.Masks[1] = 0x00FF00;
        h.Masks[2] = 0x0000FF;
    }
}

} // namespace

TBmpHeader ReadBmpHeader(const std::uint8_t* data, std::size_t size)
{
    // 18 bytes are needed to read the info header's size.
    if (size < kFileHeaderSize + 4) Damaged("file header cut short");
    const std::uint32_t infoSize = U32LE(data + kFileHeaderSize);
    // Only exactly 12 or 16 and more are accepted; 0..11 and 13..15 are damage.
    if (infoSize < kCoreHeaderSize || (infoSize > kCoreHeaderSize && infoSize < 16))
        Damaged("unknown info header size");
    // Written as a subtraction, which cannot wrap since size is at least 18 here.
    if (infoSize > size - kFileHeaderSize) Damaged("info header cut short");
    const std::uint8_t* info = data + kFileHeaderSize;
    const bool core = infoSize == kCoreHeaderSize;
    // Non-Windows sizes above 64 are read like Windows headers.
    const bool os2 = !core && !IsWindowsHeader(infoSize) && infoSize <= 64;

    TBmpHeader h;
    std::int64_t height = 0;
    if (core) {
        // Core sizes are unsigned 16-bit, so a core picture is never top-down.
        h.Width = int(U16LE(info + 4));
        height = U16LE(info + 6);
        h.Bits = int(U16LE(info + 10));
    } else {
        const std::int32_t width = I32LE(info + 4);
        height = I32LE(info + 8);
        h.Bits = int(U16LE(info + 14));
        if (width < 0) Damaged("negative width");
        h.Width = width;
    }
    h.TopDown = height < 0;
    // height is 64-bit, so negating the smallest 32-bit value cannot overflow.
    height = height < 0 ? -height : height;
    if (h.Bits != 1 && h.Bits != 2 && h.Bits != 4 && h.Bits != 8 && h.Bits != 16 && h.Bits != 24 &&
        h.Bits != 32)
        Damaged("unknown bits per pixel");
    // A zero width or height skips the size limit.
    if (h.Width > 0 && height > 0 && !PictureSizeAllowed(h.Width, height))
        throw EImageLoadError(TLoadFailure::TooLarge, "BMP picture too large", h.Width, height);
    h.Height = int(height);
    // Offset 16 is beyond a core header, so Field gives 0 and core pictures are always Rgb.
    h.Compression = CompressionOf(Field(info, infoSize, 16), os2, h.Bits);

    // Masks live in the header from 52 bytes on; shorter Windows headers put them after it.
    std::size_t tableStart = kFileHeaderSize + infoSize;
    DefaultMasks(h);
    if (h.Compression == TBmpCompression::BitFields) {
        const bool withAlpha = Field(info, infoSize, 16) == 6 || infoSize >= 56;
        const int count = withAlpha ? 4 : 3;
        // A 52-byte header with four masks gets 0 for alpha, since offset 52 lies outside it.
        if (infoSize >= 52) {
            for (int i = 0; i < count; ++i)
                h.Masks[i] = Field(info, infoSize, 40 + 4 * std::uint32_t(i));
        } else {
            // After a 40-byte header the masks start at byte 54 and take 12 or 16 bytes.
            if (size - tableStart < std::size_t(count) * 4) Damaged("bit fields cut short");
            for (int i = 0; i < count; ++i)
                h.Masks[i] = U32LE(data + tableStart + 4 * std::size_t(i));
            tableStart += std::size_t(count) * 4;
        }
    }

    if (h.Bits <= 8) {
        // The depth's full palette: 2 entries for 1 bit, 256 for 8.
        const std::uint32_t most = 1u << h.Bits;
        // A used-colour count of 0 or above the full size means the full palette.
        const std::uint32_t used = core ? 0 : Field(info, infoSize, 32);
        std::uint32_t entries = used == 0 || used > most ? most : used;
        const std::size_t entrySize = core ? 3 : 4;
        // OS/2 files in particular keep fewer entries than the depth allows: the pixels
        // start where the palette ends.
        const std::uint32_t offset = U32LE(data + 10);
        // An 8-bit file with the pixels at 118 and the palette at 54 keeps (118 - 54) / 4 = 16
        // entries.
        if (offset >= tableStart)
            entries =
                std::uint32_t(std::min<std::size_t>(entries, (offset - tableStart) / entrySize));
        const std::size_t present = (size - tableStart) / entrySize;
        h.PaletteCut = present < entries;
        h.Palette.reserve(entries);
        for (std::uint32_t i = 0; i < entries; ++i) {
            if (i >= present) {
                h.Palette.push_back(clBlack32);
                continue;
            }
            const std::uint8_t* e = data + tableStart + i * entrySize;
            // Entries are stored blue, green, red.
            h.Palette.push_back(Color32(e[2], e[1], e[0]));
        }
        tableStart += std::size_t(entries) * entrySize;
    }

    // Some writers leave the offset 0 or point it into the headers: the pixels then follow
    // the palette.
    const std::uint32_t offset = U32LE(data + 10);
    // Any offset below the end of the info header is taken as pointing into the headers.
    h.PixelOffset = offset < kFileHeaderSize + infoSize ? tableStart : offset;
    return h;
}
