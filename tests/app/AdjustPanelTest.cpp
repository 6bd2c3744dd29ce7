// The adjustment panel in the window: a slider drag adjusts the picture live, its release
// records one undo step, undo brings the panel's amounts back, and restore gives back the
// original picture.
#include "WindowFixture.h"

#include "support/SamePixels.h"

#include "app/panels/AdjustPanel.h"
#include "engine/ImageDraw.h"
#include "imaging/ColorAdjust.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

namespace {

using AdjustPanelWindow = WindowFixture;

TEST_F(AdjustPanelWindow, SlidersAdjustLiveAndRecordTheStepOnRelease)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(40, 30));
    TfrmZorozOvarav& window = StartWindow({path});
    TAdjustPanel& panel = *Find<TAdjustPanel>(window, "pnlAdjust");
    TImageDraw& engine = *window.ImageDraw();
    const TBitmap32 base = engine.SrcBmp();
    const int steps = engine.UndoCount();

    // Dragging the brightness slider: the picture follows each step, no undo step yet.
    QSlider& brightness = *panel.Slider(0);
    brightness.setSliderDown(true);
    brightness.setValue(10);
    brightness.setValue(25);
    TBitmap32 expected = base;
    AdjustBrightness(expected, 25);
    EXPECT_TRUE(SamePixels(engine.SrcBmp(), expected));
    EXPECT_EQ(engine.UndoCount(), steps);
    brightness.setSliderDown(false);
    EXPECT_EQ(engine.UndoCount(), steps + 1);
    EXPECT_EQ(engine.AdjustAmounts().Brightness, 25);

    // A keyboard step of the hue slider is at once a finished change, by name.
    panel.Slider(2)->setValue(40);
    EXPECT_EQ(engine.AdjustAmounts().Hue, 40);
    EXPECT_EQ(engine.AdjustAmounts().Saturation, 0);
    EXPECT_EQ(engine.UndoCount(), steps + 2);

    // Undo brings the panel back with the picture.
    window.UndoStep();
    EXPECT_EQ(panel.Amounts().Hue, 0);
    EXPECT_EQ(panel.Amounts().Brightness, 25);
    window.UndoStep();
    EXPECT_EQ(panel.Amounts(), TAdjustAmounts{});
    EXPECT_TRUE(SamePixels(engine.SrcBmp(), base));

    // Restore: the original picture and a panel at 0.
    window.RedoStep();
    panel.RestoreButton()->click();
    EXPECT_TRUE(SamePixels(engine.SrcBmp(), engine.OriBmp()));
    EXPECT_EQ(panel.Amounts(), TAdjustAmounts{});
    EXPECT_EQ(engine.AdjustAmounts(), TAdjustAmounts{});
}

} // namespace
