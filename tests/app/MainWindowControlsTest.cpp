// Small controls of the window, offscreen: the zoom tool, the save button's changed state,
// the variant menus of the tool buttons, the watermark dialog's kept values and place, and
// screen picking from the dialogs' colour buttons.
#include "WindowFixture.h"

#include "appcore/ConfigCells.h"
#include "app/ViewWidget.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImageWatermarkForm.h"
#include "engine/ImageDraw.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowControls = WindowFixture;

// A left or right click of the zoom tool at a view point.
void ZoomClick(ViewWidget& view, QPoint at, Qt::MouseButton button)
{
    // Press and release land on the same view point with no move between them, so the zoom tool
    // gets a click and not a drag.
    Mouse(view, QEvent::MouseButtonPress, at, button);
    Mouse(view, QEvent::MouseButtonRelease, at, button);
}

// The view starts at 100% centred on picture point (450, 350); a left click at (500, 400) must
// double the zoom to 200 and bring that point to the middle of the view. The tolerance of 2 allows
// for rounding between view and picture coordinates.
TEST_F(MainWindowControls, TheZoomToolCentresTheClickedPointAndQuickClicksDoNotStack)
{
    ASSERT_TRUE(StartActiveOn(1200, 900));
    TfrmZorozOvarav& window = *FWindow;
    window.SetZoom(100);
    ViewWidget& view = *window.View();
    view.CentreOn(QPointF(450, 350));
    Find<QToolButton>(window, "sbToolZoom")->click();
    ZoomClick(view, At(window, 500, 400), Qt::LeftButton);
    EXPECT_EQ(window.ZoomPercent(), 200);
    // The clicked picture point is now in the middle of the view.
    const QPointF middle = view.ViewCentre();
    EXPECT_NEAR(middle.x(), 500, 2);
    EXPECT_NEAR(middle.y(), 400, 2);
    // A second click right after is ignored; one after the pause zooms again.
    ZoomClick(view, At(window, 500, 400), Qt::LeftButton);
    EXPECT_EQ(window.ZoomPercent(), 200);
    // A 320 ms wait puts the next click past the time in which a quick second click is ignored;
    // the right click then zooms out, from 200 back to 100.
    QTest::qWait(320);
    ZoomClick(view, At(window, 500, 400), Qt::RightButton);
    EXPECT_EQ(window.ZoomPercent(), 100);
    // Beside the picture nothing happens.
    QTest::qWait(320);
    // At 25% the 1200 x 900 picture is drawn 300 x 225, and view point (2, 2) is taken as lying
    // beside it, so the click must leave the zoom at 25.
    window.SetZoom(25);
    ZoomClick(view, QPoint(2, 2), Qt::LeftButton);
    EXPECT_EQ(window.ZoomPercent(), 25);
}

TEST_F(MainWindowControls, TheSaveButtonShowsUnsavedChanges)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    auto* save = Find<QToolButton>(window, "sbSave");
    // A picture just started has no unsaved changes, so the save button's font is plain; the
    // rectangle drawn next makes it bold, and a successful Save makes it plain again.
    EXPECT_FALSE(save->font().bold());
    Find<QToolButton>(window, "sbShape3")->click();
    Drag(*window.View(), At(window, 20, 20), At(window, 90, 70));
    EXPECT_TRUE(save->font().bold());
    ASSERT_TRUE(window.Save());
    EXPECT_FALSE(save->font().bold());
}

TEST_F(MainWindowControls, HoldingAToolButtonDownOffersItsVariants)
{
    TfrmZorozOvarav& window = StartWindow();
    auto* hand = Find<QToolButton>(window, "sbToolHand");
    // DelayedPopup lets a plain click choose the tool, while a held press opens the menu. The hand
    // and ruler buttons share one menu object of two actions, and the second of them chooses the
    // ruler.
    ASSERT_NE(hand->menu(), nullptr);
    EXPECT_EQ(hand->popupMode(), QToolButton::DelayedPopup);
    EXPECT_EQ(hand->menu(), Find<QToolButton>(window, "sbToolRuler")->menu());
    QMenu* variants = hand->menu();
    ASSERT_EQ(variants->actions().size(), 2);
    variants->actions().at(1)->trigger(); // the ruler
    EXPECT_EQ(window.CurrentTool(), shRuler);
    // The first selection button's menu holds three variants; a button with no variants, such as
    // sbShape3, has no menu.
    EXPECT_EQ(Find<QToolButton>(window, "sbSelection0")->menu()->actions().size(), 3);
    EXPECT_EQ(Find<QToolButton>(window, "sbShape3")->menu(), nullptr); // no variants
}

TEST_F(MainWindowControls, TheWatermarkDialogKeepsItsMarginsAndPlaceWhenCancelled)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    bool offeredScreenPick = false;
    // The hook runs in place of the dialog's exec: it sets the first margin to 33, records whether
    // the colour button's menu has a screen-pick item, moves the dialog to (70, 60) and returns
    // Rejected without showing anything.
    DialogExecHook() = [&](QDialog& dialog) {
        auto* margin = dialog.findChild<QSpinBox*>(QStringLiteral("editDistance1"));
        EXPECT_NE(margin, nullptr);
        if (margin) margin->setValue(33);
        auto* colour = dialog.findChild<QToolButton*>(QStringLiteral("clWMTransColor"));
        offeredScreenPick = colour && colour->menu() &&
                            colour->menu()->findChild<QAction*>(
                                QStringLiteral("muPickScreenColour")) != nullptr;
        dialog.move(70, 60);
        return int(QDialog::Rejected);
    };
    // Refresh brings the edit actions' states up to date before the watermark command is
    // triggered.
    window.EditActions()->Refresh();
    window.EditActions()->Action("muWatermark")->trigger();
    // The hook is cleared so that later dialogs run as usual.
    DialogExecHook() = {};
    // Even though the dialog was cancelled, the margin 33 is kept in config cell (3, 4), and its
    // place is stored as the text "x.y", here "70.60".
    EXPECT_EQ(ConfigInt(3, 4), 33);
    EXPECT_EQ(ConfigText(ConfigCells::WatermarkDialogPlace), QStringLiteral("70.60"));
    EXPECT_TRUE(offeredScreenPick);
}

} // namespace

namespace {

TEST_F(MainWindowControls, TheTextPanelIsDraggedByItsHeadingAndKeepsItsPlace)
{
    // The panel's place is held outside the block so the second window, started after the first is
    // destroyed, can be checked against it.
    QPoint left;
    {
        ASSERT_TRUE(StartActiveOn(300, 200));
        TfrmZorozOvarav& window = *FWindow;
        Find<QToolButton>(window, "sbShape8")->click();
        QApplication::processEvents();
        auto* panel = Find<QWidget>(window, "pnlText");
        ASSERT_TRUE(panel->isVisible());
        // It floats over the picture, first placed beside the property column near the top.
        EXPECT_EQ(panel->parentWidget(), window.centralWidget());
        EXPECT_EQ(panel->y(), 20);
        EXPECT_LT(panel->geometry().right(), Find<QWidget>(window, "pnlRight")->x());
        QWidget* heading = Find<QWidget>(window, "lblTextPanel");
        const QPoint grab = heading->rect().center();
        const QPoint start = panel->pos();
        QTest::mousePress(heading, Qt::LeftButton, Qt::NoModifier, grab);
        // A move with the left button held, 60 to the left of and 40 below the grab point, is sent
        // straight to the heading, between the press and the release.
        QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(-60, 40)),
                         QPointF(heading->mapToGlobal(grab + QPoint(-60, 40))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(heading, &move);
        QTest::mouseRelease(heading, Qt::LeftButton, Qt::NoModifier, grab + QPoint(-60, 40));
        // The panel follows the drag exactly, and its new left and top are written to the config
        // cells when the drag ends.
        EXPECT_EQ(panel->pos(), start + QPoint(-60, 40));
        left = panel->pos();
        EXPECT_EQ(ConfigInt(ConfigCells::TextPanelLeft), left.x());
        EXPECT_EQ(ConfigInt(ConfigCells::TextPanelTop), left.y());
        // Destroying the window ends the first session, so the new window can only find the
        // panel's place in the stored values.
        FWindow.reset();
    }
    ASSERT_TRUE(StartActiveOn(300, 200));
    Find<QToolButton>(*FWindow, "sbShape8")->click();
    QApplication::processEvents();
    EXPECT_EQ(Find<QWidget>(*FWindow, "pnlText")->pos(), left);
}

} // namespace
