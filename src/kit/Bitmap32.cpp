/*
 * Sets up, moves, shares and resizes a bitmap's pixel buffer together with its drawing settings,
 * and gives checked pixel access and a QImage view over the buffer. Moves and TakePixels leave the
 * source at 0 x 0 with a cleared buffer, so its size and buffer agree. SetSize and TakePixels
 * reset the clip rectangle to the new bounds, and SetClipRect trims to them, which keeps ClipRect
 * inside the bitmap.
 */
#include "kit/Bitmap32.h"

#include <algorithm>
#include <utility>

TBitmap32::TBitmap32(int width, int height, TColor32 fill)
{
    // SetSize's clamping applies here too: TBitmap32(-5, 10) becomes 0 x 0, and Clear then has
    // nothing to fill.
    SetSize(width, height);
    Clear(fill);
}

TBitmap32::TBitmap32(TBitmap32&& other) noexcept { *this = std::move(other); }

TBitmap32& TBitmap32::operator=(TBitmap32&& other) noexcept
{
    // Without this guard a self-move would move the buffer onto itself and then clear it.
    if (this != &other) {
        FWidth = std::exchange(other.FWidth, 0);
        FHeight = std::exchange(other.FHeight, 0);
        FBits = std::move(other.FBits);
        // Cleared explicitly so the moved-from buffer matches its 0 x 0 size, whatever a
        // moved-from TPixelBuffer holds.
        other.FBits.clear();
        FDrawMode = other.FDrawMode;
        FCombineMode = other.FCombineMode;
        FMasterAlpha = other.FMasterAlpha;
        FOnPixelCombine = std::move(other.FOnPixelCombine);
        FOuterColor = other.FOuterColor;
        FResampler = other.FResampler;
        FPixelAccessMode = other.FPixelAccessMode;
        FClipRect = std::exchange(other.FClipRect, QRect());
    }
    return *this;
}

void TBitmap32::ShareFrom(const TBitmap32& src)
{
    if (this == &src) return;
    FWidth = src.FWidth;
    FHeight = src.FHeight;
    FBits.ShareFrom(src.FBits);
    FDrawMode = src.FDrawMode;
    FCombineMode = src.FCombineMode;
    FMasterAlpha = src.FMasterAlpha;
    FOnPixelCombine = src.FOnPixelCombine;
    FOuterColor = src.FOuterColor;
    FResampler = src.FResampler;
    FPixelAccessMode = src.FPixelAccessMode;
    FClipRect = src.FClipRect;
}

void TBitmap32::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A zero in either dimension empties both, so 0 x 7 becomes 0 x 0.
    if (width == 0 || height == 0) width = height = 0;
    FWidth = width;
    FHeight = height;
    // The product is taken in size_t: 50000 x 50000 is 2.5e9 pixels and would overflow int.
    FBits.AssignZero(std::size_t(width) * std::size_t(height));
    ResetClipRect();
}

void TBitmap32::TakePixels(TBitmap32&& other)
{
    if (this == &other) return;
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FBits = std::move(other.FBits);
    other.FBits.clear();
    // The source's clip becomes its now empty bounds, and this bitmap's clip becomes its new
    // bounds.
    other.ResetClipRect();
    ResetClipRect();
}

// Example: QRect(-10, -10, 50, 50) on a 30 x 20 bitmap becomes QRect(0, 0, 30, 20).
void TBitmap32::SetClipRect(const QRect& r) { FClipRect = r.intersected(BoundsRect()); }

void TBitmap32::ResetAlpha(unsigned alpha)
{
    // Alpha is clamped, so 300 becomes 255, then shifted into the top byte.
    const TColor32 a = TColor32(alpha > 255 ? 255 : alpha) << 24;
    for (TColor32& c : FBits)
        c = (c & 0x00FFFFFFu) | a;
}

TColor32 TBitmap32::PixelS(int x, int y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
    return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c)
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    SetPixel(x, y, c);
}

void TBitmap32::Clear(TColor32 c) { std::fill(FBits.begin(), FBits.end(), c); }

QImage TBitmap32::AsQImage()
{
    if (Empty()) return QImage();
    // The QImage does not own the buffer; the stride is the row width in bytes.
    return QImage(reinterpret_cast<uchar*>(FBits.data()), FWidth, FHeight, FWidth * 4,
                  QImage::Format_ARGB32);
}

QImage TBitmap32::AsQImage() const
{
    if (Empty()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(FBits.data()), FWidth, FHeight, FWidth * 4,
                  QImage::Format_ARGB32);
}
