// The main window's capture command against a fake desktop: a confirmed capture opens as a new
// untitled picture, a cancelled one changes nothing, our other windows are hidden during the
// capture and come back unharmed, and a capture that cannot run says why.
#include "app/MainWindow.h"
#include "app/WindowFixture.h"
#include "capture/FakeDesktop.h"
#include "capture/ImageSnap.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"
#include "support/SamePixels.h"

#include <QPointer>
#include <QTest>

namespace {

class CaptureCommand : public WindowFixture {
protected:
    // The window on a fake 640 × 480 desktop with the pointer at (100, 100).
    TFakeDesktop& StartOnFakeDesktop()
    {
        TfrmZorozOvarav& window = StartWindow();
        auto desktop = std::make_unique<TFakeDesktop>(
            QList<TDesktopScreen>{TFakeDesktop::Screen(QRect(0, 0, 640, 480))});
        desktop->PointerAt = {100, 100};
        TFakeDesktop& fake = *desktop;
        THyImageSnap& snap = window.ImageSnap();
        snap.SetDesktop(std::move(desktop));
        snap.RepaintWaitMs = 0;
        snap.CountdownTickMs = 1;
        return fake;
    }
};

TEST_F(CaptureCommand, RectangleOpensAsANewUntitledPictureWhileOurWindowsHide)
{
    TFakeDesktop& fake = StartOnFakeDesktop();
    TfrmZorozOvarav& window = *FWindow;
    // Another window of ours with work in it (as the gallery): hidden, never closed.
    QPointer<QWidget> other = new QWidget;
    other->show();
    bool hiddenMeanwhile = false;
    window.ImageSnap().OnOverlayShown = [&](const QList<TfrmSnapScreen*>& overlays) {
        hiddenMeanwhile = !window.isVisible() && !other->isVisible();
        QTest::mousePress(overlays[0], Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(overlays[0], QPoint(40, 30));
        QTest::mousePress(overlays[0], Qt::LeftButton, {}, QPoint(40, 30));
    };
    window.CaptureCommand(smRect);
    EXPECT_TRUE(hiddenMeanwhile);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), fake.Grab(QRect(10, 20, 31, 11))));
    delete other;
}

TEST_F(CaptureCommand, CancelledCaptureKeepsThePicture)
{
    StartOnFakeDesktop();
    TfrmZorozOvarav& window = *FWindow;
    const TBitmap32 before = window.ImageDraw()->SrcBmp();
    window.ImageSnap().OnOverlayShown = [](const QList<TfrmSnapScreen*>& overlays) {
        QTest::mousePress(overlays[0], Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mousePress(overlays[0], Qt::LeftButton, {}, QPoint(10, 20)); // no movement
    };
    window.CaptureCommand(smRect);
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), before));
    EXPECT_TRUE(FInfos.isEmpty());
}

TEST_F(CaptureCommand, MenuActiveWindowAndFullScreen)
{
    TFakeDesktop& fake = StartOnFakeDesktop();
    TfrmZorozOvarav& window = *FWindow;
    window.CaptureCommand(smMenu);
    EXPECT_EQ(FInfos, QStringList{LangText(Txt::CaptureNoMenuFound)});
    window.CaptureCommand(smActiveWindow);
    EXPECT_EQ(FInfos.last(), LangText(Txt::CaptureNoActiveWindow));

    // One picture open at a time: each capture replaces the unsaved one before, unsaved.
    FAnswers = {TAnswer::No, TAnswer::No, TAnswer::No};
    fake.MenuList = {TDesktopWindow{1, QRect(50, 60, 100, 80)}};
    window.CaptureCommand(smMenu);
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), fake.Grab(QRect(50, 60, 100, 80))));
    fake.Active = TDesktopWindow{2, QRect(600, 400, 100, 100)};
    window.CaptureCommand(smActiveWindow);
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), fake.Grab(QRect(600, 400, 40, 80))));
    window.CaptureCommand(smFullScreen);
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), fake.Grab(QRect(0, 0, 640, 480))));
    EXPECT_EQ(FInfos.size(), 2);

    // Where windows are unknown (Wayland) the window kinds say so and do nothing.
    fake.WindowsKnown = false;
    window.CaptureCommand(smActiveWindow);
    EXPECT_EQ(FInfos.last(), LangText(Txt::CaptureNeedsWindowPositions));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
