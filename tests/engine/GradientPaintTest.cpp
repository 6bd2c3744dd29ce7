// Colour blends from stored gradient definitions, and linear gradient painting.
#include "support/LibraryFixtures.h"

#include "engine/GradientPaint.h"

#include <gtest/gtest.h>

namespace {

// Cuts a slash-separated list into the cells of a new row, the form BuildColorBlend reads.
std::unique_ptr<TRow> Split(const QString& list)
{
    auto row = std::make_unique<TRow>();
    row->Init(list, u'/');
    return row;
}

// Fixes the fore colour at 0x00FF00 and the back colour at 0x808080, so the names ForeColor and
// BackColor in a list turn into these; opacity255 defaults to fully opaque.
TColorBlend Blend(const QString& colours, const QString& opacities, const QString& positions,
                  int opacity255 = 255)
{
    // The rows are held in locals so they are still alive while BuildColorBlend reads them.
    const auto c = Split(colours), o = Split(opacities), p = Split(positions);
    return BuildColorBlend(*c, *o, *p, /*fore*/ 0x00FF00, /*back*/ 0x808080, opacity255);
}

// With no stop at 0 or 1, the blend gains a copy of the first colour at 0 and of the last at 1, so
// two stored stops become four.
TEST(ColorBlendTest, MissingEndStopsRepeatTheOuterColours)
{
    const TColorBlend b = Blend("255/16711680", "100/100", "0.2/0.8");
    ASSERT_EQ(b.Colors.size(), 4u);
    const std::vector<float> positions{0.0f, 0.2f, 0.8f, 1.0f};
    EXPECT_EQ(b.Positions, positions);
    EXPECT_EQ(b.Colors[0], 0xFFFF0000u); // red
    EXPECT_EQ(b.Colors[1], 0xFFFF0000u);
    EXPECT_EQ(b.Colors[2], 0xFF0000FFu); // blue
    EXPECT_EQ(b.Colors[3], 0xFF0000FFu);
}

// Stops already at 0 and 1 need no padding, and the named colours come out fully opaque.
TEST(ColorBlendTest, StopsAtZeroAndOneAddNothing)
{
    const TColorBlend b = Blend("ForeColor/BackColor", "100/100", "0/1");
    ASSERT_EQ(b.Colors.size(), 2u);
    EXPECT_EQ(b.Colors[0], 0xFF00FF00u);
    EXPECT_EQ(b.Colors[1], 0xFF808080u);
    // The test is on the text: "0.0" is not "0", so a front stop is added.
    EXPECT_EQ(Blend("255/255", "100/100", "0.0/1").Colors.size(), 3u);
}

// Alpha is a × percent / 100, rounded half to even and held to 0..255. For example 255 × 0.5 =
// 127.5 gives 128, 1 × 0.5 = 0.5 gives 0 and 3 × 0.5 = 1.5 gives 2, while 150 % and -20 % are held
// to 255 and 0.
TEST(ColorBlendTest, AlphaScalesByBothOpacitiesRoundingHalvesToEven)
{
    const struct {
        int a;
        const char* percent;
        unsigned alpha;
    } cases[] = {
        {255, "50", 128}, {128, "100", 128}, {255, "100", 255}, {0, "100", 0},   {255, "0", 0},
        {1, "50", 0},     {3, "50", 2},      {255, "150", 255}, {255, "-20", 0},
    };
    for (const auto& c : cases) {
        // A single stop at position 0, so the alpha under test is on the first colour.
        const TColorBlend b = Blend("255", c.percent, "0", c.a);
        ASSERT_FALSE(b.Colors.empty());
        EXPECT_EQ(AlphaComponent(b.Colors[0]), c.alpha) << c.a << " " << c.percent;
    }
}

// Only one opacity and one position are given for three colours: the missing opacity reads as
// full, the second stop lands at 0.5, and all-empty lists give an empty blend.
TEST(ColorBlendTest, ShortListsStillGiveOneStopPerColour)
{
    const TColorBlend b = Blend("255/65280/16711680", "50", "0");
    ASSERT_EQ(b.Colors.size(), 4u); // three stops plus the end stop
    EXPECT_EQ(AlphaComponent(b.Colors[1]), 255u);
    EXPECT_FLOAT_EQ(b.Positions[1], 0.5f);
    EXPECT_TRUE(Blend("", "", "").Colors.empty());
}

// Red at position 0 and blue at 1, compared with a tolerance because the edge pixels are sampled,
// not exact stops.
TEST(LinearGradientTest, ModesRunAlongTheirDirections)
{
    const TColorBlend b = Blend("255/16711680", "100/100", "0/1"); // red to blue
    const QColor red(255, 0, 0), blue(0, 0, 255);
    {
        TBitmap32 bmp(40, 10, 0xFF00FF00);
        PaintLinearGradient(bmp, QRect(0, 0, 40, 10), b, lgmHorizontal);
        EXPECT_TRUE(NearColour(bmp.Pixel(0, 5), red, 12));
        EXPECT_TRUE(NearColour(bmp.Pixel(39, 5), blue, 12));
        EXPECT_EQ(bmp.Pixel(20, 0), bmp.Pixel(20, 9));
    }
    {
        TBitmap32 bmp(10, 40, 0);
        PaintLinearGradient(bmp, QRect(0, 0, 10, 40), b, lgmVertical);
        EXPECT_TRUE(NearColour(bmp.Pixel(5, 0), red, 12));
        EXPECT_TRUE(NearColour(bmp.Pixel(5, 39), blue, 12));
    }
    // Forward diagonal runs from top-left to bottom-right, backward from top-right to bottom-left.
    for (int mode : {lgmForwardDiagonal, lgmBackwardDiagonal}) {
        TBitmap32 bmp(60, 20, 0);
        PaintLinearGradient(bmp, QRect(0, 0, 60, 20), b, mode);
        const bool forward = mode == lgmForwardDiagonal;
        EXPECT_TRUE(NearColour(bmp.Pixel(forward ? 0 : 59, 0), red, 16)) << mode;
        EXPECT_TRUE(NearColour(bmp.Pixel(forward ? 59 : 0, 19), blue, 16)) << mode;
        // The other two corners lie on the middle colour line.
        const quint32 c1 = bmp.Pixel(forward ? 59 : 0, 0), c2 = bmp.Pixel(forward ? 0 : 59, 19);
        // c2 is split into its red, green and blue bytes so the two off-axis corners can be
        // compared within the tolerance.
        EXPECT_TRUE(NearColour(c1, QColor((c2 >> 16) & 0xFF, (c2 >> 8) & 0xFF, c2 & 0xFF), 16));
    }
}

// The rectangle covers columns and rows 10 to 19, so pixels at 9 and at 20 keep the background
// while the inside takes the single red colour.
TEST(LinearGradientTest, OnlyTheRectangleIsPainted)
{
    TBitmap32 bmp(30, 30, 0xFF112233);
    PaintLinearGradient(bmp, QRect(10, 10, 10, 10), Blend("255", "100", "0/1"), lgmHorizontal);
    EXPECT_EQ(bmp.Pixel(9, 15), 0xFF112233u);
    EXPECT_EQ(bmp.Pixel(20, 15), 0xFF112233u);
    EXPECT_EQ(bmp.Pixel(15, 9), 0xFF112233u);
    EXPECT_EQ(bmp.Pixel(15, 15), 0xFFFF0000u);
}

} // namespace
