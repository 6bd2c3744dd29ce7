// The pen tool driven through the mouse router: free shapes built node by node.
#include "ToolInputFixture.h"

#include "shapes/ImageFreeShape.h"

namespace {

// Each test starts with the pen tool; Shape gives null if the first shape is not a free shape.
struct FreeShapeToolInput : TToolInputFixture {
    void SetUp() override { Start(shFreeShape); }
    TImgFreeShape* Shape() const { return dynamic_cast<TImgFreeShape*>(FirstShape()); }
};

TEST_F(FreeShapeToolInput, PressesPlaceNodesAndARightPressEndsTheShapeOpen)
{
    Click({10, 10});
    Click({60, 10});
    Click({60, 60});
    ASSERT_TRUE(engine->ShapeCreating());
    router.Move(At({90, 90}));
    EXPECT_EQ(Shape()->PointMoved(), (TPoint{90, 90})); // the preview follows the pointer
    RightClick({90, 90});
    EXPECT_FALSE(engine->ShapeCreating());
    TImgFreeShape* s = Shape();
    ASSERT_NE(s, nullptr);
    // The right press adds no node, so three nodes give two segments, the last ending at (60, 60).
    EXPECT_EQ(s->BezierCount(), 2);
    EXPECT_FALSE(s->Closed());
    EXPECT_EQ(s->SegmentPoint(1, 3), (TPoint{60, 60}));
    // The bounds reach 61, one past the farthest node at 60.
    EXPECT_EQ(s->SRect(), (TRect{10, 10, 61, 61}));
    EXPECT_TRUE(s->Selected());
    EXPECT_EQ(window.Menus, 0);
}

TEST_F(FreeShapeToolInput, APressOnTheFirstNodeClosesTheShape)
{
    Click({10, 10});
    Click({60, 10});
    Click({60, 60});
    // Closing on the first node adds a third segment back to (10, 10).
    Click({11, 11}); // within the first node's square
    EXPECT_FALSE(engine->ShapeCreating());
    ASSERT_NE(Shape(), nullptr);
    EXPECT_TRUE(Shape()->Closed());
    EXPECT_EQ(Shape()->BezierCount(), 3);
    EXPECT_EQ(Shape()->SegmentPoint(2, 3), (TPoint{10, 10}));
}

TEST_F(FreeShapeToolInput, DraggingPullsOutTheHandlesAndADoubleClickEnds)
{
    Click({10, 10});
    router.Move(At({50, 50}));
    router.Press(At({50, 50}, Qt::LeftButton));
    router.Move(At({60, 50}));
    router.Move(At({70, 40}));
    // Dragging after the press at (50, 50) pulls its outgoing handle to (70, 40).
    router.Release(At({70, 40}, Qt::LeftButton));
    Click({90, 10});
    // The double click adds no node, so nodes (10, 10), (50, 50) and (90, 10) give two segments.
    DoubleClick({90, 10});
    ASSERT_NE(Shape(), nullptr);
    EXPECT_EQ(Shape()->BezierCount(), 2);
    EXPECT_EQ(Shape()->SegmentPoint(1, 1), (TPoint{70, 40}));
    // The incoming handle mirrors the dragged one: 2*50-70 = 30 and 2*50-40 = 60.
    EXPECT_EQ(Shape()->SegmentPoint(0, 2), (TPoint{30, 60})); // mirrored through (50, 50)
}

TEST_F(FreeShapeToolInput, AShapeOfNoSegmentIsDiscarded)
{
    Click({10, 10});
    // A single node makes no segment, so the shape is not kept.
    RightClick({40, 40});
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(engine->ShapeCount(), 0);
}

// An open shape from (10, 10) over (60, 10) to (60, 60), ended by a right press; it ends
// selected.
void BuildOpenShape(FreeShapeToolInput& t)
{
    t.Click({10, 10});
    t.Click({60, 10});
    t.Click({60, 60});
    // The right press on the last node ends the shape without adding a node.
    t.RightClick({60, 60});
}

TEST_F(FreeShapeToolInput, WithAltAShapeStartedOnAnOpenEndJoinsIt)
{
    BuildOpenShape(*this);
    // With the shape selected, a press beside it only clears the selection.
    Click({150, 150});
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(engine->ObjectSelectedCount(), 0);
    EXPECT_EQ(engine->ShapeCount(), 1);

    auto alt = [this](QPoint p, Qt::MouseButton button) {
        TPointerInput in = At(p, button);
        in.Alt = true;
        return in;
    };
    // Hovering with Alt within the end node's square, (61, 61) near (60, 60), arms the join; a
    // move without Alt disarms it.
    router.Move(alt({61, 61}, Qt::NoButton));
    EXPECT_TRUE(Shape()->AppendFromEndPoint());
    router.Move(At({61, 61})); // Alt let go: no longer
    EXPECT_FALSE(Shape()->AppendFromEndPoint());
    router.Move(alt({61, 61}, Qt::NoButton));
    // An Alt click on the armed end continues the same shape, so two more nodes bring it to four
    // segments, with the third one starting at (60, 60).
    router.Press(alt({61, 61}, Qt::LeftButton));
    router.Release(alt({61, 61}, Qt::LeftButton));
    Click({90, 60});
    Click({90, 90});
    RightClick({90, 90});
    EXPECT_FALSE(engine->ShapeCreating());
    ASSERT_EQ(engine->ShapeCount(), 1);
    ASSERT_EQ(Shape()->BezierCount(), 4);
    EXPECT_EQ(Shape()->SegmentPoint(2, 0), (TPoint{60, 60}));
    EXPECT_EQ(Shape()->SegmentPoint(3, 3), (TPoint{90, 90}));
    EXPECT_TRUE(Shape()->Selected());
}

TEST_F(FreeShapeToolInput, AShapeWaitingForANodeTakesOneWhereItsOutlineIsClicked)
{
    BuildOpenShape(*this);
    Shape()->SetPointAdding(true);
    const int steps = window.UndoSteps;
    // The click at (35, 11) lies on the first segment and inserts a node at (35, 10), splitting
    // that segment. This stops the node-adding state and records one undo step.
    Click({35, 11});
    EXPECT_FALSE(engine->ShapeCreating());
    ASSERT_EQ(Shape()->BezierCount(), 3);
    EXPECT_EQ(Shape()->SegmentPoint(0, 3), (TPoint{35, 10}));
    EXPECT_FALSE(Shape()->PointAdding());
    EXPECT_EQ(window.UndoSteps, steps + 1);
}

} // namespace
