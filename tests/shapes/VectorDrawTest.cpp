/*
 * Checks the drawing layer that paints vector figures onto TBitmap32: lines, fills, dashes, arcs,
 * curves, widened strokes, rotation, blending, gradients, text and the region helpers. Each test
 * draws through a TGPGraphics held in its own block and reads the bitmap only after that block has
 * ended. Pixels are ARGB values, and a default TGPPen draws one pixel wide in opaque black, which
 * most expectations rest on. The last test compares painting limited to a rectangle with painting
 * over the whole bitmap.
 */
#include "shapes/RegionOps.h"
#include "shapes/VectorGraphics.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor32 kBlack = 0xFF000000u;

int CountOpaque(const TBitmap32& b, int x0, int x1, int y)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += AlphaComponent(b.Pixel(x, y)) == 255;
    return n;
}

// A line along y = 10 from x 2 to 20 must fill row 10 and leave rows 9 and 11 empty in both modes;
// only x 4 to 17 are tested, away from the ends.
TEST(VectorDrawTest, OnePixelLinesCoverExactlyTheirRowWithOrWithoutSmoothing)
{
    for (int mode : {smoothDefault, smoothAntiAlias}) {
        TBitmap32 b(30, 30, 0);
        {
            TGPGraphics g(b);
            g.SetSmoothingMode(mode);
            g.DrawLine(TGPPen{}, QPointF(2, 10), QPointF(20, 10));
        }
        for (int x = 4; x < 18; ++x) {
            EXPECT_EQ(b.Pixel(x, 10), kBlack) << "mode " << mode << " x " << x;
            EXPECT_EQ(b.Pixel(x, 9), 0u) << "mode " << mode << " x " << x;
            EXPECT_EQ(b.Pixel(x, 11), 0u) << "mode " << mode << " x " << x;
        }
    }
}

TEST(VectorDrawTest, CrispFillCoversTheBoxAndNothingElse)
{
    TBitmap32 b(30, 30, 0);
    {
        TGPGraphics g(b);
        g.FillRectangle(TGPBrush::Solid(kBlack), 10, 10, 5, 5);
    }
    for (int y = 8; y < 17; ++y)
        for (int x = 8; x < 17; ++x) {
            const bool inside = x >= 10 && x < 15 && y >= 10 && y < 15;
            EXPECT_EQ(b.Pixel(x, y), inside ? kBlack : 0u) << x << "," << y;
        }
}

// An outline at (5, 5) of size 10 lights pixels 5 through 15, eleven each way, with the inside and
// the pixels at 4 and 16 left empty.
TEST(VectorDrawTest, RectangleOutlineSpansWidthPlusOnePixels)
{
    TBitmap32 b(30, 30, 0);
    {
        TGPGraphics g(b);
        g.DrawRectangle(TGPPen{}, 5, 5, 10, 10);
    }
    EXPECT_EQ(b.Pixel(5, 5), kBlack);
    EXPECT_EQ(b.Pixel(15, 15), kBlack);
    EXPECT_EQ(b.Pixel(15, 10), kBlack);
    EXPECT_EQ(b.Pixel(10, 10), 0u);
    EXPECT_EQ(b.Pixel(16, 10), 0u);
    EXPECT_EQ(b.Pixel(4, 10), 0u);
}

// At width 1 a dash lights 3 pixels of every 4, a dot 1 of 2, dash-dot 4 of 6 and dash-dot-dot 5
// of 8; for the dash the window is x 8 to 48, where 30 pixels must be opaque, and each pixel must
// match the one a period further on.
TEST(VectorDrawTest, DashStylesRepeatTheirPatternInPenWidths)
{
    // Pattern lengths in pixels at width 1, and how many of them are drawn.
    const struct {
        int Style, Period, On;
    } cases[] = {{dsDash, 4, 3}, {dsDot, 2, 1}, {dsDashDot, 6, 4}, {dsDashDotDot, 8, 5}};
    for (const auto& c : cases) {
        TBitmap32 b(200, 10, 0);
        {
            TGPGraphics g(b);
            TGPPen pen;
            pen.DashStyle = c.Style;
            g.DrawLine(pen, QPointF(0, 5), QPointF(199, 5));
        }
        // Whole periods well inside the line.
        const int x0 = 2 * c.Period, x1 = x0 + 10 * c.Period;
        EXPECT_EQ(CountOpaque(b, x0, x1, 5), 10 * c.On) << "style " << c.Style;
        for (int x = x0; x + c.Period <= x1; x += c.Period)
            EXPECT_EQ(b.Pixel(x, 5) == kBlack, b.Pixel(x + c.Period, 5) == kBlack)
                << "style " << c.Style << " x " << x;
    }
}

// AddArc takes start and sweep in degrees clockwise from 3 o'clock, as y grows downward; on a 100
// x 50 box centred at (50, 25) a quarter turn runs from (100, 25) to (50, 50).
TEST(VectorDrawTest, ArcsTakeClockwiseAnglesMeasuredOnTheEllipse)
{
    // A quarter arc from 3 o'clock clockwise ends at 6 o'clock.
    TGPPath quarter;
    quarter.AddArc(0, 0, 100, 50, 0, 90);
    const std::vector<QPointF> pts = quarter.PathPoints();
    ASSERT_FALSE(pts.empty());
    EXPECT_NEAR(pts.front().x(), 100, 1e-6);
    EXPECT_NEAR(pts.front().y(), 25, 1e-6);
    EXPECT_NEAR(pts.back().x(), 50, 1e-6);
    EXPECT_NEAR(pts.back().y(), 50, 1e-6);

    // Starting at 45 degrees: the start lies on the 45-degree ray from the centre, which
    // meets a 100 x 50 ellipse at (50 + t, 25 + t) with t = sqrt(500) (Qt's arcs follow a
    // Bezier approximation of the ellipse, hence the tolerance).
    TGPPath diagonal;
    diagonal.AddArc(0, 0, 100, 50, 45, 10);
    const QPointF start = diagonal.PathPoints().front();
    EXPECT_NEAR(start.x(), 50 + std::sqrt(500.0), 0.05);
    EXPECT_NEAR(start.y(), 25 + std::sqrt(500.0), 0.05);

    // A full turn stays a full turn.
    EXPECT_NEAR(ArcAnglesToQt(100, 50, 30, 360).y(), -360, 1e-9);
    // ArcAnglesToQt returns the sweep in its y with the sign reversed, as Qt counts angles
    // counter-clockwise, and a full turn must keep its whole 360 in either direction.
    EXPECT_NEAR(ArcAnglesToQt(100, 50, 30, -360).y(), 360, 1e-9);
}

// A second AddLine starting away from the last end is joined to it by a line, giving move, line,
// line, line: four elements ending at (0, 10); after CloseFigure the next figure opens with a move
// instead.
TEST(VectorDrawTest, ConsecutiveFiguresJoinUntilClosed)
{
    TGPPath path;
    path.AddLine(0, 0, 10, 0);
    path.AddLine(10, 10, 0, 10); // joined to the previous end by a line
    EXPECT_EQ(path.Path().elementCount(), 4);
    EXPECT_EQ(path.LastPoint(), QPointF(0, 10));
    path.CloseFigure();
    path.AddLine(50, 50, 60, 60); // a new figure starts with a move
    EXPECT_TRUE(path.Path().elementAt(path.Path().elementCount() - 2).isMoveTo());
}

// With n points the result has 1 + 3(n - 1) entries, every third an input point; the first control
// after point 1 is (10, 20) + (30, 5) × 0.5 / 3 = (15, 20 + 5/6).
TEST(VectorDrawTest, CardinalCurvesPassThroughTheirPoints)
{
    const std::vector<QPointF> points = {{0, 0}, {10, 20}, {30, 5}, {40, 40}};
    const std::vector<QPointF> beziers = CardinalSplineToBeziers(points, 0.5);
    ASSERT_EQ(beziers.size(), 1 + 3 * (points.size() - 1));
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(beziers[3 * i], points[i]);
    // The tangent at an inner point follows its neighbours: ((30, 5) - (0, 0)) * 0.5 / 3.
    EXPECT_NEAR(beziers[4].x(), 15.0, 1e-9);
    EXPECT_NEAR(beziers[4].y(), 20 + 5.0 / 6.0, 1e-9);
    TBitmap32 b(50, 50, 0);
    {
        TGPGraphics g(b);
        g.DrawCurve(TGPPen{}, points);
    }
    EXPECT_EQ(b.Pixel(10, 20), 0xFF000000u);
    EXPECT_EQ(b.Pixel(30, 5), 0xFF000000u);
}

// A 6-pixel pen around y = 10 reaches 3 pixels either side, so 12.5 is inside and 14 outside, and
// with flat ends nothing lies past x = 50.
TEST(VectorDrawTest, WidenedStrokeIsAFillableOutline)
{
    TGPPath line;
    line.AddLine(10, 10, 50, 10);
    TGPPen pen;
    pen.Width = 6;
    const TGPPath outline = line.Widen(pen);
    EXPECT_TRUE(outline.Path().contains(QPointF(30, 12.5)));
    EXPECT_FALSE(outline.Path().contains(QPointF(30, 14)));
    EXPECT_FALSE(outline.Path().contains(QPointF(55, 10))); // flat ends
}

// The squares span 0 to 20 and 10 to 30; a single move-to means one figure, holding the overlap
// and the second square's far corner but not (25, 5), which lies outside both.
TEST(VectorDrawTest, WindingOutlineMergesOverlappingFiguresIntoOne)
{
    TGPPath path(fmWinding);
    path.AddRectangle(0, 0, 20, 20);
    path.AddRectangle(10, 10, 20, 20);
    const QPainterPath merged = path.WindingOutline().Path();
    int figures = 0;
    for (int i = 0; i < merged.elementCount(); ++i)
        figures += merged.elementAt(i).isMoveTo();
    EXPECT_EQ(figures, 1);
    EXPECT_TRUE(merged.contains(QPointF(15, 15))); // the overlap stays inside
    EXPECT_TRUE(merged.contains(QPointF(25, 25)));
    EXPECT_FALSE(merged.contains(QPointF(25, 5)));
}

// (15, 20), five pixels left of the centre, must land at (20, 25), five below it, which on a
// y-down screen is a quarter turn counter-clockwise.
TEST(VectorDrawTest, RotationTurnsTheDrawingCounterClockwiseAboutTheCentre)
{
    TBitmap32 b(41, 41, 0);
    {
        TGPGraphics g(b);
        g.RotateAbout({20, 20}, 90);
        g.DrawLine(TGPPen{}, QPointF(10, 20), QPointF(20, 20)); // left half of a bar
    }
    // The left half turns to the lower half.
    EXPECT_EQ(b.Pixel(20, 25), kBlack);
    EXPECT_EQ(b.Pixel(20, 15), 0u);
    EXPECT_EQ(b.Pixel(15, 20), 0u);
}

// Red at alpha 0x80 = 128 over opaque blue gives red about 255 × 128 / 255 = 128 and blue about
// 255 - 128 = 127, and the result stays opaque.
TEST(VectorDrawTest, PaintBlendsOverThePixelsUnderneath)
{
    TBitmap32 b(10, 10, 0xFF0000FFu);
    {
        TGPGraphics g(b);
        g.FillRectangle(TGPBrush::Solid(0x80FF0000u), 0, 0, 10, 10);
    }
    const TColor32 c = b.Pixel(5, 5);
    EXPECT_EQ(AlphaComponent(c), 255);
    EXPECT_NEAR(RedComponent(c), 128, 2);
    EXPECT_NEAR(BlueComponent(c), 127, 2);
}

// Black to white over x 0 to 100: red is near 0 at x 2, near 255 at x 98 and about half at x 50.
TEST(VectorDrawTest, LinearGradientRunsFromTheFirstToTheLastColour)
{
    TBitmap32 b(101, 4, 0);
    {
        TGPGraphics g(b);
        g.FillRectangle(
            TGPBrush::LinearGradient(QPointF(0, 0), QPointF(100, 0), kBlack, 0xFFFFFFFFu), 0, 0,
            101, 4);
    }
    EXPECT_LT(RedComponent(b.Pixel(2, 2)), 10);
    EXPECT_GT(RedComponent(b.Pixel(98, 2)), 245);
    EXPECT_NEAR(RedComponent(b.Pixel(50, 2)), 128, 6);
}

// The layout box spans x 10 to 110 and y 5 to 35; the count takes one more pixel right and below
// as inside, needs some ink there and none anywhere else.
TEST(VectorDrawTest, TextIsDrawnInsideItsLayoutBox)
{
    TBitmap32 b(120, 40, 0);
    {
        TGPGraphics g(b);
        g.SetTextRenderingHint(trAntiAlias);
        g.DrawString(QStringLiteral("Hello 你好"), TGPFont{QStringLiteral("Tahoma"), 16, fsBold},
                     QRectF(10, 5, 100, 30), TGPStringFormat{}, TGPBrush::Solid(kBlack));
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const bool in = x >= 10 && x < 111 && y >= 5 && y < 36;
            if (AlphaComponent(b.Pixel(x, y))) ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

// The triangle's long side runs along x + y = 20, so (2, 2) is inside and (15, 15) beyond it; the
// rectangles overlap at x 5 to 10, and the probes at x 2, 7 and 12 fall in a only, in both, and in
// b only.
TEST(VectorDrawTest, RegionsFromPolygonsAndRectanglesCombineMoveAndList)
{
    const QRegion triangle = RegionFromPolygon({{0, 0}, {20, 0}, {0, 20}}, 3);
    EXPECT_TRUE(PtInRegion(triangle, 2, 2));
    EXPECT_FALSE(PtInRegion(triangle, 15, 15));

    const QRegion a = RegionFromRect({0, 0, 10, 10});
    const QRegion b = RegionFromRect({5, 0, 15, 10});
    const struct {
        int Mode;
        TRect Box;
        bool HasLeft, HasMiddle, HasRight;
    } cases[] = {
        {rgnAnd, {5, 0, 10, 10}, false, true, false}, {rgnOr, {0, 0, 15, 10}, true, true, true},
        {rgnXor, {0, 0, 15, 10}, true, false, true},  {rgnDiff, {0, 0, 5, 10}, true, false, false},
        {rgnCopy, {0, 0, 10, 10}, true, true, false},
    };
    for (const auto& c : cases) {
        const QRegion r = CombineRegion(a, b, c.Mode);
        EXPECT_EQ(RegionBox(r), c.Box) << "mode " << c.Mode;
        EXPECT_EQ(PtInRegion(r, 2, 5), c.HasLeft) << "mode " << c.Mode;
        EXPECT_EQ(PtInRegion(r, 7, 5), c.HasMiddle) << "mode " << c.Mode;
        EXPECT_EQ(PtInRegion(r, 12, 5), c.HasRight) << "mode " << c.Mode;
    }

    const QRegion moved = OffsetRegion(a, 100, 50);
    EXPECT_EQ(RegionBox(moved), (TRect{100, 50, 110, 60}));
    const TArrayOfRect rects = RegionRects(RegionFromRects({{0, 0, 10, 10}, {20, 20, 25, 25}}));
    EXPECT_EQ(rects.size(), 2u);
    EXPECT_EQ(RegionFromRects(rects), RegionFromRects({{0, 0, 10, 10}, {20, 20, 25, 25}}));
    EXPECT_EQ(RegionBox(QRegion()), TRect{});
    EXPECT_TRUE(RegionFromRect({10, 10, 5, 5}) == RegionFromRect({5, 5, 10, 10}));
}

} // namespace

namespace {

// Anti-aliased, turned by 20 degrees and drawn in partly transparent colours, so the comparison
// covers edge coverage and blending, not only solid pixels.
void DrawSample(TGPGraphics& g)
{
    g.SetSmoothingMode(smoothAntiAlias);
    g.RotateAbout({30, 20}, 20);
    g.FillEllipse(TGPBrush::Solid(0x90FF8000u), 8, 6, 44, 28);
    TGPPen pen;
    pen.Color = 0xC0002080u;
    pen.Width = 3;
    g.DrawRectangle(pen, 10, 8, 40, 24);
}

TEST(VectorDrawTest, BoundedPaintingOnOpaquePixelsMatchesThePlainPath)
{
    // Opaque pixels take the premultiplied path; a partly transparent area the plain one.
    for (TColor32 background : {0xFF336699u, 0x80336699u}) {
        TBitmap32 plain(60, 40, background), bounded(60, 40, background);
        {
            TGPGraphics g(plain);
            DrawSample(g);
        }
        {
            // The bounds stop at x 59, so column 59 is the one checked afterwards for being left
            // as the background.
            TGPGraphics g(bounded, TRect{0, 0, 59, 40}); // not the whole bitmap
            DrawSample(g);
        }
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 59; ++x)
                for (int shift : {0, 8, 16, 24})
                    ASSERT_NEAR(int(plain.Pixel(x, y) >> shift & 0xFF),
                                int(bounded.Pixel(x, y) >> shift & 0xFF), 1)
                        << std::hex << background << " at " << std::dec << x << "," << y;
        // Nothing is painted outside the bounds.
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(bounded.Pixel(59, y), background);
    }
}

} // namespace
