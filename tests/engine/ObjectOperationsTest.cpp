// Object operations of the engine: creating, selecting, moving, ordering, deleting,
// flattening, the clipboard and properties.
#include "support/EngineFixture.h"

#include "engine/DefaultShapeTables.h"
#include "engine/ObjectClipboard.h"
#include "engine/ShapeKinds.h"
#include "shapes/RowCells.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh 500 x 300 engine; SetUp empties the shared object clipboard so that a
// copy from an earlier test cannot be pasted.
struct TObjectsFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 500, 300);

    void SetUp() override { TObjectClipboard::Instance() = {}; }

    // Adds a rectangle through the row text, as pasting and documents do.
    TImgShape* Add(TRect frame, TColor fill = 0xFF0000)
    {
        TRectangleRow row;
        row.Frame = frame;
        row.FillColor = fill;
        // The new shape starts out selected, so it is unselected here to let each test choose the
        // selection itself.
        TImgShape* shape = engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0);
        shape->UnSelect();
        return shape;
    }

    // Drags out a new object from a to b.
    TImgShape* Drag(TShapeType type, TPoint a, TPoint b, bool shift = false)
    {
        engine->CreateShape(type);
        // From a = (10, 10) to b = (50, 20), the move passes through (30, 15) before ending at b.
        const TPoint middle{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        engine->DrawShape({.Point = middle, .Buttons = Qt::LeftButton, .Shift = shift}, a.X, a.Y,
                          middle.X, middle.Y);
        engine->DrawShape({.Point = b, .Buttons = Qt::LeftButton, .Shift = shift}, a.X, a.Y, b.X,
                          b.Y);
        // Read before CreateShapeOver, which ends creation.
        TImgShape* shape = engine->CurrentShape();
        engine->CreateShapeOver(false);
        return shape;
    }

    // Cell 0 of each row is its id, so the list also gives the drawing order.
    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < engine->DT()->ItemCount(); ++i)
            ids.push_back(CellInt(*engine->DT()->Items(i), 0));
        return ids;
    }
};

TEST_F(TObjectsFixture, EveryKindIsCreatedByDraggingWithAndWithoutShift)
{
    for (const TShapeKind& kind : ShapeKinds()) {
        // Pictures are pasted, never dragged out; the one crop frame has tests of its own.
        if (!kind.DraggedOut || kind.Type == shCrop) continue;
        SCOPED_TRACE(kind.Name);
        // Selections are areas of pixels, with tests of their own.
        if (kind.Type == shSelection) continue;
        // Pencil strokes follow the mouse point by point, with tests of their own.
        if (kind.Type == shLines) continue;
        TImgShape* free = Drag(kind.Type, {10, 10}, {50, 20});
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->ShapeType(), kind.Type);
        // The frame ends one past the point released: a drag to (50, 20) gives right 51 and bottom
        // 21.
        EXPECT_EQ(free->SRect(), (TRect{10, 10, 51, 21}));
        EXPECT_TRUE(free->Selected());
        EXPECT_FALSE(engine->ShapeCreating());
        // A new object is visible: the built-in defaults give it a colour and a width (a
        // highlighter box is a half-transparent fill).
        EXPECT_GT(free->Opacity(), 0);
        EXPECT_TRUE(free->IsOutline() || free->IsFill());
        EXPECT_GT(free->OutWidth(), 0);
        // With Shift a frame becomes a square, a line horizontal or vertical.
        const bool line = kind.Type == shLine || kind.Type == shArrow;
        TImgShape* square = Drag(kind.Type, {10, 10}, {50, 20}, true);
        // With Shift, a 40-wide drag gives 10..51 on both axes, or for lines a height of 1.
        EXPECT_EQ(square->SRect(), (line ? TRect{10, 10, 51, 11} : TRect{10, 10, 51, 51}));
        EXPECT_FALSE(free->Selected()); // the newest object is the one selected
    }
    // Ids are handed out once each and the next one is remembered in property cell 1.
    const std::vector<int> ids = RowIds();
    // A set of the ids is as large as the list only if no id repeats.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_GT(CellInt(*engine->DT()->PropertyRow(), 1), *std::max_element(ids.begin(), ids.end()));
}

TEST_F(TObjectsFixture, ClickWithoutDragAndCancelledCreationAreHarmless)
{
    TImgShape* dot = Drag(shRectangle, {40, 40}, {40, 40});
    // A click gives a 1 x 1 frame.
    EXPECT_EQ(dot->SRect(), (TRect{40, 40, 41, 41}));
    engine->Draw();
    engine->CreateShape(shRectangle);
    engine->DrawShape(TPointerState{}, 5, 5, 30, 30);
    // CreateShapeOver(true) discards the object being created, so only the earlier one stays.
    engine->CreateShapeOver(true);
    EXPECT_EQ(engine->DT()->ItemCount(), 1);
    EXPECT_EQ(engine->CurrentShape(), nullptr);
    // Tools are not objects.
    engine->CreateShape(shPencil);
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(engine->DT()->ItemCount(), 1);
}

TEST_F(TObjectsFixture, NewObjectsTakeToolDefaultsAndStyleColumnsByColumn)
{
    TDataTable props;
    FillDefaultPropertyTable(props);
    // The property table has one row per shape type.
    TRow& tool = *props.Items(shRectangle);
    // Tool rows are written at the object row's column minus 3, so column 14 is cell 11 and column
    // 24 is cell 21.
    SetCellInt(tool, 14 - 3, 0x00FF00);           // outline colour
    SetCellInt(tool, 24 - 3, 7);                  // style index
    tool.RemoveItemByIndex(tool.ItemCount() - 1); // a short row is completed from the defaults
    TDataTable styles;
    FillDefaultStyleTable(styles);
    TImageDrawSource source;
    source.Width = 100;
    source.Height = 100;
    source.PropDT = &props;
    source.StyleDT = &styles;
    TImageDraw custom(source);
    custom.InitBitmap();
    custom.CreateShape(shRectangle);
    custom.DrawShape(TPointerState{}, 0, 0, 20, 20);
    const TImgShape* shape = custom.CurrentShape();
    custom.CreateShapeOver(false);
    EXPECT_EQ(shape->Color(), 0x00FF00u);
    EXPECT_EQ(shape->StyleId(), 7);
    // The width, 2, comes from the defaults, because the changed cells do not touch it.
    EXPECT_EQ(shape->OutWidth(), 2);

    // Built-in styles of lines define only their own columns.
    const QStringList arrow = DefaultStyleCells(shArrow, 1);
    EXPECT_EQ(arrow.value(30), QStringLiteral("3"));
    EXPECT_TRUE(arrow.value(25).isEmpty());
    // Style 99 of a callout still yields cell 37.
    EXPECT_EQ(DefaultStyleCells(shCallout, 99).value(37), QStringLiteral("1"));
}

TEST_F(TObjectsFixture, SelectionModes)
{
    TImgShape* a = Add({0, 0, 10, 10});
    TImgShape* b = Add({20, 0, 30, 10});
    TImgShape* locked = Add({40, 0, 50, 10});
    locked->SetFixed(true);
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        std::vector<bool> Expected; // a, b, locked
    };
    // The cases run in order, each on the selection the one before it left; the locked object is
    // left out of every mode.
    const std::vector<TCase> cases = {
        {"all skips locked", [&] { engine->SelectShape(selAll, -1); }, {true, true, false}},
        {"none", [&] { engine->SelectShape(selNone, -1); }, {false, false, false}},
        {"one", [&] { engine->ClickShape(selOne, b->Id()); }, {false, true, false}},
        {"multi keeps others", [&] { engine->ClickShape(selMulti, a->Id()); }, {true, true, false}},
        {"one-invert unselects",
         [&] { engine->ClickShape(selOneInvert, b->Id()); },
         {true, false, false}},
        {"invert", [&] { engine->SelectShape(selInvert, -1); }, {false, true, false}},
        {"same kind", [&] { engine->SelectShape(selSame, a->Id()); }, {true, true, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Act();
        EXPECT_EQ((std::vector<bool>{a->Selected(), b->Selected(), locked->Selected()}),
                  c.Expected);
        EXPECT_EQ(engine->ObjectSelectedCount(),
                  int(std::count(c.Expected.begin(), c.Expected.end(), true)));
    }
}

TEST_F(TObjectsFixture, DeletingTheCurrentObjectReportsTheSelection)
{
    TImgShape* a = Add({0, 0, 10, 10});
    Add({20, 0, 30, 10});
    engine->ClickShape(selOne, a->Id());
    EXPECT_EQ(engine->CurrentShape(), a);
    int reports = 0;
    engine->OnShapeSelected = [&](TImageDraw*) { ++reports; };
    // Deleting the current object clears it, sets ShapeId to -1 and reports the selection once.
    EXPECT_TRUE(engine->DeleteShapes());
    EXPECT_EQ(engine->CurrentShape(), nullptr);
    EXPECT_EQ(engine->ShapeId(), -1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(engine->ShapeCount(), 1);
}

TEST_F(TObjectsFixture, LocateFindsHandlesThenBodiesFromTheTop)
{
    TImgShape* below = Add({0, 0, 100, 100});
    TImgShape* above = Add({50, 50, 150, 150});
    engine->Draw();
    // (75, 75) lies in both frames; the later row is on top and is picked.
    EXPECT_TRUE(engine->LocateShape(TPointerState{}, 75, 75, 75, 75));
    EXPECT_EQ(engine->CurrentShape(), above);
    EXPECT_TRUE(engine->LocateShape(TPointerState{}, 10, 10, 10, 10));
    EXPECT_EQ(engine->CurrentShape(), below);
    // A miss clears the current object and gives the default cursor.
    EXPECT_FALSE(engine->LocateShape(TPointerState{}, 300, 10, 300, 10));
    EXPECT_EQ(engine->CurrentShape(), nullptr);
    EXPECT_EQ(engine->GetShapeCursor(TPointerState{}, 300, 10, 300, 10), crDrawDefault);
    EXPECT_EQ(engine->GetShapeCursor(TPointerState{}, 75, 75, 75, 75), crSizeAll);
}

// The shape is dragged 100 pixels down, so its bottom lands at 200 + Height, with a guide Gap
// further on. In these cases it snaps when the gap is below half the height: 14 of 30 snaps and 15
// does not, 4 of 10 snaps and 5 does not.
TEST_F(TObjectsFixture, MovingSnapsToGuidesWithinReach)
{
    struct TCase {
        int Height;
        int Gap; // from the moved bottom edge to the guide
        bool Snaps;
    };
    for (const TCase c :
         {TCase{30, 14, true}, TCase{30, 15, false}, TCase{10, 4, true}, TCase{10, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.Height << " high, " << c.Gap << " away");
        engine->SelectShape(selNone, -1);
        TImgShape* shape = Add({0, 100, 20, 100 + c.Height});
        engine->Guides().HorzGuides()->Clear();
        engine->Guides().HorzGuides()->AddItem(200 + c.Height + c.Gap);
        engine->ClickShape(selOne, shape->Id());
        // LocateShape picks the shape and Click starts the drag that MoveShape carries 100 pixels
        // down.
        engine->LocateShape(TPointerState{}, 5, 105, 5, 105);
        shape->Click();
        engine->MoveShape(TPointerState{}, 5, 105, 5, 205);
        EXPECT_EQ(shape->SRect().Bottom, c.Snaps ? 200 + c.Height + c.Gap : 200 + c.Height);
        engine->DeleteShapes();
    }
}

TEST_F(TObjectsFixture, ArrowKeysSizeAndAlignment)
{
    TImgShape* a = Add({10, 10, 30, 20});
    TImgShape* b = Add({50, 40, 60, 80});
    engine->SelectShape(selAll, -1);
    // Key codes 39 and 40 are the right and down arrows; each moves the selection one pixel, so a
    // goes from (10, 10) to (11, 11).
    engine->MoveShapeByArrowKey(39);
    engine->MoveShapeByArrowKey(40);
    EXPECT_EQ(a->SRect(), (TRect{11, 11, 31, 21}));
    // b has also moved, to a right edge of 61, which is the larger right edge, so both end at 61.
    engine->AlignShape(2); // right edges
    EXPECT_EQ(a->SRect().Right, 61);
    EXPECT_EQ(b->SRect().Right, 61);
    engine->AlignShape(4); // vertical centres of the frame around both
    EXPECT_EQ(a->SRect().Top + a->Height() / 2, b->SRect().Top + b->Height() / 2);
    engine->ClickShape(selOne, a->Id());
    engine->ShapeSetSize(40, 30);
    EXPECT_EQ(a->Width(), 40);
    EXPECT_EQ(a->Height(), 30);
    // With a single object selected, alignment is to the picture: left edge 0.
    engine->AlignShape(0); // one object aligns to the picture
    EXPECT_EQ(a->SRect().Left, 0);
}

TEST_F(TObjectsFixture, DrawingOrder)
{
    std::vector<TImgShape*> shapes;
    for (int i = 0; i < 5; ++i)
        shapes.push_back(Add({i * 10, 0, i * 10 + 5, 5}));
    const auto id = [&](int i) { return shapes[std::size_t(i)]->Id(); };
    const auto select = [&](std::initializer_list<int> which) {
        engine->SelectShape(selNone, -1);
        for (int i : which)
            engine->ClickShape(selMulti, id(i));
    };
    select({0, 2, 3});
    // Selected rows move to the end and keep their order: 1, 4, 0, 2, 3.
    engine->BringToFront();
    EXPECT_EQ(RowIds(), (std::vector<int>{id(1), id(4), id(0), id(2), id(3)}));
    // The same rows move to the start: 0, 2, 3, 1, 4.
    engine->SendToBack();
    EXPECT_EQ(RowIds(), (std::vector<int>{id(0), id(2), id(3), id(1), id(4)}));
    select({1});
    // Row 1 is third from the top and swaps with the row above it, row 4.
    engine->BringForward();
    EXPECT_EQ(RowIds(), (std::vector<int>{id(0), id(2), id(3), id(4), id(1)}));
    engine->BringForward(); // already on top
    EXPECT_EQ(RowIds(), (std::vector<int>{id(0), id(2), id(3), id(4), id(1)}));
    select({3});
    // Row 3 at index 2 swaps with the row below it.
    engine->SendBackward();
    EXPECT_EQ(RowIds(), (std::vector<int>{id(0), id(3), id(2), id(4), id(1)}));
}

TEST_F(TObjectsFixture, PastedGroupsKeepTheirLayoutAndStayReachable)
{
    Add({100, 100, 120, 110});
    Add({130, 140, 150, 160});
    engine->SelectShape(selAll, -1);
    engine->CopyShape();
    // The group's top left goes to (300, 200): both objects shift by (200, 100), so (130, 140)
    // lands at (330, 240).
    engine->Paste(300, 200, nullptr, false, false);
    ASSERT_EQ(engine->DT()->ItemCount(), 4);
    const TImgShape* first = TImageDraw::ShapeOfRow(engine->DT()->Items(2));
    const TImgShape* second = TImageDraw::ShapeOfRow(engine->DT()->Items(3));
    EXPECT_EQ(first->SRect(), (TRect{300, 200, 320, 210}));
    EXPECT_EQ(second->SRect(), (TRect{330, 240, 350, 260}));
    EXPECT_EQ(engine->ShapeSelectedCount(), 2); // the pasted ones

    // Beyond the right and bottom edges an object is brought back 20 pixels inside.
    engine->Paste(700, 400, nullptr, false, false);
    const TImgShape* far = TImageDraw::ShapeOfRow(engine->DT()->Items(4));
    // Pasted at (700, 400) on a 500 x 300 picture, the object lands at 500 - 20 = 480 and 300 - 20
    // = 280.
    EXPECT_EQ(far->SRect().Left, 480);
    EXPECT_EQ(far->SRect().Top, 280);
}

TEST_F(TObjectsFixture, PropertyPasteModes)
{
    TImgShape* source = Add({0, 0, 10, 10});
    source->SetColor(0x112233);
    source->SetIsOutline(false);
    source->SetOutWidth(9);
    source->SetPenStyle(3);
    source->SetFillColor(0x445566);
    source->SetIsFill(false);
    source->SetOpacity(77);
    source->SetShadow(5);
    engine->ClickShape(selOne, source->Id());
    engine->CopyProperty();
    struct TCase {
        int Mode;
        std::function<bool(const TImgShape&)> Changed; // what the mode changes
    };
    const auto outline = [](const TImgShape& s) { return s.Color() == 0x112233 && !s.IsOutline(); };
    const auto width = [](const TImgShape& s) { return s.OutWidth() == 9; };
    const auto pen = [](const TImgShape& s) { return s.PenStyle() == 3; };
    const auto fill = [](const TImgShape& s) { return s.FillColor() == 0x445566 && !s.IsFill(); };
    const auto opacity = [](const TImgShape& s) { return s.Opacity() == 77; };
    const auto shadow = [](const TImgShape& s) { return s.Shadow() == 5; };
    const std::vector<std::function<bool(const TImgShape&)>> all = {outline, width,   pen,
                                                                    fill,    opacity, shadow};
    // Mode 0 pastes all six properties; mode k + 1 pastes only the property checked by all[k].
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        // Each mode pastes onto a new object made the only selection.
        TImgShape* target = Add({20, 20, 40, 40});
        engine->ClickShape(selOne, target->Id());
        ASSERT_TRUE(engine->PastePropEnabled());
        engine->PasteProperty(mode);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(all[std::size_t(k)](*target), mode == 0 || mode == k + 1) << "property " << k;
        // The pasted values are the object's own: they survive writing its row.
        engine->WriteShapesToRows();
        // Column 18 of the row holds the outline width.
        EXPECT_EQ(CellInt(*engine->DT()->Items(engine->DT()->ItemCount() - 1), 18),
                  target->OutWidth());
    }
}

TEST_F(TObjectsFixture, FlatteningDrawsObjectsIntoTheRaster)
{
    Add({10, 10, 30, 30}, 0x0000FF); // red fill
    TImgShape* kept = Add({100, 10, 120, 30});
    engine->ClickShape(selOne, kept->Id());
    // After inverting, the red object is selected and the one named kept is not.
    engine->SelectShape(selInvert, -1);
    // Flatten(false) draws the selected objects into both the raster and SrcBmp_A and removes
    // their rows.
    engine->Flatten(false);
    EXPECT_EQ(engine->DT()->ItemCount(), 1);
    EXPECT_EQ(engine->SrcBmp().Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(engine->SrcBmp().Pixel(110, 20), 0xFFFFFFFFu); // the other stays an object
    EXPECT_EQ(engine->SrcBmp_A().Pixel(20, 20), 0xFFFF0000u);
    // With true, the remaining object is flattened as well, leaving no rows.
    engine->Flatten(true);
    EXPECT_EQ(engine->DT()->ItemCount(), 0);
}

TEST(ObjectRowsTest, DamagedRowsNeverStopADocumentFromLoading)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 100, 100);
    TRectangleRow good;
    engine->DT()->AddItem(RectangleRowText(good));
    // Non-numeric cells and a number far out of range.
    engine->DT()->AddItem(
        QStringLiteral("x,3,,zz,,,,,,,a,b,c,d,e,f,g,h,i,1e99,j,k")); // bad numbers
    engine->DT()->AddItem(QStringLiteral("7,99,,0,0"));              // unknown kind
    engine->DT()->AddItem(RectangleRowText(good));                   // id clash
    engine->DT()->AddItem(QStringLiteral("8,3"));                    // short row
    // Building must not throw on any of these rows.
    engine->BuildShapesFromRows();
    engine->Draw();
    // Every row is kept: the unknown kind gets no shape, and the other four do.
    EXPECT_EQ(engine->DT()->ItemCount(), 5); // nothing is dropped
    EXPECT_EQ(TImageDraw::ShapeOfRow(engine->DT()->Items(2)), nullptr);
    std::set<int> ids;
    for (int i = 0; i < engine->DT()->ItemCount(); ++i) {
        if (const TImgShape* shape = TImageDraw::ShapeOfRow(engine->DT()->Items(i))) {
            // Each shape's id must be new, so the clashing copy cannot keep the first one's id.
            EXPECT_TRUE(ids.insert(shape->Id()).second) << "row " << i;
        }
    }
    EXPECT_EQ(engine->ShapeCount(), 4);
    // A zero-size frame survives every operation that divides by a size.
    TImgShape* flat = TImageDraw::ShapeOfRow(engine->DT()->Items(4));
    engine->ClickShape(selOne, flat->Id());
    engine->ShapeSetSize(0, 0);
    engine->AlignShape(1);
    engine->SetProperty(QStringLiteral("StyleId"), 3, true);
    engine->Draw();
}

} // namespace
