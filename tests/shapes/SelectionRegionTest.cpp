// The selection's area: each tool's region, strokes added and cut, select all and invert,
// the region as text, the ant outline and the edge smoothing of a cut-out.
#include "ShapeTestSupport.h"

#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"

#include <gtest/gtest.h>

namespace {

// The picture every stroke is clipped to: 40 wide and 30 high, so a row stroke spans x 0 to 40 and
// a column stroke spans y 0 to 30.
const TRect kPicture{0, 0, 40, 30};

// Unions the rectangles, so overlapping inputs such as 10,10,20,20 and 15,15,25,25 count each
// shared pixel once.
QRegion Rects(std::initializer_list<TRect> rects)
{
    QRegion r;
    for (const TRect& t : rects)
        r += RegionFromRect(t);
    return r;
}

// Regions are compared by the pixels they hold, not by how their rectangles are cut.
::testing::AssertionResult SamePixels(const QRegion& a, const QRegion& b)
{
    // The symmetric difference is empty exactly when both regions cover the same pixels, however
    // each is split into rectangles; on failure both are printed in dotted region text.
    if (a.xored(b).isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << RegionString(a).toStdString() << " is not "
                                         << RegionString(b).toStdString();
}

// Builds a stroke for the frame-driven tools; only Kind and Frame are set, and the rest keeps its
// defaults.
TSelectionStroke Frame(int kind, TRect frame)
{
    TSelectionStroke s;
    s.Kind = kind;
    s.Frame = frame;
    return s;
}

// Builds a freehand or polygon stroke from its vertices, moved in so the case table can pass brace
// lists.
TSelectionStroke Lasso(int kind, TArrayOfPoint points)
{
    TSelectionStroke s;
    s.Kind = kind;
    s.Points = std::move(points);
    return s;
}

// Builds a row or column stroke from the point in Moved; the row case keeps row 6 from y, and the
// column case keeps column 17 from x.
TSelectionStroke Line(int kind, int x, int y)
{
    TSelectionStroke s;
    s.Kind = kind;
    s.Moved = TPoint{x, y};
    return s;
}

struct TStrokeCase {
    const char* Name;
    TSelectionStroke Stroke;
    QRegion Expected;
};

TEST(SelectionRegion, EachToolBuildsItsArea)
{
    // From the table: the 4x4 ellipse keeps x 1 to 3 in its top and bottom rows and the full width
    // in rows 1 and 2, and the triangle lasso narrows by one pixel per row (widths 4, 3, 2, 1). A
    // zero-width rectangle, a lasso of two points and one of none each give nothing, as does a row
    // whose x is still kAnchorNotSet though its y is set.
    const TStrokeCase cases[] = {
        {"rectangle", Frame(skRectangle, {2, 3, 12, 8}), Rects({{2, 3, 12, 8}})},
        {"zero-width rectangle", Frame(skRectangle, {5, 3, 5, 8}), QRegion()},
        {"ellipse 1x1", Frame(skEllipse, {4, 4, 5, 5}), Rects({{4, 4, 5, 5}})},
        {"ellipse 2x2", Frame(skEllipse, {4, 4, 6, 6}), Rects({{4, 4, 6, 6}})},
        {"ellipse 4x4", Frame(skEllipse, {0, 0, 4, 4}),
         Rects({{1, 0, 3, 1}, {0, 1, 4, 3}, {1, 3, 3, 4}})},
        {"triangle lasso", Lasso(skLasso, {{0, 0}, {4, 0}, {0, 4}}),
         Rects({{0, 0, 4, 1}, {0, 1, 3, 2}, {0, 2, 2, 3}, {0, 3, 1, 4}})},
        {"two-point lasso", Lasso(skPolygonLasso, {{0, 0}, {4, 4}}), QRegion()},
        {"empty lasso", Lasso(skLasso, {}), QRegion()},
        {"row", Line(skRow, 17, 6), Rects({{0, 6, 40, 7}})},
        {"column", Line(skColumn, 17, 6), Rects({{17, 0, 18, 30}})},
        {"row not placed", Line(skRow, kAnchorNotSet, 6), QRegion()},
    };
    // Each stroke is turned into a region alone, with no previous selection, and the case name is
    // reported on failure.
    for (const TStrokeCase& c : cases)
        EXPECT_TRUE(SamePixels(StrokeRegion(c.Stroke, kPicture), c.Expected)) << c.Name;
}

struct TCombineCase {
    const char* Name;
    bool Expanding;
    TSelectionStroke Stroke;
    QRegion Expected;
};

TEST(SelectionRegion, StrokesAddAndCut)
{
    const QRegion start = Rects({{10, 10, 20, 20}});
    // Every case starts from the 10 to 20 square. Cutting its corner leaves two bands, and a row
    // cut at y 12 splits it around row 12. A cut covering the whole picture, or lying outside the
    // square, is expected to leave the square as it was.
    const TCombineCase cases[] = {
        {"add apart", true, Frame(skRectangle, {25, 10, 30, 12}),
         Rects({{10, 10, 20, 20}, {25, 10, 30, 12}})},
        {"add overlapping", true, Frame(skRectangle, {15, 15, 25, 25}),
         Rects({{10, 10, 20, 20}, {15, 15, 25, 25}})},
        {"cut a corner", false, Frame(skRectangle, {15, 15, 25, 25}),
         Rects({{10, 10, 20, 15}, {10, 15, 15, 20}})},
        {"cut everything leaves it", false, Frame(skRectangle, {0, 0, 40, 30}), start},
        {"cut a row", false, Line(skRow, 0, 12), Rects({{10, 10, 20, 12}, {10, 13, 20, 20}})},
        {"add a column", true, Line(skColumn, 30, 0), Rects({{10, 10, 20, 20}, {30, 0, 31, 30}})},
        {"cut outside", false, Frame(skRectangle, {30, 0, 35, 5}), start},
    };
    for (const TCombineCase& c : cases) {
        // A fresh owner and selection per case, so no case sees another's region.
        TTestOwner owner;
        TImgSelection selection(&owner, 1, nullptr);
        ASSERT_TRUE(selection.CreateRegionFromRects(false, {{10, 10, 20, 20}}));
        selection.CombineRegion(false, c.Expanding, c.Stroke, kPicture);
        EXPECT_TRUE(SamePixels(selection.Region(), c.Expected)) << c.Name;
        // SRect must follow the combined region's box; for the added column it grows from
        // 10,10,20,20 to 10,0,31,30.
        EXPECT_EQ(selection.SRect(), RegionBox(c.Expected)) << c.Name;
    }
}

TEST(SelectionRegion, SelectAllAndInvert)
{
    TTestOwner owner;
    TImgSelection selection(&owner, 1, nullptr);
    ASSERT_TRUE(selection.CreateRegionFromRects(false, {{10, 10, 20, 20}}));
    // Judged by the checks that follow, false in the second argument inverts within kPicture and
    // true selects the whole picture.
    ASSERT_TRUE(selection.CombineRegionAuto(false, false, kPicture));
    EXPECT_EQ(selection.Region(), RegionFromRect(kPicture).subtracted(Rects({{10, 10, 20, 20}})));
    ASSERT_TRUE(selection.CombineRegionAuto(false, true, kPicture));
    EXPECT_EQ(selection.Region(), RegionFromRect(kPicture));
    // Inverting the whole picture leaves nothing.
    EXPECT_FALSE(selection.CombineRegionAuto(false, false, kPicture));
}

TEST(SelectionRegion, RegionTextRoundTrips)
{
    // A single rectangle 5,5,15,15 is written as its four edges joined by dots.
    EXPECT_EQ(RegionString(Rects({{5, 5, 15, 15}})), QStringLiteral("5.5.15.15"));
    const QRegion two = Rects({{0, 0, 4, 2}, {1, 2, 3, 5}});
    // A region of two rectangles must read back unchanged, so each rectangle's group survives the
    // round trip.
    EXPECT_EQ(RegionFromString(RegionString(two)), two);
    // Damaged text: a short group and a word are skipped.
    EXPECT_EQ(RegionFromString(QStringLiteral("1.1.3.3.x.0.9.9.7")), Rects({{1, 1, 3, 3}}));
}

TEST(SelectionRegion, AntsOutlineTheRegion)
{
    TTestOwner owner;
    TImgSelection selection(&owner, 1, nullptr);
    ASSERT_TRUE(selection.CreateRegionFromRects(false, {{2, 2, 6, 4}}));
    std::vector<std::pair<TPoint, TPoint>> segments;
    for (const TAntSegment& s : selection.AntSegments())
        segments.emplace_back(s.A, s.B);
    // For the 4 x 2 box at (2, 2), the edges run through the last pixels inside it. The verticals
    // at x 2 and 5 span y 2 to 3 and are listed first; the horizontals at y 2 and 3 span x 2 to 5.
    const std::vector<std::pair<TPoint, TPoint>> expected = {
        {{2, 2}, {2, 3}}, {{5, 2}, {5, 3}}, {{2, 2}, {5, 2}}, {{2, 3}, {5, 3}}};
    EXPECT_EQ(segments, expected);
    // Twice the scale: the outline of the scaled region.
    owner.ScaleValue = 2;
    // At scale 2 the box covers 4 to 12 by 4 to 8, so after ViewScaleChanged its first segment
    // runs from (4, 4) to (4, 7).
    selection.ViewScaleChanged();
    EXPECT_EQ(selection.AntSegments().front().A, (TPoint{4, 4}));
    EXPECT_EQ(selection.AntSegments().front().B, (TPoint{4, 7}));
    // Eight steps are expected to bring the march phase back to 0.
    for (int i = 0; i < 8; ++i)
        selection.StepAnts();
    EXPECT_EQ(selection.AntPhase(), 0);
}

TEST(SelectionRegion, RectangleCutOutIsSmoothedAlongItsSides)
{
    TTestOwner owner;
    TImgSelection selection(&owner, 1, nullptr);
    ASSERT_TRUE(selection.CreateRegionFromRects(true, {{1, 1, 11, 11}}));
    // The rectangle created with true as the first argument is expected to carry four alias
    // points.
    EXPECT_EQ(selection.AliasPoints().size(), 4u);
    // The box grown by a pixel: Z holds the picture with a hole, F the selected pixels.
    TBitmap32 z(12, 12, 0xFF808080u), f(12, 12, 0x00FFFFFFu);
    // Pixels 1 to 10 form the box: F becomes opaque grey there and Z transparent white, the
    // reverse of the one-pixel border ring.
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 11; ++x) {
            f.SetPixel(x, y, 0xFF808080u);
            z.SetPixel(x, y, 0x00FFFFFFu);
        }
    selection.AntiAliasing(z, f, 0, 0);
    // Expected alpha along each 10-pixel side rises by 45 from the corner pixel to 225 at the two
    // middle pixels and falls back symmetrically.
    const unsigned side[10] = {45, 90, 135, 180, 225, 225, 180, 135, 90, 45};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f.Pixel(1 + i, 1) >> 24, side[i]) << "top " << i;
        EXPECT_EQ(f.Pixel(1, 1 + i) >> 24, side[i]) << "left " << i;
        // Z gets the complement, so each edge pixel's two alphas add up to 255, for example 45 and
        // 210 at the corner.
        EXPECT_EQ(z.Pixel(1 + i, 1) >> 24, 255 - side[i]) << "top " << i;
    }
    // The interior is expected fully selected in F and fully cut out of Z.
    EXPECT_EQ(f.Pixel(5, 5) >> 24, 255u);
    EXPECT_EQ(z.Pixel(5, 5) >> 24, 0u);
}

TEST(SelectionRegion, NodeLassoTakesANodeNearItsClosingSegment)
{
    TTestOwner owner;
    TImgSelection selection(&owner, 1, nullptr);
    selection.SetStyleId(skNodeLasso);
    // The four points trace a 20 x 20 square clockwise from the origin.
    for (const TPoint p : {TPoint{0, 0}, TPoint{20, 0}, TPoint{20, 20}, TPoint{0, 20}})
        selection.AddNewPoint(p.X, p.Y);
    ASSERT_TRUE(selection.CreateRegion(false, kPicture));
    const std::size_t nodes = selection.NodePoints().size();
    // Only a lower bound of three nodes is checked; the count is kept to compare against after the
    // insertion.
    ASSERT_GE(nodes, 3u);
    // (-2, 10) lies beside the closing segment from (0, 20) back to (0, 0), and the new node is
    // expected at the end of the list, where that segment sits.
    selection.AddNodePoint(-2, 10);
    ASSERT_EQ(selection.NodePoints().size(), nodes + 1);
    EXPECT_EQ(selection.NodePoints().back(), (TPoint{-2, 10}));
}

} // namespace
