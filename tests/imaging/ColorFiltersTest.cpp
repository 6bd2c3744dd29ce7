// Red-eye, colourising, mosaic blocks, the brush cone and the vignette on tiny pictures, at
// the pixels that matter.
#include "imaging/ColorFilters.h"
#include "imaging/BlendModes.h"
#include "imaging/EffectLayers.h"
#include "imaging/EffectRecipes.h"
#include "imaging/MaskFilters.h"
#include "imaging/NoiseFilters.h"
#include "kit/Blend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TColor32 Rgb(int r, int g, int b, int a = 255)
{
    return TColor32(a) << 24 | TColor32(r) << 16 | TColor32(g) << 8 | TColor32(b);
}

int AlphaAt(const TBitmap32& b, int x, int y) { return int(b.Pixel(x, y) >> 24); }

TEST(ColorFilters, RedEyeDarkensDominantRedOnly)
{
    TBitmap32 b(3, 1);
    b.SetPixel(0, 0, Rgb(255, 0, 0, 200));
    b.SetPixel(1, 0, Rgb(100, 100, 100));
    b.SetPixel(2, 0, Rgb(200, 60, 60));
    RemoveRedEye(b);
    EXPECT_EQ(b.Pixel(0, 0), Rgb(0, 0, 0, 200));
    EXPECT_EQ(b.Pixel(1, 0), Rgb(100, 100, 100));
    // f = 200 / 120 = 1.667; g = 1.775 - 1.5 = 0.275; h = 0.075625.
    const double h = 0.275 * 0.275;
    EXPECT_EQ(b.Pixel(2, 0),
              Rgb(int(std::nearbyint(200 * h)), int(std::nearbyint(60 * (1 - (1 - h) / 4))),
                  int(std::nearbyint(60 * (1 - (1 - h) / 2)))));
}

TEST(ColorFilters, MosaicBlocksCoverTheLastColumnAndKeepAlpha)
{
    TBitmap32 b(10, 1);
    for (int x = 0; x < 10; ++x)
        b.SetPixel(x, 0, Rgb(10 * x, 0, 0));
    b.SetPixel(4, 0, Rgb(0, 0, 0, 0)); // transparent: not counted, but coloured
    MosaicBitmap(b, 3, true, 0);
    EXPECT_EQ(b.Pixel(0, 0), Rgb(10, 0, 0));
    EXPECT_EQ(b.Pixel(2, 0), Rgb(10, 0, 0));
    EXPECT_EQ(b.Pixel(3, 0), Rgb(40, 0, 0)); // (30 + 50) div 2
    EXPECT_EQ(b.Pixel(4, 0), Rgb(40, 0, 0, 0));
    EXPECT_EQ(b.Pixel(8, 0), Rgb(70, 0, 0));
    EXPECT_EQ(b.Pixel(9, 0), Rgb(90, 0, 0));
    // A half-transparent pixel counts as laid over the canvas colour.
    TBitmap32 half(2, 1, Rgb(0, 0, 0, 0));
    half.SetPixel(0, 0, Rgb(0, 0, 0, 128));
    MosaicBitmap(half, 2, false, Rgb(200, 200, 200));
    const TColor32 over = BlendReg(Rgb(0, 0, 0, 128), Rgb(200, 200, 200));
    EXPECT_EQ(half.Pixel(1, 0), over & 0x00FFFFFFu);
    EXPECT_EQ(half.Pixel(0, 0), (over & 0x00FFFFFFu) | 0x80000000u);
    // Block size 0 and a 1 x 1 picture leave the picture alone.
    TBitmap32 same(4, 4, Rgb(1, 2, 3));
    same.SetPixel(1, 1, Rgb(90, 2, 3));
    MosaicBitmap(same, 0, true, 0);
    EXPECT_EQ(same.Pixel(1, 1), Rgb(90, 2, 3));
}

TEST(ColorFilters, ColorizeIsASoftLightLayerShapedLikeThePicture)
{
    TBitmap32 b(2, 1, Rgb(120, 60, 30, 77));
    TBitmap32 layer;
    FillColorKeepAlpha(layer, b, Rgb(0, 128, 255));
    EXPECT_EQ(layer.Pixel(0, 0), Rgb(0, 128, 255, 77));
    TColor32 expected = b.Pixel(0, 0);
    BlendSoftLight(Rgb(0, 128, 255, 77), expected, 255);
    ColorizeBitmap(b, Rgb(0, 128, 255));
    EXPECT_EQ(b.Pixel(1, 0), expected);
}

TEST(MaskFilters, TheBrushIsAConeWithAFlatCoreAbovePeak255)
{
    TBitmap32 piece(21, 21, Rgb(9, 9, 9));
    BrushMask(piece, 0, 0, 20, 255);
    EXPECT_EQ(AlphaAt(piece, 10, 10), 255);
    EXPECT_LT(AlphaAt(piece, 11, 10), 255);
    EXPECT_EQ(AlphaAt(piece, 0, 0), 0);
    // round(255 / 10 x (10 - 5)) = 128 (127.5 to even).
    EXPECT_EQ(AlphaAt(piece, 15, 10), 128);
    // Red-eye brush of radius 10: peak 637 is fully opaque within distance 6.
    TBitmap32 red(21, 21, Rgb(9, 9, 9));
    BrushMask(red, 0, 0, 20, 637);
    EXPECT_EQ(AlphaAt(red, 16, 10), 255);
    EXPECT_LT(AlphaAt(red, 17, 10), 255);
    // A brush of side 0 does not divide by zero.
    TBitmap32 dot(3, 3, Rgb(9, 9, 9));
    BrushMask(dot, 1, 1, 0, 200);
    EXPECT_EQ(AlphaAt(dot, 0, 0), 200);
    EXPECT_EQ(AlphaAt(dot, 1, 1), 0);
}

TEST(MaskFilters, VignetteRisesFromTheCentreToTheCorners)
{
    TBitmap32 b(4, 4, Rgb(0, 0, 0));
    VignetteMask(b, 80);
    EXPECT_EQ(AlphaAt(b, 2, 2), 0);
    // Corner pixel (0, 0) is at the full corner distance: 255 x 80 / 100 = 204.
    EXPECT_EQ(AlphaAt(b, 0, 0), 204);
    TBitmap32 none(4, 4, Rgb(0, 0, 0));
    VignetteMask(none, 0);
    EXPECT_EQ(AlphaAt(none, 0, 0), 0);
}

TEST(MaskFilters, GlowIsABandAlongTheEdgesWithRoundedCorners)
{
    // Size 50, strength 100 on 40 x 40: peak round(127.5) = 128, band round(9.5) = 10.
    TBitmap32 picture(40, 40, Rgb(1, 2, 3));
    picture.SetPixel(0, 30, Rgb(1, 2, 3, 0));
    TBitmap32 layer(40, 40, Rgb(255, 255, 255));
    ASSERT_TRUE(GlowMask(layer, picture, 50, 100));
    const struct {
        int X, Y, Alpha;
    } cases[] = {
        {0, 20, 128}, {5, 20, 64}, {10, 20, 0}, {20, 20, 0}, {20, 39, 128 - 13},
        {9, 9, 0},    {8, 9, 13},  {0, 0, 163}, {0, 30, 0},  {39, 39, 181},
    };
    // The far corners' squares reach a pixel further in: (39, 39) is hypot(10, 10) from (29, 29).
    for (const auto& c : cases)
        EXPECT_EQ(AlphaAt(layer, c.X, c.Y), c.Alpha) << c.X << "," << c.Y;
    EXPECT_EQ(layer.Pixel(5, 20) & 0x00FFFFFFu, 0x00FFFFFFu);
}

TEST(MaskFilters, AGlowNarrowerThanTwoPixelsLeavesThePictureAlone)
{
    // Size 80 on a picture 3 pixels high: band round(1.14) = 1.
    const TBitmap32 picture(10, 3, Rgb(40, 50, 60));
    TBitmap32 layer(10, 3, Rgb(255, 255, 255));
    EXPECT_FALSE(GlowMask(layer, picture, 80, 70));
    EXPECT_EQ(layer.Pixel(0, 0), Rgb(255, 255, 255));
    TBitmap32 glowing = picture;
    TEffectValues v;
    v.Value1 = 80;
    v.Value2 = 70;
    recipe::Glow(glowing, v);
    EXPECT_EQ(glowing.Pixel(0, 0), Rgb(40, 50, 60));
}

TEST(EffectRecipes, LomoIsTheCompositionOfItsSteps)
{
    TEffectValues v;
    v.Value1 = 80;
    v.Value2 = 15;
    v.Value3 = 50;
    v.Value4 = 25;
    TBitmap32 byRecipe(6, 4, Rgb(120, 140, 90)), bySteps = byRecipe;
    recipe::Lomo(byRecipe, v);
    AddNoise(bySteps, 15, true, v.Seed);
    CombineColorLayer(bySteps, Rgb(127, 127, 127), 128, BlendFreeze);
    CombineColorLayer(bySteps, HueColor(25), 60, BlendSoftLight);
    TBitmap32 shade(6, 4, Rgb(0, 0, 0));
    VignetteMask(shade, 80);
    for (int i = 0; i < 24; ++i)
        BlendDarken(shade.Bits()[i], bySteps.Bits()[i], 255);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(byRecipe.Bits()[i], bySteps.Bits()[i]) << i;
}

} // namespace
