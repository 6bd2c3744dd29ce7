// Frames on small pictures: each drawn frame shape at its corners, bands and hole, the pattern
// tiled over a rectangle and along its border, and the bevelled rings.
#include "imaging/FrameFilters.h"
#include "imaging/DrawnFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TColor32 kPicture = 0xFF102030u;
constexpr TColor32 kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

struct TPixel {
    int X, Y;
    TColor32 Colour;
    bool Equal = true; // false: anything but Colour
};

TEST(DrawnFrames, EachShapeAtItsCornersBandsAndHole)
{
    const TBitmap32 picture(20, 10, kPicture);
    struct TCase {
        int Shape;
        int Width3;
        QSize Size;
        QPoint At;
        std::vector<TPixel> Pixels;
    };
    // Widths 2, 3 and Width3; colours red, green, blue outer to inner.
    const std::vector<TCase> cases = {
        {1,
         4,
         {24, 14},
         {2, 2},
         {{0, 0, kRed}, {23, 13, kRed}, {2, 2, kPicture}, {21, 11, kPicture}}},
        {2,
         4,
         {38, 28},
         {9, 9},
         {{0, 0, kRed}, {2, 2, kGreen}, {5, 5, kBlue}, {8, 8, kBlue}, {9, 9, kPicture}}},
        // 4 % of the short side is under a pixel: the hole stays a rectangle.
        {3,
         4,
         {30, 20},
         {5, 5},
         {{0, 0, kRed}, {3, 3, kGreen}, {5, 5, kPicture}, {24, 14, kPicture}}},
        {3,
         100,
         {30, 20},
         {5, 5},
         {{0, 0, kRed},
          {5, 5, kPicture, false},
          {24, 14, kPicture, false},
          {15, 5, kPicture},
          {15, 10, kPicture}}},
        {4,
         60,
         {30, 20},
         {5, 5},
         {{0, 0, kRed}, {5, 5, kGreen}, {24, 5, kGreen}, {15, 6, kPicture}, {15, 10, kPicture}}},
        {5, 4, {24, 15}, {2, 2}, {{0, 0, kRed}, {0, 11, kRed}, {1, 14, kGreen}, {2, 2, kPicture}}},
        {6, 4, {26, 16}, {3, 2}, {{0, 0, kRed}, {0, 5, kGreen}, {0, 15, kBlue}, {3, 2, kPicture}}},
        // A circle of radius 10 about the centre, cut off by the outer band.
        {7, 4, {24, 14}, {2, 2}, {{0, 0, kRed}, {12, 0, kRed}, {2, 2, kGreen}, {12, 7, kPicture}}},
        {8, 4, {24, 14}, {2, 2}, {{0, 0, kRed}, {2, 2, kPicture, false}, {12, 7, kPicture}}},
        {9,
         100,
         {30, 20},
         {5, 5},
         {{5, 5, kPicture, false},
          {24, 5, kPicture},
          {5, 14, kPicture},
          {24, 14, kPicture, false}}},
        {10,
         100,
         {30, 20},
         {5, 5},
         {{5, 5, kPicture},
          {24, 5, kPicture, false},
          {5, 14, kPicture, false},
          {24, 14, kPicture}}},
        // No such shape: the picture itself.
        {11, 4, {20, 10}, {0, 0}, {{0, 0, kPicture}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.Shape << " width3 " << c.Width3);
        TDrawnFrame frame{2,        0x0000FF, c.Shape == 7 || c.Shape == 8 ? 0 : 3,
                          0x00FF00, c.Width3, 0xFF0000};
        QPoint at;
        const TBitmap32 framed = DrawnFrame(picture, c.Shape, frame, at);
        ASSERT_EQ(QSize(framed.Width(), framed.Height()), c.Size);
        EXPECT_EQ(at, c.At);
        for (const TPixel& p : c.Pixels)
            EXPECT_EQ(framed.Pixel(p.X, p.Y) == p.Colour, p.Equal)
                << p.X << "," << p.Y << " is " << std::hex << framed.Pixel(p.X, p.Y);
    }
}

TEST(DrawnFrames, NegativeAndHugeWidthsAreSafe)
{
    const TBitmap32 picture(4, 3, kPicture);
    QPoint at;
    TBitmap32 framed = DrawnFrame(picture, 1, TDrawnFrame{-5, 0x0000FF}, at);
    EXPECT_EQ(framed.Width(), 4);
    EXPECT_EQ(at, QPoint(0, 0));
    // A colour passed where a width belongs would ask for millions of pixels a side.
    framed = DrawnFrame(picture, 1, TDrawnFrame{13421619, 0x0000FF}, at);
    EXPECT_EQ(framed.Width(), 4);
    EXPECT_EQ(framed.Pixel(0, 0), kPicture);
}

// A 2 x 2 pattern of four colours.
TBitmap32 Quad()
{
    TBitmap32 p(2, 2);
    p.SetPixel(0, 0, 0xFF000001u);
    p.SetPixel(1, 0, 0xFF000002u);
    p.SetPixel(0, 1, 0xFF000003u);
    p.SetPixel(1, 1, 0xFF000004u);
    return p;
}

TEST(FrameFilters, PatternTilesFromTheCornerWithinTheRectangle)
{
    TBitmap32 dest(8, 6, kPicture);
    TilePattern(Quad(), dest, QRect(1, 1, 5, 3), false);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(dest.Pixel(x, y), inside ? Quad().Pixel((x - 1) % 2, (y - 1) % 2) : kPicture)
                << x << "," << y;
        }
    // An empty pattern draws nothing.
    TilePattern(TBitmap32(), dest, QRect(0, 0, 8, 6), false);
    EXPECT_EQ(dest.Pixel(0, 0), kPicture);
}

TEST(FrameFilters, BorderPatternsFaceOutOnEveryEdge)
{
    TBitmap32 dest(6, 6, kPicture);
    TilePattern(Quad(), dest, QRect(0, 0, 6, 6), true);
    // The pattern's top row runs along the outside of every edge.
    EXPECT_EQ(dest.Pixel(2, 0), 0xFF000001u);
    EXPECT_EQ(dest.Pixel(3, 0), 0xFF000002u);
    EXPECT_EQ(dest.Pixel(5, 2), 0xFF000001u);
    EXPECT_EQ(dest.Pixel(5, 3), 0xFF000002u);
    EXPECT_EQ(dest.Pixel(3, 5), 0xFF000001u);
    EXPECT_EQ(dest.Pixel(2, 5), 0xFF000002u);
    EXPECT_EQ(dest.Pixel(0, 3), 0xFF000001u);
    EXPECT_EQ(dest.Pixel(0, 2), 0xFF000002u);
    // Only the border: the middle stays.
    EXPECT_EQ(dest.Pixel(2, 2), kPicture);
    EXPECT_EQ(dest.Pixel(3, 3), kPicture);
    EXPECT_EQ(dest.ClipRect(), dest.BoundsRect());
}

TEST(FrameFilters, BevelRingsDarkenInwards)
{
    TBitmap32 b(10, 10, 0xFF808080u);
    // Grey 128: step (128 + 128) div 2 div (2 + 3) = 25; rings at 103 and 78 outside the
    // rectangle, which grows by width - margin = 2.
    BevelFrame(b, QRect(2, 2, 6, 6), 0, 2);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF676767u);
    EXPECT_EQ(b.Pixel(9, 5), 0xFF676767u);
    EXPECT_EQ(b.Pixel(1, 1), 0xFF4E4E4Eu);
    EXPECT_EQ(b.Pixel(8, 8), 0xFF4E4E4Eu);
    EXPECT_EQ(b.Pixel(2, 2), 0xFF808080u);
    // Width 0, or a corner too dark for a step, draws nothing.
    TBitmap32 c(10, 10, 0xFF808080u), dark(10, 10, 0xFF020202u);
    BevelFrame(c, QRect(2, 2, 6, 6), 0, 0);
    BevelFrame(dark, QRect(2, 2, 6, 6), 0, 2);
    EXPECT_EQ(c.Pixel(0, 0), 0xFF808080u);
    EXPECT_EQ(dark.Pixel(0, 0), 0xFF020202u);
}

} // namespace
