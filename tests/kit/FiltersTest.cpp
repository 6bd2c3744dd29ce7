// Grey, invert and intensity-to-alpha.
#include "kit/Filters.h"

#include <gtest/gtest.h>

// Intensity weighs red, green and blue by 61, 174 and 21, which sum to 256, so the shift by 8
// divides by the total. For example, pure green gives 174 * 255 >> 8 = 173, pure red 60, pure blue
// 20, and white 255.
TEST(Filters, GreyUsesTheIntensityWeightsAndKeepsAlpha)
{
    struct Case {
        TColor32 in;
        unsigned grey;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 255},
        {0x80000000, 0},
        {0x0000FF00, 173},
        {0xFFFF0000, 60},
        {0x400000FF, 20},
        {0xFF808080, 128},
        {0xFF102030, (61 * 16 + 174 * 32 + 21 * 48) >> 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Intensity(c.in), c.grey) << std::hex << c.in;
        TBitmap32 b(1, 1, c.in);
        // The same bitmap is passed as source and target, so this also checks that the filter
        // works in place.
        ColorToGrayscale(b, b);
        // Multiplying the grey by 0x010101 copies it into all three colour bytes, so 173 gives
        // 0xADADAD, and the source alpha is kept above them.
        EXPECT_EQ(b.Pixel(0, 0), (c.in & 0xFF000000u) | c.grey * 0x010101u) << std::hex << c.in;
    }
}

TEST(Filters, InvertFlipsColoursOnlyAndTwiceGivesTheOriginal)
{
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, 0x80123456);
    src.SetPixel(1, 0, 0x00FFFFFF);
    TBitmap32 dst;
    // dst starts empty and takes on the source's size.
    InvertRGB(dst, src);
    ASSERT_EQ(dst.Width(), 2);
    // Each colour byte becomes 255 minus itself: 0x12, 0x34 and 0x56 give 0xED, 0xCB and 0xA9,
    // while alpha 0x80 is untouched.
    EXPECT_EQ(dst.Pixel(0, 0), 0x80EDCBA9u);
    EXPECT_EQ(dst.Pixel(1, 0), 0x00000000u);
    InvertRGB(dst, dst);
    EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(0, 0));
    EXPECT_EQ(dst.Pixel(1, 0), src.Pixel(1, 0));
}

TEST(Filters, IntensityToAlphaKeepsColoursAndWorksOnTheCommonArea)
{
    TBitmap32 mask(2, 2, 0xFF000000);
    mask.SetPixel(1, 0, 0xFFFFFFFF);
    mask.SetPixel(0, 1, 0x00808080); // the mask's own alpha does not matter
    TBitmap32 tip(3, 1, 0x11AABBCC);
    // The tip is 3 x 1 and the mask 2 x 2, so only the 2 x 1 overlap changes: black gives alpha 0
    // and white gives 255.
    IntensityToAlpha(tip, mask);
    EXPECT_EQ(tip.Pixel(0, 0), 0x00AABBCCu);
    EXPECT_EQ(tip.Pixel(1, 0), 0xFFAABBCCu);
    EXPECT_EQ(tip.Pixel(2, 0), 0x11AABBCCu); // outside the mask: unchanged
    TBitmap32 t2(1, 2, 0xFF000000);
    IntensityToAlpha(t2, mask);
    // The grey 0x80 mask pixel has intensity 128, which becomes alpha 0x80, even though that
    // pixel's own alpha is 0.
    EXPECT_EQ(t2.Pixel(0, 1), 0x80000000u);
}
