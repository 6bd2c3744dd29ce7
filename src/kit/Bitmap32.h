#pragma once
// TBitmap32: the program's 32-bit bitmap. One contiguous buffer of 0xAARRGGBB pixels with
// straight alpha, rows top-down, stride = width * 4. AsQImage() wraps the buffer without
// copying, so QPainter can draw on it directly.
#include "kit/Color32.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

enum TDrawMode { dmOpaque, dmBlend, dmCustom, dmTransparent };
enum TCombineMode { cmBlend, cmMerge };

// Custom combine: F is the source pixel, B the destination pixel (changed in place),
// M the master alpha.
using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, TColor32 M)>;

class TBitmap32 {
public:
    TBitmap32() = default;
    TBitmap32(int width, int height, TColor32 fill = 0);
    TBitmap32(const TBitmap32& other) = default;
    TBitmap32& operator=(const TBitmap32& other) = default;
    TBitmap32(TBitmap32&& other) noexcept;
    TBitmap32& operator=(TBitmap32&& other) noexcept;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    // Resizes; the new contents are all 0 (transparent black). Negative sizes count as 0.
    void SetSize(int width, int height);

    TColor32* Bits() { return FBits.data(); }
    const TColor32* Bits() const { return FBits.data(); }
    TColor32* ScanLine(int y) { return FBits.data() + std::size_t(y) * std::size_t(FWidth); }
    const TColor32* ScanLine(int y) const
    {
        return FBits.data() + std::size_t(y) * std::size_t(FWidth);
    }

    // Unchecked pixel access (caller keeps x, y inside the bitmap).
    TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, TColor32 c) { ScanLine(y)[x] = c; }
    // Checked pixel access: outside the bitmap reads 0 and writes nothing.
    TColor32 PixelS(int x, int y) const;
    void SetPixelS(int x, int y, TColor32 c);

    void Clear(TColor32 c = 0);

    // A QImage (Format_ARGB32) over this bitmap's own buffer, valid until the next resize.
    QImage AsQImage();
    QImage AsQImage() const;

    // How this bitmap is drawn onto others.
    TDrawMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TDrawMode m) { FDrawMode = m; }
    TCombineMode CombineMode() const { return FCombineMode; }
    void SetCombineMode(TCombineMode m) { FCombineMode = m; }
    unsigned MasterAlpha() const { return FMasterAlpha; }
    void SetMasterAlpha(unsigned a) { FMasterAlpha = a > 255 ? 255 : a; }
    const TPixelCombineEvent& OnPixelCombine() const { return FOnPixelCombine; }
    void SetOnPixelCombine(TPixelCombineEvent e) { FOnPixelCombine = std::move(e); }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<TColor32> FBits;
    TDrawMode FDrawMode = dmOpaque;
    TCombineMode FCombineMode = cmBlend;
    unsigned FMasterAlpha = 255;
    TPixelCombineEvent FOnPixelCombine;
};
