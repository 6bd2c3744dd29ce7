/*
 * Decodes a BMP into a 32-bit bitmap, using the header that ReadBmpHeader has already parsed.
 * Uncompressed and bit-field data go row by row through RowDecoder, and RLE data goes to
 * DecodeBmpRle. RowDecoder looks palette indices up in the header's palette and scales bit-field
 * pixels through four MaskChannel objects. The result reports a depth, whether there is an alpha
 * mask, and whether the data or the palette ended early.
 */
#include "imaging/BmpReader.h"

#include "imaging/BmpHeader.h"
#include "imaging/BmpRle.h"
#include "imaging/PictureLimits.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// One channel of a bit-field pixel: its value scaled from 0..max to the full 0..255, so
// white stays white whatever the width (5, 6, 10 bits or more).
class MaskChannel {
public:
    // FMax's initialiser reads FShift, so FShift must stay declared first. Mask 0x7C00 gives shift
    // 10 and max 31.
    explicit MaskChannel(std::uint32_t mask)
        : FShift(mask ? unsigned(std::countr_zero(mask)) : 0), FMax(mask >> FShift), FMask(mask)
    {
        // Channels up to 16 bits wide get a table of FMax + 1 entries; wider ones are scaled per
        // pixel. A zero mask leaves FMax 0 and builds no table.
        if (FMax > 0 && FMax <= 0xFFFF) {
            FTable.resize(FMax + 1);
            for (std::uint32_t v = 0; v <= FMax; ++v)
                FTable[v] = std::uint8_t(Scale(v));
        }
    }
    bool Present() const { return FMax != 0; }
    // A channel without a mask reads 0.
    unsigned operator()(std::uint32_t pixel) const
    {
        if (FMax == 0) return 0;
        // pixel & FMask never exceeds FMask, so v never exceeds FMax and the table index stays in
        // range.
        const std::uint32_t v = (pixel & FMask) >> FShift;
        return FTable.empty() ? Scale(v) : FTable[v];
    }

private:
    unsigned Scale(std::uint32_t v) const
    {
        // Rounds to nearest. For a 5-bit channel, v 16 gives (4080 + 15) / 31 = 132, and v 31
        // gives 255.
        return unsigned((std::uint64_t(v) * 255 + FMax / 2) / FMax);
    }
    unsigned FShift;
    std::uint32_t FMax;
    std::uint32_t FMask;
    std::vector<std::uint8_t> FTable;
};

// Pixels of one stored row; `count` whole pixels are present.
class RowDecoder {
public:
    explicit RowDecoder(const TBmpHeader& h)
        : FHeader(h), FRed(h.Masks[0]), FGreen(h.Masks[1]), FBlue(h.Masks[2]), FAlpha(h.Masks[3])
    {
    }

    // For pixels of 8 bits or fewer, the leftmost pixel sits in the high bits. At 4 bits, x 0
    // shifts by 4 and x 1 by 0.
    void Decode(const std::uint8_t* src, int count, TColor32* dst) const
    {
        const int bits = FHeader.Bits;
        if (bits <= 8) {
            const int perByte = 8 / bits;
            const unsigned low = (1u << bits) - 1;
            for (int x = 0; x < count; ++x) {
                const int shift = 8 - bits * (x % perByte + 1);
                dst[x] = Colour((src[x / perByte] >> shift) & low);
            }
            return;
        }
        // Pixels of 2, 3 or 4 bytes are assembled little-endian, then split by the header's masks.
        const int bytes = bits / 8;
        for (int x = 0; x < count; ++x, src += bytes) {
            std::uint32_t v = src[0] | std::uint32_t(src[1]) << 8;
            if (bytes >= 3) v |= std::uint32_t(src[2]) << 16;
            if (bytes == 4) v |= std::uint32_t(src[3]) << 24;
            dst[x] = Color32(FRed(v), FGreen(v), FBlue(v), FAlpha.Present() ? FAlpha(v) : 255);
        }
    }

private:
    TColor32 Colour(unsigned index) const
    {
        // An index past the palette, including one lost to a cut palette, reads black.
        return index < FHeader.Palette.size() ? FHeader.Palette[index] : clBlack32;
    }
    const TBmpHeader& FHeader;
    MaskChannel FRed, FGreen, FBlue, FAlpha;
};

// False when the data ends before the last row does.
bool DecodeRows(const TBmpHeader& h, const std::uint8_t* data, std::size_t size, TBitmap32& out)
{
    const RowDecoder decoder(h);
    // Rows are padded to 4 bytes. Width 5 at 24 bits gives 120 bits, so the stride is (120 + 31) /
    // 32 * 4 = 16.
    const std::uint64_t stride = (std::uint64_t(h.Width) * std::uint64_t(h.Bits) + 31) / 32 * 4;
    for (int row = 0; row < h.Height; ++row) {
        const std::uint64_t start = h.PixelOffset + stride * std::uint64_t(row);
        // A PixelOffset past the data fails here at the first row.
        if (start >= size) return false;
        const std::uint64_t present = std::min<std::uint64_t>(stride, size - start);
        // A partial row is decoded as far as its whole pixels go. Width 10 at 24 bits with 7 bytes
        // left gives 56 / 24 = 2 pixels.
        const int count = int(std::min<std::uint64_t>(h.Width, present * 8 / unsigned(h.Bits)));
        // Unless TopDown is set, stored row 0 is the bottom line.
        const int y = h.TopDown ? row : h.Height - 1 - row;
        decoder.Decode(data + start, count, out.ScanLine(y));
        if (count < h.Width) return false;
    }
    return true;
}

int ReportedDepth(const TBmpHeader& h)
{
    switch (h.Bits) {
    case 2: // no 2-bit format of its own: reported as the 4-bit one it widens to
        return 4;
    case 16:
        // A 16-bit file with an alpha mask is reported as 32-bit.
        return h.Masks[3] != 0 ? 32 : 16;
    default:
        return h.Bits;
    }
}

} // namespace

TBmpResult DecodeBmp(const std::uint8_t* data, std::size_t size, TBitmap32& out)
{
    const TBmpHeader h = ReadBmpHeader(data, size);
    TBmpResult result;
    result.BitDepth = ReportedDepth(h);
    result.Transparent = h.Masks[3] != 0;
    // Returns before allocating, with Damaged still false.
    if (h.Width == 0 || h.Height == 0) {
        out.SetSize(0, 0);
        return result;
    }
    // Sized before either decoder runs, since DecodeBmpRle writes into an already sized bitmap.
    AllocatePicture(out, h.Width, h.Height);
    const bool complete =
        h.Compression == TBmpCompression::Rgb || h.Compression == TBmpCompression::BitFields
            ? DecodeRows(h, data, size, out)
            : DecodeBmpRle(h, data, size, out);
    // A cut palette marks the picture damaged even when every row decoded.
    result.Damaged = !complete || h.PaletteCut;
    return result;
}
