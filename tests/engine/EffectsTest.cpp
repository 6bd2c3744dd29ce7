// One-click effects through the engine: previews recomputed from the untouched picture,
// cancel giving back the exact picture, apply as one undo step, selections, picture objects
// and free rotation.
#include "support/EngineFixture.h"

#include "engine/EffectTable.h"
#include "shapes/ImgSelection.h"

#include <gtest/gtest.h>

namespace {

// Fixture with a 16 by 12 engine whose picture gives each pixel its own colour, copied into the
// adjustment base and recorded as the first undo step, so every test can compare the raster
// against At to prove a cancel or an undo gave back the exact start.
struct TEffectsFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 16, 12);

    void SetUp() override
    {
        engine->SetAntialiasing(false);
        // Every pixel differs, so each effect changes something: 0xFF, x * 15, y * 20, 0x60.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                engine->SrcBmp().SetPixel(x, y, At(x, y));
        // The adjustment base starts equal to the picture, so an applied effect can later be seen
        // replacing it through SrcBmp_A.
        engine->SrcBmpToSrcBmp_A();
        engine->SaveUndoFirst();
    }

    // For example At(2, 2) is 0xFF1E2860: red 2 * 15 = 0x1E, green 2 * 20 = 0x28. The largest
    // values, 225 and 220, still fit in one byte, so no channel spills into the next.
    static TColor32 At(int x, int y) { return 0xFF000060u | TColor32(x * 15) << 16 | y * 20 << 8; }

    // The size is checked first, so a rotated 12 by 16 preview counts as different instead of
    // being read out of range.
    bool SameAsStart(const TBitmap32& b) const
    {
        if (b.Width() != 16 || b.Height() != 12) return false;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                if (b.Pixel(x, y) != At(x, y)) return false;
        return true;
    }

    // Draws a rectangle selection from a to b, finishes it and saves an undo step, so undo indices
    // taken afterwards count from the selection.
    void Select(TPoint a, TPoint b)
    {
        engine->CreateShape(shSelection);
        engine->CurrentShape()->SetStyleId(skRectangle);
        engine->DrawShape(TPointerState{}, a.X, a.Y, b.X, b.Y);
        engine->CreateShapeOver(false);
        engine->SaveUndo();
    }

    // The preview of a mode at its table defaults.
    void Preview(TEffectMode mode)
    {
        const TEffectEntry& entry = *FindEffect(mode);
        const TEffectValues values = DefaultEffectValues(entry);
        // Single-value effects take the value and the option flag through EffectDo; the others
        // take the whole value set through EffectDo2.
        if (IsSingleValueEffect(entry))
            engine->EffectDo(values.Value, values.OptionChecked);
        else
            engine->EffectDo2(values);
    }
};

// Entries without a recipe are skipped. For the rest, a cancel must leave the temporary copy
// empty, the changed flag clear and the undo count unchanged.
TEST_F(TEffectsFixture, EveryEffectPreviewedAndCancelledGivesBackTheExactPicture)
{
    // Taken once, because no cancel in the loop may add a step.
    const int steps = engine->UndoCount();
    for (const TEffectEntry& entry : EffectTable()) {
        if (!entry.Recipe) continue;
        SCOPED_TRACE(entry.Name);
        engine->SetEffectMode(entry.Mode);
        ASSERT_TRUE(engine->EffectBegin(false));
        Preview(entry.Mode);
        Preview(entry.Mode); // a second recomputation starts again from the untouched copy
        engine->EffectEnd(false);
        EXPECT_FALSE(engine->EffectRunning());
        EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
        EXPECT_TRUE(engine->SrcBmp_T().Empty());
        EXPECT_FALSE(engine->SrcBmpChanged());
        EXPECT_EQ(engine->UndoCount(), steps);
    }
}

// The expected result comes from ApplyEffect on a plain copy, without the engine, so the applied
// preview must match it pixel for pixel and add exactly one step.
TEST_F(TEffectsFixture, ApplyKeepsThePreviewAsOneUndoStep)
{
    struct TCase {
        TEffectMode Mode;
        TEffectValues Values;
    };
    TEffectValues lomo = DefaultEffectValues(*FindEffect(emLomo));
    const std::vector<TCase> cases = {{emInvert, {}}, {emBlur, {.Value = 2}}, {emLomo, lomo}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(FindEffect(c.Mode)->Name);
        // Each case copies the current picture. The Undo at the end of the previous case has
        // brought it back to the start.
        TBitmap32 expected = engine->SrcBmp();
        ApplyEffect(c.Mode, expected, c.Values);
        const int index = engine->UndoIndex();
        engine->SetEffectMode(c.Mode);
        ASSERT_TRUE(engine->EffectBegin(false));
        engine->EffectDo2(c.Values);
        engine->EffectEnd(true);
        EXPECT_EQ(engine->UndoIndex(), index + 1);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(engine->SrcBmp().Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
        // The result is the new adjustment base; undo brings the picture back.
        EXPECT_EQ(engine->SrcBmp_A().Pixel(3, 3), expected.Pixel(3, 3));
        engine->Undo();
        EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
    }
}

// Pixel (3, 3) lies inside the selection, while (10, 8) and (6, 3) lie outside. Invert, monochrome
// and mosaic leave the outside pixels alone; lomo and elegant change them as well.
TEST_F(TEffectsFixture, ASelectionLimitsTheEffectsThatHonourIt)
{
    Select({2, 2}, {5, 4});
    struct TCase {
        TEffectMode Mode;
        bool OnlySelection;
    };
    for (TCase c : {TCase{emInvert, true}, TCase{emMonochrome, true}, TCase{emMosaic, true},
                    TCase{emLomo, false}, TCase{emElegant, false}}) {
        SCOPED_TRACE(FindEffect(c.Mode)->Name);
        engine->SetEffectMode(c.Mode);
        ASSERT_TRUE(engine->EffectBegin(false));
        Preview(c.Mode);
        EXPECT_NE(engine->SrcBmp().Pixel(3, 3), At(3, 3));
        // The outside pixel is unchanged exactly when the effect is limited to the selection.
        EXPECT_EQ(engine->SrcBmp().Pixel(10, 8) == At(10, 8), c.OnlySelection);
        EXPECT_EQ(engine->SrcBmp().Pixel(6, 3) == At(6, 3), c.OnlySelection);
        engine->EffectEnd(false);
        EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
    }
}

TEST_F(TEffectsFixture, TheFeatheredMosaicFadesOutWhereItMeetsTheUntouchedPicture)
{
    Select({3, 2}, {14, 11}); // reaches the right and bottom edges
    engine->SetEffectMode(emMosaic);
    ASSERT_TRUE(engine->EffectBegin(false));
    engine->EffectDo(3, false);
    // A copy is needed because the next EffectDo recomputes the live raster, which feathered
    // refers to.
    const TBitmap32 blocks = engine->SrcBmp();
    engine->EffectDo(3, true);
    const TBitmap32& feathered = engine->SrcBmp();
    // Outside the selection nothing changes.
    EXPECT_EQ(feathered.Pixel(2, 5), At(2, 5));
    EXPECT_EQ(feathered.Pixel(8, 1), At(8, 1));
    // At its inner edges the blocks are mixed with the picture, between the two.
    for (TPoint p : {TPoint{3, 6}, TPoint{8, 2}}) {
        // Only red is compared because it grows with x (x * 15). At (3, 6) the picture's red is
        // 45, and the feathered value must lie between that and the block's red.
        const int shown = int(feathered.Pixel(p.X, p.Y) >> 16 & 0xFF);
        const int block = int(blocks.Pixel(p.X, p.Y) >> 16 & 0xFF);
        const int picture = int(At(p.X, p.Y) >> 16 & 0xFF);
        EXPECT_NE(feathered.Pixel(p.X, p.Y), blocks.Pixel(p.X, p.Y)) << p.X << "," << p.Y;
        EXPECT_GE(shown, std::min(block, picture));
        EXPECT_LE(shown, std::max(block, picture));
    }
    // Far from an untouched edge (the picture's own edge is none) the blocks stay whole.
    EXPECT_EQ(feathered.Pixel(15, 11), blocks.Pixel(15, 11));
    engine->EffectEnd(false);
    EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
}

TEST_F(TEffectsFixture, CancellingOverLiftedPixelsLeavesThemLifted)
{
    // A one-pixel-square selection is lifted with move-selection and dragged by (6, 3), so its
    // pixels sit in SelBitmap rather than in the raster.
    Select({2, 2}, {3, 3});
    TImgSelection* selection = engine->Selection();
    selection->SetUseMoveSelection(true);
    engine->ClickShape(selOne, selection->Id());
    engine->MovePrepare();
    engine->MoveShape(TPointerState{}, 2, 2, 8, 5);
    engine->SaveUndo();
    ASSERT_TRUE(engine->SelectionBitmapExists());
    const TBitmap32 lifted = engine->Selection()->SelBitmap();
    const TBitmap32 raster = engine->SrcBmp();

    engine->SetEffectMode(emInvert);
    ASSERT_TRUE(engine->EffectBegin(false));
    // The lifted pixels were put back, so the effect shows on them where they lie.
    EXPECT_FALSE(engine->SelectionBitmapExists());
    engine->EffectDo(0, false);
    // At(2, 2) = 0xFF1E2860 moved to (8, 5). Inverting the colour bits while keeping full alpha
    // gives 0xFFE1D79F.
    EXPECT_EQ(engine->SrcBmp().Pixel(8, 5), 0xFF000000u | (~At(2, 2) & 0xFFFFFFu));
    engine->EffectEnd(false);
    // The cancel lifts the pixels again and leaves the raster under them as it was before.
    ASSERT_TRUE(engine->SelectionBitmapExists());
    EXPECT_EQ(engine->Selection()->SelBitmap().Pixel(0, 0), lifted.Pixel(0, 0));
    EXPECT_EQ(engine->SrcBmp().Pixel(8, 5), raster.Pixel(8, 5));
}

TEST_F(TEffectsFixture, APictureObjectTakesTheEffectAndTheRasterStays)
{
    // Pasting a 4 by 3 picture makes a picture object (shSmall). EffectBegin(true) then works on
    // its own picture, and the raster stays as it was.
    TBitmap32 picture(4, 3, 0xFF204080u);
    engine->Paste(5, 5, &picture, false, false);
    engine->SaveUndo();
    TImgShape* shape = engine->CurrentShape();
    ASSERT_EQ(shape->ShapeType(), shSmall);
    const int id = shape->Id();
    engine->SetEffectMode(emInvert);
    ASSERT_TRUE(engine->EffectBegin(true));
    engine->EffectDo(0, false);
    // 0xFF204080 with its colour bits inverted gives 0xFFDFBF7F.
    EXPECT_EQ(shape->OwnPicture()->Pixel(1, 1), 0xFFDFBF7Fu);
    EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
    engine->EffectEnd(false);
    EXPECT_EQ(shape->OwnPicture()->Pixel(1, 1), 0xFF204080u);
    EXPECT_FALSE(engine->EffectSmall());

    const int index = engine->UndoIndex();
    ASSERT_TRUE(engine->EffectBegin(true));
    engine->EffectDo(0, false);
    engine->EffectEnd(true);
    EXPECT_EQ(engine->UndoIndex(), index + 1);
    // After the apply and the undo the shape is looked up again by its id.
    EXPECT_EQ(engine->ShapeById(id)->OwnPicture()->Pixel(1, 1), 0xFFDFBF7Fu);
    engine->Undo();
    EXPECT_EQ(engine->ShapeById(id)->OwnPicture()->Pixel(1, 1), 0xFF204080u);

    // Without a current picture object nothing starts.
    engine->SelectShape(selOne, -1);
    engine->SetCurrentShape(nullptr);
    EXPECT_FALSE(engine->EffectBegin(true));
    EXPECT_FALSE(engine->EffectRunning());
}

TEST_F(TEffectsFixture, FreeRotationPreviewsFromTheUntouchedDocument)
{
    TRectangleRow row;
    row.Frame = {6, 4, 10, 8};
    // A rectangle object with frame (6, 4, 10, 8) checks that rotation turns objects as well as
    // the raster.
    const int id = engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0)->Id();
    engine->SetChanged(true);
    engine->SaveUndo();
    engine->SetEffectMode(emRotate);
    ASSERT_TRUE(engine->EffectBegin(true)); // rotation always works on the picture
    EXPECT_FALSE(engine->EffectSmall());
    engine->EffectDo(30, false);
    // Each preview restarts from the untouched document, so the 90 replaces the 30. The 16 by 12
    // picture becomes 12 by 16, and the object's angle reads 270.
    engine->EffectDo(90, false);
    // One quarter turn clockwise from the start, not 120 degrees.
    EXPECT_EQ(engine->SrcBmp().Width(), 12);
    EXPECT_EQ(engine->SrcBmp().Height(), 16);
    EXPECT_FLOAT_EQ(engine->ShapeById(id)->Angle(), 270);
    // The cancel restores both the object's frame and its angle of 0.
    engine->EffectEnd(false);
    EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{6, 4, 10, 8}));
    EXPECT_FLOAT_EQ(engine->ShapeById(id)->Angle(), 0);
}

TEST_F(TEffectsFixture, ANewEffectEndsTheOneRunningAndEndWithoutBeginDoesNothing)
{
    // EffectEnd with no effect running must leave the picture as it is, even when asked to apply.
    engine->EffectEnd(true);
    EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
    engine->SetEffectMode(emInvert);
    ASSERT_TRUE(engine->EffectBegin(false));
    engine->EffectDo(0, false);
    engine->SetEffectMode(emGrayscale);
    ASSERT_TRUE(engine->EffectBegin(false));
    EXPECT_TRUE(SameAsStart(engine->SrcBmp())); // the inverted preview was dropped
    engine->EffectEnd(false);
    EXPECT_TRUE(SameAsStart(engine->SrcBmp()));
}

} // namespace
