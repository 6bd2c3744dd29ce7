// Pixel selections in the document: strokes finished into the selection, cut, copy, delete
// and flatten on a small picture, lifted pixels dragged and undone, the magic wand, select
// all and invert, and named selections.
#include "support/EngineFixture.h"

#include "engine/ObjectClipboard.h"
#include "engine/WandRegion.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor32 kHole = 0x00FFFFFFu;

// Each test gets a fresh 20 by 10 engine whose pixels encode their own position, an empty
// clipboard and one first undo step.
struct TSelectionFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 20, 10);

    void SetUp() override
    {
        // The clipboard is a process-wide instance, so it is reset to keep a raster copy from an
        // earlier test from satisfying these assertions.
        TObjectClipboard::Instance() = {};
        // With antialiasing off, strokes cover whole pixels, so the expected regions can be
        // compared exactly.
        engine->SetAntialiasing(false);
        // Every pixel tells where it is: 0xFF, x, y, 0x40.
        for (int y = 0; y < engine->SrcBmp().Height(); ++y)
            for (int x = 0; x < engine->SrcBmp().Width(); ++x)
                engine->SrcBmp().SetPixel(x, y, 0xFF000040u | TColor32(x) << 16 | y << 8);
        // The coded picture is copied into the second raster before the first undo step is taken,
        // so Undo has this picture to return to.
        engine->SrcBmpToSrcBmp_A();
        engine->SaveUndoFirst();
    }

    // Gives the same value SetUp wrote at x, y; for example At(2, 1) is 0xFF020140, so a moved or
    // copied pixel shows where it came from.
    static TColor32 At(int x, int y) { return 0xFF000040u | TColor32(x) << 16 | y << 8; }

    // Runs a selection stroke of the given kind from a to b, finishes it and records an undo step.
    // Both corners are inclusive: {2, 1} to {5, 3} gives the rectangle {2, 1, 6, 4}.
    TImgSelection* Select(int kind, TPoint a, TPoint b)
    {
        engine->CreateShape(shSelection);
        engine->CurrentShape()->SetStyleId(kind);
        engine->DrawShape(TPointerState{}, a.X, a.Y, b.X, b.Y);
        // Finishing the stroke turns it into the selection rather than into an object, which is
        // why ShapeCount stays 0 below.
        engine->CreateShapeOver(false);
        engine->SaveUndo();
        return engine->Selection();
    }
};

TEST_F(TSelectionFixture, ARectangleStrokeBecomesTheSelection)
{
    TImgSelection* selection = Select(skRectangle, {2, 1}, {5, 3});
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Region(), RegionFromRect({2, 1, 6, 4}));
    EXPECT_TRUE(engine->SelectionExists());
    // Shift adds, Alt cuts: the stroke changes the selection that is there.
    engine->SetSelectionExpanding(true);
    // While expanding is on, the second stroke is added to the first rather than replacing it.
    Select(skRectangle, {10, 1}, {11, 2});
    engine->SetSelectionExpanding(false);
    // This stroke covers only row 1 of the first rectangle, x 2 to 5. The expected region lacks
    // that row but keeps the added block at 10..11, so the stroke took pixels out of the
    // selection.
    Select(skRectangle, {2, 1}, {5, 1});
    EXPECT_EQ(engine->Selection()->Region(),
              RegionFromRect({2, 2, 6, 4}).united(RegionFromRect({10, 1, 12, 3})));
    EXPECT_EQ(engine->ShapeCount(), 0);
}

TEST_F(TSelectionFixture, CutLeavesAHoleAndPastesThePixels)
{
    Select(skRectangle, {2, 1}, {4, 2});
    // The cut takes the 3 by 2 block at x 2..4, y 1..2 from the picture into the clipboard.
    engine->CutSelection();
    for (int x = 2; x <= 4; ++x)
        EXPECT_EQ(engine->SrcBmp().Pixel(x, 1), kHole) << x;
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 1), At(5, 1));
    const auto copy = TObjectClipboard::Instance().RasterCopy;
    ASSERT_TRUE(copy);
    // The copy is as large as the selection's bounds, and its coordinates start at the selection's
    // top left: copy (0, 0) is picture (2, 1) and copy (2, 1) is picture (4, 2).
    ASSERT_EQ(copy->Width(), 3);
    ASSERT_EQ(copy->Height(), 2);
    EXPECT_EQ(copy->Pixel(0, 0), At(2, 1));
    EXPECT_EQ(copy->Pixel(2, 1), At(4, 2));
}

TEST_F(TSelectionFixture, CopyKeepsThePictureAndDeleteClearsOnlyTheSelection)
{
    Select(skRectangle, {0, 0}, {1, 1});
    engine->CopySelection(false);
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), At(0, 0));
    EXPECT_EQ(TObjectClipboard::Instance().RasterCopy->Pixel(1, 1), At(1, 1));
    // Delete clears only the pixels under the 2 by 2 selection and keeps the selection itself.
    engine->DeleteSelection();
    EXPECT_EQ(engine->SrcBmp().Pixel(1, 1), kHole);
    EXPECT_EQ(engine->SrcBmp().Pixel(2, 0), At(2, 0));
    EXPECT_TRUE(engine->SelectionExists());
}

TEST_F(TSelectionFixture, RemovingTheSelectionLeavesSelectedObjects)
{
    TRectangleRow row;
    row.Frame = {12, 2, 18, 8};
    TImgShape* rectangle = engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0);
    const int id = rectangle->Id();
    Select(skRectangle, {0, 0}, {3, 3});
    engine->ShapeById(id)->Select();
    // With both a pixel selection and a selected object, this call removes the pixel selection;
    // the object at 12..18 survives it.
    ASSERT_TRUE(engine->DeleteSelectionCropShape(true));
    EXPECT_FALSE(engine->SelectionExists());
    ASSERT_NE(engine->ShapeById(id), nullptr);
    EXPECT_EQ(engine->ShapeCount(), 1);
}

TEST_F(TSelectionFixture, LiftedPixelsMoveAndFlattenAndUndo)
{
    TImgSelection* selection = Select(skRectangle, {2, 2}, {3, 3});
    // This makes the following drag carry the selected pixels along, not just the outline.
    selection->SetUseMoveSelection(true);
    engine->ClickShape(selOne, selection->Id());
    engine->MovePrepare();
    // The drag from (2, 2) to (7, 3) offsets by (5, 1), so {2, 2, 4, 4} becomes {7, 3, 9, 5}, and
    // the lifted pixels leave a hole behind.
    engine->MoveShape(TPointerState{}, 2, 2, 7, 3);
    EXPECT_TRUE(engine->SelectionBitmapExists());
    EXPECT_EQ(engine->SrcBmp().Pixel(2, 2), kHole);
    EXPECT_EQ(engine->Selection()->Region(), RegionFromRect({7, 3, 9, 5}));
    // Records the drag as its own undo step, before the flatten gets another.
    engine->SaveUndo();
    engine->FlattenSelection(true);
    // The flatten paints the lifted pixels at their new place: (7, 3) now holds the pixel from (2,
    // 2).
    EXPECT_EQ(engine->SrcBmp().Pixel(7, 3), At(2, 2));
    EXPECT_EQ(engine->SrcBmp().Pixel(8, 4), At(3, 3));
    EXPECT_EQ(engine->SrcBmp().Pixel(2, 2), kHole);
    engine->SaveUndo();
    // Back before the move: the pixels are where they were and nothing is lifted.
    engine->Undo();
    engine->Undo();
    EXPECT_EQ(engine->SrcBmp().Pixel(2, 2), At(2, 2));
    EXPECT_EQ(engine->SrcBmp().Pixel(7, 3), At(7, 3));
    ASSERT_NE(engine->Selection(), nullptr);
    EXPECT_FALSE(engine->SelectionBitmapExists());
    EXPECT_EQ(engine->Selection()->Region(), RegionFromRect({2, 2, 4, 4}));
    // Forward to the drag: lifted pixels at their new place.
    engine->Redo();
    EXPECT_TRUE(engine->SelectionBitmapExists());
    EXPECT_EQ(engine->Selection()->SelBitmapOrigin(), (TPoint{7, 3}));
}

TEST_F(TSelectionFixture, MergedCopyAtThePictureEdgeKeepsObjectsInPlace)
{
    TRectangleRow row;
    row.Frame = {0, 0, 3, 3};
    row.IsOutline = false;
    row.FillColor = 0x0000FF; // red
    engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0);
    // Deselects the object, so only the pixel selection is active for the copy.
    engine->SelectShape(selNone, -1);
    // Starts left of and above the picture.
    Select(skRectangle, {-4, -4}, {4, 4});
    engine->CopySelection(true);
    const auto copy = TObjectClipboard::Instance().RasterCopy;
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->Width(), 5);
    EXPECT_EQ(copy->Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(copy->Pixel(4, 4), At(4, 4));
}

TEST_F(TSelectionFixture, SelectAllInvertAndInvertEverything)
{
    // With true the whole 20 by 10 picture is selected. With false the selection is inverted, so a
    // full selection inverts to none.
    engine->SelectImage(true);
    ASSERT_TRUE(engine->SelectionExists());
    EXPECT_EQ(engine->Selection()->Region(), RegionFromRect({0, 0, 20, 10}));
    engine->SelectImage(false);
    EXPECT_FALSE(engine->SelectionExists());
    // This stroke selects {0, 0, 10, 10}, the full height, so inverting it leaves the right half,
    // x 10..19.
    Select(skRectangle, {0, 0}, {9, 9});
    engine->SelectImage(false);
    EXPECT_EQ(engine->Selection()->Region(), RegionFromRect({10, 0, 20, 10}));
}

TEST(MagicWand, ToleranceDecidesTheArea)
{
    // Left half grey 100, a 3-pixel bar of grey 120 inside it, right half black.
    TBitmap32 picture(8, 4, 0xFF000000u);
    // The left four columns are grey 100 and the right four stay black. On row 1, x 1..3 are grey
    // 120, a difference of 20.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, 0xFF646464u);
    for (int x = 1; x < 4; ++x)
        picture.SetPixel(x, 1, 0xFF787878u);
    struct TCase {
        int Tolerance;
        QRegion Expected;
    } cases[] = {
        {0, RegionFromRect({0, 0, 4, 4}).subtracted(RegionFromRect({1, 1, 4, 2}))},
        {32, RegionFromRect({0, 0, 4, 4})},
        {255, RegionFromRect({0, 0, 8, 4})},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WandRegion(picture, 0, 0, c.Tolerance), c.Expected) << c.Tolerance;
    // A start point at x 8 lies outside the 8 pixels wide picture, so nothing is selected.
    EXPECT_TRUE(WandRegion(picture, 8, 0, 0).isEmpty());
    // A row of equal pixels is one rectangle; equal rows are one band.
    EXPECT_EQ(WandRegion(picture, 5, 0, 0).rectCount(), 1);
}

TEST(MagicWand, ColourMatchRules)
{
    // A red difference of 10 matches at tolerance 10, and 11 does not.
    EXPECT_TRUE(ColorMatch(0xFF6E6464u, 0xFF646464u, 10));
    EXPECT_FALSE(ColorMatch(0xFF6F6464u, 0xFF646464u, 10));
    // Two channels off by 5 each still match at tolerance 10.
    EXPECT_TRUE(ColorMatch(0xFF695F64u, 0xFF646464u, 10));
    // Only alpha differs here. At tolerance 0 the pair fails, while at 1 it matches, although the
    // alpha gap is far above 1.
    EXPECT_FALSE(ColorMatch(0x80646464u, 0xFF646464u, 0));
    EXPECT_TRUE(ColorMatch(0x80646464u, 0xFF646464u, 1));
}

TEST_F(TSelectionFixture, WandStrokeSelectsTheArea)
{
    engine->CreateShape(shSelection);
    engine->CurrentShape()->SetStyleId(skWand);
    engine->SetWandTolerance(0);
    // A wand selection is computed from one seed point instead of a drag. Every pixel value is
    // unique, so tolerance 0 selects only (3, 4).
    engine->CalcSelectionWandPoints(3, 4);
    engine->CreateShapeOver(false);
    ASSERT_TRUE(engine->SelectionExists());
    EXPECT_EQ(engine->Selection()->Region(), RegionFromRect({3, 4, 4, 5}));
}

TEST_F(TSelectionFixture, NamedSelectionsAreStoredAndRestored)
{
    Select(skRectangle, {1, 1}, {3, 3});
    // This name holds a comma and a bar. The re-read table below checks that such characters do
    // not split or merge rows in the text form.
    const QString odd = QStringLiteral("a,b|c");
    engine->SaveSelection(odd);
    engine->SaveSelection(QStringLiteral("plain"));
    engine->DeleteSelectionCropShape(true);
    Select(skRectangle, {5, 5}, {6, 6});
    // The same name in other letters replaces the row.
    engine->SaveSelection(QStringLiteral("PLAIN"));
    EXPECT_EQ(engine->SelectionNames(), (QStringList{odd, QStringLiteral("plain")}));
    // The table's text form keeps its rows apart.
    TDataTable reread;
    // The re-read table uses the same convert set, so it can read the text form the engine wrote.
    reread.SetConvertSet(engine->SelectionDT()->ConvertSet());
    reread.Init(engine->SelectionDT()->ToString(true));
    ASSERT_EQ(reread.ItemCount(), 2);
    engine->DeleteSelectionCropShape(true);
    ASSERT_TRUE(engine->LoadSelection(odd));
    EXPECT_EQ(engine->Selection()->Region(), RegionFromRect({1, 1, 4, 4}));
    engine->DeleteSelectionCropShape(true);
    ASSERT_TRUE(engine->LoadSelection(QStringLiteral("plain")));
    EXPECT_EQ(engine->Selection()->Region(), RegionFromRect({5, 5, 7, 7}));
    // An unknown name fails to load.
    EXPECT_FALSE(engine->LoadSelection(QStringLiteral("missing")));
}

} // namespace
