#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ImageFreeShape.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

constexpr TColor kRed = 0x0000FF;

// Nodes placed by presses without dragging; building ends (the last node's row, which
// followed the pointer, goes) or closes on the first node.
std::unique_ptr<TImgFreeShape> Build(TTestOwner& owner, std::initializer_list<TPoint> nodes,
                                     bool closeOnFirst = false)
{
    auto shape = std::make_unique<TImgFreeShape>(&owner, 1, nullptr);
    shape->SetColor(kRed);
    shape->SetAntialias(false);
    for (TPoint p : nodes)
        shape->AddNewPoint(p.X, p.Y);
    if (closeOnFirst) {
        shape->SetFinalPointAdding(true);
        shape->AddNewPoint(0, 0); // placed on the first node whatever the point
    }
    shape->CreateOver();
    shape->SetCreating(false);
    shape->CalcRect();
    shape->CalcPointsRatio();
    return shape;
}

bool Painted(const TBitmap32& b, int x, int y) { return AlphaComponent(b.Pixel(x, y)) > 0; }

TEST(FreeShapeTest, PressesWithoutDraggingBuildStraightSegments)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_EQ(s->BezierCount(), 2);
    EXPECT_FALSE(s->Smooth(0));
    EXPECT_TRUE(s->Smooth(1));
    EXPECT_FALSE(s->Closed());
    EXPECT_EQ(s->SegmentPoint(0, 3), (TPoint{60, 10}));
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{60, 10}));
    EXPECT_EQ(s->SegmentPoint(1, 3), (TPoint{60, 60}));
    EXPECT_EQ(s->SRect(), (TRect{10, 10, 61, 61}));
    TBitmap32 b(80, 80, 0);
    s->Draw(&b);
    EXPECT_TRUE(Painted(b, 35, 10));
    EXPECT_TRUE(Painted(b, 60, 35));
    EXPECT_FALSE(Painted(b, 35, 35)); // open: no closing segment
}

TEST(FreeShapeTest, ASecondPressOnTheSameNodeAddsNothing)
{
    TTestOwner owner;
    TImgFreeShape s(&owner, 1, nullptr);
    s.AddNewPoint(10, 10);
    s.AddNewPoint(10, 10);
    EXPECT_EQ(s.BezierCount(), 1);
}

TEST(FreeShapeTest, PressingOnTheFirstNodeCloses)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}}, true);
    ASSERT_EQ(s->BezierCount(), 3);
    EXPECT_TRUE(s->Closed());
    EXPECT_TRUE(s->Smooth(0));
    EXPECT_EQ(s->SegmentPoint(2, 3), (TPoint{10, 10}));
    s->SetIsFill(true);
    s->SetFillColor(0xFF0000);
    TBitmap32 b(80, 80, 0);
    s->Draw(&b);
    EXPECT_TRUE(Painted(b, 50, 20));  // inside the closed triangle
    EXPECT_FALSE(Painted(b, 20, 50)); // beyond its closing segment
    EXPECT_TRUE(s->PtInShape(50, 20));
    EXPECT_FALSE(s->PtInShape(20, 50));
}

TEST(FreeShapeTest, DraggingWhileBuildingMirrorsTheHandle)
{
    TTestOwner owner;
    TImgFreeShape s(&owner, 1, nullptr);
    s.AddNewPoint(10, 10);
    s.AddNewPoint(50, 50);
    s.SetControlPoint(70, 40);
    EXPECT_EQ(s.SegmentPoint(1, 1), (TPoint{70, 40}));
    EXPECT_EQ(s.SegmentPoint(0, 2), (TPoint{30, 60})); // through (50, 50)
    EXPECT_EQ(s.SegmentPoint(0, 3), (TPoint{50, 50}));
}

TEST(FreeShapeTest, OutlineHitTestFollowsTheCurve)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    struct TCase {
        TPoint P;
        bool Hit;
    };
    const TCase cases[] = {{{35, 10}, true}, {{35, 11}, true},  {{35, 20}, false},
                           {{60, 40}, true}, {{35, 35}, false}, {{200, 200}, false}};
    for (const TCase& c : cases)
        EXPECT_EQ(s->PtInShape(c.P.X, c.P.Y), c.Hit) << c.P.X << "," << c.P.Y;
    // Neither filled nor marked as outlined, the shape still shows its outline and is hit
    // on it.
    s->SetIsOutline(false);
    EXPECT_TRUE(s->PtInShape(35, 10));
    EXPECT_FALSE(s->PtInShape(35, 20));
}

TEST(FreeShapeTest, NodeDragMovesTheNodeWithItsHandles)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    TBitmap32 screen(100, 100, 0);
    s->Select();
    s->CalcControlPoints();
    s->DrawControlPoint(&screen);
    // Node 2 (row 1's start, the corner at (60, 10)).
    ASSERT_TRUE(s->PtInControl(60, 10));
    ASSERT_EQ(s->CurrentCtrIndex(), 2);
    s->Click();
    s->AdjustShape(60, 10, 70, 0);
    s->AdjustShape(60, 10, 65, 5); // each step from the mouse-down points
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{65, 5}));
    EXPECT_EQ(s->SegmentPoint(0, 3), (TPoint{65, 5}));
    EXPECT_EQ(s->SegmentPoint(0, 0), (TPoint{10, 10}));
    // The end node of an open shape has a handle of its own (3 = 2n - 1).
    ASSERT_TRUE(s->PtInControl(60, 60));
    EXPECT_EQ(s->CurrentCtrIndex(), 3);
    // Odd entries that repeat the next row's start node have none.
    EXPECT_TRUE(s->CtrRect()[1].IsEmpty());
}

TEST(FreeShapeTest, SavedFormRoundTripsInAnyLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}}, true);
    s->SetSRect({0, 0, 3, 7}); // ratios with many decimals
    s->CalcPointsRatio();
    const QString text = s->GetPoints();
    EXPECT_FALSE(text.contains(u','));
    EXPECT_FALSE(text.contains(u'|'));
    TRow row;
    s->WriteToRow(row);
    TImgFreeShape back(&owner, 1, nullptr);
    back.ReadFromRow(row);
    EXPECT_EQ(back.GetPoints(), text);
    EXPECT_TRUE(back.Closed());
    EXPECT_EQ(back.BezierCount(), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("3.33333333333333"))) << text.toStdString();
    QLocale::setDefault(before);
}

TEST(FreeShapeTest, NodesFollowAResizedFrameOutsideNodeEditing)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    s->SetControlMode(cmResizeRotate);
    s->SetSRect({10, 10, 111, 61}); // twice as wide
    s->CalcPoints(false);
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{109, 10}));
    // A frame of no height keeps the previous ratios along it.
    s->SetSRect({10, 10, 111, 10});
    s->CalcPointsRatio();
    s->SetSRect({10, 10, 111, 61});
    s->CalcPoints(false);
    EXPECT_EQ(s->SegmentPoint(1, 3), (TPoint{109, 60}));
}

TEST(FreeShapeTest, DamagedNodeTextsNeverBreak)
{
    TTestOwner owner;
    const QString texts[] = {"", "#<<#", "#9<9#1<2>x<y<z", "#<<<<<<<<<-1#5<5<5<5<5<5<5<5",
                             "garbage>>><<<"};
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        TImgFreeShape s(&owner, 1, nullptr);
        s.SetPoints(t);
        s.SetCreating(false);
        s.CalcRect();
        s.CalcPointsRatio();
        s.SetControlMode(cmResizeRotate);
        s.CalcPoints(true);
        TBitmap32 b(20, 20, 0);
        s.Draw(&b);
        s.PtInShape(5, 5);
        s.Select();
        s.CalcControlPoints();
        s.DrawControlPoint(&b);
        s.PtInControl(5, 5);
        s.Click();
        s.AdjustShape(0, 0, 3, 3);
        s.GetPoints();
    }
}

} // namespace
