// HSL conversions: known colours, greys, round trips over a lattice of colours, hue wrapping,
// and the byte forms.
#include "kit/ColorHsl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// H, S and L are fractions in 0..1.
struct THslCase {
    TColor32 Rgb;
    float H, S, L;
};

TEST(ColorHslTest, KnownColours)
{
    // Lightness is (max + min) / 2 over 255, e.g. 0xFF800000 gives 64/255. Above one half the
    // saturation is (max - min) / (510 - max - min), e.g. 127 / 127 = 1 for 0xFFFF8080. A zero
    // alpha, as in 0x00808080, doesn't change the result.
    const THslCase cases[] = {
        {0xFFFF0000u, 0.0f, 1.0f, 0.5f},
        {0xFF00FF00u, 1.0f / 3, 1.0f, 0.5f},
        {0xFF0000FFu, 2.0f / 3, 1.0f, 0.5f},
        {0xFFFF00FFu, 5.0f / 6, 1.0f, 0.5f},
        {0xFFFFFF00u, 1.0f / 6, 1.0f, 0.5f},
        {0xFF000000u, 0.0f, 0.0f, 0.0f},
        {0xFFFFFFFFu, 0.0f, 0.0f, 1.0f},
        {0x00808080u, 0.0f, 0.0f, 128.0f / 255},
        {0xFF800000u, 0.0f, 1.0f, 64.0f / 255},
        {0xFFFF8080u, 0.0f, 1.0f, 191.5f / 255},
        // red largest, blue above green: the hue wraps below 1
        {0xFFFF0080u, 1.0f - 128.0f / 255 / 6, 1.0f, 0.5f},
        // lightness above one half uses the second saturation form
        {0xFFC8FF64u, (2.0f + (100.0f - 200.0f) / 155.0f) / 6, 155.0f / (510.0f - 355.0f),
         355.0f / 510},
    };
    for (const THslCase& c : cases) {
        float h, s, l;
        RGBtoHSL(c.Rgb, h, s, l);
        EXPECT_NEAR(h, c.H, 1e-6) << std::hex << c.Rgb;
        EXPECT_NEAR(s, c.S, 1e-6) << std::hex << c.Rgb;
        EXPECT_NEAR(l, c.L, 1e-6) << std::hex << c.Rgb;
    }
}

TEST(ColorHslTest, BackConversionOfKnownTriples)
{
    EXPECT_EQ(HSLtoRGB(0.0f, 1.0f, 0.5f), 0xFFFF0000u);
    EXPECT_EQ(HSLtoRGB(1.0f / 3, 1.0f, 0.5f), 0xFF00FF00u);
    EXPECT_EQ(HSLtoRGB(2.0f / 3, 1.0f, 0.5f), 0xFF0000FFu);
    EXPECT_EQ(HSLtoRGB(210.0f / 360, 1.0f, 0.5f), 0xFF0080FFu); // 127.5 rounds to even 128
    EXPECT_EQ(HSLtoRGB(0.0f, 0.0f, 0.5f), 0xFF808080u);
    // The fourth argument is alpha, which ends up in the top byte.
    EXPECT_EQ(HSLtoRGB(0.3f, 0.0f, 1.0f, 7), 0x07FFFFFFu);
    // The hue wraps around: 1.25 and -0.75 are 0.25.
    EXPECT_EQ(HSLtoRGB(1.25f, 0.6f, 0.4f), HSLtoRGB(0.25f, 0.6f, 0.4f));
    EXPECT_EQ(HSLtoRGB(-0.75f, 0.6f, 0.4f), HSLtoRGB(0.25f, 0.6f, 0.4f));
    // Out-of-range inputs still give bytes.
    EXPECT_EQ(HSLtoRGB(0.0f, 2.0f, 2.0f) & 0xFF000000u, 0xFF000000u);
}

TEST(ColorHslTest, RoundTripOverAColourLattice)
{
    // Steps of 5, 3 and 5 cover 52 × 86 × 52 colours, including 0 and 255 on each axis.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 5) {
                const TColor32 c = Color32(unsigned(r), unsigned(g), unsigned(b));
                float h, s, l;
                RGBtoHSL(c, h, s, l);
                // The hue is checked below 1 strictly, so a wrapped hue is reported as 0 and not
                // 1.
                ASSERT_TRUE(h >= 0.0f && h < 1.0f && s >= 0.0f && s <= 1.0f && l >= 0.0f &&
                            l <= 1.0f)
                    << r << "," << g << "," << b;
                if (r == g && g == b) {
                    ASSERT_EQ(h, 0.0f);
                }
                // The round trip must be exact, alpha byte included.
                ASSERT_EQ(HSLtoRGB(h, s, l), c) << r << "," << g << "," << b;
            }
}

// The byte forms put H, S and L in 0..255; e.g. the lightness of pure red is (255 + 0) / 2,
// truncated to 127.
TEST(ColorHslIntTest, KnownColours)
{
    const struct {
        TColor32 Rgb;
        int H, S, L;
    } cases[] = {
        {0xFFFF0000u, 0, 255, 127},   {0xFF00FF00u, 85, 255, 127}, {0xFF0000FFu, 170, 255, 127},
        {0xFFFF00FFu, 213, 255, 127}, {0xFF808080u, 0, 0, 128},    {0xFFFFFFFFu, 0, 0, 255},
        {0xFF000000u, 0, 0, 0},       {0xFFC8FF64u, 58, 255, 177},
    };
    for (const auto& c : cases) {
        std::uint8_t h, s, l;
        RGBtoHSLInt(c.Rgb, h, s, l);
        EXPECT_EQ(h, c.H) << std::hex << c.Rgb;
        EXPECT_EQ(s, c.S) << std::hex << c.Rgb;
        EXPECT_EQ(l, c.L) << std::hex << c.Rgb;
    }
    EXPECT_EQ(HSLtoRGBInt(0, 0, 128), 0xFF808080u);
    // The byte form can't hit pure red again, which is why its round trip is checked only within a
    // tolerance below.
    EXPECT_EQ(HSLtoRGBInt(0, 255, 127), 0xFFFD0101u);
    EXPECT_EQ(HSLtoRGBInt(85, 255, 127), 0xFF03FD01u);
    // The fourth argument is the alpha byte.
    EXPECT_EQ(HSLtoRGBInt(0, 0, 0, 9), 0x09000000u);
}

TEST(ColorHslIntTest, RoundTripStaysClose)
{
    // The largest difference in any colour byte over the lattice; alpha is not compared.
    int worst = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 3) {
                const TColor32 c = Color32(unsigned(r), unsigned(g), unsigned(b));
                std::uint8_t h, s, l;
                RGBtoHSLInt(c, h, s, l);
                const TColor32 back = HSLtoRGBInt(h, s, l);
                for (int shift : {0, 8, 16})
                    worst = std::max(
                        worst, std::abs(int((c >> shift) & 0xFF) - int((back >> shift) & 0xFF)));
            }
    // One byte of hue is about six channel levels of a saturated colour, and both directions
    // truncate.
    EXPECT_LE(worst, 16);
}

} // namespace
