// The polygon tool driven through the mouse router: clicked polygons built point by point,
// generated figures dragged out.
#include "ToolInputFixture.h"

#include "shapes/ImagePolygon.h"

namespace {

struct PolygonToolInput : TToolInputFixture {
    void Start(int figure) { TToolInputFixture::Start(shPolygon, figure); }
    TImgPolygon* Polygon() const { return dynamic_cast<TImgPolygon*>(FirstShape()); }
};

TEST_F(PolygonToolInput, ClicksAddVerticesAndADoubleClickFinishes)
{
    Start(pfClicked);
    Click({10, 10});
    Click({60, 10});
    Click({60, 10}); // a second click on the same point adds nothing
    ASSERT_TRUE(engine->ShapeCreating());
    router.Move(At({30, 70}));
    EXPECT_EQ(Polygon()->PointMoved(), (TPoint{30, 70})); // the rubber band follows
    Click({10, 60});
    DoubleClick({10, 60});
    EXPECT_FALSE(engine->ShapeCreating());
    TImgPolygon* p = Polygon();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPoints(), "10.60.10.10.10.60");
    EXPECT_EQ(p->SRect(), (TRect{10, 10, 60, 60}));
    EXPECT_TRUE(p->Selected());
    EXPECT_FALSE(p->Creating());
    EXPECT_EQ(window.UndoSteps, 1); // one step for the whole polygon, when it is finished
}

TEST_F(PolygonToolInput, ARightPressFinishesAndFewerThanThreeVerticesAreDiscarded)
{
    Start(pfPolyline);
    Click({10, 10});
    Click({60, 10});
    RightClick({80, 80});
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(engine->ShapeCount(), 0);
    EXPECT_EQ(window.Menus, 0); // the right press finished the polygon, nothing more

    Click({10, 10});
    Click({60, 10});
    Click({60, 60});
    RightClick({80, 80});
    ASSERT_NE(Polygon(), nullptr);
    EXPECT_EQ(Polygon()->PointCount(), 3);
}

TEST_F(PolygonToolInput, ShiftPutsTheNextVertexLevelOrPlumbWithTheLast)
{
    Start(pfClicked);
    Click({10, 10});
    Click({60, 14}, true);
    Click({63, 60}, true);
    DoubleClick({63, 60});
    ASSERT_NE(Polygon(), nullptr);
    EXPECT_EQ(Polygon()->GetPoints(), "10.60.60.10.10.60");
}

TEST_F(PolygonToolInput, GeneratedFiguresAreDraggedOut)
{
    Start(pfHexagon);
    router.Press(At({10, 10}, Qt::LeftButton));
    router.Move(At({60, 60}));
    router.Move(At({110, 110}));
    router.Release(At({110, 110}, Qt::LeftButton));
    EXPECT_FALSE(engine->ShapeCreating());
    ASSERT_NE(Polygon(), nullptr);
    EXPECT_EQ(Polygon()->PointCount(), 6);
    EXPECT_EQ(Polygon()->PointCenter(), (TPoint{60, 60}));
}

TEST_F(PolygonToolInput, APressBesideTheSelectedPolygonOnlyClearsTheSelection)
{
    Start(pfClicked);
    Click({10, 10});
    Click({60, 10});
    Click({60, 60});
    DoubleClick({60, 60});
    ASSERT_EQ(engine->ObjectSelectedCount(), 1);
    Click({150, 150});
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(engine->ObjectSelectedCount(), 0);
    Click({150, 150}); // with nothing selected the press starts a polygon
    EXPECT_TRUE(engine->ShapeCreating());
    EXPECT_EQ(window.UndoSteps, 1);
}

} // namespace
