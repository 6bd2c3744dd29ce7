/*
 * Tests thumbnail sizing and resizing. It covers CalcThumbSize's fitting rule and ResizeBitmap32's
 * averaging and interpolation, traced on small pictures, along with in-place calls and sizes out
 * of range. MakeThumbOfBitmap is checked for copying and shrinking. MakeThumbOfFile runs on JPEG,
 * PNG and BMP files written into the fixture's temporary folder, in full and quick modes, for the
 * reported size, EXIF orientation, transparency, empty pictures and unreadable files.
 */
#include "support/PictureFixtures.h"

#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageResize.h"
#include "imaging/ImageSave.h"
#include "imaging/Thumbnails.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

TEST(CalcThumbSize, FitsTheBoxKeepingProportionsTruncated)
{
    // Scale by the tighter ratio and truncate: 300 x 200 in 100 x 100 gives 100 x 66.67 → 66, and
    // 101 x 100 gives 100 x 99. Smaller pictures are not enlarged, and a zero box or picture gives
    // 1 x 1.
    const struct {
        int W, H, BoxW, BoxH, ExpectedW, ExpectedH;
    } cases[] = {
        {1000, 10, 100, 100, 100, 1},   {10, 1000, 100, 100, 1, 100},
        {50, 40, 100, 100, 50, 40},     {300, 200, 100, 100, 100, 66},
        {200, 300, 100, 100, 66, 100},  {100, 100, 100, 100, 100, 100},
        {1000, 1, 100, 100, 100, 1},    {3, 1000, 100, 100, 1, 100},
        {640, 480, 256, 256, 256, 192}, {480, 640, 256, 256, 192, 256},
        {300, 300, 200, 100, 100, 100}, {10, 10, 0, 0, 1, 1},
        {0, 0, 100, 100, 1, 1},         {101, 100, 100, 100, 100, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcThumbSize(c.W, c.H, c.BoxW, c.BoxH), QSize(c.ExpectedW, c.ExpectedH))
            << c.W << "x" << c.H << " in " << c.BoxW << "x" << c.BoxH;
}

TEST(ResizeBitmap32, BoxAverageWhenShrinkingLinearWhenGrowing)
{
    TBitmap32 quad(2, 2);
    quad.SetPixel(0, 0, Color32(0, 0, 0, 0));
    quad.SetPixel(1, 0, Color32(100, 200, 40, 255));
    quad.SetPixel(0, 1, Color32(200, 0, 80, 255));
    quad.SetPixel(1, 1, Color32(100, 200, 0, 90));
    TBitmap32 one;
    // Alpha (0 + 255 + 255 + 90) / 4 = 150. Green (200 × 255 + 200 × 90) / 600 = 115; blue (40 ×
    // 255 + 80 × 255) / 600 = 51.
    ResizeBitmap32(quad, one, 1, 1);
    // Alpha averaged; colours weighted by alpha, so the transparent black pixel lends none:
    // red (100 x 255 + 200 x 255 + 100 x 90) / 600 = 142.5.
    EXPECT_EQ(one.Pixel(0, 0), Color32(143, 115, 51, 150));

    TBitmap32 pair(2, 1);
    pair.SetPixel(0, 0, Color32(0, 0, 0));
    pair.SetPixel(1, 0, Color32(255, 255, 255));
    TBitmap32 wide;
    // Output centres fall at source positions -0.25, 0.25, 0.75 and 1.25. Clamped, they give 0,
    // 63.75 → 64, 191.25 → 191 and 255.
    ResizeBitmap32(pair, wide, 4, 1);
    const unsigned expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(RedComponent(wide.Pixel(x, 0)), expected[x]) << x;

    TBitmap32 row(6, 1);
    for (int x = 0; x < 6; ++x)
        row.SetPixel(x, 0, Color32(unsigned(x * 40), 0, 0));
    TBitmap32 half;
    // Each output pixel averages a pair: (0 + 40) / 2 = 20, (80 + 120) / 2 = 100, (160 + 200) / 2
    // = 180.
    ResizeBitmap32(row, half, 3, 1);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(RedComponent(half.Pixel(x, 0)), unsigned(x * 80 + 20)) << x;
}

TEST(ResizeBitmap32, FlatColourStaysExactAtAnySize)
{
    const TColor32 colour = Color32(12, 200, 77, 133);
    // The large picture is resized on several threads: every row must still be filled.
    struct TCase {
        QSize From, To;
    };
    // Shrinking, identity, growing and mixed directions on each axis. Rounding in any weight would
    // move a channel off the flat value.
    const TCase cases[] = {{{37, 23}, {1, 1}},        {{37, 23}, {5, 3}},
                           {{37, 23}, {37, 23}},      {{37, 23}, {100, 7}},
                           {{37, 23}, {8, 90}},       {{37, 23}, {74, 46}},
                           {{37, 23}, {36, 24}},      {{700, 400}, {256, 146}},
                           {{700, 400}, {1000, 600}}, {{700, 400}, {700, 3}}};
    for (const TCase& c : cases) {
        const TBitmap32 flat(c.From.width(), c.From.height(), colour);
        TBitmap32 out;
        ResizeBitmap32(flat, out, c.To.width(), c.To.height());
        ASSERT_EQ(out.Width(), c.To.width());
        ASSERT_EQ(out.Height(), c.To.height());
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x)
                ASSERT_EQ(out.Pixel(x, y), colour) << c.To.width() << "x" << c.To.height();
    }
}

TEST(ResizeBitmap32, InPlaceAndOutOfRangeSizes)
{
    const TBitmap32 source = Pattern(30, 20, true);
    TBitmap32 copy = source;
    TBitmap32 separate;
    ResizeBitmap32(source, separate, 13, 9);
    copy.SetDrawMode(dmBlend);
    // Resizing into its own source must give the same pixels as a separate target and keep the
    // draw mode.
    ResizeBitmap32(copy, copy, 13, 9);
    EXPECT_EQ(copy.DrawMode(), dmBlend);
    ASSERT_EQ(copy.Width(), 13);
    EXPECT_EQ(MeanChannelDifference(copy, separate), 0.0);

    // Zero, negative and very large sizes leave the target empty, although it started at 3 x 3.
    for (QSize s : {QSize(0, 5), QSize(5, -1), QSize(40000, 1), QSize(20000, 20000)}) {
        TBitmap32 out(3, 3);
        ResizeBitmap32(source, out, s.width(), s.height());
        EXPECT_TRUE(out.Empty()) << s.width() << "x" << s.height();
    }
    TBitmap32 fromEmpty;
    // An empty source still gives the requested size, filled with zeros.
    ResizeBitmap32(TBitmap32(), fromEmpty, 4, 2);
    EXPECT_EQ(fromEmpty.Width(), 4);
    EXPECT_EQ(fromEmpty.Pixel(3, 1), 0u);
}

TEST(MakeThumbOfBitmap, CopiesWhatFitsAndShrinksTheRest)
{
    const TBitmap32 small = Pattern(40, 30, true);
    TBitmap32 thumb;
    // 40 x 30 already fits in 40 x 100, so it is copied unchanged.
    EXPECT_TRUE(MakeThumbOfBitmap(small, thumb, 40, 100));
    EXPECT_EQ(MeanChannelDifference(thumb, small), 0.0);
    ASSERT_EQ(thumb.Width(), 40);

    const TBitmap32 large = PhotoLike(300, 200);
    // Same fitting as CalcThumbSize: 300 x 200 in 100 x 100 → 100 x 66.
    EXPECT_TRUE(MakeThumbOfBitmap(large, thumb, 100, 100));
    EXPECT_EQ(thumb.Width(), 100);
    EXPECT_EQ(thumb.Height(), 66);
}

// Each test gets its own temporary folder. Write returns the path of the written file.
class ThumbOfFile : public ::testing::Test {
protected:
    QString Write(const char* name, const QByteArray& bytes)
    {
        return WriteFile(FDir, QString::fromUtf8(name), bytes);
    }
    QTemporaryDir FDir;
};

TEST_F(ThumbOfFile, BothModesFitTheBoxAndReportThePictureSize)
{
    // The larger photo's quick thumbnail is halved after its DC-only decode.
    for (const QSize size : {QSize(640, 480), QSize(1600, 1200)}) {
        const TBitmap32 photo = PhotoLike(size.width(), size.height());
        const QString jpeg = Write("photo.jpg", BuildJpeg(photo, JpegKind::Colour, 90));
        const QString png = FDir.filePath("photo.png");
        ASSERT_TRUE(SaveBitmap32ToFile(photo, png, ifPng, 0));
        TBitmap32 reference;
        MakeThumbOfBitmap(photo, reference, 64, 64);
        for (const QString& path : {jpeg, png})
            for (bool full : {true, false}) {
                SCOPED_TRACE(path.toStdString() + (full ? " full " : " quick ") +
                             std::to_string(size.width()));
                TBitmap32 thumb;
                int w = 0, h = 0;
                EXPECT_TRUE(MakeThumbOfFile(path, thumb, 64, 64, full, w, h));
                EXPECT_EQ(QSize(w, h), size);
                ASSERT_EQ(thumb.Width(), 64);
                ASSERT_EQ(thumb.Height(), 48);
                // The reference is shrunk from the original pixels. A mean under 3 allows for JPEG
                // loss and the quick decode's reduced scale.
                EXPECT_LT(MeanChannelDifference(thumb, reference), 3.0);
            }
    }
}

TEST_F(ThumbOfFile, QuickJpegThumbnailFollowsExifOrientation)
{
    // 320 x 160 needs a 1/4 decode for a 25 x 50 thumbnail; 800 x 400 is covered by 1/8,
    // which takes the DC-only decoder.
    for (int width : {320, 800}) {
        const int height = width / 2, band = width / 8;
        TBitmap32 photo = PhotoLike(width, height);
        for (int y = 0; y < band; ++y) // a dark band along the stored top edge
            for (int x = 0; x < width; ++x)
                photo.SetPixel(x, y, clBlack32);
        // Orientation 6 turns the picture, so the reported size is height by width and the
        // thumbnail is 25 x 50.
        const QString path = Write("turned.jpg", BuildJpeg(photo, JpegKind::Colour, 90, 6));
        for (bool full : {true, false}) {
            SCOPED_TRACE(std::to_string(width) + (full ? " full" : " quick"));
            TBitmap32 thumb;
            int w = 0, h = 0;
            ASSERT_TRUE(MakeThumbOfFile(path, thumb, 50, 50, full, w, h));
            EXPECT_EQ(QSize(w, h), QSize(height, width));
            ASSERT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(25, 50));
            // Turned clockwise: the stored top edge is now on the right.
            EXPECT_LT(RedComponent(thumb.Pixel(24, 25)), 20u);
            EXPECT_GT(RedComponent(thumb.Pixel(0, 25)) + GreenComponent(thumb.Pixel(0, 25)), 60u);
        }
    }
}

TEST_F(ThumbOfFile, QuickModeDrawsOverTransparentWhite)
{
    TBitmap32 picture = Pattern(8, 6, false);
    picture.SetPixel(2, 3, Color32(10, 20, 30, 0));
    picture.SetPixel(4, 1, Color32(10, 20, 30, 100));
    const QString path = FDir.filePath("alpha.png");
    ASSERT_TRUE(SaveBitmap32ToFile(picture, path, ifPng, -1));
    TBitmap32 thumb;
    int w = 0, h = 0;
    // The 8 x 6 picture fits the box, so pixels map one to one.
    ASSERT_TRUE(MakeThumbOfFile(path, thumb, 100, 100, false, w, h));
    // A fully transparent pixel becomes transparent white. A partly transparent pixel keeps its
    // colour and alpha.
    EXPECT_EQ(thumb.Pixel(2, 3), clTransparentWhite32);
    EXPECT_EQ(thumb.Pixel(4, 1), Color32(10, 20, 30, 100));
    EXPECT_EQ(thumb.Pixel(0, 0), picture.Pixel(0, 0));
}

TEST_F(ThumbOfFile, EmptyPictureGivesWhiteBoxAndUnreadableFileRaises)
{
    BmpLayout empty;
    empty.Width = 0;
    empty.Height = 9;
    const QString path = Write("empty.bmp", BuildBmp(empty));
    const QString junk = Write("junk.jpg", QByteArray("\xFF\xD8\xFF garbage", 11));
    for (bool full : {true, false}) {
        TBitmap32 thumb(3, 3);
        int w = -1, h = -1;
        // A zero-width picture gives false and w 0, and the thumbnail becomes a white box the size
        // of the box, replacing its earlier 3 x 3.
        EXPECT_FALSE(MakeThumbOfFile(path, thumb, 20, 10, full, w, h));
        EXPECT_EQ(w, 0);
        ASSERT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(20, 10));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(thumb.Pixel(x, y), clWhite32);
        // Bytes that cannot be decoded raise EImageLoadError in both modes, instead of giving
        // false.
        EXPECT_THROW(MakeThumbOfFile(junk, thumb, 20, 10, full, w, h), EImageLoadError);
    }
}

} // namespace
