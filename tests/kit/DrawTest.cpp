// Drawing one bitmap onto another: draw modes, master alpha, clipping, filling rectangles.
#include "kit/Bitmap32.h"
#include "kit/Blend.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// A bitmap whose every pixel differs, with varied alpha.
TBitmap32 Pattern(int w, int h, unsigned seed)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned v = (x * 37 + y * 91 + seed * 13) & 0xFF;
            // The seed shifts every channel, so two patterns with different seeds differ pixel for
            // pixel and source and destination can be told apart.
            b.SetPixel(x, y, Color32(v, 255 - v, (x * 11 + seed) & 0xFF, (v * 3 + y) & 0xFF));
        }
    return b;
}

// Naive reference: every source pixel of srcRect lands at (x, y) + offset when the
// destination pixel is inside the clip; combine(F, B) gives the new pixel.
template <typename Combine>
TBitmap32 Reference(const TBitmap32& dst, const TBitmap32& src, int x, int y, QRect srcRect,
                    Combine combine)
{
    // Writes go to a copy while reads come from dst, so no written pixel is read again. Source
    // pixels outside the source bitmap are skipped before any clipping.
    TBitmap32 out(dst);
    for (int sy = srcRect.top(); sy <= srcRect.bottom(); ++sy)
        for (int sx = srcRect.left(); sx <= srcRect.right(); ++sx) {
            if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
            // The destination is (x, y) plus the pixel's offset inside srcRect.
            const int dx = x + sx - srcRect.left(), dy = y + sy - srcRect.top();
            if (!dst.ClipRect().contains(dx, dy)) continue;
            out.SetPixel(dx, dy, combine(src.Pixel(sx, sy), dst.Pixel(dx, dy)));
        }
    return out;
}

} // namespace

// Positions at and beyond every edge, a source larger than the destination, source
// rectangles partly or wholly outside the source, and a clip rectangle.
TEST(DrawTo, ClipsAtEveryEdgeLikeTheNaiveReference)
{
    struct Case {
        const char* what;
        int srcW, srcH, x, y;
        QRect srcRect; // null: the whole source
        QRect clip;    // null: the whole destination
    };
    // E.g. the source rectangle (-2, 4, 5, 5) on a 6x6 source has only columns 0..2 and rows 4..5
    // inside, which land at destination columns 3..5 and rows 1..2.
    const Case cases[] = {
        {"inside", 4, 3, 2, 2, {}, {}},
        {"negative position", 5, 4, -2, -3, {}, {}},
        {"past right and bottom", 5, 4, 7, 8, {}, {}},
        {"source larger than destination", 20, 15, -3, -2, {}, {}},
        {"wholly outside", 4, 4, 10, 0, {}, {}},
        {"wholly outside, negative", 4, 4, -4, -4, {}, {}},
        {"source rectangle", 8, 8, 1, 1, QRect(2, 3, 4, 2), {}},
        {"source rectangle partly outside the source", 6, 6, 1, 1, QRect(-2, 4, 5, 5), {}},
        {"clip rectangle", 10, 10, -1, -1, {}, QRect(2, 3, 4, 3)},
    };
    // The combine mode is never set here, and dmBlend is still expected to follow the blend rule
    // at master 200.
    for (TDrawMode mode : {dmOpaque, dmBlend}) {
        for (const Case& c : cases) {
            TBitmap32 src = Pattern(c.srcW, c.srcH, 1);
            src.SetDrawMode(mode);
            src.SetMasterAlpha(200);
            TBitmap32 dst = Pattern(10, 9, 2);
            // A null clip leaves the clip as the whole destination.
            if (!c.clip.isNull()) dst.SetClipRect(c.clip);
            const QRect srcRect = c.srcRect.isNull() ? src.BoundsRect() : c.srcRect;
            const TBitmap32 expected =
                Reference(dst, src, c.x, c.y, srcRect, [&](TColor32 F, TColor32 B) {
                    return mode == dmOpaque ? F : BlendRegEx(F, B, 200);
                });
            // SCOPED_TRACE below still labels the failure, since only the EXPECT that follows it
            // reports.
            src.DrawTo(dst, c.x, c.y, srcRect);
            SCOPED_TRACE(c.what);
            EXPECT_TRUE(SamePixels(dst, expected)) << c.what;
        }
    }
}

TEST(DrawTo, DrawModesCombineEachPixelByTheirRule)
{
    const TBitmap32 base = Pattern(7, 5, 3);
    const TBitmap32 back = Pattern(7, 5, 4);
    struct Case {
        const char* what;
        TDrawMode mode;
        TCombineMode combine;
        unsigned master;
        TColor32 (*rule)(TColor32 F, TColor32 B, unsigned M);
    };
    // At master 0 the blend leaves B exactly: the effective alpha is 0, so each byte is 0 + B *
    // 255 / 255.
    const Case cases[] = {
        {"opaque ignores alpha and master", dmOpaque, cmBlend, 10,
         [](TColor32 F, TColor32, unsigned) { return F; }},
        {"blend", dmBlend, cmBlend, 255,
         [](TColor32 F, TColor32 B, unsigned M) { return BlendRegEx(F, B, M); }},
        {"blend, master 128", dmBlend, cmBlend, 128,
         [](TColor32 F, TColor32 B, unsigned M) { return BlendRegEx(F, B, M); }},
        {"blend, master 0", dmBlend, cmBlend, 0, [](TColor32, TColor32 B, unsigned) { return B; }},
        {"merge", dmBlend, cmMerge, 255,
         [](TColor32 F, TColor32 B, unsigned M) { return MergeRegEx(F, B, M); }},
        {"merge, master 128", dmBlend, cmMerge, 128,
         [](TColor32 F, TColor32 B, unsigned M) { return MergeRegEx(F, B, M); }},
    };
    for (const Case& c : cases) {
        TBitmap32 src(base);
        src.SetDrawMode(c.mode);
        src.SetCombineMode(c.combine);
        src.SetMasterAlpha(c.master);
        TBitmap32 dst(back);
        src.DrawTo(dst, 0, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(dst.Pixel(x, y), c.rule(base.Pixel(x, y), back.Pixel(x, y), c.master))
                    << c.what << " at " << x << "," << y;
    }
}

TEST(DrawTo, CustomModeCallsTheHandlerOncePerCoveredPixel)
{
    TBitmap32 src = Pattern(3, 3, 5);
    src.SetDrawMode(dmCustom);
    src.SetMasterAlpha(77);
    std::vector<TColor32> seen;
    // The handler gets F, the destination pixel by reference and the master alpha, and whatever it
    // leaves in B is what stays in the destination.
    src.SetOnPixelCombine([&](TColor32 F, TColor32& B, TColor32 M) {
        EXPECT_EQ(M, 77u);
        seen.push_back(F);
        B = F ^ 0xFFFFFFFFu;
    });
    TBitmap32 dst(4, 4, 0xFF102030);
    // Source row 0 falls above the destination and source column 2 falls past its right edge, so
    // only source (0..1, 1..2) lands, four pixels.
    src.DrawTo(dst, 2, -1); // covers x 2..3, y 0..1 of dst
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(dst.Pixel(2, 0), src.Pixel(0, 1) ^ 0xFFFFFFFFu);
    EXPECT_EQ(dst.Pixel(3, 1), src.Pixel(1, 2) ^ 0xFFFFFFFFu);
    // Pixels the draw doesn't cover keep the fill.
    EXPECT_EQ(dst.Pixel(1, 0), 0xFF102030u);

    // Without a handler nothing changes.
    src.SetOnPixelCombine(nullptr);
    // With no handler, the pixels the draw covers keep the fill.
    TBitmap32 untouched(4, 4, 0xFF102030);
    src.DrawTo(untouched, 0, 0);
    EXPECT_EQ(untouched.Pixel(0, 0), 0xFF102030u);
}

TEST(DrawTo, TransparentModeSkipsTheKeyColourWhateverItsAlpha)
{
    TBitmap32 src(3, 1);
    src.SetPixel(0, 0, 0xFFFF00FF);
    // The key is matched on colour bytes only: this pixel differs from the outer colour only in
    // alpha and is still skipped.
    src.SetPixel(1, 0, 0x10FF00FF); // key colour, other alpha
    src.SetPixel(2, 0, 0x80123456);
    src.SetDrawMode(dmTransparent);
    src.SetOuterColor(0xFFFF00FF);
    TBitmap32 dst(3, 1, 0xFF000000);
    src.DrawTo(dst);
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(dst.Pixel(1, 0), 0xFF000000u);
    // The non-key pixel is copied as is, alpha 0x80 included, without blending.
    EXPECT_EQ(dst.Pixel(2, 0), 0x80123456u);
}

TEST(DrawTo, DrawingABitmapOntoItselfReadsTheOriginalPixels)
{
    // The check is made against a copy taken before the draw, so any source pixel read after it
    // was overwritten by the shifted draw would show up. Row 0 and column 0 are outside the draw
    // and are not checked.
    TBitmap32 b = Pattern(6, 4, 6);
    const TBitmap32 original(b);
    b.DrawTo(b, 1, 1);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 6; ++x)
            ASSERT_EQ(b.Pixel(x, y), original.Pixel(x - 1, y - 1));
}

TEST(FillRect, ClipsAndCombinesByTheBitmapsCombineMode)
{
    struct Case {
        const char* what;
        QRect rect;
        TColor32 colour;
        TCombineMode combine;
        bool blended;
    };
    // E.g. the rectangle (-3, -3, 5, 5) spans -3..1 on each axis, so only (0..1, 0..1) changes.
    const Case cases[] = {
        {"opaque inside", QRect(1, 1, 2, 2), 0xFF00FF00, cmBlend, false},
        {"opaque across the top-left corner", QRect(-3, -3, 5, 5), 0xFF00FF00, cmBlend, false},
        {"blend across the bottom-right corner", QRect(4, 3, 10, 10), 0x8000FF00, cmBlend, true},
        {"merge", QRect(0, 0, 6, 5), 0x8000FF00, cmMerge, true},
        {"wholly outside", QRect(10, 10, 3, 3), 0xFF00FF00, cmBlend, false},
    };
    for (const Case& c : cases) {
        TBitmap32 b = Pattern(6, 5, 7);
        const TBitmap32 before(b);
        b.SetCombineMode(c.combine);
        // FillRectS writes the colour as is; FillRectTS combines it by the bitmap's combine mode.
        if (c.blended)
            b.FillRectTS(c.rect, c.colour);
        else
            b.FillRectS(c.rect, c.colour);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                TColor32 want = before.Pixel(x, y);
                if (c.rect.contains(x, y))
                    want = !c.blended             ? c.colour
                           : c.combine == cmMerge ? MergeReg(c.colour, want)
                                                  : BlendReg(c.colour, want);
                ASSERT_EQ(b.Pixel(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
    // The x1, y1, x2, y2 form is right and bottom exclusive.
    TBitmap32 b(4, 4, 0);
    // Fills x 1..2 on row 1 only.
    b.FillRectS(1, 1, 3, 2, 0xFFFFFFFF);
    EXPECT_EQ(b.Pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel(3, 1), 0u);
    EXPECT_EQ(b.Pixel(1, 2), 0u);
}

TEST(Bitmap32, AssignCopiesPixelsAndDrawingSettingsAndResizeResetsTheClip)
{
    TBitmap32 a = Pattern(3, 2, 8);
    a.SetDrawMode(dmBlend);
    a.SetCombineMode(cmMerge);
    a.SetMasterAlpha(99);
    a.SetResampler(rkDraft);
    a.SetPixelAccessMode(pamTransparentEdge);
    TBitmap32 b;
    b.Assign(a);
    EXPECT_EQ(b.Pixel(2, 1), a.Pixel(2, 1));
    EXPECT_EQ(b.DrawMode(), dmBlend);
    EXPECT_EQ(b.CombineMode(), cmMerge);
    EXPECT_EQ(b.MasterAlpha(), 99u);
    EXPECT_EQ(b.Resampler(), rkDraft);
    EXPECT_EQ(b.PixelAccessMode(), pamTransparentEdge);

    // The rectangle spans x -5..1 and y -5..94; cut to the 3x2 bitmap this leaves x 0..1 and y
    // 0..1, which is QRect(0, 0, 2, 2).
    b.SetClipRect(QRect(-5, -5, 7, 100));
    EXPECT_EQ(b.ClipRect(), QRect(0, 0, 2, 2));
    b.SetSize(8, 8);
    EXPECT_EQ(b.ClipRect(), QRect(0, 0, 8, 8));
    // Pixel (5, 5) is new after the resize, and it is expected to be zero in colour with alpha 7.
    b.ResetAlpha(7);
    EXPECT_EQ(b.Pixel(5, 5), 0x07000000u);
}

// Positions and rectangles at the limits of int (object positions can come from files) are
// clipped without overflow.
TEST(DrawTo, ExtremeCoordinatesAreClippedSafely)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    TBitmap32 src = Pattern(5, 5, 9);
    src.SetResampler(rkLinear);
    TBitmap32 dst(6, 6, 0xFF000000);
    for (QPoint p :
         {QPoint(kMax, kMax), QPoint(kMin, kMin), QPoint(kMax - 2, 0), QPoint(0, kMin + 1)}) {
        src.DrawTo(dst, p.x(), p.y());
        // The rectangle's width, right - left + 1, is beyond the range of int.
        src.DrawTo(dst, p.x(), p.y(), QRect(QPoint(kMin, kMin), QPoint(kMax - 1, kMax - 1)));
    }
    // The right and bottom are exclusive, so this covers the whole bitmap.
    dst.FillRectS(kMin, kMin, kMax, kMax, 0xFF00FF00);
    EXPECT_EQ(dst.Pixel(5, 5), 0xFF00FF00u);
    // x1 is greater than x2 here, and pixel (0, 0) is still expected to be blended.
    dst.FillRectTS(kMax, kMin, kMin, kMax, 0x80FF0000);
    EXPECT_EQ(dst.Pixel(0, 0), BlendReg(0x80FF0000, 0xFF00FF00));
    // A stretch whose destination is far larger than any bitmap: only the clip is computed.
    dst.Clear(0xFF000000);
    // Destination pixel (0, 0) lies near the middle of this rectangle, so it is expected to show
    // the source's middle pixel, (2, 2).
    src.DrawTo(dst, QRect(QPoint(kMin / 2, kMin / 2), QPoint(kMax / 2, kMax / 2)));
    EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(2, 2));
}
