// Style points of callouts: creation, the tail following its tip, the starburst, and the
// limits of each figure's point drags.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, CalloutPointsAtCreation)
{
    const struct {
        int Style;
        bool Thumbnail;
        int Count;
        int Zone;
        std::vector<float> RX, RY; // the first points' fractions
    } cases[] = {
        {0, false, 1, 0, {0.22f}, {0.2f}},
        {1, false, 3, 5, {0.85f, 0.55f, 0.65f}, {1, 1.3f, 1}},
        {1, true, 3, 5, {0.8f, 0.55f, 0.6f}, {1, 1.3f, 1}},
        {2, false, 11, 0, {0.22f, 0.45f}, {0.22f, 0.15f}},
        {3, false, 24, 0, {0.05f, 0.4f}, {0.07f, 0.3f}},
        {4, false, 12, 0, {0.13f, 0.35f}, {0.2f, 0.1f}},
        {5, false, 3, 0, {0.75f, 0, 0.1f}, {0.25f, 0.13f, 0.5f}},
        {6, false, 2, 0, {0.75f, 0.7f}, {0, 0.58f}},
        {7, false, 2, 0, {0.25f, 0.3f}, {0, 0.58f}},
        {8, false, 1, 0, {0.2f}, {1.6f}},
        {9, false, 3, 6, {0.33f, 0, 0.23f}, {}},
        {9, true, 3, 6, {0.4f, 0, 0.23f}, {}},
        {10, false, 1, 0, {0.75f}, {0.25f}},
        {11, false, 80, 0, {}, {}},
        {11, true, 40, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.Style << (c.Thumbnail ? " thumb" : ""));
        TTestOwner owner;
        TImgText t(&owner, 1, nullptr, shCallout);
        t.SetStyleId(c.Style);
        t.InitPoints(c.Thumbnail);
        ASSERT_EQ(t.PointsCount(), c.Count);
        EXPECT_EQ(t.PointsZone(), c.Zone);
        for (std::size_t k = 0; k < c.RX.size(); ++k)
            EXPECT_FLOAT_EQ(t.PointsRateX()[k], c.RX[k]) << k;
        for (std::size_t k = 0; k < c.RY.size(); ++k)
            EXPECT_FLOAT_EQ(t.PointsRateY()[k], c.RY[k]) << k;
    }
    // Text boxes have no style points.
    TTestOwner owner;
    EXPECT_EQ(MakeText(owner, shText, 1, {0, 0, 100, 50})->PointsCount(), 0);
}

TEST(TextTest, BubbleTailFollowsItsTipToAnotherSide)
{
    const struct {
        TPoint Drag;  // tip displacement from (55, 78), below the frame
        int Zone;     // the side the tail leaves from
        TPoint Base0; // P0 and P2 as fractions x 100
        TPoint Base2;
    } cases[] = {
        {{70, -48}, 4, {100, 65}, {100, 85}}, // right of the frame, lower half
        {{70, -68}, 3, {100, 15}, {100, 35}}, // right, upper half
        {{-30, -120}, 1, {15, 0}, {35, 0}},   // above, left half
        {{-80, -40}, 7, {0, 85}, {0, 65}},    // left, lower half
        {{-10, 0}, 6, {35, 100}, {15, 100}},  // below, left half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << c.Zone);
        TTestOwner owner;
        auto t = MakeCallout(owner, 1, {0, 0, 100, 60});
        ASSERT_EQ(t->Points()[1], (TGPPoint{55, 78}));
        DragHandle(*t, 10, c.Drag.X, c.Drag.Y);
        EXPECT_EQ(t->PointsZone(), c.Zone);
        EXPECT_EQ(RoundHalfEven(t->PointsRateX()[0] * 100), c.Base0.X);
        EXPECT_EQ(RoundHalfEven(t->PointsRateY()[0] * 100), c.Base0.Y);
        EXPECT_EQ(RoundHalfEven(t->PointsRateX()[2] * 100), c.Base2.X);
        EXPECT_EQ(RoundHalfEven(t->PointsRateY()[2] * 100), c.Base2.Y);
        // Back inside the bubble the tail stays where it was: no zone 0 is stored.
        const std::vector<TGPPoint> before = t->Points();
        DragHandle(*t, 10, 50 - t->Points()[1].X, 30 - t->Points()[1].Y);
        EXPECT_EQ(t->PointsZone(), c.Zone);
        EXPECT_EQ(t->Points()[0], before[0]);
        EXPECT_EQ(t->Points()[2], before[2]);
    }
}

TEST(TextTest, BubbleTailBaseSlidesWithinItsLimits)
{
    TTestOwner owner;
    auto t = MakeCallout(owner, 1, {0, 0, 200, 100}); // P0 at 0.85, P2 at 0.65 on the bottom
    DragHandle(*t, 9, 100, 0);                        // P0 far right: stops at 0.87
    EXPECT_FLOAT_EQ(t->PointsRateX()[0], 0.87f);
    DragHandle(*t, 9, -100, 0); // P0 toward P2: keeps 0.05 from it
    EXPECT_FLOAT_EQ(t->PointsRateX()[0], 0.7f);
    DragHandle(*t, 11, -150, 0); // P2 far left: stops at 0.13
    EXPECT_FLOAT_EQ(t->PointsRateX()[2], 0.13f);
    EXPECT_FLOAT_EQ(t->PointsRateY()[2], 1.0f); // it stays on its edge
}

TEST(TextTest, NarrowBubbleKeepsItsTailBaseInsideTheFrame)
{
    // The corner keep-out (6 pixels at each end) is wider than the frame: the range is
    // inverted and its upper end wins, as ClampValue orders it.
    TTestOwner owner;
    auto t = MakeCallout(owner, 1, {10, 0, 20, 200});
    EXPECT_EQ(t->Points()[0].X, 14);
    EXPECT_EQ(t->Points()[2].X, 14);
    // An empty frame divides by nothing.
    auto empty = MakeCallout(owner, 1, {5, 5, 5, 5});
    empty->CalcPoints(true);
    EXPECT_EQ(empty->Points()[1], (TGPPoint{5, 5}));
}

TEST(TextTest, EllipticalBubbleBaseSitsOnTheEllipse)
{
    TTestOwner owner;
    auto t = MakeCallout(owner, 9, {0, 0, 100, 60});
    // Zone 6: x 0.33 and 0.23, just inside the lower half of the ellipse.
    EXPECT_EQ(t->Points()[0], (TGPPoint{33, int(30 + EllipseHalfHeight(100, 60, -17)) - 2}));
    EXPECT_EQ(t->Points()[2], (TGPPoint{23, int(30 + EllipseHalfHeight(100, 60, -27)) - 2}));
    DragHandle(*t, 10, 30, -150); // the tip above the frame, left half
    EXPECT_EQ(t->PointsZone(), 1);
    EXPECT_EQ(t->Points()[0].X, 23);
    EXPECT_EQ(t->Points()[0].Y, int(30 - EllipseHalfHeight(100, 60, -27)) + 2);
}

TEST(TextTest, StarburstDepthAndPointOne)
{
    TTestOwner owner;
    TImgText t(&owner, 1, nullptr, shCallout);
    t.SetStyleId(11);
    t.SetSRect({0, 0, 200, 100});
    t.InitPoints(false);
    t.CalcPoints(true); // while being created: the shallow spikes
    EXPECT_NEAR(DistanceFromCentre(t, 0), 50, 1);
    EXPECT_NEAR(DistanceFromCentre(t, 1), 41, 1);
    t.SetCreating(false);
    t.CalcPoints(true); // forced afterwards: deeper spikes
    EXPECT_NEAR(DistanceFromCentre(t, 1), 36, 1);
    t.CalcPoints(false);
    EXPECT_NEAR(DistanceFromCentre(t, 1), 41, 1);

    // Dragging point 1 toward the centre deepens every spike and turns the burst.
    const TGPPoint before = t.Points()[1];
    DragHandle(t, 10, (100 - before.X) / 2, (50 - before.Y) / 2);
    const double inner = DistanceFromCentre(t, 1);
    EXPECT_NEAR(inner, 20, 2);
    EXPECT_NEAR(DistanceFromCentre(t, 3), inner, 1);
    EXPECT_NEAR(DistanceFromCentre(t, 2), 50, 1);
    // Beyond the outer ring it stays where it was.
    const TGPPoint kept = t.Points()[1];
    DragHandle(t, 10, 300, 0);
    EXPECT_EQ(t.Points()[1], kept);
    // Only point 1 has a handle.
    EXPECT_TRUE(t.StyleCtrRects()[0].IsEmpty());
    EXPECT_FALSE(t.StyleCtrRects()[1].IsEmpty());
}

TEST(TextTest, CloudPointsAreBuiltInAndNeverStored)
{
    TTestOwner owner;
    auto cloud = MakeCallout(owner, 4, {0, 0, 100, 100});
    EXPECT_EQ(cloud->GetPoints(), QString());
    cloud->SetPoints(QStringLiteral("1.2.3.4"));
    EXPECT_EQ(cloud->PointsCount(), 12);
    EXPECT_FLOAT_EQ(cloud->PointsRateX()[1], 0.35f);
}

TEST(TextTest, PointDragLimitsByStyle)
{
    const struct {
        int Style;
        int Handle;
        TPoint Drag;
        float RX, RY; // the dragged point's fractions afterwards
    } cases[] = {
        {0, 9, {500, 500}, 1, 1},        // the fold stays in the frame
        {5, 9, {500, 500}, 0.95f, 0.5f}, // head base
        {5, 10, {50, -500}, 0, 0},       // shaft corner stays on the left edge
        {5, 11, {500, 100}, 0.75f, 0.5f},
        {6, 9, {-500, 100}, 0.5f, 0},
        {6, 10, {500, 500}, 0.85f, 0.7f},
        {7, 9, {500, 100}, 0.5f, 0},
        {7, 10, {-500, -500}, 0.15f, 0.5f},
        {8, 9, {20, -10}, 0.3f, 1.5f}, // the small bubble moves freely
        {10, 9, {-500, 500}, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.Style << " handle " << c.Handle);
        TTestOwner owner;
        auto t = MakeCallout(owner, c.Style, {0, 0, 200, 100});
        DragHandle(*t, c.Handle, c.Drag.X, c.Drag.Y);
        const std::size_t k = std::size_t(c.Handle - 9);
        EXPECT_NEAR(t->PointsRateX()[k], c.RX, 1e-6);
        EXPECT_NEAR(t->PointsRateY()[k], c.RY, 1e-6);
    }
}

} // namespace
