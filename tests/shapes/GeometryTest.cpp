/*
 * Table-driven checks of the pure geometry helpers: round-half-even with clamping to the int
 * range, angles and rotation on a screen whose y axis points down, point-to-segment distance,
 * even-odd polygon containment, rectangle building and bounds, and the minimum-size clamp for a
 * rectangle dragged by one of eight handles. Each loop streams its input into the failure message,
 * so a failing row can be told apart.
 */
#include "shapes/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GeometryTest, RoundHalfEvenTakesTheEvenNeighbourAndStaysInRange)
{
    // Ties go to the even neighbour (2.5 to 2, -2.5 to -2) and NaN gives 0. The lowest int is
    // written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const struct {
        double In;
        int Out;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {0.49, 0},
                 {-0.51, -1},
                 {1e20, 2147483647},
                 {-1e20, -2147483647 - 1},
                 {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.In), c.Out) << c.In;
}

TEST(GeometryTest, PointDirectionIsClockwiseOnScreenFromPlusX)
{
    // The angle runs from (0, 0) toward (X, Y) and stays within 0 to 360. (0, 10), below the
    // origin on screen, gives 90, and (10, -10) gives 315 rather than -45.
    const struct {
        int X, Y;
        float Expected;
    } cases[] = {{10, 0, 0},     {0, 10, 90},     {-10, 0, 180},  {0, -10, 270},
                 {10, -10, 315}, {-10, -10, 225}, {-10, 10, 135}, {10, 10, 45}};
    for (const auto& c : cases)
        EXPECT_NEAR(PointDirection(c.X, c.Y, 0, 0), c.Expected, 1e-4) << c.X << "," << c.Y;
}

TEST(GeometryTest, RotatePointTurnsCounterClockwiseOnScreen)
{
    // A point right of the centre turned by 90 degrees ends up above it (y points down).
    EXPECT_EQ(RotatePoint({0, 0}, {10, 0}, 90), (TPoint{0, -10}));
    EXPECT_EQ(RotatePoint({0, 0}, {10, 0}, -90), (TPoint{0, 10}));
    EXPECT_EQ(RotatePoint({50, 25}, {100, 25}, 180), (TPoint{0, 25}));
    // Angle 0 leaves the point alone even about a fractional centre.
    EXPECT_EQ(RotatePoint({0.5, 0.5}, {7, 3}, 0), (TPoint{7, 3}));
}

TEST(GeometryTest, SegmentDistanceUsesThePerpendicularFootOnlyWithinTheSegment)
{
    // Worked: (13, 4) lies past B = (10, 0), so the distance is to B, sqrt(9 + 16) = 5. (0, 10)
    // against the diagonal has its foot at (5, 5), giving sqrt(25 + 25).
    const struct {
        TPoint A, B, P;
        float Expected;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 3.0f},               // horizontal, foot inside
        {{0, 0}, {10, 0}, {13, 4}, 5.0f},              // beyond B: distance to B
        {{0, 0}, {0, 10}, {3, 12}, std::sqrt(13.0f)},  // vertical, beyond B
        {{0, 0}, {10, 10}, {0, 10}, std::sqrt(50.0f)}, // diagonal, foot (5, 5)
        {{0, 0}, {10, 10}, {-3, -4}, 5.0f},            // diagonal, before A
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SegmentDistance(c.A, c.B, c.P), c.Expected, 1e-4);
}

TEST(GeometryTest, PtInPolygonCountsCrossingsEvenOdd)
{
    const TArrayOfGPPoint square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PtInPolygon({5, 5}, square, 4));
    EXPECT_FALSE(PtInPolygon({15, 5}, square, 4));
    EXPECT_FALSE(PtInPolygon({-1, 5}, square, 4));
    EXPECT_FALSE(PtInPolygon({5, 11}, square, 4));
    // A self-crossing star: its middle is crossed twice, so it lies outside.
    const TArrayOfGPPoint star = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    EXPECT_FALSE(PtInPolygon({50, 50}, star, 5));
    EXPECT_TRUE(PtInPolygon({50, 20}, star, 5));
    // A count beyond the points or no points never reads past the array.
    EXPECT_TRUE(PtInPolygon({5, 5}, square, 99));
    EXPECT_FALSE(PtInPolygon({5, 5}, {}, 3));
}

TEST(GeometryTest, RectangleHelpers)
{
    // RectFromPoints orders the corners and puts Right and Bottom one past the larger value (5 and
    // 9 give 6 and 10). NormalizeRect and PointsBounds only order or collect the values, and with
    // no points the bounds come back inverted.
    EXPECT_EQ(RectFromPoints(5, 9, 2, 3), (TRect{2, 3, 6, 10}));
    EXPECT_EQ(NormalizeRect({10, 20, 0, 5}), (TRect{0, 5, 10, 20}));
    EXPECT_EQ(PointsBounds({}, 0), (TRect{2147483647, 2147483647, -2147483647, -2147483647}));
    EXPECT_EQ(PointsBounds({{3, 9}, {-2, 4}, {7, 1}}, 3), (TRect{-2, 1, 7, 9}));
    EXPECT_FLOAT_EQ(EllipseHalfHeight(100, 50, 0), 25.0f);
    EXPECT_FLOAT_EQ(EllipseHalfHeight(100, 50, 60), 0.0f);
    EXPECT_FLOAT_EQ(EllipseHalfHeight(0, 50, 0), 0.0f);
}

TEST(GeometryTest, ClampRectMinSizeStopsTheMovedEdgesShortOfTheOppositeOnes)
{
    // Handles 1 to 4 are the corners clockwise from the top left, and 5 to 8 are the top, bottom,
    // left and right edges. Each moved edge stops the last argument short of its opposite, so
    // handle 1 dragged past {10, 10} ends at Left = Top = 9.
    const struct {
        int Handle;
        TRect Dragged, Expected;
    } cases[] = {
        {1, {20, 30, 10, 10}, {9, 9, 10, 10}}, {2, {0, 30, -5, 10}, {0, 9, 1, 10}},
        {3, {0, 0, -5, -5}, {0, 0, 1, 1}},     {4, {20, 0, 10, -5}, {9, 0, 10, 1}},
        {5, {0, 30, 10, 10}, {0, 9, 10, 10}},  {6, {0, 0, 10, -3}, {0, 0, 10, 1}},
        {7, {20, 0, 10, 10}, {9, 0, 10, 10}},  {8, {0, 0, -3, 10}, {0, 0, 1, 10}},
    };
    for (const auto& c : cases) {
        // A copy, because the clamp changes the rectangle in place and the table is const.
        TRect r = c.Dragged;
        ClampRectMinSize(r, c.Handle, 1);
        EXPECT_EQ(r, c.Expected) << "handle " << c.Handle;
    }
}

} // namespace
