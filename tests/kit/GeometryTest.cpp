// Quarter turns and mirrors.
#include "support/SamePixels.h"

#include "kit/Bitmap32.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every pixel's channels are built from its own x and y, so within these small sizes no two pixels
// are equal and a misplaced pixel shows up.
TBitmap32 Pattern(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(x, y, x * 16 + y, 200));
    return b;
}

} // namespace

TEST(Geometry, QuarterTurnsMovePixelsToTheRightPlaces)
{
    const TBitmap32 src = Pattern(3, 2); // a b c / d e f
    TBitmap32 cw;
    // The 3 x 2 source becomes 2 x 3. Clockwise, target (x, y) reads source (y, h - 1 - x), so
    // with h = 2 target (0, 0) takes source (0, 1).
    src.Rotate90(cw); // clockwise: d a / e b / f c
    ASSERT_EQ(cw.Width(), 2);
    ASSERT_EQ(cw.Height(), 3);
    EXPECT_EQ(cw.Pixel(0, 0), src.Pixel(0, 1));
    EXPECT_EQ(cw.Pixel(1, 0), src.Pixel(0, 0));
    EXPECT_EQ(cw.Pixel(1, 2), src.Pixel(2, 0));

    TBitmap32 ccw;
    // Counter-clockwise, target (x, y) reads source (w - 1 - y, x), so with w = 3 target (0, 2)
    // takes source (0, 0).
    src.Rotate270(ccw); // counter-clockwise: c f / b e / a d
    EXPECT_EQ(ccw.Pixel(0, 0), src.Pixel(2, 0));
    EXPECT_EQ(ccw.Pixel(1, 0), src.Pixel(2, 1));
    EXPECT_EQ(ccw.Pixel(0, 2), src.Pixel(0, 0));

    TBitmap32 half;
    src.Rotate180(half);
    // A half turn takes the opposite corner: target (0, 0) reads source (w - 1, h - 1) = (2, 1).
    EXPECT_EQ(half.Pixel(0, 0), src.Pixel(2, 1));
    TBitmap32 h;
    src.FlipHorz(h);
    // A horizontal mirror maps x to w - 1 - x and keeps y; FlipVert below maps y to h - 1 - y and
    // keeps x.
    EXPECT_EQ(h.Pixel(0, 1), src.Pixel(2, 1));
    TBitmap32 v;
    src.FlipVert(v);
    EXPECT_EQ(v.Pixel(2, 0), src.Pixel(2, 1));
}

TEST(Geometry, RoundTripsAndEquivalencesHoldInPlace)
{
    using Op = std::function<void(TBitmap32&)>;
    struct Case {
        const char* what;
        Op a, b; // applying a must give the same as applying b
    };
    const Case cases[] = {
        {"90 then 270 is nothing",
         [](TBitmap32& x) {
             x.Rotate90();
             x.Rotate270();
         },
         [](TBitmap32&) {}},
        {"four quarter turns are nothing",
         [](TBitmap32& x) {
             x.Rotate90();
             x.Rotate90();
             x.Rotate90();
             x.Rotate90();
         },
         [](TBitmap32&) {}},
        {"two quarter turns are a half turn",
         [](TBitmap32& x) {
             x.Rotate90();
             x.Rotate90();
         },
         [](TBitmap32& x) { x.Rotate180(); }},
        {"both mirrors are a half turn",
         [](TBitmap32& x) {
             x.FlipHorz();
             x.FlipVert();
         },
         [](TBitmap32& x) { x.Rotate180(); }},
        {"mirror twice is nothing",
         [](TBitmap32& x) {
             x.FlipHorz();
             x.FlipHorz();
         },
         [](TBitmap32&) {}},
        {"vertical mirror twice is nothing",
         [](TBitmap32& x) {
             x.FlipVert();
             x.FlipVert();
         },
         [](TBitmap32&) {}},
        {"270 is three times 90", [](TBitmap32& x) { x.Rotate270(); },
         [](TBitmap32& x) {
             x.Rotate90();
             x.Rotate90();
             x.Rotate90();
         }},
    };
    // All but the 4 x 4 size have width unlike height, so every quarter turn swaps the dimensions,
    // and a single column is included too.
    for (QSize size : {QSize(5, 3), QSize(4, 4), QSize(1, 7), QSize(6, 5)})
        for (const Case& c : cases) {
            TBitmap32 x = Pattern(size.width(), size.height());
            // The copy is taken before either sequence runs, so both sequences start from the same
            // pixels.
            TBitmap32 y(x);
            c.a(x);
            c.b(y);
            EXPECT_TRUE(SamePixels(x, y)) << c.what << " " << size.width() << "x" << size.height();
        }
}

TEST(Geometry, TurningIntoAnotherBitmapLeavesTheSourceAndKeepsTheTargetsSettings)
{
    const TBitmap32 src = Pattern(4, 3);
    const TBitmap32 before(src);
    // The target starts at 1 x 1 and is resized to 3 x 4 by the turn. Its draw mode and master
    // alpha must survive that resize.
    TBitmap32 dst(1, 1);
    dst.SetDrawMode(dmBlend);
    dst.SetMasterAlpha(50);
    src.Rotate90(dst);
    EXPECT_TRUE(SamePixels(src, before));
    EXPECT_EQ(dst.Width(), 3);
    EXPECT_EQ(dst.DrawMode(), dmBlend);
    EXPECT_EQ(dst.MasterAlpha(), 50u);

    TBitmap32 empty;
    // Turning or mirroring an empty bitmap must not fail and must leave it empty.
    empty.Rotate90();
    empty.FlipVert();
    EXPECT_TRUE(empty.Empty());
}

TEST(Geometry, QuarterTurnsOfLargePicturesPutEveryPixelWhereTheRuleSays)
{
    // Sizes across the turn's tiles (16 x 512) and 4 x 4 blocks, with rows and columns left
    // over, thin strips, and pictures large enough for the streamed writes (rows of a
    // multiple of 4 pixels) or just not (rows of 4n + 1).
    for (QSize size : {QSize(131, 67), QSize(64, 64), QSize(3, 130), QSize(130, 5), QSize(1, 1),
                       QSize(200, 1), QSize(1, 600), QSize(3, 5), QSize(17, 1031),
                       QSize(1030, 513), QSize(1203, 1800), QSize(1203, 1801)}) {
        const int w = size.width(), h = size.height();
        // Every pixel different, so no misplaced pixel can hide behind an equal one.
        TBitmap32 src(w, h);
        for (int i = 0; i < w * h; ++i)
            src.Bits()[i] = TColor32(i) * 2654435761u;
        TBitmap32 cw, ccw;
        src.Rotate90(cw);
        src.Rotate270(ccw);
        ASSERT_EQ(cw.Width(), h);
        ASSERT_EQ(cw.Height(), w);
        ASSERT_EQ(ccw.Width(), h);
        ASSERT_EQ(ccw.Height(), w);
        // Mismatches are counted instead of asserted one by one, so a wrong turn reports a single
        // number per size.
        int wrong = 0;
        // The loops run over target coordinates. Targets are h wide and w tall, and each target
        // pixel is checked against the turn rules traced above.
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < h; ++x) {
                wrong += cw.Pixel(x, y) != src.Pixel(y, h - 1 - x);
                wrong += ccw.Pixel(x, y) != src.Pixel(w - 1 - y, x);
            }
        EXPECT_EQ(wrong, 0) << w << "x" << h;

        // In place, the same pixels.
        TBitmap32 inPlace(src);
        inPlace.Rotate90();
        EXPECT_TRUE(SamePixels(inPlace, cw)) << w << "x" << h;
        // The bitmap is reset to the source so that the counter-clockwise turn also starts from
        // the unturned picture.
        inPlace = src;
        inPlace.Rotate270();
        EXPECT_TRUE(SamePixels(inPlace, ccw)) << w << "x" << h;
    }
}
