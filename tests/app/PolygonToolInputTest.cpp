// The polygon tool driven through the mouse router: clicked polygons built point by point,
// generated figures dragged out.
#include "app/ToolInput.h"
#include "datatable/DataTable.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ImageDraw.h"
#include "kit/ViewModel.h"
#include "shapes/ImagePolygon.h"
#include "shapes/RowCells.h"
#include "shapes/ShapeColumns.h"

#include <gtest/gtest.h>

namespace {

class TFakeWindow : public TToolEnvironment {
public:
    TImageDraw* Engine() const override { return EngineOf; }
    TShapeType Tool() const override { return shPolygon; }
    void RepaintView() override {}
    void RecordUndoStep() override { ++UndoSteps; }
    void ShowEditMenu(const QPoint&) override { ++Menus; }
    void ScrollViewBy(int, int) override {}
    void ZoomAt(int, const QPoint&) override {}
    void SetViewCursor(TCursor) override {}
    void SelectionChanged() override {}

    TImageDraw* EngineOf = nullptr;
    int UndoSteps = 0;
    int Menus = 0;
};

struct PolygonToolInput : ::testing::Test {
    TImgView32 view;
    TDataTable props;
    std::unique_ptr<TImageDraw> engine;
    TFakeWindow window;
    TMouseRouter router{window};

    // A blank 200 x 200 picture whose polygon tool draws figure.
    void Start(int figure)
    {
        FillDefaultPropertyTable(props);
        SetCellInt(*props.Items(int(shPolygon)), ShapeColumns::colStyleId - kPropertyColumnOffset,
                   figure);
        TImageDrawSource source;
        source.Owner = &view;
        source.Width = 200;
        source.Height = 200;
        source.Color = 0xFFFFFF;
        source.PropDT = &props;
        engine = std::make_unique<TImageDraw>(source);
        engine->InitBitmap();
        window.EngineOf = engine.get();
        router.SetTool(shPolygon);
    }

    static TPointerInput At(QPoint p, Qt::MouseButton button = Qt::NoButton, bool shift = false)
    {
        TPointerInput in;
        in.ViewPoint = p; // the view shows the picture at 100% from its corner
        in.PicturePoint = p;
        in.Button = button;
        in.Shift = shift;
        return in;
    }

    void Click(QPoint p, bool shift = false)
    {
        router.Move(At(p, Qt::NoButton, shift));
        router.Press(At(p, Qt::LeftButton, shift));
        router.Release(At(p, Qt::LeftButton, shift));
    }

    void DoubleClick(QPoint p)
    {
        router.DoubleClick(At(p, Qt::LeftButton));
        router.Release(At(p, Qt::LeftButton));
    }

    TImgPolygon* Polygon() const
    {
        return engine->ShapeCount() > 0
                   ? dynamic_cast<TImgPolygon*>(TImageDraw::ShapeOfRow(engine->DT()->Items(0)))
                   : nullptr;
    }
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
    router.Press(At({80, 80}, Qt::RightButton));
    router.Release(At({80, 80}, Qt::RightButton));
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(engine->ShapeCount(), 0);
    EXPECT_EQ(window.Menus, 0); // the right press finished the polygon, nothing more

    Click({10, 10});
    Click({60, 10});
    Click({60, 60});
    router.Press(At({80, 80}, Qt::RightButton));
    router.Release(At({80, 80}, Qt::RightButton));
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

} // namespace
