// The filters of the one-click effects on tiny pictures, checked at the pixels that matter
// against values worked out by hand, and the recipes against the composition of their steps.
#include "support/SamePixels.h"

#include "imaging/ColorAdjust.h"
#include "imaging/EffectLayers.h"
#include "imaging/EffectRecipes.h"
#include "imaging/ImageResize.h"
#include "imaging/NoiseFilters.h"
#include "imaging/SharpenFilters.h"
#include "kit/Blend.h"
#include "kit/Filters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TColor32 Rgb(int r, int g, int b, int a = 255)
{
    // Packs a channel in each byte, alpha in the top byte and blue in the bottom one.
    return TColor32(a) << 24 | TColor32(r) << 16 | TColor32(g) << 8 | TColor32(b);
}

// A 3 x 3 picture of `around` with `centre` in the middle.
TBitmap32 Spot(TColor32 around, TColor32 centre)
{
    TBitmap32 b(3, 3, around);
    b.SetPixel(1, 1, centre);
    return b;
}

// A small picture with colour everywhere, for comparing recipes with their steps.
TBitmap32 Pattern()
{
    TBitmap32 b(7, 5);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y,
                       Rgb(30 * x + 10, 200 - 35 * y, (x * y * 23) % 256, y == 4 ? 128 : 255));
    return b;
}

TEST(EffectFilters, SharpenWeighsTheNeighboursAndTakesTheCentreBeyondTheEdge)
{
    TBitmap32 b = Spot(Rgb(50, 50, 50), Rgb(100, 50, 50));
    SharpenBitmap(b);
    // Centre: (28 x 100 - 12 x 50) / 16 = 137.5, truncated.
    EXPECT_EQ(b.Pixel(1, 1), Rgb(137, 50, 50));
    // Top-left: five outside neighbours count as itself (50); the inside corner is 100:
    // (28 x 50 - 2 x 4 x 50 - 3 x 50 - 100) / 16 = 46.875.
    EXPECT_EQ(b.Pixel(0, 0), Rgb(46, 50, 50));
    // Kernel B weighs corners by 2: (28 x 50 - 4 x 50 - 2 x 150 - 2 x 100) / 16 = 43.75.
    TBitmap32 odd = Spot(Rgb(50, 50, 50), Rgb(100, 50, 50));
    // The second argument selects kernel B.
    SharpenBitmap(odd, 1);
    EXPECT_EQ(odd.Pixel(0, 0), Rgb(43, 50, 50));
    // Flat areas stay flat (the kernel sums to 16), alpha included.
    TBitmap32 flat(4, 4, Rgb(9, 99, 199, 77));
    SharpenBitmap(flat);
    // The comparison is against a freshly built flat picture, so alpha 77 must also survive.
    EXPECT_TRUE(SamePixels(flat, TBitmap32(4, 4, Rgb(9, 99, 199, 77))));
}

TEST(EffectFilters, SmoothingLeavesTheBorderAndSmallPictures)
{
    TBitmap32 b = Spot(Rgb(0, 0, 0), Rgb(160, 0, 0));
    Smooth3x3(b);
    // 40 is a quarter of 160, and the border pixel is left at 0.
    EXPECT_EQ(b.Pixel(1, 1), Rgb(40, 0, 0));
    EXPECT_EQ(b.Pixel(0, 1), Rgb(0, 0, 0));
    TBitmap32 narrow(2, 5, Rgb(1, 2, 3));
    narrow.SetPixel(0, 2, Rgb(200, 2, 3));
    const TBitmap32 before = narrow;
    Smooth3x3(narrow);
    // A picture two pixels wide has no interior pixel, so nothing changes.
    EXPECT_TRUE(SamePixels(narrow, before));
}

TEST(EffectFilters, SoftenMovesAThirdTowardsTheWindowMean)
{
    TBitmap32 b = Spot(Rgb(0, 0, 0), Rgb(90, 0, 0));
    SoftenBitmap(b, 1);
    // Centre: mean 90 / 9 = 10; 90 + (10 - 90) div 3 = 64. Corner: mean 90 div 4 = 22; 22 div 3.
    EXPECT_EQ(b.Pixel(1, 1), Rgb(64, 0, 0));
    EXPECT_EQ(b.Pixel(0, 0), Rgb(7, 0, 0));
    // Transparent pixels neither count nor change.
    TBitmap32 holes = Spot(Rgb(0, 0, 0, 0), Rgb(90, 0, 0));
    holes.SetPixel(0, 0, Rgb(30, 0, 0));
    SoftenBitmap(holes, 1);
    EXPECT_EQ(holes.Pixel(1, 1), Rgb(90 + (60 - 90) / 3, 0, 0));
    EXPECT_EQ(holes.Pixel(2, 2), Rgb(0, 0, 0, 0));
    // A larger radius over a wider picture agrees with the plain window mean.
    TBitmap32 wide = Pattern();
    SoftenBitmap(wide, 2);
    const TBitmap32 source = Pattern();
    const int x = 3, y = 2;
    int sum = 0, count = 0;
    // Radius 2 around (3, 2) covers columns 1..5 and rows 0..4, which is 25 pixels.
    for (int j = 0; j <= 4; ++j)
        for (int i = 1; i <= 5; ++i, ++count)
            sum += int((source.Pixel(i, j) >> 16) & 0xFF);
    const int v = int((source.Pixel(x, y) >> 16) & 0xFF);
    // The expected value uses C++ division truncating toward zero, for both the mean and the
    // third.
    EXPECT_EQ(int((wide.Pixel(x, y) >> 16) & 0xFF), v + (sum / count - v) / 3);
}

TEST(EffectFilters, DenoiseTakesTheMeanWhenAnyChannelIsNearIt)
{
    TBitmap32 b = Spot(Rgb(0, 0, 0), Rgb(90, 0, 0));
    DenoiseBitmap(b, 1, 5);
    // Green and blue equal their means, so the pixel becomes the means.
    EXPECT_EQ(b.Pixel(1, 1), Rgb(10, 0, 0));
    EXPECT_EQ(b.Pixel(0, 0), Rgb(22, 0, 0));
    TBitmap32 far = Spot(Rgb(0, 0, 0), Rgb(90, 90, 90));
    DenoiseBitmap(far, 1, 5);
    // All three channels are 80 away from their mean of 10, far beyond the threshold of 5, so the
    // pixel is kept.
    EXPECT_EQ(far.Pixel(1, 1), Rgb(90, 90, 90));
}

TEST(EffectFilters, SmallTransparentAndNegativeCasesChangeNothing)
{
    const TBitmap32 small = [] {
        TBitmap32 b(2, 5, Rgb(10, 20, 30));
        b.SetPixel(1, 1, Rgb(250, 20, 30));
        return b;
    }();
    const TBitmap32 clear(4, 4, Rgb(10, 20, 30, 0));
    // These cases are a picture too narrow for a radius of 3, a negative radius and noise of
    // amount 0, each also run on a fully transparent picture.
    const std::function<void(TBitmap32&)> filters[] = {
        [](TBitmap32& b) { SoftenBitmap(b, 3); },
        [](TBitmap32& b) { DenoiseBitmap(b, 3, 255); },
        [](TBitmap32& b) { SoftenBitmap(b, -4); },
        [](TBitmap32& b) { AddNoise(b, 0, false, 7); },
    };
    for (const auto& filter : filters) {
        TBitmap32 a = small;
        filter(a);
        EXPECT_TRUE(SamePixels(a, small));
        TBitmap32 c = clear;
        filter(c);
        EXPECT_TRUE(SamePixels(c, clear));
    }
    TBitmap32 c = clear;
    AddNoise(c, 50, false, 7);
    AdjustLightness(c, 60);
    EXPECT_TRUE(SamePixels(c, clear));
}

TEST(EffectFilters, NoiseIsRepeatableAndStaysInItsRange)
{
    TBitmap32 a(16, 16, Rgb(100, 100, 100)), b = a;
    AddNoise(a, 10, false, 42);
    AddNoise(b, 10, false, 42);
    EXPECT_TRUE(SamePixels(a, b));
    bool changed = false;
    for (int i = 0; i < 256; ++i) {
        const TColor32 c = a.Bits()[i];
        for (int shift : {0, 8, 16}) {
            const int v = int((c >> shift) & 0xFF);
            // Amount 10 around 100 must stay within 95..104, and alpha must stay 255.
            EXPECT_GE(v, 95);
            EXPECT_LE(v, 104);
            changed = changed || v != 100;
        }
        EXPECT_EQ(c >> 24, 255u);
    }
    EXPECT_TRUE(changed);
    // A pixel's noise is its own: a transparent pixel before it changes nothing after it.
    TBitmap32 holed(16, 16, Rgb(100, 100, 100));
    holed.SetPixel(0, 0, Rgb(100, 100, 100, 0));
    AddNoise(holed, 10, false, 42);
    // Pixel 0 is skipped, and every later pixel must match the unholed run with the same seed.
    for (int i = 1; i < 256; ++i)
        EXPECT_EQ(holed.Bits()[i], a.Bits()[i]);
    TBitmap32 mono(16, 16, Rgb(100, 100, 100));
    AddNoise(mono, 30, true, 3);
    for (int i = 0; i < 256; ++i) {
        const TColor32 c = mono.Bits()[i];
        // In monochrome noise, all three channels of each pixel receive the same value.
        EXPECT_EQ((c >> 16) & 0xFF, c & 0xFF);
        EXPECT_EQ((c >> 8) & 0xFF, c & 0xFF);
    }
}

TEST(EffectLayers, PercentagesAreExactIntegers)
{
    const struct {
        int Value, Hundredths, Alpha;
    } cases[] = {{50, 255, 128}, {10, 255, 26},   {30, 255, 76}, {100, 255, 255},
                 {0, 255, 0},    {100, 175, 175}, {2, 175, 4},   {6, 175, 10}};
    // The alpha is value x hundredths / 100 rounded half to even: 2 x 1.75 = 3.5 gives 4, and 6 x
    // 1.75 = 10.5 gives 10.
    for (const auto& c : cases)
        EXPECT_EQ(ScaledAlpha(c.Value, c.Hundredths), c.Alpha) << c.Value << " " << c.Hundredths;
    EXPECT_EQ(PercentAlpha(50), 128);
    EXPECT_EQ(HueColor(0), Rgb(255, 0, 0));
    EXPECT_EQ(HueColor(120), Rgb(0, 255, 0));
}

TEST(EffectRecipes, GreyAndInvertKeepAlpha)
{
    TBitmap32 b(1, 1, Rgb(100, 150, 200, 90));
    recipe::Grayscale(b, {});
    // (61 x 100 + 174 x 150 + 21 x 200) shr 8 = 142.
    EXPECT_EQ(b.Pixel(0, 0), Rgb(142, 142, 142, 90));
    TBitmap32 c(1, 1, Rgb(100, 150, 200, 90));
    recipe::Invert(c, {});
    EXPECT_EQ(c.Pixel(0, 0), Rgb(155, 105, 55, 90));
}

void Layer(TBitmap32& b, TColor32 colour, int alpha, TBlendModeFunc mode)
{
    // A single colour at the given alpha, blended by mode into each destination pixel in place at
    // full master strength.
    const TColor32 f = (colour & 0xFFFFFF) | TColor32(alpha) << 24;
    for (int i = 0; i < b.Width() * b.Height(); ++i)
        mode(f, b.Bits()[i], 255);
}

// The style picture resized to the picture, laid over it at 40 % (alpha 102) in mode.
void StyleLayer(TBitmap32& b, const TBitmap32& style, TBlendModeFunc mode)
{
    TBitmap32 layer;
    ResizeBitmap32(style, layer, b.Width(), b.Height());
    // 102 is 40 % of 255. The resized style supplies the colour, and the alpha is forced to 102.
    for (int i = 0; i < b.Width() * b.Height(); ++i)
        mode((layer.Bits()[i] & 0xFFFFFF) | 102u << 24, b.Bits()[i], 255);
}

TEST(EffectRecipes, EachRecipeIsTheCompositionOfItsSteps)
{
    // A style picture of another size than the picture, so resizing shows.
    TBitmap32 style(3, 2, Rgb(250, 240, 20));
    style.SetPixel(1, 1, Rgb(10, 90, 200));
    TEffectValues v;
    v.Value = 40;
    v.Value1 = 70;
    v.Value2 = 200;
    // Seed 9 is the seed the noise steps use.
    v.Seed = 9;
    v.Mask = &style;
    const struct {
        const char* Name;
        std::function<void(TBitmap32&, const TEffectValues&)> Recipe;
        std::function<void(TBitmap32&)> Steps;
    } cases[] = {
        {"sharpen", recipe::Sharpen,
         [](TBitmap32& b) {
             for (int i = 0; i < 40; ++i)
                 SharpenBitmap(b);
         }},
        {"soften", recipe::Soften, [](TBitmap32& b) { SoftenBitmap(b, 41); }},
        {"noise", recipe::AddNoise, [](TBitmap32& b) { AddNoise(b, 120, false, 9); }},
        {"denoise", recipe::Denoise, [](TBitmap32& b) { DenoiseBitmap(b, 3, 40); }},
        {"lighten", recipe::IncreaseLight,
         [](TBitmap32& b) { Layer(b, 0xFFFFFF, 102, BlendSoftLight); }},
        {"darken", recipe::ReduceLight, [](TBitmap32& b) { Layer(b, 0, 102, BlendSoftLight); }},
        {"warmer", recipe::Attemper,
         [](TBitmap32& b) { Layer(b, Rgb(0xAA, 0x69, 0x2F), 102, BlendSoftLight); }},
        {"lightness", recipe::Lightness, [](TBitmap32& b) { AdjustLightness(b, 40); }},
        {"yellowing", recipe::Yellowing,
         [](TBitmap32& b) { Layer(b, Rgb(255, 255, 0), 70, BlendColorBurn); }},
        {"monochrome", recipe::Monochrome,
         [](TBitmap32& b) {
             ColorToGrayscale(b, b);
             Layer(b, HueColor(200), 178, BlendSoftLight);
         }},
        {"cold blue", recipe::ColdBlue,
         [](TBitmap32& b) {
             SoftenBitmap(b, 4);
             AdjustContrast(b, 60);
             AdjustHueSaturation(b, 0, -100);
             Layer(b, HueColor(210), 40, BlendOverlay);
             AdjustBrightness(b, -20);
             Layer(b, 0xFFFFFF, 166, BlendSoftLight);
         }},
        {"old photo", recipe::OldPhoto,
         [](TBitmap32& b) {
             // The toned copy is a greyscale version of the picture, warmed and given noise, then
             // mixed back over the original at 178.
             TBitmap32 toned;
             ColorToGrayscale(toned, b);
             Layer(toned, HueColor(30), 255, BlendSoftLight);
             AddNoise(toned, 200, true, 9);
             for (int i = 0; i < b.Width() * b.Height(); ++i)
                 b.Bits()[i] = BlendRegEx(toned.Bits()[i], b.Bits()[i], 178);
         }},
        {"sunshine", recipe::StyleSunshine,
         [&style](TBitmap32& b) { StyleLayer(b, style, BlendReflect); }},
        {"sunny", recipe::StyleScreen,
         [&style](TBitmap32& b) { StyleLayer(b, style, BlendScreen); }},
        {"star", recipe::StyleStar,
         [&style](TBitmap32& b) { StyleLayer(b, style, BlendSoftLight); }},
        {"snow", recipe::StyleSnow,
         [&style](TBitmap32& b) {
             AdjustBrightness(b, -30);
             AdjustHueSaturation(b, 0, -50);
             StyleLayer(b, style, BlendScreen);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 byRecipe = Pattern(), bySteps = Pattern();
        c.Recipe(byRecipe, v);
        c.Steps(bySteps);
        EXPECT_TRUE(SamePixels(byRecipe, bySteps));
        // Each recipe must actually change the pattern, so its match with the steps means
        // something.
        EXPECT_FALSE(SamePixels(byRecipe, Pattern()));
    }
    // Without a style picture the style effects leave the picture as it is.
    v.Mask = nullptr;
    for (auto* styleRecipe : {recipe::StyleSunshine, recipe::StyleScreen, recipe::StyleSnow}) {
        TBitmap32 b = Pattern();
        styleRecipe(b, v);
        EXPECT_TRUE(SamePixels(b, Pattern()));
    }
}

} // namespace
