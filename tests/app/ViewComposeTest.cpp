// The transparency pattern and the composition of the view's screen buffer.
#include "app/ViewCompose.h"
#include "app/Chequerboard.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The background colour expected wherever no picture or chequer square is drawn.
constexpr TColor32 Face = 0xFF102030u;

TEST(Chequerboard, SquaresStartGreyAtTheRectangleCornerAndStayInside)
{
    TBitmap32 bitmap(20, 12);
    // Squares are counted from the rectangle corner (3, 2). For example (12, 8) lies 9 right and 6
    // down, in square (2, 1), which is white. (11, 2) is in square (2, 0), which is grey. Pixels
    // outside the rectangle are given Face.
    DrawChequerboard(bitmap, QRect(3, 2, 10, 7), 4, Face);
    const struct {
        int x, y;
        TColor32 expected;
    } cases[] = {
        {3, 2, ChequerGrey32},  {6, 5, ChequerGrey32}, {7, 2, ChequerWhite32},
        {3, 6, ChequerWhite32}, {7, 6, ChequerGrey32}, {12, 8, ChequerWhite32},
        {11, 2, ChequerGrey32}, {2, 2, Face},          {13, 2, Face},
        {3, 9, Face},           {0, 0, Face},          {19, 11, Face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(bitmap.Pixel(c.x, c.y), c.expected);
    }
}

TEST(Chequerboard, RectangleStartingOutsideKeepsItsSquarePhase)
{
    TBitmap32 bitmap(8, 8);
    DrawChequerboard(bitmap, QRect(-5, -5, 20, 20), 4, Face);
    // (0, 0) lies in square (1, 1): grey. (3, 0) in square (2, 1): white.
    EXPECT_EQ(bitmap.Pixel(0, 0), ChequerGrey32);
    EXPECT_EQ(bitmap.Pixel(3, 0), ChequerWhite32);
    // (3, 3) lies 8 from -5 on both axes, in square (2, 2), which is grey.
    EXPECT_EQ(bitmap.Pixel(3, 3), ChequerGrey32);
}

TEST(Chequerboard, PainterFormMatchesTheBitmapForm)
{
    const QRect rect(5, 3, 41, 29);
    TBitmap32 expected(60, 40);
    DrawChequerboard(expected, rect, 8, Face);

    // painted starts as Face everywhere, matching the Face that the bitmap form gives outside the
    // rectangle.
    TBitmap32 painted(60, 40, Face);
    QImage image = painted.AsQImage();
    QPainter painter(&image);
    // Painting in two parts must give the same squares as painting at once.
    PaintChequerboard(painter, rect, QRect(0, 0, 25, 40), 8);
    PaintChequerboard(painter, rect, QRect(25, 0, 35, 40), 8);
    painter.end();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(painted.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
}

// A picture whose every pixel names its own position: opaque, red = x, green = y.
TBitmap32 PositionPicture(int w, int h)
{
    TBitmap32 picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.SetPixel(x, y, Color32(x & 0xFF, y & 0xFF, 0x80));
    return picture;
}

TEST(ViewCompose, ScreenPixelsShowTheirPicturePixels)
{
    const TBitmap32 picture = PositionPicture(50, 40);
    const struct {
        double scale;
        int offsetX, offsetY;
    } placements[] = {{1.0, 0, 0}, {2.0, 5, 7}, {0.25, 3, 1}, {16.0, -100, -40}, {0.1, 0, 0}};
    for (const auto& p : placements) {
        SCOPED_TRACE(p.scale);
        TViewPlacement placement{p.scale, p.offsetX, p.offsetY};
        TViewBackground background;
        background.FaceColor = Face;
        TBitmap32 screen(120, 90);
        ComposeView(screen, QRect(0, 0, 120, 90), picture, placement, background);
        // Every screen pixel outside the picture's screen rectangle must be Face. Every pixel
        // inside must map back into the picture and show that pixel.
        const QRect shown = PictureScreenRect(placement, 50, 40);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                const TColor32 c = screen.Pixel(x, y);
                if (!shown.contains(x, y)) {
                    ASSERT_EQ(c, Face) << x << "," << y;
                    continue;
                }
                const int px = ScreenToPictureX(placement, x);
                const int py = ScreenToPictureY(placement, y);
                ASSERT_GE(px, 0);
                ASSERT_LT(px, 50);
                ASSERT_GE(py, 0);
                ASSERT_LT(py, 40);
                ASSERT_EQ(c, picture.Pixel(px, py)) << x << "," << y;
            }
    }
}

TEST(ViewCompose, PictureRectangleFollowsTheViewMapping)
{
    // round(offset + p * scale) with halves to even at both ends.
    EXPECT_EQ(PictureScreenRect({1.5, 10, 20}, 5, 3), QRect(QPoint(10, 20), QPoint(17, 23)));
    // 6000 * 0.1 = 600 and 4000 * 0.1 = 400.
    EXPECT_EQ(PictureScreenRect({0.1, 0, 0}, 6000, 4000), QRect(0, 0, 600, 400));
    // (4 - 5) / 2 = -0.5 maps to -1 and (6 - 5) / 2 = 0.5 maps to 0, so the mapping rounds down.
    EXPECT_EQ(ScreenToPictureX({2.0, 5, 0}, 4), -1); // left of the picture
    EXPECT_EQ(ScreenToPictureX({2.0, 5, 0}, 6), 0);
}

TEST(ViewCompose, CanvasShowsThroughTransparentPixels)
{
    TBitmap32 picture(4, 1);
    picture.SetPixel(0, 0, 0x00FFFFFFu); // transparent white
    picture.SetPixel(1, 0, 0x80FF0000u); // half red
    picture.SetPixel(2, 0, 0xFF00FF00u); // opaque green
    picture.SetPixel(3, 0, 0x00000000u);
    TViewPlacement placement{8.0, 0, 0};
    TBitmap32 screen(32, 8);

    TViewBackground opaqueCanvas;
    opaqueCanvas.CanvasColor = 0xFF0000FFu; // blue canvas
    ComposeView(screen, QRect(0, 0, 32, 8), picture, placement, opaqueCanvas);
    // At scale 8, picture pixel n covers screen x from 8n to 8n + 7. Screen x 0 shows the
    // transparent pixel as pure canvas blue.
    EXPECT_EQ(screen.Pixel(0, 0), 0xFF0000FFu);
    // (255 * 128 + 0 * 127 + 127) / 255 = 128 red; (0 * 128 + 255 * 127 + 127) / 255 = 127 blue.
    EXPECT_EQ(screen.Pixel(9, 0), 0xFF80007Fu);
    EXPECT_EQ(screen.Pixel(17, 0), 0xFF00FF00u);

    TViewBackground chequer;
    chequer.CanvasTransparent = true;
    chequer.ChequerSize = 8;
    ComposeView(screen, QRect(0, 0, 32, 8), picture, placement, chequer);
    // With 8-pixel squares, screen x 0 is in square 0 (grey) and x 24 is in square 3 (white). Both
    // show through fully transparent pixels.
    EXPECT_EQ(screen.Pixel(0, 0), ChequerGrey32);
    EXPECT_EQ(screen.Pixel(24, 0), ChequerWhite32);
    // Half red over white: (255 * 128 + 255 * 127 + 127) / 255 = 255 red, 127 green and blue.
    EXPECT_EQ(screen.Pixel(9, 0), 0xFFFF7F7Fu);
}

TEST(ViewCompose, RecomposingPartsGivesTheSameBufferAsOneWholePass)
{
    TBitmap32 picture = PositionPicture(300, 200);
    for (int x = 0; x < 300; x += 7)
        picture.SetPixel(x, 5, 0x40123456u);
    // A fractional scale and a negative offset put piece edges inside picture pixels.
    const TViewPlacement placement{1.5, -37, 12};
    TViewBackground background;
    background.CanvasTransparent = true;
    background.FaceColor = Face;
    TBitmap32 whole(200, 150);
    ComposeView(whole, QRect(0, 0, 200, 150), picture, placement, background);

    // parts starts white, so any pixel that no piece writes differs from whole. The last piece
    // reaches past the buffer and must be clipped.
    TBitmap32 parts(200, 150, 0xFFFFFFFFu);
    const QRect pieces[] = {QRect(0, 0, 200, 13), QRect(0, 13, 71, 137), QRect(71, 13, 129, 50),
                            QRect(71, 63, 129, 87), QRect(-20, 140, 500, 50)};
    for (const QRect& piece : pieces)
        ComposeView(parts, piece, picture, placement, background);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(parts.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
}

TEST(ViewCompose, ExposedRectangleIsTheOnlyAreaTouched)
{
    const TBitmap32 picture = PositionPicture(100, 100);
    TBitmap32 screen(100, 100, 0xFF00FF00u);
    // The rectangle covers x 10 to 39 and y 20 to 59. The pixels checked at x 9, x 40 and y 60 lie
    // just outside it.
    ComposeView(screen, QRect(10, 20, 30, 40), picture, {1.0, 0, 0}, TViewBackground{});
    EXPECT_EQ(screen.Pixel(9, 20), 0xFF00FF00u);
    EXPECT_EQ(screen.Pixel(40, 20), 0xFF00FF00u);
    EXPECT_EQ(screen.Pixel(10, 60), 0xFF00FF00u);
    EXPECT_EQ(screen.Pixel(10, 20), picture.Pixel(10, 20));
    EXPECT_EQ(screen.Pixel(39, 59), picture.Pixel(39, 59));
}

TEST(ViewCompose, EmptyPictureShowsOnlyTheBackground)
{
    TBitmap32 screen(10, 10, 0);
    TViewBackground background;
    background.FaceColor = Face;
    // With an empty picture, every pixel of the rectangle takes the face colour.
    ComposeView(screen, QRect(0, 0, 10, 10), TBitmap32(), {1.0, 0, 0}, background);
    EXPECT_EQ(screen.Pixel(5, 5), Face);
}

} // namespace
