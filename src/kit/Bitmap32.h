#pragma once
// TBitmap32: the program's 32-bit bitmap. One contiguous buffer of 0xAARRGGBB pixels with
// straight alpha, rows top-down, stride = width * 4. AsQImage() wraps the buffer without
// copying, so QPainter can draw on it directly.
//
// Copies are deep. ShareFrom makes a copy that shares the pixels until one of the two is
// written: every non-const access to the pixels (Bits, ScanLine, SetPixel, AsQImage, drawing
// onto the bitmap) first gives it pixels of its own. So a pointer or QImage taken before the
// sharing began must not be written through after it, and a shared bitmap written from
// several threads at once is made its own first (one call of Bits) on the starting thread.
#include "kit/Color32.h"
#include "kit/PixelBuffer.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

enum TDrawMode { dmOpaque, dmBlend, dmCustom, dmTransparent };
enum TCombineMode { cmBlend, cmMerge };

// How a bitmap is sampled when it is stretched or drawn through a transformation.
//   rkNearest: the nearest pixel; rkLinear: bilinear; rkDraft: box average along an axis that
//   shrinks, bilinear along one that grows (and at single points, as in transformations).
enum TResamplerKind { rkNearest, rkLinear, rkDraft };
// What a sample outside the bitmap reads:
//   pamUnsafe, pamSafe: the bitmap's OuterColor (both are range-checked here);
//   pamWrap: the bitmap tiled; pamTransparentEdge: transparent, so edges fade smoothly.
enum TPixelAccessMode { pamUnsafe, pamSafe, pamWrap, pamTransparentEdge };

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

    // Takes over the size and pixels of another bitmap (left empty), keeping this bitmap's
    // drawing settings; the clip rectangle becomes the whole bitmap.
    void TakePixels(TBitmap32&& other);
    // Copies size, pixels and drawing settings of another bitmap.
    void Assign(const TBitmap32& src) { *this = src; }
    // The same, with the pixels shared until one of the two bitmaps is written.
    void ShareFrom(const TBitmap32& src);
    bool SharesPixelsWith(const TBitmap32& other) const { return FBits.SharesWith(other.FBits); }
    void SetSizeFrom(const TBitmap32& src) { SetSize(src.Width(), src.Height()); }
    QRect BoundsRect() const { return QRect(0, 0, FWidth, FHeight); }
    // Sets every alpha to the given value, keeping the colours.
    void ResetAlpha(unsigned alpha = 255);

    // Drawing onto this bitmap is limited to the clip rectangle (the whole bitmap after every
    // SetSize). It is always kept inside the bitmap.
    const QRect& ClipRect() const { return FClipRect; }
    void SetClipRect(const QRect& r);
    void ResetClipRect() { FClipRect = BoundsRect(); }

    // Rectangles (x1, y1)-(x2, y2) are right and bottom exclusive and clipped to ClipRect.
    // FillRectS writes the colour as it is; FillRectTS combines it over the pixels with this
    // bitmap's combine mode (cmBlend or cmMerge).
    void FillRectS(int x1, int y1, int x2, int y2, TColor32 c);
    void FillRectS(const QRect& r, TColor32 c);
    void FillRectTS(int x1, int y1, int x2, int y2, TColor32 c);
    void FillRectTS(const QRect& r, TColor32 c);

    // Drawing this bitmap onto another one, honouring this bitmap's draw mode, combine mode,
    // master alpha and OnPixelCombine, clipped to the destination's ClipRect. Source
    // rectangles are clipped to this bitmap. Drawing onto itself draws from a copy.
    void DrawTo(TBitmap32& dst, int x = 0, int y = 0) const;
    void DrawTo(TBitmap32& dst, int x, int y, const QRect& srcRect) const;
    // The pixels as they are (as dmOpaque draws them) whatever this bitmap's draw mode.
    void CopyTo(TBitmap32& dst, int x, int y) const;
    // Stretched over dstRect through this bitmap's resampler.
    void DrawTo(TBitmap32& dst, const QRect& dstRect) const;
    void DrawTo(TBitmap32& dst, const QRect& dstRect, const QRect& srcRect) const;
    // The same seen from the destination: draws src onto this bitmap.
    void Draw(int x, int y, const TBitmap32& src) { src.DrawTo(*this, x, y); }
    void Draw(int x, int y, const QRect& srcRect, const TBitmap32& src)
    {
        src.DrawTo(*this, x, y, srcRect);
    }
    void Draw(const QRect& dstRect, const QRect& srcRect, const TBitmap32& src)
    {
        src.DrawTo(*this, dstRect, srcRect);
    }

    // Quarter turns and mirrors, in place or into another bitmap (which gets the new size;
    // dst may be this bitmap). Rotate90 turns clockwise, Rotate270 counter-clockwise.
    void Rotate90();
    void Rotate90(TBitmap32& dst) const;
    void Rotate180();
    void Rotate180(TBitmap32& dst) const;
    void Rotate270();
    void Rotate270(TBitmap32& dst) const;
    void FlipHorz();
    void FlipHorz(TBitmap32& dst) const;
    void FlipVert();
    void FlipVert(TBitmap32& dst) const;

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
    // dmTransparent skips source pixels whose colour (alpha ignored) equals OuterColor;
    // samples outside the bitmap read it under pamSafe.
    TColor32 OuterColor() const { return FOuterColor; }
    void SetOuterColor(TColor32 c) { FOuterColor = c; }

    // How this bitmap is sampled when stretched or transformed.
    TResamplerKind Resampler() const { return FResampler; }
    void SetResampler(TResamplerKind k) { FResampler = k; }
    TPixelAccessMode PixelAccessMode() const { return FPixelAccessMode; }
    void SetPixelAccessMode(TPixelAccessMode m) { FPixelAccessMode = m; }

private:
    // DrawTo's clipping, each visible row handed to row(from, to, count).
    template <class Row>
    void DrawRows(TBitmap32& dst, int x, int y, const QRect& srcRect, const Row& row) const;

    int FWidth = 0;
    int FHeight = 0;
    TPixelBuffer FBits;
    TDrawMode FDrawMode = dmOpaque;
    TCombineMode FCombineMode = cmBlend;
    unsigned FMasterAlpha = 255;
    TPixelCombineEvent FOnPixelCombine;
    TColor32 FOuterColor = 0;
    TResamplerKind FResampler = rkNearest;
    TPixelAccessMode FPixelAccessMode = pamSafe;
    QRect FClipRect;
};
