// The gradient tool: stops at their positions along each mode, a drag shorter than a pixel,
// the selection taking the gradient alone, and the line on the control layer.
#include "support/EngineFixture.h"

#include "kit/Blend.h"
#include "shapes/ImgSelection.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor32 kRed32 = 0xFFFF0000u;
constexpr TColor32 kGreen32 = 0xFF00FF00u;
constexpr TColor32 kBlue32 = 0xFF0000FFu;
constexpr TColor32 kWhite32 = 0xFFFFFFFFu;

TColorBlend ThreeStops()
{
    TColorBlend b;
    b.Colors = {kRed32, kGreen32, kBlue32};
    b.Positions = {0.0f, 0.5f, 1.0f};
    return b;
}

TEST(GradientToolTest, StopsAtTheirPositions)
{
    // From S = (20, 30) to E = (60, 30): d = 40, green 20 pixels from S.
    const struct {
        int Mode;
        TPoint Red, Green, Blue;
    } cases[] = {
        {0, {20, 5}, {40, 50}, {60, 0}},   // linear: along x only
        {0, {0, 30}, {40, 30}, {79, 30}},  // the end colours beyond S and E
        {3, {20, 30}, {0, 30}, {79, 30}},  // reflected: green 20 pixels either side
        {1, {20, 30}, {20, 50}, {60, 30}}, // radial: by distance
        {1, {20, 30}, {32, 46}, {79, 59}}, // (12, 16) is 20 away; the last colour beyond
        // Square: one corner points from S to E, so its sides run diagonally; the
        // distance is the larger of the two diagonal coordinates times sqrt(2).
        {4, {20, 30}, {30, 40}, {60, 30}},
    };
    for (const auto& c : cases) {
        TImgView32 view;
        auto engine = MakeBlankEngine(view, 80, 60);
        engine->SetGradientStart(20, 30);
        engine->GradientDo({.Point = {60, 30}}, c.Mode, ThreeStops());
        const TBitmap32& r = engine->SrcBmp();
        EXPECT_EQ(r.Pixel(c.Red.X, c.Red.Y), kRed32) << c.Mode;
        EXPECT_EQ(r.Pixel(c.Green.X, c.Green.Y), kGreen32) << c.Mode;
        EXPECT_EQ(r.Pixel(c.Blue.X, c.Blue.Y), kBlue32) << c.Mode;
        EXPECT_TRUE(engine->Modified());
    }
}

TEST(GradientToolTest, StopsBlendOverThePicture)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 11, 3);
    engine->SetGradientStart(0, 1);
    TColorBlend b;
    b.Colors = {0x00FF0000u, 0xFFFF0000u}; // transparent to opaque red
    b.Positions = {0.0f, 1.0f};
    engine->GradientDo({.Point = {10, 1}}, 0, b);
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), kWhite32);
    EXPECT_EQ(engine->SrcBmp().Pixel(10, 2), kRed32);
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 1), MergeReg(0x80FF0000u, kWhite32));
}

TEST(GradientToolTest, NothingForAClickOrModeTwo)
{
    for (const TPoint end : {TPoint{20, 30}, TPoint{40, 30}}) {
        TImgView32 view;
        auto engine = MakeBlankEngine(view, 80, 60);
        engine->SetGradientStart(20, 30);
        engine->GradientDo({.Point = end}, end.X == 20 ? 1 : 2, ThreeStops());
        EXPECT_EQ(engine->SrcBmp().Pixel(20, 30), kWhite32);
    }
}

TEST(GradientToolTest, ControlLayerShowsTheDrag)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 80, 60);
    TBitmap32 buffer(80, 60, 0xFF000000u);
    engine->PaintControlLayer(buffer);
    const TBitmap32 before = buffer;
    engine->SetGradientStart(20, 30);
    engine->GradientDrag({.Point = {60, 30}, .Buttons = Qt::LeftButton});
    engine->PaintControlLayer(buffer);
    EXPECT_NE(buffer.Pixel(20, 24), before.Pixel(20, 24)); // the cross
    EXPECT_NE(buffer.Pixel(40, 30), before.Pixel(40, 30)); // the line
    EXPECT_EQ(buffer.Pixel(40, 40), before.Pixel(40, 40));
}

} // namespace

namespace {

TEST(GradientToolTest, OnlyTheSelectionTakesTheGradient)
{
    for (const bool lifted : {false, true}) {
        TImgView32 view;
        auto engine = MakeBlankEngine(view, 20, 10);
        engine->SetAntialiasing(false);
        engine->CreateShape(shSelection);
        engine->CurrentShape()->SetStyleId(skRectangle);
        engine->DrawShape(TPointerState{}, 2, 1, 5, 3);
        engine->CreateShapeOver(false);
        TImgSelection* selection = engine->Selection();
        ASSERT_NE(selection, nullptr);
        if (lifted) selection->SetLifted(TBitmap32(4, 3, 0xFF000000u), TPoint{2, 1});
        engine->SetGradientStart(0, 0);
        engine->GradientDo({.Point = {19, 0}}, 0, ThreeStops());
        EXPECT_EQ(engine->SrcBmp().Pixel(10, 5), kWhite32);
        EXPECT_EQ(engine->SrcBmp().Pixel(1, 1), kWhite32);
        if (lifted) {
            // The lifted pixels took it; the raster beneath them did not.
            EXPECT_EQ(engine->SrcBmp().Pixel(3, 2), kWhite32);
            EXPECT_NE(selection->SelBitmap().Pixel(1, 1), 0xFF000000u);
        } else {
            EXPECT_NE(engine->SrcBmp().Pixel(3, 2), kWhite32);
        }
    }
}

} // namespace
