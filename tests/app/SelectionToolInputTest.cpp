// The selection tool driven through the mouse router: strokes dragged out by kind and the
// ones too small to keep, lassos built point by point, the magic wand's click, strokes that
// add to or cut from the selection, and the cursors.
#include "ToolInputFixture.h"

#include "app/Cursors.h"
#include "app/tools/SelectionToolInput.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"

namespace {

struct SelectionToolInput : TToolInputFixture {
    void Start(int kind) { TToolInputFixture::Start(shSelection, kind); }

    static TPointerInput With(QPoint p, Qt::MouseButton button, bool shift, bool alt)
    {
        TPointerInput in = At(p, button, shift);
        in.Alt = alt;
        return in;
    }

    void Drag(QPoint a, QPoint b, bool shift = false, bool alt = false)
    {
        router.Press(With(a, Qt::LeftButton, shift, alt));
        router.Move(With((a + b) / 2, Qt::NoButton, shift, alt));
        router.Move(With(b, Qt::NoButton, shift, alt));
        router.Release(With(b, Qt::LeftButton, shift, alt));
    }

    QRegion Selected() const
    {
        const TImgSelection* s = engine->Selection();
        return s && !engine->ShapeCreating() ? s->Region() : QRegion();
    }
};

TEST_F(SelectionToolInput, EachDraggedKindSelectsItsAreaOrNothingWhenTooSmall)
{
    struct TCase {
        int Kind;
        QPoint From, To;
        QRegion Expected; // empty: no selection
    };
    const QRegion ellipse = EllipseMaskRegion({10, 10, 51, 31});
    const TCase cases[] = {
        {skRectangle, {10, 10}, {50, 30}, QRegion(10, 10, 41, 21)},
        {skRectangle, {10, 10}, {11, 10}, QRegion(10, 10, 2, 1)},
        {skRectangle, {10, 10}, {10, 10}, QRegion()}, // a click
        {skEllipse, {10, 10}, {50, 30}, ellipse},
        {skEllipse, {10, 10}, {50, 11}, QRegion()}, // under 2 pixels high
        {skRow, {30, 40}, {70, 45}, QRegion(0, 45, 200, 1)},
        {skColumn, {30, 40}, {30, 40}, QRegion(30, 0, 1, 200)}, // a click keeps a column
        {skLasso, {10, 10}, {10, 10}, QRegion()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Kind << " " << c.To.x() << "," << c.To.y());
        Start(c.Kind);
        Drag(c.From, c.To);
        EXPECT_FALSE(engine->ShapeCreating());
        EXPECT_EQ(Selected(), c.Expected);
    }
    // A freehand lasso takes every point the mouse passed.
    Start(skLasso);
    router.Press(At({10, 10}, Qt::LeftButton));
    for (const QPoint p : {QPoint(60, 10), QPoint(60, 60), QPoint(10, 60)})
        router.Move(At(p));
    router.Release(At({10, 60}, Qt::LeftButton));
    EXPECT_EQ(RegionBox(Selected()), (TRect{10, 10, 60, 60}));
}

TEST_F(SelectionToolInput, APolygonLassoIsBuiltClickByClickAndDeleteTakesAPointBack)
{
    Start(skPolygonLasso);
    Click({10, 10});
    Click({90, 10});
    Click({150, 150}); // a stray point, taken back
    ASSERT_TRUE(router.TakesKey(Qt::Key_Delete));
    router.Key(Qt::Key_Delete);
    router.Move(At({90, 70}));
    EXPECT_EQ(engine->Selection()->PointMoved(), (TPoint{90, 70})); // the rubber band follows
    Click({90, 70});
    DoubleClick({90, 70});
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_FALSE(router.TakesKey(Qt::Key_Delete));
    EXPECT_EQ(RegionBox(Selected()), (TRect{10, 10, 90, 70}));
    EXPECT_EQ(window.UndoSteps, 1);

    // Two points finished with a right press select nothing and open no menu.
    Click({10, 100});
    Click({50, 100});
    RightClick({50, 150});
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(Selected(), QRegion());
    EXPECT_EQ(window.Menus, 0);
}

TEST_F(SelectionToolInput, ANodeLassoIsDrawnAndClickedAndTakesNodesFromRightPresses)
{
    Start(skNodeLasso);
    router.Press(At({20, 20}, Qt::LeftButton));
    for (const QPoint p : {QPoint(60, 20), QPoint(100, 20)})
        router.Move(At(p));
    router.Release(At({100, 20}, Qt::LeftButton));
    ASSERT_TRUE(engine->ShapeCreating()); // the release does not end it
    Click({100, 100});
    Click({20, 100});
    RightClick({150, 150});
    ASSERT_FALSE(engine->ShapeCreating());
    const TImgSelection* lasso = engine->Selection();
    ASSERT_NE(lasso, nullptr);
    // The nodes thin the lasso (its first point is a corner of the area and drops out).
    const TRect box = RegionBox(lasso->Region());
    EXPECT_EQ((TRect{20, box.Top, box.Right, box.Bottom}), (TRect{20, 20, 100, 100}));
    EXPECT_LE(box.Left, 21);
    const std::size_t nodes = lasso->NodePoints().size();
    EXPECT_GE(nodes, 4u);
    EXPECT_EQ(window.Menus, 0);
    // A right press outside the selection adds a node there, as one undo step.
    const int steps = window.UndoSteps;
    RightClick({60, 140});
    EXPECT_EQ(engine->Selection()->NodePoints().size(), nodes + 1);
    EXPECT_EQ(RegionBox(engine->Selection()->Region()).Bottom, 140);
    EXPECT_EQ(window.UndoSteps, steps + 1);
}

TEST_F(SelectionToolInput, TheWandTakesTheAreaOfTheClickedColour)
{
    Start(skWand);
    engine->SrcBmp().FillRectS(40, 50, 70, 60, 0xFF0000FFu);
    engine->SetWandTolerance(0);
    Click({45, 55});
    EXPECT_EQ(Selected(), QRegion(40, 50, 30, 10));
    // Beside the picture the wand reaches nothing and makes no selection.
    engine->DeleteSelectionCropShape(true);
    Click({250, 55});
    EXPECT_FALSE(engine->SelectionExists());
}

TEST_F(SelectionToolInput, ShiftAddsTheStrokeAndAltCutsItOut)
{
    struct TCase {
        int Kind;
        bool Shift, Alt;
        QRegion Expected;
    };
    const QRegion first(10, 10, 41, 41);  // (10, 10) to (50, 50)
    const QRegion second(30, 30, 41, 41); // (30, 30) to (70, 70)
    const TCase cases[] = {
        {skRectangle, true, false, first + second},
        {skRectangle, false, true, first - second},
        {skRectangle, false, false, first.translated(40, 40)}, // a plain drag moves it
        {skRow, true, false, first + QRegion(0, 70, 200, 1)},
        {skColumn, false, true, first - QRegion(45, 0, 1, 200)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Kind << c.Shift << c.Alt);
        Start(skRectangle);
        Drag({10, 10}, {50, 50});
        SetCellInt(*props.Items(shSelection), ShapeColumns::colStyleId - kPropertyColumnOffset,
                   c.Kind);
        // Rows and columns follow the pointer to the release.
        const QPoint end = c.Kind == skColumn ? QPoint(45, 45) : QPoint(70, 70);
        Drag({30, 30}, end, c.Shift, c.Alt);
        EXPECT_EQ(Selected(), c.Expected);
        EXPECT_FALSE(engine->SelectionExpanding());
        EXPECT_EQ(engine->DT()->ItemCount(), 1);
    }
    // A polygon lasso added with Shift: the first press decides, the double click ends it.
    Start(skRectangle);
    Drag({10, 10}, {50, 50});
    SetCellInt(*props.Items(shSelection), ShapeColumns::colStyleId - kPropertyColumnOffset,
               skPolygonLasso);
    Click({100, 100}, true);
    Click({150, 100});
    Click({150, 150});
    DoubleClick({150, 150});
    EXPECT_EQ(RegionBox(Selected()), (TRect{10, 10, 150, 150}));
    EXPECT_FALSE(engine->SelectionExpanding());
}

TEST_F(SelectionToolInput, CursorsShowTheKindAndWhetherTheStrokeAddsOrCuts)
{
    struct TCase {
        int Kind;
        bool Shift, Alt;
        TCursor Expected;
    };
    const TCase cases[] = {
        {skRectangle, false, false, crSelect},
        {skRectangle, true, false, crSelect + 1},
        {skEllipse, false, true, crSelect + 2},
        {skLasso, true, false, crLasso + 1},
        {skPolygonLasso, false, false, crPolygonLasso},
        {skNodeLasso, false, true, crNodeLasso},
        {skWand, false, true, crWand + 2},
        {skRow, false, false, crSelect},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        Start(c.Kind);
        auto handler = MakeToolHandler(shSelection, window);
        EXPECT_EQ(handler->Cursor(With({100, 100}, Qt::NoButton, c.Shift, c.Alt)), c.Expected);
    }
    // Over a selection the plain pointer offers to move it; Shift makes a stroke instead.
    Start(skRectangle);
    Drag({10, 10}, {50, 50});
    auto handler = MakeToolHandler(shSelection, window);
    EXPECT_EQ(handler->Cursor(At({30, 30})), crSizeAll);
    EXPECT_EQ(handler->Cursor(At({30, 30}, Qt::NoButton, true)), crSelect + 1);
}

TEST_F(SelectionToolInput, TheMoveToolsCursorSaysWhetherADragCutsMovesOrCopies)
{
    Start(skMovePixels);
    auto handler = MakeToolHandler(shSelection, window);
    EXPECT_EQ(handler->Cursor(At({30, 30})), crMove); // nothing to move yet
    Start(skRectangle);
    Drag({10, 10}, {50, 50});
    SetCellInt(*props.Items(shSelection), ShapeColumns::colStyleId - kPropertyColumnOffset,
               skMovePixels);
    router.SetTool(shSelection);
    handler = MakeToolHandler(shSelection, window);
    struct TCase {
        bool Lifted, Alt;
        TCursor Expected;
    };
    const TCase cases[] = {
        {false, false, crMoveCut},
        {false, true, crMoveCopy},
        {true, false, crMove},
        {true, true, crMoveCopy},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lifted << c.Alt);
        if (c.Lifted && !engine->Selection()->HasLiftedPixels()) Drag({30, 30}, {40, 30});
        ASSERT_EQ(engine->Selection()->HasLiftedPixels(), c.Lifted);
        EXPECT_EQ(handler->Cursor(With({30, 30}, Qt::NoButton, false, c.Alt)), c.Expected);
    }
}

TEST_F(SelectionToolInput, AfterTheMoveToolTheSelectionToolMovesOnlyTheOutline)
{
    Start(skRectangle);
    Drag({10, 10}, {50, 50});
    const auto choose = [this](int kind) {
        SetCellInt(*props.Items(shSelection), ShapeColumns::colStyleId - kPropertyColumnOffset,
                   kind);
        router.SetTool(shSelection);
    };
    choose(skMovePixels);
    Click({30, 30}); // takes hold of the pixels without moving them
    choose(skRectangle);
    Drag({30, 30}, {60, 30});
    ASSERT_TRUE(engine->SelectionExists());
    EXPECT_EQ(RegionBox(engine->Selection()->Region()).Left, 40);
    EXPECT_FALSE(engine->Selection()->HasLiftedPixels());
}

} // namespace
