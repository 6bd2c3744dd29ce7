#pragma once
// Documents for the engine benchmarks: rectangles of mixed sizes and styles over a picture,
// in the text form of object rows (the cells of tests/engine/EngineFixture.cpp).
#include "engine/ImageDraw.h"

#include <QString>

#include <memory>

// The frame of rectangle i spread over a width x height picture: sizes 150..520 x 100..400.
TRect SpreadRectangleFrame(int i, int width, int height);
// The row of rectangle i (id i + 1) with the given frame. Styles cycle with i: every corner
// style, every 5th rotated by 15 degrees, every 4th half transparent, every 3rd outline only,
// every 7th dashed, pens 1..5 wide.
QString RectangleRow(int i, const TRect& frame);
// Adds count spread rectangles and builds their objects.
void AddSpreadRectangles(TImageDraw& engine, int count);
// Builds the objects of every row; their style points follow the frame, as after creation
// by dragging.
void BuildRectangles(TImageDraw& engine);

// The picture sizes of rows at 1 megapixel (1000 x 1000) and at 24 (6000 x 4000).
struct TMegapixelSize {
    int Width, Height;
};
TMegapixelSize MegapixelSize(int megapixels);
// An engine on a width x height picture of one grey-blue (0x607080), or on a copy of the
// given picture, its bitmap laid out and drawn once.
std::unique_ptr<TImageDraw> MakeDocument(TImgView32& view, int width, int height,
                                         const TBitmap32* picture = nullptr);
