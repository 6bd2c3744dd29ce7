// Quarter turns and mirrors of a bitmap.
#include "kit/Bitmap32.h"

#include <algorithm>
#include <utility>

namespace {

// Builds the turned pixels into a fresh bitmap; pick(x, y) is the pixel for (x, y). The new
// picture is filled in square tiles: the source pixels of one tile lie on a few dozen rows,
// which stay in the cache while the tile's rows are written.
template <typename Pick> TBitmap32 Remapped(int width, int height, Pick pick)
{
    constexpr int kTile = 64;
    TBitmap32 out;
    out.SetSize(width, height);
    for (int top = 0; top < out.Height(); top += kTile) {
        const int bottom = std::min(top + kTile, out.Height());
        for (int left = 0; left < out.Width(); left += kTile) {
            const int right = std::min(left + kTile, out.Width());
            for (int y = top; y < bottom; ++y) {
                TColor32* row = out.ScanLine(y);
                for (int x = left; x < right; ++x)
                    row[x] = pick(x, y);
            }
        }
    }
    return out;
}

// Moves the new pixels into dst, keeping dst's drawing settings.
void TakePixels(TBitmap32& dst, const TBitmap32& pixels)
{
    dst.SetSize(pixels.Width(), pixels.Height());
    std::copy(pixels.Bits(), pixels.Bits() + std::size_t(pixels.Width()) * pixels.Height(),
              dst.Bits());
}

} // namespace

void TBitmap32::Rotate90(TBitmap32& dst) const
{
    // Clockwise: destination (x, y) shows source (y, H - 1 - x).
    const int h = FHeight;
    TakePixels(dst, Remapped(FHeight, FWidth, [&](int x, int y) { return Pixel(y, h - 1 - x); }));
}

void TBitmap32::Rotate270(TBitmap32& dst) const
{
    // Counter-clockwise: destination (x, y) shows source (W - 1 - y, x).
    const int w = FWidth;
    TakePixels(dst, Remapped(FHeight, FWidth, [&](int x, int y) { return Pixel(w - 1 - y, x); }));
}

void TBitmap32::Rotate180(TBitmap32& dst) const
{
    if (&dst != this) dst.SetSize(FWidth, FHeight);
    const TColor32* begin = FBits.data();
    const std::size_t n = FBits.size();
    if (&dst == this)
        std::reverse(dst.Bits(), dst.Bits() + n);
    else
        std::reverse_copy(begin, begin + n, dst.Bits());
}

void TBitmap32::FlipHorz(TBitmap32& dst) const
{
    if (&dst != this) dst.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y) {
        const TColor32* s = ScanLine(y);
        TColor32* d = dst.ScanLine(y);
        if (&dst == this)
            std::reverse(d, d + FWidth);
        else
            std::reverse_copy(s, s + FWidth, d);
    }
}

void TBitmap32::FlipVert(TBitmap32& dst) const
{
    if (&dst == this) {
        TBitmap32& self = dst;
        for (int y = 0; y < FHeight / 2; ++y)
            std::swap_ranges(self.ScanLine(y), self.ScanLine(y) + FWidth,
                             self.ScanLine(FHeight - 1 - y));
        return;
    }
    dst.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
        std::copy(ScanLine(FHeight - 1 - y), ScanLine(FHeight - 1 - y) + FWidth, dst.ScanLine(y));
}

void TBitmap32::Rotate90() { Rotate90(*this); }
void TBitmap32::Rotate180() { Rotate180(*this); }
void TBitmap32::Rotate270() { Rotate270(*this); }
void TBitmap32::FlipHorz() { FlipHorz(*this); }
void TBitmap32::FlipVert() { FlipVert(*this); }
