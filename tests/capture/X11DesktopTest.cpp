// The X11 desktop on a real server (Xvfb) under a window manager (openbox): exact grabbed
// pixels, the pointer drawn in only when asked, the window under the pointer and the active
// window with their frames, the work area left by a dock, a menu with its submenu, and the
// countdown, which takes no focus and is never taken for a menu.
#include "capture/X11Desktop.h"

#include "capture/ImageSnap.h"
#include "capture/ScreenCopy.h"
#include "capture/WindowCapture.h"
#include "support/XServer.h"
#include "support/SamePixels.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Before the QApplication exists: the screens come from Qt's X11 platform.
[[maybe_unused]] const bool PlatformChosen = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

TWindowManager TheWindowManager;

class X11Desktop : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Display.Open());
        ASSERT_TRUE(TheWindowManager.Running());
        ASSERT_TRUE(Desktop.Connected());
    }
    TTestDisplay Display;
    TX11Desktop Desktop;
};

TEST_F(X11Desktop, GrabsExactPixelsAndBlackOffTheScreen)
{
    const int w = 64, h = 48;
    const xcb_window_t window = Display.Create(10, 20, w, h, 0, true);
    Display.Map(window);
    std::vector<uint32_t> pattern(std::size_t(w * h));
    TBitmap32 expected(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            pattern[std::size_t(y * w + x)] = Color32(x * 4, y * 5, (x * y) & 0xFF, 0);
            expected.SetPixel(x, y, Color32(x * 4, y * 5, (x * y) & 0xFF));
        }
    Display.Put(window, w, h, pattern);
    EXPECT_TRUE(SamePixels(Desktop.Grab(QRect(10, 20, w, h)), expected));

    const TBitmap32 corner = Desktop.Grab(QRect(Display.Width() - 2, -2, 4, 4));
    ASSERT_EQ(corner.Width(), 4);
    EXPECT_EQ(corner.Pixel(0, 0), clBlack32); // above the screen
    EXPECT_EQ(corner.Pixel(3, 3), clBlack32); // right of it
}

TEST_F(X11Desktop, DrawsThePointerOnlyWhenItIsInside)
{
    const xcb_window_t window = Display.Create(300, 300, 100, 100, 0x00FF00, true);
    Display.Map(window);
    const std::optional<TCursorImage> cursor = Desktop.Cursor();
    ASSERT_TRUE(cursor);
    ASSERT_FALSE(cursor->Image.Empty());

    const QRect area(300, 300, 100, 100);
    Desktop.WarpPointer({350, 350});
    ASSERT_TRUE(PollFor([&] { return Desktop.Pointer() == QPoint(350, 350); }));
    const TBitmap32 plain = CaptureToBitmap(Desktop, area, false);
    const TBitmap32 with = CaptureToBitmap(Desktop, area, true);
    EXPECT_EQ(plain.Pixel(0, 0), Color32(0, 255, 0));
    EXPECT_FALSE(SamePixels(with, plain));
    Desktop.WarpPointer({600, 600});
    ASSERT_TRUE(PollFor([&] { return Desktop.Pointer() == QPoint(600, 600); }));
    EXPECT_TRUE(SamePixels(CaptureToBitmap(Desktop, area, true), plain));
}

TEST_F(X11Desktop, WindowUnderThePointerAndActiveWindowCarryTheirFrames)
{
    const xcb_window_t lower = Display.Create(100, 100, 300, 200, 0x0000FF, false);
    Display.Map(lower);
    const xcb_window_t upper = Display.Create(250, 150, 300, 200, 0xFF0000, false);
    Display.MapActive(upper);
    // Managed, decorated and made active by the window manager.
    ASSERT_TRUE(PollFor([&] {
        const auto active = Display.Property(Display.Root(), "_NET_ACTIVE_WINDOW");
        return !active.empty() && active[0] == upper &&
               Display.Property(upper, "_NET_FRAME_EXTENTS").size() == 4 &&
               Desktop.Windows().size() >= 2;
    }));
    const QList<TDesktopWindow> windows = Desktop.Windows();
    ASSERT_GE(windows.size(), 2);
    EXPECT_EQ(windows[0].Id, upper); // topmost first
    EXPECT_EQ(windows[1].Id, lower);
    const auto frame = Display.ManagerFrame(upper);
    EXPECT_EQ(windows[0].Frame, QRect(frame[0], frame[1], frame[2], frame[3]));

    // Where the two overlap the upper one is under the pointer; elsewhere the lower one.
    auto under = [&](const QPoint& p) -> quint64 {
        for (const TDesktopWindow& window : windows)
            if (window.Frame.contains(p)) return window.Id;
        return 0;
    };
    const QRect lowerFrame = windows[1].Frame;
    EXPECT_EQ(under(windows[0].Frame.topLeft() + QPoint(20, 20)), upper);
    EXPECT_EQ(under(lowerFrame.topLeft() + QPoint(5, 5)), lower);

    const std::optional<TDesktopWindow> active = Desktop.ActiveWindow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Id, upper);
    EXPECT_EQ(ActiveWindowRect(Desktop), windows[0].Frame);
    Display.Destroy(upper);
    Display.Destroy(lower);
}

TEST_F(X11Desktop, DockStrutShrinksTheWorkAreaAndIsNoWindow)
{
    const int W = Display.Width(), H = Display.Height();
    const xcb_window_t dock =
        Display.Create(0, H - 40, W, 40, 0x404040, false, "_NET_WM_WINDOW_TYPE_DOCK");
    Display.SetCardinals(dock, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, {0, 0, 0, 40});
    Display.SetCardinals(dock, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                         {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, uint32_t(W - 1)});
    Display.Map(dock);
    ASSERT_TRUE(PollFor([&] {
        const auto work = Display.Property(Display.Root(), "_NET_WORKAREA");
        return work.size() >= 4 && int(work[3]) == H - 40;
    }));
    const QList<TDesktopScreen> screens = Desktop.Screens();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0].Native, QRect(0, 0, W, H));
    EXPECT_EQ(screens[0].WorkArea, QRect(0, 0, W, H - 40));
    for (const TDesktopWindow& window : Desktop.Windows())
        EXPECT_NE(window.Id, dock);

    // A window reaching under the dock is captured only down to the dock's top.
    const xcb_window_t tall = Display.Create(50, 50, 400, H, 0x00FFFF, false);
    Display.MapActive(tall);
    ASSERT_TRUE(PollFor([&] {
        const auto active = Desktop.ActiveWindow();
        return active && active->Id == tall;
    }));
    EXPECT_EQ(ActiveWindowRect(Desktop).bottom(), H - 41);
    Display.Destroy(tall);
    Display.Destroy(dock);
}

TEST_F(X11Desktop, MenuWithSubmenuIsCapturedWithoutOtherPopups)
{
    // Bottom to top: a separate menu, a menu, its submenu beside it, then popups that are no
    // menus: a tooltip and a window too wide for a menu.
    const xcb_window_t separate = Display.Create(700, 500, 100, 100, 0x0000FF, true);
    const xcb_window_t menu = Display.Create(100, 100, 200, 300, 0xFF0000, true);
    const xcb_window_t submenu = Display.Create(300, 140, 150, 100, 0x00FF00, true);
    const xcb_window_t tooltip =
        Display.Create(310, 150, 100, 30, 0xFFFF00, true, "_NET_WM_WINDOW_TYPE_TOOLTIP");
    const xcb_window_t wide = Display.Create(0, 0, 900, 20, 0xFF00FF, true);
    // Stacked in that order whatever placed them when they were mapped.
    for (xcb_window_t window : {separate, menu, submenu, tooltip, wide}) {
        Display.Map(window);
        Display.Raise(window);
    }

    QList<TDesktopWindow> menus;
    PollFor([&] { return (menus = Desktop.Menus()).size() == 3; }, 2000);
    std::string found;
    for (const TDesktopWindow& m : menus)
        found += std::to_string(m.Id) + " ";
    ASSERT_EQ(menus.size(), 3) << "found " << found << "of " << separate << " " << menu << " "
                               << submenu << " " << tooltip << " " << wide;
    EXPECT_EQ(menus[0].Id, submenu);
    EXPECT_EQ(menus[1].Id, menu);
    EXPECT_EQ(menus[2].Id, separate);

    const TBitmap32 picture = CaptureMenus(Desktop, false);
    ASSERT_EQ(picture.Width(), 350);
    ASSERT_EQ(picture.Height(), 300);
    EXPECT_EQ(picture.Pixel(10, 10), Color32(255, 0, 0));
    EXPECT_EQ(picture.Pixel(320, 100), Color32(0, 255, 0)); // clear of the tooltip
    EXPECT_EQ(picture.Pixel(300, 10), clWhite32);
    for (xcb_window_t window : {separate, menu, submenu, tooltip, wide})
        Display.Destroy(window);
}

TEST_F(X11Desktop, CountdownTakesNoFocusAndIsNoMenu)
{
    // Another program's window has the focus, as when the user is about to open its menu.
    const xcb_window_t other = Display.Create(100, 100, 300, 200, 0x808080, false);
    Display.MapActive(other);
    ASSERT_TRUE(PollFor([&] { return Display.Focus() == other; }));

    THyImageSnap snap(std::make_unique<TX11Desktop>());
    snap.CountdownStart = 3;
    snap.CountdownTickMs = 150;
    int checks = 0;
    bool focusKept = true;
    bool listedAsMenu = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++checks;
        focusKept = focusKept && Display.Focus() == other;
        listedAsMenu = listedAsMenu || !snap.Desktop()->Menus().isEmpty();
    });
    watch.start(30);
    snap.ShowCountdown(QStringLiteral("Open the menu"));
    watch.stop();
    EXPECT_GT(checks, 5);
    EXPECT_TRUE(focusKept);
    EXPECT_FALSE(listedAsMenu);
    Display.Destroy(other);
}

TEST_F(X11Desktop, ShadowTrimBackdropStaysBelowTheActiveWindow)
{
    // A yellow (blue-free) window: a rule that took blue 0 for see-through would whiten it.
    const xcb_window_t window = Display.Create(200, 200, 240, 160, 0xFFFF00, false);
    Display.MapActive(window);
    ASSERT_TRUE(PollFor([&] {
        const auto active = Desktop.ActiveWindow();
        return active && active->Id == window;
    }));
    EXPECT_FALSE(Desktop.CompositorRuns());
    const xcb_window_t compositor = Display.ClaimCompositor();
    ASSERT_TRUE(Desktop.CompositorRuns());

    THyImageSnap snap(std::make_unique<TX11Desktop>());
    snap.BackdropWaitMs = 20;
    ASSERT_TRUE(snap.SnapActiveWindow(false));
    const TBitmap32& picture = snap.Bitmap();
    EXPECT_EQ(QRect(0, 0, picture.Width(), picture.Height()),
              QRect(QPoint(0, 0), ActiveWindowRect(Desktop).size()));
    // Nothing here is see-through (no real compositor draws shadows): a backdrop that came
    // over the window instead of below it would show as transparent pixels.
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            ASSERT_EQ(AlphaComponent(picture.Pixel(x, y)), 255) << x << "," << y;
    EXPECT_EQ(picture.Pixel(picture.Width() / 2, picture.Height() / 2), Color32(255, 255, 0));
    Display.Destroy(compositor);
    Display.Destroy(window);
}

// The overlay on the real server: it takes the keyboard though it bypasses the window
// manager, the arrow keys move the real pointer by one pixel, and the window list taken
// before it showed still finds the window under the pointer.
TEST_F(X11Desktop, OverlayTakesRealKeysAndFindsWindowsUnderIt)
{
    constexpr uint32_t kReturn = 0xff0d, kRight = 0xff53;
    const xcb_window_t target = Display.Create(400, 300, 200, 120, 0xFF8000, false);
    Display.MapActive(target);
    ASSERT_TRUE(PollFor([&] {
        const auto active = Desktop.ActiveWindow();
        return active && active->Id == target;
    }));
    const QRect frame = Desktop.ActiveWindow()->Frame;
    const TBitmap32 before = Desktop.Grab(QRect(450, 350, 6, 1));

    THyImageSnap snap(std::make_unique<TX11Desktop>());
    Desktop.WarpPointer({450, 350});
    ASSERT_TRUE(PollFor([&] { return Desktop.Pointer() == QPoint(450, 350); }));
    bool overlaysHidden = false;
    snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>&) {
        overlaysHidden = Desktop.Menus().isEmpty() && Desktop.Windows().value(0).Id == target;
        Display.Key(kReturn);
        for (int i = 0; i < 5; ++i)
            Display.Key(kRight);
        Display.Key(kReturn);
    };
    ASSERT_TRUE(snap.SnapArea(smRect, false));
    EXPECT_TRUE(overlaysHidden);
    EXPECT_TRUE(SamePixels(snap.Bitmap(), before));
    EXPECT_EQ(Desktop.Pointer(), QPoint(455, 350));

    snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>&) {
        Display.Click(500, 360);
        Display.Click(500, 360);
    };
    ASSERT_TRUE(snap.SnapArea(smWindow, false));
    EXPECT_EQ(snap.Bitmap().Width(), frame.width());
    EXPECT_EQ(snap.Bitmap().Height(), frame.height());
    EXPECT_EQ(snap.Bitmap().Pixel(frame.width() / 2, frame.height() / 2), Color32(255, 128, 0));
    Display.Destroy(target);
}

} // namespace
