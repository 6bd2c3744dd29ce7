// Window capture rules against a fake desktop: the menu cascade, the active window within the
// work area, and the shadow trim from captures over white and black.
#include "capture/WindowCapture.h"

#include "capture/FakeDesktop.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowCapture, MenuWithSubmenuIsOnePictureWithoutASeparateMenu)
{
    TFakeDesktop desktop({TFakeDesktop::Screen(QRect(0, 0, 1024, 768))});
    // Topmost first: the submenu opened beside its menu (sharing an edge), then a menu elsewhere.
    desktop.MenuList = {TDesktopWindow{3, QRect(300, 140, 150, 100)},
                        TDesktopWindow{2, QRect(100, 100, 200, 300)},
                        TDesktopWindow{1, QRect(700, 500, 100, 100)}};
    EXPECT_EQ(MenuCascade(desktop.MenuList),
              (QList<QRect>{QRect(300, 140, 150, 100), QRect(100, 100, 200, 300)}));
    const TBitmap32 picture = CaptureMenus(desktop, false);
    ASSERT_EQ(picture.Width(), 350);
    ASSERT_EQ(picture.Height(), 300);
    EXPECT_EQ(picture.Pixel(0, 0), TFakeDesktop::PixelAt({100, 100}));
    EXPECT_EQ(picture.Pixel(210, 50), TFakeDesktop::PixelAt({310, 150}));
    EXPECT_EQ(picture.Pixel(210, 10), clWhite32); // above the submenu: no menu there
    EXPECT_EQ(picture.Pixel(349, 299), clWhite32);

    desktop.MenuList.clear();
    EXPECT_TRUE(CaptureMenus(desktop, false).Empty());
}

TEST(WindowCapture, ActiveWindowStopsAtTheWorkArea)
{
    // A dock takes the bottom 40 pixels of the second screen.
    TFakeDesktop desktop(
        {TFakeDesktop::Screen(QRect(0, 0, 800, 600)),
         TFakeDesktop::Screen(QRect(800, 0, 800, 600), 1.0, QRect(800, 0, 800, 560))});
    EXPECT_TRUE(ActiveWindowRect(desktop).isEmpty());
    desktop.Active = TDesktopWindow{7, QRect(700, 300, 400, 400)};
    EXPECT_EQ(ActiveWindowRect(desktop), QRect(800, 300, 300, 260));
    desktop.Active = TDesktopWindow{7, QRect(2000, 300, 400, 400)};
    EXPECT_TRUE(ActiveWindowRect(desktop).isEmpty());
}

TEST(WindowCapture, ShadowTrimKeepsABlueFreeBodyAndRecoversTheShadow)
{
    // Pixel 0: an opaque yellow body (blue 0); 1: a half-dark shadow; 2: nothing of the window.
    TBitmap32 onWhite(3, 1), onBlack(3, 1);
    onWhite.SetPixel(0, 0, Color32(250, 240, 0));
    onBlack.SetPixel(0, 0, Color32(250, 240, 0));
    onWhite.SetPixel(1, 0, Color32(127, 127, 127));
    onBlack.SetPixel(1, 0, Color32(0, 0, 0));
    onWhite.SetPixel(2, 0, clWhite32);
    onBlack.SetPixel(2, 0, clBlack32);
    const TBitmap32 trimmed = TrimWindowShadow(onWhite, onBlack);
    EXPECT_EQ(trimmed.Pixel(0, 0), Color32(250, 240, 0));
    EXPECT_EQ(trimmed.Pixel(1, 0), Color32(0, 0, 0, 128));
    EXPECT_EQ(trimmed.Pixel(2, 0), 0u);
}

} // namespace
