#pragma once
// What an object needs from the document that owns it. The engine implements this; style
// thumbnails have no owner.
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"

// The handle pictures of the control layer, built once by the document.
struct THandleGlyphs {
    TBitmap32 Y;  // 7 x 7 yellow square, black border
    TBitmap32 G;  // 7 x 7 green square
    TBitmap32 B;  // 7 x 7 sky-blue square
    TBitmap32 W;  // 6 x 6 white square (canvas handles)
    TBitmap32 Y2; // 7 x 7 white disc, black outline, blended
    TBitmap32 G2; // 7 x 7 green disc
    TBitmap32 Y3; // 9 x 9 yellow diamond
    TBitmap32 AH; // 15 x 7 horizontal double arrow
    TBitmap32 AV; // 7 x 15 vertical double arrow
};

class TShapeOwner {
public:
    virtual ~TShapeOwner() = default;

    // View mapping: x_view = round(x * Scale) + OffsetHorz.
    virtual float Scale() const = 0;
    virtual int OffsetHorz() const = 0;
    virtual int OffsetVert() const = 0;
    // The display bitmap objects draw into by default.
    virtual TBitmap32* Bitmap() = 0;
    // True only when every pixel of the bitmap is known to be opaque (the composition over
    // an opaque picture); objects then paint without checking. False when unsure.
    virtual bool KnownOpaque(const TBitmap32& bitmap) const = 0;
    virtual const THandleGlyphs& HandleGlyphs() const = 0;
    // Shift held during the current mouse action.
    virtual bool PressSht() const = 0;
    // Ctrl held during the current mouse action.
    virtual bool PressCtl() const { return false; }
    // Fixed width/height ratio of the crop frame; -1 or 0 for a free ratio.
    virtual float CropFixedRate() const = 0;
    // An object's editing state (its handle mode) changed.
    virtual void ShapeStateChanged() = 0;
    // Keeps the document's list of selected ids: append on select, remove on unselect.
    virtual void ShapeSelectionChanged(int shapeId, bool selected) = 0;
    // The part of Bitmap() being composed (picture pixels): objects painting into Bitmap()
    // leave everything outside it alone.
    virtual TRect PaintClip() const { return TRect{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}; }
};
