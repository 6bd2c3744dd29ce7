/*
 * Reads the EXIF orientation from an APP1 payload by walking the first IFD of its TIFF structure
 * through a bounds-checked cursor, and turns a bitmap upright by it. Reading gives 1 for anything
 * it cannot parse. Turning fills a new bitmap by fetching each output pixel from its source point,
 * then moves it over the original.
 */
#include "imaging/ExifOrientation.h"

#include <cstring>

namespace {

class TiffCursor {
public:
    TiffCursor(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : FData(data), FSize(size), FBigEndian(bigEndian)
    {
    }
    bool U16(std::size_t at, std::uint32_t& v) const
    {
        // Testing at > FSize first keeps FSize - at from wrapping round.
        if (at > FSize || FSize - at < 2) return false;
        v = FBigEndian ? (FData[at] << 8 | FData[at + 1]) : (FData[at + 1] << 8 | FData[at]);
        return true;
    }
    bool U32(std::size_t at, std::uint32_t& v) const
    {
        std::uint32_t hi = 0, lo = 0;
        // Byte order decides which half is high: little-endian has the low word at `at`, the high
        // word at at + 2.
        if (!U16(at, FBigEndian ? hi : lo) || !U16(at + 2, FBigEndian ? lo : hi)) return false;
        v = hi << 16 | lo;
        return true;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    bool FBigEndian;
};

constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kTypeShort = 3;

} // namespace

int ReadExifOrientation(const std::uint8_t* payload, std::size_t size)
{
    // 14 bytes at least: the 6-byte header plus the TIFF header's byte order, magic and IFD
    // offset.
    if (payload == nullptr || size < 6 + 8 || std::memcmp(payload, "Exif\0\0", 6) != 0) return 1;
    const std::uint8_t* tiff = payload + 6;
    const std::size_t tiffSize = size - 6;
    bool bigEndian;
    if (std::memcmp(tiff, "II*\0", 4) == 0)
        bigEndian = false;
    else if (std::memcmp(tiff, "MM\0*", 4) == 0)
        bigEndian = true;
    else
        return 1;
    const TiffCursor c(tiff, tiffSize, bigEndian);
    std::uint32_t ifd = 0, count = 0;
    if (!c.U32(4, ifd) || !c.U16(ifd, count)) return 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        // 12-byte entries follow the 2-byte count; e.g. ifd 8, i 1 gives 22. A SHORT value lies in
        // the first two bytes of the value field at +8.
        const std::size_t entry = std::size_t(ifd) + 2 + std::size_t(i) * 12;
        std::uint32_t tag = 0, type = 0, value = 0;
        // An entry past the end stops the search with 1 rather than skipping it.
        if (!c.U16(entry, tag) || !c.U16(entry + 2, type) || !c.U16(entry + 8, value)) return 1;
        if (tag == kOrientationTag)
            return (type == kTypeShort && value >= 1 && value <= 8) ? int(value) : 1;
    }
    return 1;
}

void ApplyExifOrientation(TBitmap32& bitmap, int orientation)
{
    if (orientation < 2 || orientation > 8 || bitmap.Empty()) return;
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const bool swap = OrientationSwapsSides(orientation);
    TBitmap32 out;
    // Orientation 6 on a 4x3 bitmap gives 3x4; its out(0, 0) reads in(0, 2).
    out.SetSize(swap ? h : w, swap ? w : h);
    const int ow = out.Width();
    const int oh = out.Height();
    // out(x, y) = in(sx, sy), the source point for each stored orientation.
    for (int y = 0; y < oh; ++y) {
        TColor32* dst = out.ScanLine(y);
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            dst[x] = bitmap.Pixel(sx, sy);
        }
    }
    // The new bitmap takes over the original's drawing settings.
    out.SetDrawMode(bitmap.DrawMode());
    out.SetCombineMode(bitmap.CombineMode());
    out.SetMasterAlpha(bitmap.MasterAlpha());
    out.SetOnPixelCombine(bitmap.OnPixelCombine());
    // The source is replaced only once every pixel has been read from it.
    bitmap = std::move(out);
}
