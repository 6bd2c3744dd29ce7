// Copies of the desktop: exact pixels, clipping, the pointer drawn only where asked and only
// when it lies inside, and a desktop of two screens frozen into one picture.
#include "capture/FakeDesktop.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

namespace {

// The fake's own pixels of rect (desktop coordinates), black off the screens.
TBitmap32 Expected(TFakeDesktop& desktop, const QRect& rect) { return desktop.Grab(rect); }

// A 3 × 3 pointer picture: opaque red with a see-through centre, hotspot at its centre.
TCursorImage RedPointer(const QPoint& at)
{
    TCursorImage cursor{TBitmap32(3, 3, Color32(255, 0, 0)), QPoint(1, 1), at};
    cursor.Image.SetPixel(1, 1, 0);
    return cursor;
}

TEST(ScreenCopy, CopiesExactPixelsClippedToTheDesktop)
{
    TFakeDesktop desktop({TFakeDesktop::Screen(QRect(0, 0, 640, 480))});
    EXPECT_TRUE(SamePixels(CaptureToBitmap(desktop, QRect(10, 20, 30, 40), false),
                           Expected(desktop, QRect(10, 20, 30, 40))));
    // Partly off the screen: only the part on it.
    EXPECT_TRUE(SamePixels(CaptureToBitmap(desktop, QRect(620, 470, 50, 50), false),
                           Expected(desktop, QRect(620, 470, 20, 10))));
    EXPECT_TRUE(CaptureToBitmap(desktop, QRect(700, 0, 10, 10), false).Empty());
}

TEST(ScreenCopy, DrawsThePointerOnlyWhenAskedAndInside)
{
    TFakeDesktop desktop({TFakeDesktop::Screen(QRect(0, 0, 640, 480))});
    const QRect area(100, 100, 20, 20);
    desktop.CursorImage = RedPointer(QPoint(105, 106));
    const TBitmap32 plain = Expected(desktop, area);

    EXPECT_TRUE(SamePixels(CaptureToBitmap(desktop, area, false), plain));
    const TBitmap32 with = CaptureToBitmap(desktop, area, true);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const bool onPointer =
                std::abs(x - 5) <= 1 && std::abs(y - 6) <= 1 && !(x == 5 && y == 6);
            ASSERT_EQ(with.Pixel(x, y), onPointer ? Color32(255, 0, 0) : plain.Pixel(x, y))
                << x << "," << y;
        }
    // The pointer's picture reaches into the area but its hotspot lies outside: not drawn.
    desktop.CursorImage = RedPointer(QPoint(99, 105));
    EXPECT_TRUE(SamePixels(CaptureToBitmap(desktop, area, true), plain));
}

TEST(ScreenCopy, FreezesScreensOfDifferentDensityIntoOneNativePicture)
{
    // A 2× screen of 1600 × 1200 native pixels right of a 1× screen, lower by 100: the corner
    // between them belongs to no screen and is black.
    TFakeDesktop desktop({TFakeDesktop::Screen(QRect(0, 100, 800, 600)),
                          TFakeDesktop::Screen(QRect(800, 0, 1600, 1200), 2.0)});
    const TFrozenDesktop frozen = FreezeDesktop(desktop, false);
    ASSERT_EQ(frozen.Bounds(), QRect(0, 0, 2400, 1200));
    EXPECT_EQ(frozen.Pixels.Pixel(10, 10), clBlack32);
    EXPECT_EQ(frozen.Pixels.Pixel(10, 110), TFakeDesktop::PixelAt({10, 110}));
    EXPECT_EQ(frozen.Pixels.Pixel(2000, 1000), TFakeDesktop::PixelAt({2000, 1000}));
    EXPECT_EQ(desktop.GrabCount, 1);
    EXPECT_EQ(frozen.ScreenAt({2000, 5})->Ratio, 2.0);
    EXPECT_EQ(frozen.ScreenAt({-50, 300})->Native.left(), 0); // nearest screen
}

} // namespace
