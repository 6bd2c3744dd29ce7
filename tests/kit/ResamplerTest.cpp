// Resamplers: stretching with each kind, and sampling at and beyond the edges.
#include "kit/Bitmap32.h"
#include "kit/Resamplers.h"

#include <gtest/gtest.h>

namespace {

TBitmap32 Pattern(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32((x * 40) & 0xFF, (y * 50) & 0xFF, (x * y * 7) & 0xFF, 255));
    return b;
}

TBitmap32 Stretched(const TBitmap32& src, TResamplerKind kind, int w, int h)
{
    TBitmap32 s(src);
    s.SetResampler(kind);
    TBitmap32 dst(w, h, 0xFF000000);
    s.DrawTo(dst, dst.BoundsRect());
    return dst;
}

} // namespace

TEST(Stretch, SameSizeIsAnExactCopyForEveryResampler)
{
    const TBitmap32 src = Pattern(5, 4);
    for (TResamplerKind kind : {rkNearest, rkLinear, rkDraft}) {
        const TBitmap32 out = Stretched(src, kind, 5, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(out.Pixel(x, y), src.Pixel(x, y)) << kind;
    }
}

TEST(Stretch, NearestDoublingRepeatsEachPixel)
{
    const TBitmap32 src = Pattern(3, 2);
    const TBitmap32 out = Stretched(src, rkNearest, 6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(out.Pixel(x, y), src.Pixel(x / 2, y / 2));
}

TEST(Stretch, LinearEnlargingKeepsTheEdgesAndInterpolatesBetween)
{
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, 0xFF000000);
    src.SetPixel(1, 0, 0xFFC8C8C8); // 200
    const TBitmap32 out = Stretched(src, rkLinear, 8, 1);
    // Pixels before the first and after the last source centre keep the edge colour.
    EXPECT_EQ(out.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(out.Pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(out.Pixel(7, 0), 0xFFC8C8C8u);
    // Strictly rising in between; the middle pair is symmetric around 100.
    for (int x = 2; x < 6; ++x)
        EXPECT_LT(out.Pixel(x, 0) & 0xFF, out.Pixel(x + 1, 0) & 0xFF) << x;
    EXPECT_EQ((out.Pixel(3, 0) & 0xFF) + (out.Pixel(4, 0) & 0xFF), 200u);
}

TEST(Stretch, DraftShrinkingAveragesBlocksAndDraftEnlargingIsLinear)
{
    TBitmap32 src(4, 2);
    const unsigned v[2][4] = {{0, 40, 100, 100}, {80, 120, 200, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetPixel(x, y, Color32(v[y][x], v[y][x], v[y][x]));
    const TBitmap32 half = Stretched(src, rkDraft, 2, 1);
    EXPECT_EQ(half.Pixel(0, 0), Color32(60, 60, 60));
    EXPECT_EQ(half.Pixel(1, 0), Color32(100, 100, 100));

    // Shrinking across and growing down: columns are averaged, rows interpolated.
    const TBitmap32 mixed = Stretched(src, rkDraft, 2, 4);
    EXPECT_EQ(mixed.Pixel(0, 0), Color32(20, 20, 20));    // top row, columns 0-1
    EXPECT_EQ(mixed.Pixel(1, 3), Color32(100, 100, 100)); // bottom row, columns 2-3
    EXPECT_EQ(mixed.Pixel(0, 1), Color32(40, 40, 40));    // a quarter way from 20 to 100

    const TBitmap32 small = Pattern(3, 2);
    const TBitmap32 a = Stretched(small, rkDraft, 9, 7);
    const TBitmap32 b = Stretched(small, rkLinear, 9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y));
}

// Averaging a colour with transparent pixels keeps the colour: no dark fringe.
TEST(Stretch, AveragesWeightColoursByAlpha)
{
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, 0xFFFF0000);
    src.SetPixel(1, 0, 0x00000000);
    EXPECT_EQ(Stretched(src, rkDraft, 1, 1).Pixel(0, 0), 0x80FF0000u);

    TBitmap32 clear(2, 2, 0x00FFFFFF);
    EXPECT_EQ(Stretched(clear, rkDraft, 1, 1).Pixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(Stretched(clear, rkLinear, 3, 3).Pixel(1, 1), 0x00FFFFFFu);
}

TEST(Stretch, ClippedDrawingMatchesThePartOfTheFullDrawing)
{
    const TBitmap32 src = Pattern(7, 5);
    for (TResamplerKind kind : {rkNearest, rkLinear, rkDraft}) {
        for (QSize size : {QSize(17, 11), QSize(3, 2)}) {
            const TBitmap32 full = Stretched(src, kind, size.width(), size.height());
            TBitmap32 s(src);
            s.SetResampler(kind);
            TBitmap32 clipped(size.width(), size.height(), 0xFF000000);
            const QRect clip(1, 1, size.width() - 2, size.height() - 1);
            clipped.SetClipRect(clip);
            s.DrawTo(clipped, clipped.BoundsRect());
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(clipped.Pixel(x, y),
                              clip.contains(x, y) ? full.Pixel(x, y) : 0xFF000000u)
                        << kind << " " << x << "," << y;
        }
    }
}

TEST(Stretch, DestinationRectangleOutsideTheBitmapIsClipped)
{
    const TBitmap32 src = Pattern(4, 4);
    TBitmap32 s(src);
    s.SetResampler(rkNearest);
    TBitmap32 dst(4, 4, 0xFF000000);
    s.DrawTo(dst, QRect(-4, -4, 8, 8)); // 2x: dst (0,0) shows src (2,2)
    EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(2, 2));
    EXPECT_EQ(dst.Pixel(3, 3), src.Pixel(3, 3));
}

TEST(Sampling, EdgesFollowThePixelAccessMode)
{
    TBitmap32 src(2, 2, 0xFF00FF00);
    src.SetPixel(1, 1, 0xFFFF0000);
    src.SetOuterColor(0x12345678);
    // Pixel centres read exactly.
    for (TPixelAccessMode m : {pamSafe, pamWrap, pamTransparentEdge}) {
        EXPECT_EQ(SampleLinear(src, 1, 1, m), 0xFFFF0000u) << m;
        EXPECT_EQ(SampleNearest(src, 0.4, 0.4, m), 0xFF00FF00u) << m;
    }
    // Safe: outside reads the outer colour; inside near the edge the edge is repeated.
    EXPECT_EQ(SampleLinear(src, -0.6, 0, pamSafe), 0x12345678u);
    EXPECT_EQ(SampleLinear(src, -0.4, 0, pamSafe), 0xFF00FF00u);
    EXPECT_EQ(SampleNearest(src, 5, 0, pamSafe), 0x12345678u);
    // Transparent edge: half-way out is half transparent with the edge colour kept.
    EXPECT_EQ(SampleLinear(src, -0.5, 0, pamTransparentEdge), 0x8000FF00u);
    EXPECT_EQ(SampleLinear(src, -1, 0, pamTransparentEdge), 0u);
    EXPECT_EQ(SampleNearest(src, -1, 0, pamTransparentEdge), 0u);
    // Wrap: the bitmap repeats.
    EXPECT_EQ(SampleNearest(src, 3, 3, pamWrap), 0xFFFF0000u);
    EXPECT_EQ(SampleNearest(src, -1, -1, pamWrap), 0xFFFF0000u);
    // Far away or not a number: no crash, outside.
    EXPECT_EQ(SampleLinear(src, 1e300, 0, pamSafe), 0x12345678u);
    EXPECT_EQ(SampleLinear(src, std::nan(""), 0, pamTransparentEdge), 0u);
    EXPECT_EQ(PixelAccess(TBitmap32(), 0, 0, pamWrap), 0u);
}
