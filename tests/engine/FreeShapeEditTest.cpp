// The engine's free shape commands: deleting nodes, smooth and corner, retracting handles,
// switching the control mode, inserting nodes, joining a new shape to an open end, and node
// selection as editing state only.
#include "support/EngineFixture.h"

#include "shapes/ImageFreeShape.h"

#include <gtest/gtest.h>

namespace {

struct FreeShapeEdit : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 200, 200);
};

TEST_F(FreeShapeEdit, DeletingNodesAndAtLastTheShape)
{
    // Three nodes make two Bezier segments; node 2 is the last end.
    TImgFreeShape* shape = BuildFreeShape(*engine, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->BezierCount(), 2);
    EXPECT_FALSE(engine->FreeShapeDeleteNode()); // no node selected
    shape->SetSelectPointIndex(2);
    EXPECT_TRUE(engine->FreeShapeDeleteNode());
    EXPECT_EQ(shape->BezierCount(), 1);
    // One straight segment from (10, 10) to (60, 10) is left. The frame reaches one pixel past the
    // points on the right and at the bottom.
    EXPECT_EQ(shape->SRect(), (TRect{10, 10, 61, 11}));
    shape->SetSelectPointIndex(0);
    EXPECT_TRUE(engine->FreeShapeDeleteNode());
    // Deleting a node of a one-segment shape removes the whole shape.
    EXPECT_EQ(engine->ShapeCount(), 0);
}

TEST_F(FreeShapeEdit, SmoothCornerAndRetract)
{
    TImgFreeShape* shape = BuildFreeShape(*engine, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    shape->SetSelectPointIndex(2);
    EXPECT_TRUE(engine->FreeShapeSetCommonTangent(false));
    // The first call makes node 2 smooth and reports a change. The second finds it smooth already.
    EXPECT_FALSE(engine->FreeShapeSetCommonTangent(false));
    EXPECT_FALSE(engine->FreeShapeHideTangent()); // straight segments: nothing to retract
}

TEST_F(FreeShapeEdit, LeavingTransformModeAppliesTheRotation)
{
    TImgFreeShape* shape = BuildFreeShape(*engine, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(engine->FreeShapeSetControlMode(cmPointDrag)); // already
    EXPECT_FALSE(engine->FreeShapeSetControlMode(3));           // no such mode
    ASSERT_TRUE(engine->FreeShapeSetControlMode(cmSkew));
    EXPECT_EQ(shape->ControlMode(), cmSkew);
    ASSERT_TRUE(engine->FreeShapeSetControlMode(cmResizeRotate));
    // A quarter turn about the frame's centre (35.5, 35.5).
    shape->SetAngle(90);
    // Returning to point dragging bakes the angle into the nodes. Each (x, y) becomes (35.5 + (y -
    // 35.5), 35.5 - (x - 35.5)), so (10, 10) goes to (10, 61) and (60, 60) goes to (60, 11).
    ASSERT_TRUE(engine->FreeShapeSetControlMode(cmPointDrag));
    EXPECT_EQ(shape->Angle(), 0.0f);
    EXPECT_EQ(shape->ControlMode(), cmPointDrag);
    EXPECT_EQ(shape->SegmentPoint(0, 0), (TPoint{10, 61}));
    EXPECT_EQ(shape->SegmentPoint(1, 3), (TPoint{60, 11}));
}

TEST_F(FreeShapeEdit, SelectingNodesAndClickingAwayLeaveTheDocumentUnchanged)
{
    TImgFreeShape* shape = BuildFreeShape(*engine, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    int reports = 0;
    engine->OnShapeStateChanged = [&](TImageDraw*) { ++reports; };
    engine->SetModified(false);
    shape->SetSelectPointIndex(2);
    shape->SetSelectPointIndex(-1);
    engine->SelectShape(selNone, -1);
    // Selecting and deselecting nodes raise OnShapeStateChanged twice over these three steps, but
    // none of them marks the document modified.
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(engine->Modified());
}

TEST_F(FreeShapeEdit, InsertingANodeWhereThePointerShowsTheOutline)
{
    TImgFreeShape* shape = BuildFreeShape(*engine, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(engine->FreeShapeAddNode(35, 10)); // not waiting for a node
    shape->SetPointAdding(true);
    // (35, 11) lies one pixel off the segment along y = 10 and still counts as on the outline;
    // (35, 30) does not.
    EXPECT_EQ(engine->GetShapeCursor(TPointerState{}, 35, 11, 35, 11), crNodeOn);
    EXPECT_EQ(engine->GetShapeCursor(TPointerState{}, 35, 30, 35, 30), crNodeOff);
    EXPECT_FALSE(engine->FreeShapeAddNode(35, 30));
    engine->SetModified(false);
    // Inserting a node splits a segment, ends the adding state and marks the document modified.
    ASSERT_TRUE(engine->FreeShapeAddNode(35, 11));
    EXPECT_EQ(shape->BezierCount(), 3);
    EXPECT_FALSE(shape->PointAdding());
    EXPECT_TRUE(engine->Modified());
}

TEST_F(FreeShapeEdit, ANewShapeDrawnFromAnOpenEndJoinsIt)
{
    TImgFreeShape* target = BuildFreeShape(*engine, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(target, nullptr);
    const int targetId = target->Id();
    engine->SelectShape(selNone, -1);
    bool appending = false;
    // Nowhere near an end.
    EXPECT_FALSE(engine->FreeShapeCheckAppendState({.Point = {100, 100}}, appending));
    // (61, 59) is next to the open end (60, 60). The call returns true only when the state
    // changes.
    ASSERT_TRUE(engine->FreeShapeCheckAppendState({.Point = {61, 59}}, appending));
    EXPECT_TRUE(appending);
    EXPECT_TRUE(target->AppendFromEndPoint());
    // Still there: no change.
    EXPECT_FALSE(engine->FreeShapeCheckAppendState({.Point = {61, 59}}, appending));

    // Drawing from that end joins the new strokes to the target instead of adding a shape. The
    // target has 2 + 2 = 4 segments, with the join snapped to (60, 60).
    TImgFreeShape* drawn = BuildFreeShape(*engine, {{61, 59}, {90, 60}, {90, 90}});
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(engine->ShapeCount(), 1);
    ASSERT_EQ(engine->CurrentShape(), engine->ShapeById(targetId));
    EXPECT_TRUE(target->Selected());
    ASSERT_EQ(target->BezierCount(), 4);
    EXPECT_EQ(target->SegmentPoint(2, 0), (TPoint{60, 60}));
    EXPECT_EQ(target->SegmentPoint(3, 3), (TPoint{90, 90}));
    EXPECT_FALSE(target->AppendFromEndPoint());

    // Leaving the end ends the state; a discarded new shape ends every state.
    ASSERT_TRUE(engine->FreeShapeCheckAppendState({.Point = {90, 90}}, appending));
    EXPECT_TRUE(target->AppendFromEndPoint());
    ASSERT_TRUE(engine->FreeShapeCheckAppendState({.Point = {150, 150}}, appending));
    EXPECT_FALSE(appending);
    ASSERT_TRUE(engine->FreeShapeCheckAppendState({.Point = {90, 90}}, appending));
    engine->CreateShape(shFreeShape);
    // Discarding the new shape clears the state and leaves the target's segments as they were.
    engine->CreateShapeOver(true);
    EXPECT_FALSE(target->AppendFromEndPoint());
    EXPECT_EQ(target->BezierCount(), 4);
}

} // namespace
