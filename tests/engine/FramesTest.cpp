// Frames through the engine: previews re-framing the untouched picture with the objects
// following its place, cancel and apply, layered and mask frames, frames of picture objects.
#include "support/EngineFixture.h"

#include "engine/ResourceLibraries.h"
#include "shapes/RowCells.h"

#include <gtest/gtest.h>

namespace {

// The engine below is created with 0x996633, red in the low byte, which the bitmap holds as this
// ARGB value.
constexpr TColor32 kPicture = 0xFF336699u;

struct TFramesFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 20, 10, 0x996633);
    int rectangle = -1;

    // The rectangle and horizontal guide exist before SaveUndoFirst, so they belong to the undo
    // base that FrameEnd(false) and Undo return to.
    void SetUp() override
    {
        TRectangleRow row;
        row.Frame = {4, 2, 8, 6};
        rectangle = engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0)->Id();
        engine->Guides().CreateGuides(3, 5, true);
        engine->SaveUndoFirst();
    }

    TRect RectangleFrame() const { return engine->ShapeById(rectangle)->SRect(); }
    int Guide() const { return CellInt(*engine->Guides().HorzGuides(), 0); }
};

TEST_F(TFramesFixture, DrawnFramePreviewsMoveObjectsByTheLastOffsetOnly)
{
    engine->SetFrameMode(1);
    ASSERT_TRUE(engine->FrameBegin(false));
    engine->FrameDo0(TDrawnFrame{.Width1 = 10, .Color1 = 0x0000FF});
    // The second preview replaces the first rather than adding to it. The picture is 20 + 2 x 20 =
    // 60 wide, and the rectangle and guide move by 20, not 30.
    engine->FrameDo0(TDrawnFrame{.Width1 = 20, .Color1 = 0x0000FF});
    EXPECT_EQ(engine->SrcBmp().Width(), 60);
    EXPECT_EQ(engine->Width(), 60); // the view follows
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(engine->SrcBmp().Pixel(20, 20), kPicture);
    EXPECT_EQ(RectangleFrame(), (TRect{24, 22, 28, 26}));
    EXPECT_EQ(Guide(), 25);

    // Cancelling restores the picture and the object and guide positions, and leaves the document
    // unmodified.
    engine->FrameEnd(false);
    EXPECT_FALSE(engine->FrameRunning());
    EXPECT_EQ(engine->SrcBmp().Width(), 20);
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), kPicture);
    EXPECT_EQ(RectangleFrame(), (TRect{4, 2, 8, 6}));
    EXPECT_EQ(Guide(), 5);
    EXPECT_FALSE(engine->Modified());
}

TEST_F(TFramesFixture, AnAppliedFrameIsOneUndoStep)
{
    const int index = engine->UndoIndex();
    engine->SetFrameMode(2);
    ASSERT_TRUE(engine->FrameBegin(false));
    // Three ring widths of 2, 1 and 1 give 4 per side. The picture becomes 20 + 8 = 28 wide, and
    // the rectangle moves from (4, 2) to (8, 6).
    engine->FrameDo0(TDrawnFrame{2, 0x0000FF, 1, 0x00FF00, 1, 0xFF0000});
    engine->FrameEnd(true);
    EXPECT_EQ(engine->UndoIndex(), index + 1);
    EXPECT_EQ(engine->SrcBmp().Width(), 28);
    EXPECT_EQ(engine->SrcBmp_A().Width(), 28); // the framed picture is the adjustment base
    EXPECT_EQ(RectangleFrame(), (TRect{8, 6, 12, 10}));
    engine->Undo();
    EXPECT_EQ(engine->SrcBmp().Width(), 20);
    EXPECT_EQ(RectangleFrame(), (TRect{4, 2, 8, 6}));
}

TEST_F(TFramesFixture, LayeredFramesPaintTheirRingsOutsideIn)
{
    // Row 0 inner: a pattern ring 2 wide; row 1 off; row 2 outer: solid red, 1 wide at the
    // top, 3 elsewhere.
    TDataTable table;
    TBitmap32 pattern(2, 2, 0xFF00FF00u);
    for (int i = 0; i < 3; ++i)
        table.AddItem(QStringList(14, QString()));
    // Cell 0 switches a row on, and cells 10 to 13 are its margins. Cell 10 is the top one, as the
    // offset's y of 2 + 1 = 3 below shows.
    TRow& inner = *table.Items(0);
    SetCellBool(inner, 0, true);
    for (int c = 10; c <= 13; ++c)
        SetCellInt(inner, c, 2);
    inner.SetData(&pattern);
    TRow& outer = *table.Items(2);
    SetCellBool(outer, 0, true);
    SetCellBool(outer, 1, true);
    SetCellInt(outer, 2, 0x0000FF);
    SetCellInt(outer, 10, 1);
    for (int c = 11; c <= 13; ++c)
        SetCellInt(outer, c, 3);
    SetCellInt(*table.Items(1), 10, 50); // off: adds nothing

    ASSERT_TRUE(engine->FrameBegin(false));
    engine->FrameDo1(table);
    const TBitmap32& b = engine->SrcBmp();
    ASSERT_EQ(b.Width(), 30);
    ASSERT_EQ(b.Height(), 18);
    // Left is 2 + 3 = 5 and top is 2 + 1 = 3. Width is 20 + 5 + 5 = 30 and height is 10 + 3 + 5 =
    // 18.
    EXPECT_EQ(engine->LastMoveOffset(), (TPoint{5, 3}));
    EXPECT_EQ(b.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(29, 17), 0xFFFF0000u);
    // Row 1 sits under the 1-wide red top and column 3 just inside the 3-wide red left, so (3, 1)
    // shows the green pattern of the inner ring.
    EXPECT_EQ(b.Pixel(3, 1), 0xFF00FF00u);
    EXPECT_EQ(b.Pixel(5, 3), kPicture);
    EXPECT_EQ(RectangleFrame(), (TRect{9, 5, 13, 9}));

    // All margins 0: the picture as it is.
    TDataTable empty;
    engine->FrameDo1(empty);
    EXPECT_EQ(engine->SrcBmp().Width(), 20);
    EXPECT_EQ(RectangleFrame(), (TRect{4, 2, 8, 6}));
    engine->FrameEnd(false);
}

TEST_F(TFramesFixture, AMaskFrameColoursWhereTheMaskIsDark)
{
    TBitmap32 mask(2, 1, 0xFFFFFFFFu);
    mask.SetPixel(0, 0, 0xFF000000u); // dark left half, light right half
    engine->SetFrameMaskBmp(mask);
    ASSERT_TRUE(engine->FrameBegin(false));
    // A mask frame adds no margin. The 2 x 1 mask is expected to span the picture, so column 0 is
    // coloured and column 19 is not.
    engine->FrameDo2(100, 0x00FFFF); // yellow
    EXPECT_EQ(engine->SrcBmp().Width(), 20);
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 5), 0xFFFFFF00u);
    EXPECT_EQ(engine->SrcBmp().Pixel(19, 5), kPicture);
    // With 0, the preview shows the picture untouched again.
    engine->FrameDo2(0, 0x00FFFF);
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 5), kPicture);
    engine->FrameEnd(false);
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 5), kPicture);
}

TEST_F(TFramesFixture, APictureObjectGrowsFromItsTopLeftCorner)
{
    TBitmap32 picture(4, 3, 0xFF102030u);
    engine->Paste(10, 5, &picture, false, false);
    TImgShape* shape = engine->CurrentShape();
    engine->SetFrameMode(1);
    // FrameBegin(true) frames the current picture object instead of the raster.
    ASSERT_TRUE(engine->FrameBegin(true));
    engine->FrameDo0(TDrawnFrame{.Width1 = 2, .Color1 = 0x0000FF});
    // Two pixels on each side turn the 4 x 3 object into 8 x 7, with its top-left kept at (10, 5).
    EXPECT_EQ(shape->SRect(), (TRect{10, 5, 18, 12}));
    EXPECT_EQ(shape->OwnPicture()->Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(engine->SrcBmp().Width(), 20); // the raster stays
    EXPECT_EQ(RectangleFrame(), (TRect{4, 2, 8, 6}));
    engine->FrameEnd(false);
    EXPECT_EQ(shape->SRect(), (TRect{10, 5, 14, 8}));
    EXPECT_EQ(shape->OwnPicture()->Pixel(0, 0), 0xFF102030u);
}

} // namespace
