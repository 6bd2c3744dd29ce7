// The engine's free shape commands: deleting nodes, smooth and corner, retracting handles and
// switching the control mode.
#include "EngineFixture.h"

#include "shapes/ImageFreeShape.h"

#include <gtest/gtest.h>

namespace {

struct FreeShapeEdit : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 200, 200);

    // A free shape built from the nodes, as the pen tool builds it; it ends selected.
    TImgFreeShape* Build(std::initializer_list<TPoint> nodes)
    {
        engine->CreateShape(shFreeShape);
        auto* shape = dynamic_cast<TImgFreeShape*>(engine->CurrentShape());
        if (!shape) return nullptr;
        for (TPoint p : nodes)
            shape->AddNewPoint(p.X, p.Y);
        shape->CreateOver();
        engine->CreateShapeOver(false);
        return shape;
    }
};

TEST_F(FreeShapeEdit, DeletingNodesAndAtLastTheShape)
{
    TImgFreeShape* shape = Build({{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->BezierCount(), 2);
    EXPECT_FALSE(engine->FreeShapeDeleteNode()); // no node selected
    shape->SetSelectPointIndex(2);
    EXPECT_TRUE(engine->FreeShapeDeleteNode());
    EXPECT_EQ(shape->BezierCount(), 1);
    EXPECT_EQ(shape->SRect(), (TRect{10, 10, 61, 11}));
    shape->SetSelectPointIndex(0);
    EXPECT_TRUE(engine->FreeShapeDeleteNode());
    EXPECT_EQ(engine->ShapeCount(), 0);
}

TEST_F(FreeShapeEdit, SmoothCornerAndRetract)
{
    TImgFreeShape* shape = Build({{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    shape->SetSelectPointIndex(2);
    EXPECT_TRUE(engine->FreeShapeSetCommonTangent(false));
    EXPECT_FALSE(engine->FreeShapeSetCommonTangent(false));
    EXPECT_FALSE(engine->FreeShapeHideTangent()); // straight segments: nothing to retract
}

TEST_F(FreeShapeEdit, LeavingTransformModeAppliesTheRotation)
{
    TImgFreeShape* shape = Build({{10, 10}, {60, 10}, {60, 60}});
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(engine->FreeShapeSetControlMode(cmPointDrag)); // already
    EXPECT_FALSE(engine->FreeShapeSetControlMode(cmSkew));
    ASSERT_TRUE(engine->FreeShapeSetControlMode(cmResizeRotate));
    // A quarter turn about the frame's centre (35.5, 35.5).
    shape->SetAngle(90);
    ASSERT_TRUE(engine->FreeShapeSetControlMode(cmPointDrag));
    EXPECT_EQ(shape->Angle(), 0.0f);
    EXPECT_EQ(shape->ControlMode(), cmPointDrag);
    EXPECT_EQ(shape->SegmentPoint(0, 0), (TPoint{10, 61}));
    EXPECT_EQ(shape->SegmentPoint(1, 3), (TPoint{60, 11}));
}

} // namespace
