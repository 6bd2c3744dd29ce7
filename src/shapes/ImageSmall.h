#pragma once
// TImgSmall: a picture placed over the document (pasted, or a copied picture object). It keeps
// the picture at its own size, stretches it to its frame when drawn, turns with its angle and
// blends with its opacity. The document also uses one, outside the object list, to stamp the
// watermark.
#include "shapes/ImgShape.h"

#include <cstdint>

class TImgSmall : public TImgShape {
public:
    TImgSmall(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    THandleStyle HandleStyle() const override { return THandleStyle::RoundCorners; }
    void Draw(TBitmap32* ToBitmap) override;
    bool PtInShape(int X, int Y) override;
    void AdjustShape(int X1, int Y1, int X2, int Y2) override;
    TRect DrawBounds() const override;
    bool FlipPicture(bool vertical) override;
    const TBitmap32* OwnPicture() const override { return &FSrcBmp; }
    void SetOwnPicture(const TBitmap32& picture) override;

    // The picture's own size (the frame's size is Width() and Height()).
    int PictureWidth() const { return FSrcBmp.Width(); }
    int PictureHeight() const { return FSrcBmp.Height(); }
    // Rebuilds the picture stretched to the frame when the frame or the picture changed.
    void DrawPrepare();
    const TBitmap32& Prepared() const { return FTmpBmp; }
    // Draws the prepared picture with its top-left corner at (X, Y) instead of the frame's,
    // turned by the angle about its own centre; AlphaValue >= 0 replaces the opacity.
    // Call DrawPrepare first.
    void DrawByRect(TBitmap32& DstBmp, int X, int Y, int AlphaValue);
    // The picture area Draw covers now: the frame, or the bounds of the turned frame.
    TRect GetMaxRect() const;
    const TRect& MaxRect() const { return FMaxRect; }

protected:
    void ReadKindColumns(const TRow& row) override;
    void AppendKindDrawState(QByteArray& state) const override;

private:
    // Paints source (its rectangle srcRect) over the frame r, turned by the angle about r's
    // centre, with the opacity.
    void Paint(TBitmap32& target, const TRect& r, const TBitmap32& source, int opacity);

    TBitmap32 FSrcBmp;
    TBitmap32 FTmpBmp;
    TRect FMaxRect;
    // The frame size FTmpBmp was made for, and the picture it was made from.
    int FPreparedWidth = -1;
    int FPreparedHeight = -1;
    std::uint64_t FPreparedVersion = 0;
    // Changes with every new or flipped picture, so cached drawings of the old one go.
    std::uint64_t FPictureVersion = 0;
};

// Frames larger than this many pixels are drawn straight from the picture, never prepared:
// only the part inside the target is resampled then.
constexpr std::int64_t kMaxPreparedPixels = std::int64_t(1) << 24;

// Size of the bounds of a w x h rectangle turned by angle degrees, rounded to whole pixels
// with near-whole extents snapped first, so that a quarter turn swaps the sides exactly
// (3 x 2 becomes 2 x 3) whatever the parity of w + h. At least 1 x 1 for a non-empty input.
TPoint TurnedSize(int w, int h, double angle);
