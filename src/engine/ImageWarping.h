#pragma once
// The warping brush of the warping and zoom-lens tools: pixels pushed along the mouse
// (warp), bulged or pinched under the brush (zoom), turned (twirl) or petalled (flower). It
// keeps an untouched copy of the picture and a field of displacement vectors; every mouse
// move adds the brush's vectors into the field and renders the brush's square of the picture
// again from the copy through the field, so strokes accumulate without blurring.
//
// The field holds vectors only where a brush has been (in tiles), so a dab costs what the
// brush covers whatever the picture's size.
#include "engine/TileGrid.h"
#include "kit/Bitmap32.h"
#include "kit/VectorMap.h"
#include "shapes/Geometry.h"

#include <Qt>

#include <cstdint>

enum TBrushTool { btWarp = 0, btZoom = 1, btTwirl = 2, btFlower = 3 };
enum TBrushToolMode { btmLeft = 0, btmRight = 1 };

// The brush's weight profile over normalised brush coordinates (-1..1 both ways).
class TGenericBrush {
public:
    float Pressure() const { return FPressure; }
    // 0..1
    void SetPressure(float v);
    float Pinch() const { return FPinch; }
    // -1..1: above 0 a flat-topped brush, below 0 a pointed one.
    void SetPinch(float v);
    float Feather() const { return FFeather; }
    // 0..1: how far in from the rim the weight reaches its full value.
    void SetFeather(float v);
    // Feather profile x pinch profile x pressure at the distance hypot(x, y), 0..1.
    float Weight(float x, float y) const;

private:
    float FPressure = 1;
    float FPinch = 0;
    float FFeather = 0;
};

// Displacement vectors (16.16 fixed point, in pixels) over a picture, stored in square tiles
// that exist only once written; cells never written read zero.
class TWarpField {
public:
    void SetSize(int width, int height) { FTiles.Reset(width, height); }
    int Width() const { return FTiles.Width(); }
    int Height() const { return FTiles.Height(); }
    TFixedVector At(int x, int y) const;
    void Set(int x, int y, TFixedVector v);
    // Bilinear between cells at a 16.16 cell position; beyond the edges the edge cells hold.
    TFixedVector Interpolated(std::int64_t x, std::int64_t y) const;
    // Tiles written so far.
    int TileCount() const { return FTiles.TileCount(); }

private:
    TTileGrid<TFixedVector> FTiles;
};

class TImgWarping {
public:
    // picture is changed in place by every move and must outlive the brush.
    TImgWarping(TBitmap32& picture, TBrushTool tool);

    // A brush of BrushSize x BrushSize cells at Pressure percent (pinch 0, feather 0.12).
    void UpdateBrush(int BrushSize, int Pressure);
    // Picture coordinates; events without the left or the right button do nothing. The left
    // button works in the tool's left mode, the right one in its right mode.
    void MouseDown(Qt::MouseButtons buttons, int X, int Y);
    void MouseMove(Qt::MouseButtons buttons, int X, int Y);

    TBrushToolMode BrushMode() const { return FBrushMode; }
    const TWarpField& Field() const { return FField; }
    // Rendered by the last move (clipped to the picture), and all rendered since creation.
    const TRect& DstClip() const { return FDstClip; }
    const TRect& SampleClipRect() const { return FSampleClipRect; }

private:
    void BuildBrush(TBrushToolMode mode);
    bool TakeMode(Qt::MouseButtons buttons);
    TPoint BrushCorner(int X, int Y) const;
    void Render(const TRect& area);

    TBitmap32 FSrc;
    TBitmap32* FDst;
    TBrushTool FBrushTool;
    TBrushToolMode FBrushMode = btmLeft;
    TWarpField FField;
    TVectorMap FCurrentBrush[2];
    TVectorMap FTempMap;
    TGenericBrush FGenericBrush;
    TPoint FLastPos;
    TFixedVector FLastDelta;
    TRect FDstClip;
    TRect FSampleClipRect;
};
