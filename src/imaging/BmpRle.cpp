#include "imaging/BmpRle.h"

#include <algorithm>
#include <cstdint>

namespace {

// Where the next decoded pixel goes. Rows count from the first stored one (the bottom row
// unless the picture is top-down); pixels past the right edge are dropped.
class RleCursor {
public:
    RleCursor(const TBmpHeader& h, TBitmap32& out) : FHeader(h), FOut(out) {}

    bool Done() const { return FRow >= FHeader.Height; }
    void Put(TColor32 c)
    {
        if (FX < FHeader.Width && !Done()) {
            const int y = FHeader.TopDown ? int(FRow) : FHeader.Height - 1 - int(FRow);
            FOut.ScanLine(y)[FX] = c;
        }
        ++FX;
    }
    void PutIndex(unsigned index)
    {
        Put(index < FHeader.Palette.size() ? FHeader.Palette[index] : clBlack32);
    }
    void EndOfLine()
    {
        FX = 0;
        ++FRow;
    }
    void Move(unsigned dx, unsigned dy)
    {
        FX += dx;
        FRow += dy;
    }

private:
    const TBmpHeader& FHeader;
    TBitmap32& FOut;
    std::int64_t FX = 0;
    std::int64_t FRow = 0;
};

} // namespace

bool DecodeBmpRle(const TBmpHeader& header, const std::uint8_t* data, std::size_t size,
                  TBitmap32& out)
{
    RleCursor cursor(header, out);
    const TBmpCompression kind = header.Compression;
    std::size_t at = header.PixelOffset;
    while (!cursor.Done()) {
        if (at >= size || size - at < 2) return false;
        const unsigned count = data[at], code = data[at + 1];
        at += 2;
        if (count > 0) { // a run of one colour (two alternating ones in RLE4)
            if (kind == TBmpCompression::Rle24) {
                // The run's colour is B, G, R: the code byte and the next two.
                if (size - at < 2) return false;
                const TColor32 c = Color32(data[at + 1], data[at], code);
                at += 2;
                for (unsigned i = 0; i < count; ++i)
                    cursor.Put(c);
            } else {
                for (unsigned i = 0; i < count; ++i)
                    cursor.PutIndex(kind == TBmpCompression::Rle4
                                        ? (i % 2 == 0 ? code >> 4 : code & 15)
                                        : code);
            }
            continue;
        }
        switch (code) {
        case 0:
            cursor.EndOfLine();
            break;
        case 1:
            return true; // end of the picture: the rest stays transparent
        case 2:
            if (size - at < 2) return false;
            cursor.Move(data[at], data[at + 1]);
            at += 2;
            break;
        default: { // literal pixels, padded to a 16-bit boundary
            const std::size_t bytes = kind == TBmpCompression::Rle4    ? (code + 1) / 2
                                      : kind == TBmpCompression::Rle24 ? std::size_t(code) * 3
                                                                       : code;
            const std::size_t present = std::min(bytes, size - at);
            const std::uint8_t* p = data + at;
            if (kind == TBmpCompression::Rle24) {
                for (std::size_t i = 0; i + 3 <= present; i += 3)
                    cursor.Put(Color32(p[i + 2], p[i + 1], p[i]));
            } else if (kind == TBmpCompression::Rle4) {
                for (unsigned i = 0; i < code && i / 2 < present; ++i)
                    cursor.PutIndex(i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 15);
            } else {
                for (std::size_t i = 0; i < present; ++i)
                    cursor.PutIndex(p[i]);
            }
            if (present < bytes) return false;
            at += bytes + (bytes & 1);
            break;
        }
        }
    }
    return true;
}
