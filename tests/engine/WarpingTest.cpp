// The warping brush: the weight profile, the field that strokes build, the pixels rendered
// through it, and the brush kept to the picture at every edge.
#include "engine/ImageWarping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Red encodes x and green encodes y, so a displaced pixel tells where it was read from.
TBitmap32 Ramp(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, 0xFF000000u | TColor32(x % 256) << 16 | TColor32(y % 256) << 8 | 0x40);
    return b;
}

double FieldX(const TImgWarping& w, int x, int y) { return w.Field().At(x, y).X / 65536.0; }
double FieldY(const TImgWarping& w, int x, int y) { return w.Field().At(x, y).Y / 65536.0; }

TEST(WarpingTest, BrushWeightProfiles)
{
    const struct {
        float Pressure, Pinch, Feather, X, Y, Weight;
    } cases[] = {
        {1, 0, 0, 0, 0, 1},          // pinch 0: 1 - d
        {1, 0, 0, 0.6f, 0.8f, 0},    // the rim
        {1, 0, 0, 0.3f, 0.4f, 0.5f}, // d = 0.5
        {0.5f, 0, 0, 0.3f, 0.4f, 0.25f},
        {1, 0, 0.25f, 0, 0.9f, 0.1f * 0.1f / 0.25f}, // feathered towards the rim
        {1, 1, 0, 0.5f, 0.5f, 1},                    // flat top
        {1, -1, 0, 0, 0, 1},                         // a single point
        {1, -1, 0, 0.1f, 0, 0},
        {1, 0.5f, 0, 0.5f, 0, float(std::pow(1 - std::pow(0.5, 2.0), 0.5))},
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TGenericBrush brush;
        brush.SetPressure(c.Pressure);
        brush.SetPinch(c.Pinch);
        brush.SetFeather(c.Feather);
        EXPECT_NEAR(brush.Weight(c.X, c.Y), c.Weight, 1e-5)
            << c.Pressure << " " << c.Pinch << " " << c.Feather << " at " << c.X << ", " << c.Y;
    }
    TGenericBrush brush;
    brush.SetPressure(3);
    brush.SetPinch(-5);
    brush.SetFeather(-1);
    EXPECT_EQ(brush.Pressure(), 1);
    EXPECT_EQ(brush.Pinch(), -1);
    EXPECT_EQ(brush.Feather(), 0);
}

TEST(WarpingTest, ZeroPressureRendersThePictureUnchanged)
{
    for (TBrushTool tool : {btWarp, btZoom, btTwirl, btFlower}) {
        TBitmap32 picture = Ramp(40, 30);
        const TBitmap32 before = picture;
        TImgWarping warping(picture, tool);
        warping.UpdateBrush(16, 0);
        warping.MouseDown(Qt::LeftButton, 10, 10);
        for (int x = 10; x <= 30; x += 5)
            warping.MouseMove(Qt::LeftButton, x, 12);
        warping.MouseMove(Qt::RightButton, 20, 20);
        EXPECT_FALSE(warping.SampleClipRect().IsEmpty()) << tool;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                ASSERT_EQ(picture.Pixel(x, y), before.Pixel(x, y))
                    << tool << " at " << x << ", " << y;
    }
}

TEST(WarpingTest, WarpFollowsHalfTheMovementSmoothed)
{
    TBitmap32 picture = Ramp(60, 60);
    TImgWarping warping(picture, btWarp);
    warping.UpdateBrush(21, 100); // odd: the centre cell has weight 1
    warping.MouseDown(Qt::LeftButton, 30, 30);
    warping.MouseMove(Qt::LeftButton, 34, 30);
    // Half of the 4-pixel step: the pixel under the brush's centre shows the one 2 pixels
    // behind it.
    EXPECT_NEAR(FieldX(warping, 34, 30), -2, 1e-4);
    EXPECT_EQ(FieldY(warping, 34, 30), 0);
    EXPECT_EQ(picture.Pixel(34, 30), Ramp(60, 60).Pixel(32, 30));
    // Standing still still pushes by half the last step: the field there read one pixel back
    // (weight 0.9 gave -1.8) plus -1.
    warping.MouseMove(Qt::LeftButton, 34, 30);
    EXPECT_NEAR(FieldX(warping, 34, 30), -2.8, 1e-3);
}

TEST(WarpingTest, ButtonsChooseTheToolsDirection)
{
    // A cell right of the brush's centre reads nearer the centre when the zoom enlarges
    // (negative x) and further out when it shrinks; the twirl turns one way or the other.
    const struct {
        TBrushTool Tool;
        Qt::MouseButton Button;
        bool Positive;
        bool AlongX;
    } cases[] = {
        {btZoom, Qt::LeftButton, false, true},
        {btZoom, Qt::RightButton, true, true},
        {btTwirl, Qt::LeftButton, true, false},
        {btTwirl, Qt::RightButton, false, false},
    };
    for (const auto& c : cases) {
        TBitmap32 picture = Ramp(60, 60);
        TImgWarping warping(picture, c.Tool);
        warping.UpdateBrush(21, 100);
        warping.MouseDown(c.Button, 30, 30);
        warping.MouseMove(c.Button, 30, 30);
        EXPECT_EQ(warping.BrushMode(), c.Button == Qt::LeftButton ? btmLeft : btmRight);
        const double v = c.AlongX ? FieldX(warping, 35, 30) : FieldY(warping, 35, 30);
        EXPECT_EQ(v > 0, c.Positive) << c.Tool << " " << c.Button << ": " << v;
        EXPECT_NE(v, 0);
    }
    // Without a button nothing happens.
    TBitmap32 picture = Ramp(60, 60);
    TImgWarping warping(picture, btZoom);
    warping.UpdateBrush(21, 100);
    warping.MouseDown(Qt::NoButton, 30, 30);
    warping.MouseMove(Qt::NoButton, 30, 30);
    EXPECT_EQ(warping.Field().TileCount(), 0);
    EXPECT_TRUE(warping.SampleClipRect().IsEmpty());
}

TEST(WarpingTest, BrushKeptToThePictureAtEveryEdge)
{
    const struct {
        int X, Y;
        TRect Clip;
    } cases[] = {
        {0, 0, {0, 0, 10, 10}},
        {39, 29, {29, 19, 40, 30}},
        {-100, 15, {}},
        {1 << 30, -(1 << 30), {}},
    };
    for (const auto& c : cases) {
        TBitmap32 picture = Ramp(40, 30);
        TImgWarping warping(picture, btZoom);
        warping.UpdateBrush(20, 100);
        warping.MouseDown(Qt::LeftButton, c.X, c.Y);
        warping.MouseMove(Qt::LeftButton, c.X, c.Y);
        if (c.Clip.IsEmpty())
            EXPECT_TRUE(warping.DstClip().IsEmpty()) << c.X << ", " << c.Y;
        else
            EXPECT_EQ(warping.DstClip(), c.Clip) << c.X << ", " << c.Y;
    }
    // Brushes of no size or of one cell divide by nothing.
    for (int size : {0, 1}) {
        TBitmap32 picture = Ramp(10, 10);
        const TBitmap32 before = picture;
        TImgWarping warping(picture, btZoom);
        warping.UpdateBrush(size, 100);
        warping.MouseDown(Qt::LeftButton, 5, 5);
        warping.MouseMove(Qt::LeftButton, 5, 5);
        EXPECT_EQ(picture.Pixel(5, 5), before.Pixel(5, 5)) << size;
    }
}

TEST(WarpingTest, FieldHoldsOnlyTheTilesUnderTheBrush)
{
    TBitmap32 picture(2000, 1500, 0xFF808080u);
    TImgWarping warping(picture, btZoom);
    warping.UpdateBrush(40, 100);
    warping.MouseDown(Qt::LeftButton, 1000, 700);
    warping.MouseMove(Qt::LeftButton, 1000, 700);
    EXPECT_GT(warping.Field().TileCount(), 0);
    EXPECT_LE(warping.Field().TileCount(), 4);
}

} // namespace
