// Undo and redo: object, raster and adjustment steps, what a step restores and what it keeps.
#include "support/EngineFixture.h"

#include "engine/DocumentCells.h"
#include "shapes/RowCells.h"

#include <gtest/gtest.h>

namespace {

using namespace DocumentCells;

struct TUndoFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 300, 200);

    void SetUp() override { engine->SaveUndoFirst(); }

    TImgShape* AddRectangle(TRect frame)
    {
        TRectangleRow row;
        row.Frame = frame;
        TImgShape* shape = engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0);
        engine->SetChanged(true);
        engine->SaveUndo();
        return shape;
    }

    void Paint(TRect area, TColor32 colour)
    {
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                engine->SrcBmp().SetPixel(x, y, colour);
        engine->SetSrcBmpChanged(true);
        engine->SetChanged(true);
        engine->SaveUndo();
    }

    TRect FrameOf(int id) { return engine->ShapeById(id)->SRect(); }
};

TEST_F(TUndoFixture, StepsOfEveryKindGoBackAndForth)
{
    const int id = AddRectangle({10, 10, 40, 30})->Id();
    engine->ClickShape(selOne, id);
    engine->MoveShapeByArrowKey(39);
    engine->SaveUndo();
    const std::size_t beforeRaster = engine->UndoDT().ByteSize();
    Paint({100, 100, 110, 110}, 0xFF00FF00u);
    engine->SetAdjustAmounts({.Brightness = 5});
    engine->SetChanged(true);
    engine->SaveUndo();
    ASSERT_EQ(engine->UndoCount(), 5);
    // A moved object's step keeps no pixels; a painted one keeps only its tiles.
    EXPECT_EQ(engine->UndoDT().Step(2).Raster, nullptr);
    ASSERT_NE(engine->UndoDT().Step(3).Raster, nullptr);
    EXPECT_EQ(engine->UndoDT().Step(3).Raster->Tiles.size(), 1u);
    EXPECT_LT(engine->UndoDT().ByteSize() - beforeRaster, 3 * 64 * 64 * 4u);

    int reportedBrightness = -1;
    engine->OnGodoDone = [&](TImageDraw*, int v1, int, int, int, int, int, int, bool,
                             const QString&) { reportedBrightness = v1; };
    struct TState {
        int Index;
        TRect Frame;
        TColor32 Pixel;
        int Brightness;
    };
    const std::vector<TState> states = {
        {3, {11, 10, 41, 30}, 0xFF00FF00u, 0}, {2, {11, 10, 41, 30}, 0xFFFFFFFFu, 0},
        {1, {10, 10, 40, 30}, 0xFFFFFFFFu, 0}, {2, {11, 10, 41, 30}, 0xFFFFFFFFu, 0},
        {4, {11, 10, 41, 30}, 0xFF00FF00u, 5},
    };
    for (const TState& s : states) {
        SCOPED_TRACE(s.Index);
        while (engine->UndoIndex() > s.Index)
            engine->Undo();
        while (engine->UndoIndex() < s.Index)
            engine->Redo();
        EXPECT_EQ(FrameOf(id), s.Frame);
        EXPECT_EQ(engine->SrcBmp().Pixel(105, 105), s.Pixel);
        EXPECT_EQ(engine->AdjustAmounts().Brightness, s.Brightness);
        EXPECT_EQ(reportedBrightness, s.Brightness);
    }
    engine->Undo();
    engine->Undo();
    engine->Undo();
    engine->Undo();
    EXPECT_EQ(engine->UndoIndex(), 0);
    EXPECT_EQ(engine->DT()->ItemCount(), 0);
    engine->Undo(); // nothing before the first step
    EXPECT_EQ(engine->UndoIndex(), 0);
}

TEST_F(TUndoFixture, ANewStepDiscardsTheUndoneOnes)
{
    AddRectangle({0, 0, 5, 5});
    AddRectangle({10, 0, 15, 5});
    AddRectangle({20, 0, 25, 5});
    engine->Undo();
    engine->Undo();
    AddRectangle({30, 0, 35, 5});
    EXPECT_EQ(engine->UndoCount(), 3);
    EXPECT_EQ(engine->UndoIndex(), 2);
    EXPECT_EQ(engine->DT()->ItemCount(), 2);
}

TEST_F(TUndoFixture, SelectionComesBackOnlyUnderTheSameTool)
{
    const int id = AddRectangle({0, 0, 5, 5})->Id();
    engine->SetToolType(shRectangle);
    engine->ClickShape(selOne, id);
    engine->SetModified(true);
    engine->SaveUndo();
    AddRectangle({10, 0, 15, 5});
    engine->Undo();
    EXPECT_TRUE(engine->IsSelected(id));
    EXPECT_EQ(engine->CurrentShape(), engine->ShapeById(id));
    engine->SetToolType(shLine);
    engine->Redo();
    engine->Undo();
    EXPECT_FALSE(engine->IsSelected(id));
    // Nothing points at the objects freed by applying the step.
    EXPECT_EQ(engine->CurrentShape(), nullptr);
}

TEST_F(TUndoFixture, StepsKeepCopiesAndLeaveFileCellsAlone)
{
    Paint({0, 0, 10, 10}, 0xFF0000FFu);
    // Later edits of the live raster never reach the journal.
    for (int x = 0; x < 10; ++x)
        engine->SrcBmp().SetPixel(x, 0, 0xFFFF0000u);
    engine->SetSrcBmpChanged(true);
    TRow& props = *engine->DT()->PropertyRow();
    SetCellText(props, propOriginalFileName, QString());
    SetCellInt(props, propJpegQuality, 4);
    engine->SetModified(true);
    engine->Undo();
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 0), 0xFFFFFFFFu);
    engine->Redo();
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 0), 0xFF0000FFu);
    SetCellInt(*engine->DT()->PropertyRow(), propJpegQuality, 7);
    engine->Undo();
    EXPECT_EQ(CellInt(*engine->DT()->PropertyRow(), propJpegQuality), 7);
}

TEST_F(TUndoFixture, RasterStepsGrowWithTheChangeNotThePicture)
{
    TImgView32 largeView;
    auto large = MakeBlankEngine(largeView, 2000, 1500);
    large->SaveUndoFirst();
    const std::size_t first = large->UndoDT().ByteSize();
    for (int i = 0; i < 10; ++i) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                large->SrcBmp().SetPixel(i * 150 + x, 500 + y, 0xFF000000u | unsigned(i));
        large->SetSrcBmpChanged(true);
        large->SetModified(true);
        large->SaveUndo();
    }
    // The first step keeps the picture once (raster and adjustment base share their tiles).
    EXPECT_LT(first, 2000u * 1500u * 4u + (1u << 20));
    // A 200 x 200 change touches at most 4 x 4 tiles of 64 x 64 pixels.
    EXPECT_LT(large->UndoDT().ByteSize() - first, 10u * (256u * 256u * 4u + 8192u));
    large->Undo();
    large->Undo();
    EXPECT_EQ(large->SrcBmp().Pixel(8 * 150 + 10, 510), 0xFF000000u | 7u);
    EXPECT_EQ(large->SrcBmp().Pixel(9 * 150 + 190, 690), 0xFFFFFFFFu);
}

TEST(ImageDrawRenderAreaTest, DraggingRecomposesTheSameAsAWholeComposition)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 200, 120, 0x00FF00);
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) {
        TRectangleRow row;
        row.Frame = {i * 25, i * 10, i * 25 + 60, i * 10 + 40};
        row.Angle = QString::number(i * 15);
        row.FillColor = 0x0000FFu + unsigned(i) * 0x2000u;
        ids.push_back(engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0)->Id());
    }
    engine->Draw();
    engine->ClickShape(selOne, ids[2]);
    engine->ShapeById(ids[2])->Click();
    for (int step = 1; step <= 5; ++step)
        engine->MoveShape(TPointerState{}, 60, 30, 60 + step * 7, 30 + step * 3);
    const TBitmap32 dragged = view.Bitmap();
    engine->Draw();
    for (int y = 0; y < dragged.Height(); ++y)
        for (int x = 0; x < dragged.Width(); ++x)
            ASSERT_EQ(dragged.Pixel(x, y), view.Bitmap().Pixel(x, y)) << x << "," << y;
}

} // namespace
