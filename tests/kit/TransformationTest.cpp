// Affine and remap transformations, the vector field, and drawing through them.
#include "kit/Bitmap32.h"
#include "kit/Transformations.h"
#include "kit/VectorMap.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TBitmap32 Pattern(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32((x * 29) & 0xFF, (y * 53) & 0xFF, (x ^ y) * 9 & 0xFF, 255));
    return b;
}

// Turn by alpha about the centre of a w x h rectangle at (left, top).
TAffineTransformation Placing(double left, double top, double w, double h, double alpha)
{
    TAffineTransformation t;
    t.SetSrcRect(QRectF(0, 0, w, h));
    t.Translate(-w / 2, -h / 2);
    t.Rotate(alpha);
    t.Translate(left + w / 2, top + h / 2);
    return t;
}

} // namespace

TEST(AffineTransformation, QuarterTurnBoundsAndPoints)
{
    // A 200 x 100 frame at (0, 0) turned by 90 degrees about its centre.
    const TAffineTransformation t = Placing(0, 0, 200, 100, 90);
    const QRectF b = t.GetTransformedBounds();
    EXPECT_DOUBLE_EQ(b.left(), 50);
    EXPECT_DOUBLE_EQ(b.top(), -50);
    EXPECT_DOUBLE_EQ(b.right(), 150);
    EXPECT_DOUBLE_EQ(b.bottom(), 150);

    // Positive angles turn counter-clockwise on screen: right goes to up.
    TAffineTransformation r;
    r.Rotate(90);
    EXPECT_NEAR(r.Transform(QPointF(1, 0)).x(), 0, 1e-12);
    EXPECT_NEAR(r.Transform(QPointF(1, 0)).y(), -1, 1e-12);
}

TEST(AffineTransformation, ReverseUndoesTransform)
{
    struct Case {
        const char* what;
        void (*build)(TAffineTransformation&);
    };
    const Case cases[] = {
        {"translate", [](TAffineTransformation& t) { t.Translate(3.5, -2); }},
        {"rotate about a centre", [](TAffineTransformation& t) { t.Rotate(10, 20, 33); }},
        {"scale then rotate",
         [](TAffineTransformation& t) {
             t.Scale(2, 0.5);
             t.Rotate(-120);
         }},
        {"skew, translate, scale",
         [](TAffineTransformation& t) {
             t.Skew(0.3, -0.2);
             t.Translate(5, 6);
             t.Scale(1.5);
         }},
    };
    for (const Case& c : cases) {
        TAffineTransformation t;
        c.build(t);
        for (QPointF p : {QPointF(0, 0), QPointF(17.25, -3), QPointF(-100, 250)}) {
            const QPointF back = t.ReverseTransform(t.Transform(p));
            EXPECT_NEAR(back.x(), p.x(), 1e-9) << c.what;
            EXPECT_NEAR(back.y(), p.y(), 1e-9) << c.what;
        }
    }
    // Operations apply in order: translate then scale differs from scale then translate.
    TAffineTransformation t;
    t.Translate(1, 0);
    t.Scale(2);
    EXPECT_DOUBLE_EQ(t.Transform(QPointF(0, 0)).x(), 2);
    t.Clear();
    EXPECT_DOUBLE_EQ(t.Transform(QPointF(4, 5)).x(), 4);
}

TEST(AffineTransformation, DegenerateScaleDrawsNothingAndHasNoReverse)
{
    TAffineTransformation t;
    t.SetSrcRect(QRectF(0, 0, 4, 4));
    t.Scale(0, 1);
    EXPECT_FALSE(t.Invertible());
    EXPECT_TRUE(std::isnan(t.ReverseTransform(QPointF(1, 1)).x()));
    const TBitmap32 src = Pattern(4, 4);
    TBitmap32 dst(4, 4, 0xFF000000);
    Transform(dst, src, t);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(dst.Pixel(x, y), 0xFF000000u);
}

// Quarter turns and whole-pixel moves through the transformation land exactly on pixels,
// with any resampler.
TEST(TransformDrawing, QuarterTurnsAndWholePixelMovesAreExact)
{
    const TBitmap32 src0 = Pattern(6, 4);
    for (TResamplerKind kind : {rkNearest, rkLinear, rkDraft}) {
        for (TPixelAccessMode mode : {pamSafe, pamTransparentEdge}) {
            TBitmap32 src(src0);
            src.SetResampler(kind);
            src.SetPixelAccessMode(mode);

            // Turn about the centre and move into a 4 x 6 target: the counter-clockwise
            // quarter turn.
            TAffineTransformation t;
            t.SetSrcRect(QRectF(src.BoundsRect()));
            t.Translate(-3, -2);
            t.Rotate(90);
            t.Translate(2, 3);
            TBitmap32 turned(4, 6);
            Transform(turned, src, t);
            TBitmap32 expected;
            src.Rotate270(expected);
            EXPECT_TRUE(SamePixels(turned, expected)) << "quarter turn";

            TAffineTransformation move;
            move.SetSrcRect(QRectF(src.BoundsRect()));
            move.Translate(2, -1);
            TBitmap32 moved(8, 5, 0xFF000000);
            Transform(moved, src, move);
            TBitmap32 drawn(8, 5, 0xFF000000);
            src.DrawTo(drawn, 2, -1);
            // Under a transparent edge the ring around the picture is drawn faded: compare
            // only where the picture lies.
            for (int y = 0; y < 3; ++y)
                for (int x = 2; x < 8; ++x)
                    ASSERT_EQ(moved.Pixel(x, y), drawn.Pixel(x, y)) << kind << " " << mode;
            if (mode == pamSafe) {
                EXPECT_TRUE(SamePixels(moved, drawn)) << "whole-pixel move";
            }
        }
    }
}

// A uniform picture turned by an odd angle with a transparent edge: the covered pixels keep
// its colour (no dark fringe), the corners are left as they were, the edge is soft.
TEST(TransformDrawing, TransparentEdgeFadesWithoutDarkening)
{
    TBitmap32 src(20, 20, 0xFFFF8000);
    src.SetResampler(rkLinear);
    src.SetPixelAccessMode(pamTransparentEdge);
    const TAffineTransformation t = Placing(5, 5, 20, 20, 30);
    TBitmap32 dst(30, 30, 0);
    Transform(dst, src, t);
    int soft = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const TColor32 c = dst.Pixel(x, y);
            if (c >> 24) {
                ASSERT_EQ(c & 0x00FFFFFF, 0xFF8000u) << x << "," << y;
            }
            if ((c >> 24) > 0 && (c >> 24) < 255) ++soft;
        }
    EXPECT_GT(soft, 0);
    EXPECT_EQ(dst.Pixel(0, 0), 0u);
    EXPECT_EQ(dst.Pixel(15, 15), 0xFFFF8000u);
}

TEST(TransformDrawing, HonoursTheDrawModeAndTheClip)
{
    TBitmap32 src(4, 4, 0x80FF0000);
    src.SetDrawMode(dmBlend);
    src.SetCombineMode(cmMerge);
    TAffineTransformation t;
    t.SetSrcRect(QRectF(src.BoundsRect()));
    TBitmap32 dst(4, 4, 0xFF0000FF);
    Transform(dst, src, t, QRect(1, 1, 2, 2));
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(dst.Pixel(1, 1), 0xFF80007Fu);
    EXPECT_EQ(dst.Pixel(3, 2), 0xFF0000FFu);
}

TEST(RemapTransformation, ZeroFieldIsTheIdentity)
{
    const TBitmap32 src0 = Pattern(9, 7);
    for (TResamplerKind kind : {rkNearest, rkLinear}) {
        TBitmap32 src(src0);
        src.SetResampler(kind);
        TRemapTransformation remap;
        remap.SetSrcRect(QRectF(src.BoundsRect()));
        remap.SetMappingRect(QRectF(src.BoundsRect()));
        remap.VectorMap().SetSize(9, 7);
        TBitmap32 dst(9, 7, 0xFF000000);
        Transform(dst, src, remap);
        EXPECT_TRUE(SamePixels(dst, src)) << "zero field";
    }
}

TEST(RemapTransformation, ConstantFieldShiftsThePicture)
{
    const TBitmap32 src = Pattern(9, 7);
    TRemapTransformation remap;
    remap.SetSrcRect(QRectF(src.BoundsRect()));
    remap.VectorMap().SetSize(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            remap.VectorMap().SetFloatVector(x, y, {2, -1});
    TBitmap32 dst(9, 7, 0xFF000000);
    Transform(dst, src, remap);
    // Each pixel reads the source two to the right and one up.
    EXPECT_EQ(dst.Pixel(0, 1), src.Pixel(2, 0));
    EXPECT_EQ(dst.Pixel(6, 6), src.Pixel(8, 5));
    EXPECT_EQ(dst.Pixel(7, 3), 0xFF000000u); // would read outside: left alone
    EXPECT_EQ(dst.Pixel(3, 0), 0xFF000000u);

    const QPointF q = remap.Transform(QPointF(4.5, 3.5));
    EXPECT_NEAR(q.x(), 2.5, 1e-9);
    EXPECT_NEAR(q.y(), 4.5, 1e-9);
    const QPointF back = remap.ReverseTransform(q);
    EXPECT_NEAR(back.x(), 4.5, 1e-9);
    EXPECT_NEAR(back.y(), 3.5, 1e-9);
}

TEST(VectorMap, InterpolatesBetweenCellsAndHoldsTheEdges)
{
    TVectorMap map;
    map.SetSize(2, 2);
    map.SetFixedVector(0, 0, {0, 0});
    map.SetFixedVector(1, 0, {4 * FixedOne, 0});
    map.SetFixedVector(0, 1, {0, 8 * FixedOne});
    map.SetFixedVector(1, 1, {4 * FixedOne, 8 * FixedOne});
    struct Case {
        double x, y, vx, vy;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   {1, 0, 4, 0}, {0.5, 0, 2, 0},   {0.25, 0.5, 1, 4},
        {-3, -3, 0, 0}, {9, 9, 4, 8}, {1.5, 0.5, 4, 4},
    };
    for (const Case& c : cases) {
        const TFixedVector f =
            map.FixedVectorX(std::int32_t(c.x * FixedOne), std::int32_t(c.y * FixedOne));
        EXPECT_EQ(f.X, std::int32_t(c.vx * FixedOne)) << c.x << "," << c.y;
        EXPECT_EQ(f.Y, std::int32_t(c.vy * FixedOne)) << c.x << "," << c.y;
        const TFloatVector v = map.FloatVectorF(c.x, c.y);
        EXPECT_DOUBLE_EQ(v.X, c.vx);
        EXPECT_DOUBLE_EQ(v.Y, c.vy);
    }
    // Cells outside read zero and ignore writes.
    map.SetFixedVector(5, 0, {1, 1});
    EXPECT_EQ(map.FixedVector(5, 0), (TFixedVector{0, 0}));
    map.Clear();
    EXPECT_EQ(map.FixedVector(1, 1), (TFixedVector{0, 0}));
    TVectorMap empty;
    EXPECT_EQ(empty.FixedVectorX(0, 0), (TFixedVector{0, 0}));
}
