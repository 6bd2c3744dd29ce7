// The capture overlay on a real server at device pixel ratio 2 (QT_SCALE_FACTOR=2 under Xvfb):
// the screen in native pixels, clicks at odd native pixels land on those pixels, the picture
// keeps every device pixel, and an arrow key moves the pointer by one native pixel.
#include "capture/ImageSnap.h"
#include "capture/X11Desktop.h"
#include "support/XServer.h"
#include "support/SamePixels.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const bool PlatformChosen = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

TWindowManager TheWindowManager;

TEST(X11HiDpi, SelectionIsKeptInNativePixels)
{
    TTestDisplay display;
    ASSERT_TRUE(display.Open());
    ASSERT_TRUE(TheWindowManager.Running());
    TX11Desktop desktop;
    const QList<TDesktopScreen> screens = desktop.Screens();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0].Native, QRect(0, 0, display.Width(), display.Height()));
    EXPECT_EQ(screens[0].Ratio, 2.0);

    // A pattern of distinct pixels at an odd native position.
    const int w = 64, h = 48;
    const xcb_window_t window = display.Create(101, 51, w, h, 0, true);
    display.Map(window);
    std::vector<uint32_t> pattern(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pattern[std::size_t(y * w + x)] = Color32(x * 4, y * 5, 0x40, 0);
    display.Put(window, w, h, pattern);
    const TBitmap32 expected = desktop.Grab(QRect(101, 51, w, h));

    THyImageSnap snap(std::make_unique<TX11Desktop>());
    snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>& overlays) {
        EXPECT_EQ(overlays.value(0)->geometry(),
                  QRect(0, 0, display.Width() / 2, display.Height() / 2));
        // A person's two clicks: the second comes after the overlay took the first.
        display.Click(101, 51);
        QTimer::singleShot(200, [&] { display.Click(101 + w - 1, 51 + h - 1); });
    };
    ASSERT_TRUE(snap.SnapArea(smRect, false));
    EXPECT_TRUE(SamePixels(snap.Bitmap(), expected));

    desktop.WarpPointer({101, 51});
    ASSERT_TRUE(PollFor([&] { return desktop.Pointer() == QPoint(101, 51); }));
    snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>&) {
        display.Key(0xff0d); // Return
        display.Key(0xff53); // Right
        display.Key(0xff0d);
    };
    ASSERT_TRUE(snap.SnapArea(smRect, false));
    EXPECT_EQ(snap.Bitmap().Width(), 2);
    EXPECT_EQ(snap.Bitmap().Height(), 1);
    EXPECT_EQ(desktop.Pointer(), QPoint(102, 51));
}

} // namespace
