/*
 * Writes a bitmap as a BMP file into a byte array. It first fixes the depth and works out the
 * stride, palette size and total size, then writes the 14-byte file header and the info header.
 * The info header is 40 bytes, or 108 bytes for 32 bits, which adds masks and sRGB. Next come the
 * palette and the rows, bottom-up. Depths of 8 bits or fewer are quantized first, and
 * PackIndexedRow packs each row of indices. ByteWriter appends every header field little-endian.
 */
#include "imaging/BmpWriter.h"

#include "imaging/ColorQuantizer.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
// Values of the info header's compression field: plain pixels, or pixels described by masks.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kSrgbColourSpace = 0x73524742; // 'sRGB'
constexpr std::int32_t kPixelsPerMetre = 3780;         // 96 dots per inch

// Appends low byte first: U32(0x12345678) appends 78 56 34 12.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : FOut(out) {}
    void U8(std::uint32_t v) { FOut.append(char(v & 0xFF)); }
    void U16(std::uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }

private:
    QByteArray& FOut;
};

// ORs into the row, so the row must be zeroed beforehand. At 4 bits, x 0 lands in the high nibble
// and x 1 in the low one.
void PackIndexedRow(const std::uint8_t* indices, int width, int bits, std::uint8_t* row)
{
    const int perByte = 8 / bits;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        row[x / perByte] |= std::uint8_t(indices[x] << shift);
    }
}

} // namespace

bool EncodeBmp(const TBitmap32& bitmap, int bitsPerPixel, QByteArray& out)
{
    if (bitmap.Empty()) return false;
    const int bits = (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                      bitsPerPixel == 16 || bitsPerPixel == 24)
                         ? bitsPerPixel
                         : 32;
    const int w = bitmap.Width(), h = bitmap.Height();
    const std::uint64_t stride = (std::uint64_t(w) * bits + 31) / 32 * 4;
    // The palette always has 2^bits entries. Colours the quantizer did not fill are written as
    // zero.
    const std::uint32_t paletteEntries = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t infoSize = bits == 32 ? kV4HeaderSize : kInfoHeaderSize;
    // For 8 bits this is 14 + 40 + 1024 = 1078.
    const std::uint64_t offset = kFileHeaderSize + infoSize + paletteEntries * 4;
    const std::uint64_t fileSize = offset + stride * std::uint64_t(h);
    // Keeps every size written as a 32-bit field, and the reserve below, within 31 bits.
    if (fileSize > 0x7FFFFFFFu) return false;

    TIndexedPicture indexed;
    // Indices are read below as one row of w entries after another.
    if (bits <= 8) indexed = QuantizeColours(bitmap, int(paletteEntries));

    out.clear();
    out.reserve(qsizetype(fileSize));
    ByteWriter wr(out);
    out.append("BM", 2);
    wr.U32(std::uint32_t(fileSize));
    // The two reserved 16-bit fields.
    wr.U32(0);
    wr.U32(std::uint32_t(offset));
    wr.U32(infoSize);
    wr.U32(std::uint32_t(w));
    wr.U32(std::uint32_t(h)); // positive: rows bottom-up
    // One colour plane.
    wr.U16(1);
    wr.U16(std::uint32_t(bits));
    wr.U32(bits == 32 ? kBiBitfields : kBiRgb);
    wr.U32(std::uint32_t(stride * std::uint64_t(h)));
    wr.U32(kPixelsPerMetre);
    wr.U32(kPixelsPerMetre);
    // Colours used, then colours important (0).
    wr.U32(paletteEntries);
    wr.U32(0);
    // The V4 fields add 16 bytes of masks, 4 for the colour space and 48 for end points and gamma:
    // 40 + 68 = 108.
    if (bits == 32) {
        wr.U32(0x00FF0000u); // red, green, blue, alpha masks
        wr.U32(0x0000FF00u);
        wr.U32(0x000000FFu);
        wr.U32(0xFF000000u);
        wr.U32(kSrgbColourSpace);
        for (int i = 0; i < 12; ++i) // end points and gamma, unused for sRGB
            wr.U32(0);
    }
    for (std::uint32_t i = 0; i < paletteEntries; ++i) {
        const TColor32 c = i < indexed.Palette.size() ? indexed.Palette[i] : 0;
        wr.U8(BlueComponent(c));
        wr.U8(GreenComponent(c));
        wr.U8(RedComponent(c));
        wr.U8(0);
    }

    const qsizetype pixelStart = out.size();
    // Everything written so far equals offset, so pixelStart is the pixel offset from the header.
    out.resize(qsizetype(fileSize));
    auto* pixels = reinterpret_cast<std::uint8_t*>(out.data()) + pixelStart;
    // Zeroing both fills the row padding and gives PackIndexedRow clean bytes to OR into.
    std::memset(pixels, 0, std::size_t(stride) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // A positive height means the file stores the bottom line first, so bitmap row y goes to
        // stored row h - 1 - y.
        std::uint8_t* row = pixels + std::size_t(stride) * std::size_t(h - 1 - y);
        const TColor32* src = bitmap.ScanLine(y);
        switch (bits) {
        case 1:
        case 4:
        case 8:
            PackIndexedRow(indexed.Indices.data() + std::size_t(y) * std::size_t(w), w, bits, row);
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                const TColor32 c = src[x];
                // Keeps the top 5 bits of each channel, with bit 15 zero, so white becomes 0x7FFF.
                const std::uint32_t v = (RedComponent(c) >> 3) << 10 |
                                        (GreenComponent(c) >> 3) << 5 | (BlueComponent(c) >> 3);
                row[2 * x] = std::uint8_t(v);
                row[2 * x + 1] = std::uint8_t(v >> 8);
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) {
                row[3 * x] = BlueComponent(src[x]);
                row[3 * x + 1] = GreenComponent(src[x]);
                row[3 * x + 2] = RedComponent(src[x]);
            }
            break;
        default: // 0xAARRGGBB is B, G, R, A in memory: the masks above describe it
            std::memcpy(row, src, std::size_t(w) * 4);
            break;
        }
    }
    return true;
}
