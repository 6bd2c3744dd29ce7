// The main window on a real X server under openbox: a hot key pressed through XTEST starts a
// capture, and with a tray of the XEmbed kind (a selection owner of the test's own) the icon
// asks to be docked and the window manager's close button hides the window to the tray
// instead of ending the program.
#include "app/MainWindow.h"
#include "app/WindowFixture.h"
#include "capture/HotkeyTable.h"
#include "capture/ImageSnap.h"
#include "engine/ImageDraw.h"
#include "support/SpinUntil.h"
#include "support/XServer.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>

namespace {

[[maybe_unused]] const bool PlatformChosen = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

TWindowManager TheWindowManager;

class TrayX11 : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(Display.Open());
        ASSERT_TRUE(TheWindowManager.Running());
        FAnswers.assign(4, TAnswer::No);
    }
    TTestDisplay Display;
};

TEST_F(TrayX11, AKeyPressedThroughXTestStartsTheCapture)
{
    TfrmZorozOvarav& window = StartWindow();
    window.ImageSnap().RepaintWaitMs = 0;
    ASSERT_TRUE(window.Hotkeys().Grabbed(8));
    ASSERT_NE(window.ImageDraw()->SrcBmp().Width(), Display.Width());
    Display.Key(0xffe3, true); // Control
    Display.Key(0xffe1, true); // Shift
    Display.Key('f');
    Display.Key(0xffe1, false);
    Display.Key(0xffe3, false);
    ASSERT_TRUE(SpinUntil(
        [&] { return window.ImageDraw()->SrcBmp().Width() == Display.Width() && !window.Busy(); }));
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Height(), Display.Height());
}

TEST_F(TrayX11, TheCloseButtonHidesTheWindowToAnXEmbedTray)
{
    // A tray: the owner of the system tray selection.
    const xcb_window_t tray = Display.Create(0, 0, 1, 1, 0, true);
    ASSERT_TRUE(Display.Own("_NET_SYSTEM_TRAY_S0", tray));
    TfrmZorozOvarav& window = StartWindow();
    ASSERT_TRUE(SpinUntil([&] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    window.UseTray(QSystemTrayIcon::isSystemTrayAvailable());
    ASSERT_TRUE(window.UsesTray());
    // The icon asks the tray to dock it (SYSTEM_TRAY_REQUEST_DOCK, opcode 0).
    EXPECT_TRUE(Display.ReceivedClientMessage("_NET_SYSTEM_TRAY_OPCODE", 0u, 5000));
    QSignalSpy ended(&window, &TfrmZorozOvarav::closedForGood);
    ASSERT_TRUE(SpinUntil([&] { return window.isVisible(); }));
    Display.AskToClose(xcb_window_t(window.winId()));
    ASSERT_TRUE(SpinUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(ended.count(), 0);
    // The tray icon's click brings it back.
    emit window.TrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
