// Adjustments that stay adjustable: amounts moved and moved back, only the selected pixels,
// the amounts kept by undo and by the sidecar, and restoring the original picture.
#include "support/EngineFixture.h"

#include "support/SamePixels.h"

#include "imaging/ColorAdjust.h"
#include "imaging/ImageSave.h"
#include "shapes/ImgSelection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every pixel differs: 0xFF, 10 x, 20 y, 90 + x + y.
TColor32 At(int x, int y)
{
    // Alpha is 0xFF, red is 10 x, green is 20 y and blue is 90 + x + y. On the 12 x 8 fixture no
    // channel passes 140, so nothing wraps into the next byte. For example, At(2, 2) has red 20,
    // green 40 and blue 94.
    return 0xFF000000u | TColor32(10 * x) << 16 | TColor32(20 * y) << 8 | TColor32(90 + x + y);
}

void PaintPattern(TBitmap32& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.SetPixel(x, y, At(x, y));
}

// Each test gets a fresh 12 x 8 engine drawn into view. base holds the painted pattern as it stood
// after the first undo step, and every test measures against it.
struct TAdjustFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 12, 8);
    TBitmap32 base;

    void SetUp() override
    {
        engine->SetAntialiasing(false);
        PaintPattern(engine->SrcBmp());
        // The pattern is painted first and passed on with SrcBmpToSrcBmp_A before the first undo
        // step is saved; the restore test repeats this order after its own pixel edit.
        engine->SrcBmpToSrcBmp_A();
        engine->SaveUndoFirst();
        base = engine->SrcBmp();
    }

    // Applies the amounts and then records them as their own undo step, for tests where Undo or
    // ImageRestore must see the adjustment.
    void Adjust(const TAdjustAmounts& amounts)
    {
        engine->ImageAdjust(amounts);
        engine->SaveUndo();
    }
};

TEST_F(TAdjustFixture, EveryAmountMovedAndMovedBackGivesTheBaseExactly)
{
    // Each amount is tried alone, then balance with PreserveLuminosity cleared, then every amount
    // at once. The positional form follows the field order: brightness, contrast, hue, saturation,
    // red, green, blue, preserve.
    const TAdjustAmounts cases[] = {
        {.Brightness = 50},
        {.Contrast = -70},
        {.Hue = 120},
        {.Saturation = 150},
        {.BalanceRed = 40, .BalanceGreen = -30, .BalanceBlue = 100},
        {.BalanceRed = 40, .PreserveLuminosity = false},
        {100, 100, -180, -150, -100, 100, -100, true},
    };
    for (const TAdjustAmounts& amounts : cases) {
        engine->ImageAdjust(amounts);
        // The picture must really change, otherwise the later return to base would prove nothing.
        EXPECT_FALSE(SamePixels(engine->SrcBmp(), base));
        EXPECT_EQ(engine->AdjustAmounts(), amounts);
        // All-zero amounts must give base back bit for bit, even after a saturation of 150 or a
        // contrast of -70.
        engine->ImageAdjust(TAdjustAmounts{});
        EXPECT_TRUE(SamePixels(engine->SrcBmp(), base));
    }
}

TEST_F(TAdjustFixture, ThePreviewAdjustsWhatTheViewShowsAndReleaseGivesThePlainResult)
{
    const TAdjustAmounts amounts{.Brightness = 30, .Hue = 40, .Saturation = -20, .BalanceRed = 15};
    TBitmap32 plain = base;
    TGimpColorBalance balance;
    ApplyAdjustments(plain, amounts, balance);
    // A 4 x 2 viewport at half size shows picture columns 2..9 and rows 2..5.
    view.SetViewportSize(4, 2);
    view.SetScale(0.5);
    view.SetOffsets(-1, -1);
    // The engine's scale has to match the view's so that the preview samples at the same half
    // size.
    engine->SetScale(0.5);
    engine->ImageAdjustPreview(amounts);
    const TBitmap32& shown = engine->SrcBmp();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool visible = x >= 2 && x < 10 && y >= 2 && y < 6;
            // Each 2 x 2 block shows the adjusted colour of its top-left pixel.
            const TColor32 expected =
                visible ? plain.Pixel(x - (x - 2) % 2, y - (y - 2) % 2) : base.Pixel(x, y);
            ASSERT_EQ(shown.Pixel(x, y), expected) << x << "," << y;
        }
    // The release computes the whole picture exactly as the plain path.
    engine->ImageAdjust(amounts);
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), plain));
}

TEST_F(TAdjustFixture, AmountsAreAppliedToTheBaseNotOnTopOfEachOther)
{
    // A second call with the same amount must not brighten again, so the result equals one
    // brightening of base.
    engine->ImageAdjust({.Brightness = 30});
    engine->ImageAdjust({.Brightness = 30});
    TBitmap32 once = base;
    AdjustBrightness(once, 30);
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), once));
    // Brightness first, then contrast, whatever order the panel moved them in.
    engine->ImageAdjust({.Brightness = -20, .Contrast = 60});
    TBitmap32 both = base;
    AdjustBrightness(both, -20);
    AdjustContrast(both, 60);
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), both));
}

// An adjustment must touch only the selection: pixels inside get the adjustment and pixels outside
// keep their pattern colour.
TEST_F(TAdjustFixture, OnlyTheSelectedPixelsChange)
{
    engine->CreateShape(shSelection);
    engine->CurrentShape()->SetStyleId(skRectangle);
    engine->DrawShape(TPointerState{}, 2, 1, 5, 3);
    engine->CreateShapeOver(false);
    engine->SaveUndo();
    // The region comes from the engine itself, so the test does not depend on which edge pixels
    // the rectangle from (2, 1) to (5, 3) takes in.
    const QRegion region = engine->Selection()->Region();
    ASSERT_FALSE(region.isEmpty());

    engine->ImageAdjust({.Brightness = 40});
    int inside = 0;
    for (int y = 0; y < base.Height(); ++y)
        for (int x = 0; x < base.Width(); ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            if (region.contains(QPoint(x, y))) {
                ++inside;
                // Brightening a 1 x 1 bitmap of the same colour gives the expected value for a
                // single selected pixel.
                TBitmap32 one(1, 1, At(x, y));
                AdjustBrightness(one, 40);
                EXPECT_EQ(engine->SrcBmp().Pixel(x, y), one.Pixel(0, 0));
            } else {
                EXPECT_EQ(engine->SrcBmp().Pixel(x, y), At(x, y));
            }
        }
    EXPECT_GT(inside, 0);
    // All amounts 0 rewrites the selected pixels from the base.
    engine->ImageAdjust(TAdjustAmounts{});
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), base));
}

TEST_F(TAdjustFixture, LiftedPixelsAreAdjustedWhereTheyLie)
{
    engine->CreateShape(shSelection);
    engine->CurrentShape()->SetStyleId(skRectangle);
    engine->DrawShape(TPointerState{}, 2, 2, 3, 3);
    engine->CreateShapeOver(false);
    engine->SaveUndo();
    TImgSelection* selection = engine->Selection();
    selection->SetUseMoveSelection(true);
    // The selected pixel is lifted and dragged by (5, 1), so the colour from (2, 2) now lies at
    // (7, 3).
    engine->ClickShape(selOne, selection->Id());
    engine->MovePrepare();
    engine->MoveShape(TPointerState{}, 2, 2, 7, 3);
    engine->SaveUndo();
    ASSERT_TRUE(engine->SelectionBitmapExists());

    engine->ImageAdjust({.Brightness = 20});
    // The lifted bitmap is gone after the adjustment, yet the moved colour is adjusted at its new
    // place.
    EXPECT_FALSE(engine->SelectionBitmapExists());
    TBitmap32 moved(1, 1, At(2, 2));
    AdjustBrightness(moved, 20);
    EXPECT_EQ(engine->SrcBmp().Pixel(7, 3), moved.Pixel(0, 0));
    engine->ImageAdjust(TAdjustAmounts{});
    // Zero amounts give (7, 3) the colour it was moved with, so the move is part of what the
    // adjustment starts from.
    EXPECT_EQ(engine->SrcBmp().Pixel(7, 3), At(2, 2));
}

TEST_F(TAdjustFixture, UndoBringsBackTheAmountsAndTheirPicture)
{
    const TAdjustAmounts first{.Brightness = 10, .Hue = 30};
    const TAdjustAmounts second{
        .Contrast = 25, .Saturation = -40, .BalanceBlue = 15, .PreserveLuminosity = false};
    Adjust(first);
    const TBitmap32 afterFirst = engine->SrcBmp();
    Adjust(second);
    TAdjustAmounts reported;
    // The handler is installed only after both steps, so it captures what Undo reports. Arguments
    // 3 and 4 are saturation then hue, hence the swap into the struct's hue-before-saturation
    // order.
    engine->OnGodoDone = [&](TImageDraw*, int v1, int v2, int v3, int v4, int v5, int v6, int v7,
                             bool b1, const QString&) {
        // Reported in the undo cells' order: brightness, contrast, saturation, hue, r, g, b.
        reported = {v1, v2, v4, v3, v5, v6, v7, b1};
    };
    engine->Undo();
    EXPECT_EQ(engine->AdjustAmounts(), first);
    EXPECT_EQ(reported, first);
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), afterFirst));
    engine->Undo();
    // The second Undo reaches the step saved in SetUp, where all amounts are zero.
    EXPECT_EQ(engine->AdjustAmounts(), TAdjustAmounts{});
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), base));
    engine->Redo();
    engine->Redo();
    EXPECT_EQ(engine->AdjustAmounts(), second);
    // Moving on from the restored step still starts from the base.
    engine->ImageAdjust(TAdjustAmounts{});
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), base));
}

TEST(AdjustSidecar, AmountsSurviveSavingAndReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adjusted.png"));
    TBitmap32 picture(16, 10);
    PaintPattern(picture);
    ASSERT_TRUE(SaveBitmap32ToFile(picture, path, ifPng, 24));
    // Every amount is non-zero, and PreserveLuminosity is false, so every field has to round-trip.
    const TAdjustAmounts amounts{-15, 20, 45, -60, 10, -20, 30, false};
    TImgView32 view;
    {
        auto engine = OpenPicture(view, path);
        engine->ImageAdjust(amounts);
        ASSERT_TRUE(engine->Save().Written);
    }
    auto reopened = OpenPicture(view, path);
    EXPECT_EQ(reopened->AdjustAmounts(), amounts);
}

TEST_F(TAdjustFixture, RestoreGivesBackTheOriginalAndResetsTheAmounts)
{
    // Pixel (0, 0) is edited and passed on before adjusting. Restore must therefore undo this edit
    // as well as the amounts, since both differ from OriBmp.
    engine->SrcBmp().SetPixel(0, 0, 0xFF000000u);
    engine->SetSrcBmpChanged(true);
    engine->SrcBmpToSrcBmp_A();
    Adjust({.Brightness = 33, .BalanceRed = 5, .PreserveLuminosity = false});
    ASSERT_TRUE(engine->ImageRestoreEnabled());
    ASSERT_TRUE(engine->ImageRestore());
    EXPECT_TRUE(SamePixels(engine->SrcBmp(), engine->OriBmp()));
    EXPECT_TRUE(SamePixels(engine->SrcBmp_A(), engine->OriBmp()));
    EXPECT_EQ(engine->AdjustAmounts(), TAdjustAmounts{});
    // After the canvas changed size the objects would not line up: unavailable.
    ASSERT_TRUE(engine->ExtendCanvas(2, 0, 0, 0));
    EXPECT_FALSE(engine->ImageRestoreEnabled());
    EXPECT_FALSE(engine->ImageRestore());
}

} // namespace
