#pragma once
// TImgCrop: the frame the user drags over the picture before cropping. It has eight square
// handles outside its edges (the middle ones only while the ratio is free) and a label with
// its size and ratio; the document keeps the ratio and darkens the picture outside the frame.
#include "shapes/ImgShape.h"

#include <QString>

class TImgCrop : public TImgShape {
public:
    TImgCrop(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    // The style thumbnail: the frame filled pale yellow with its corner handles.
    void Draw(TBitmap32* ToBitmap) override;
    // The size label and the handles, in screen coordinates.
    void DrawControlPoint(TBitmap32* ToBitmap) override;
    // The frame: what changes between darkened and clear when the frame moves.
    TRect DrawBounds() const override { return NormalizeRect(FRect); }

    // Decorations for the rectangle r: image pixels for a thumbnail (IsDrawStyle), screen
    // pixels for the handles; sets the handle hit rectangles in the latter case.
    void DrawDo(const TRect& r, bool IsDrawStyle, TBitmap32& target);
    // The label of a width/height ratio: "1:1", "4:3", ...; "W:H" for another fixed ratio
    // (the picture's own); empty for a free one.
    static QString RatioLabel(float rate);
};
