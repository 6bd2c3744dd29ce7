// The overlay's rules against a fake desktop: rectangles from two clicks in either direction,
// the empty rectangle, polygons, fixed rectangles, windows, colour picking, keys, the
// information box's flipping, the magnifier at the edges, and repaints of only what changed.
#include "capture/SnapSession.h"

#include "capture/FakeDesktop.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

namespace {

// Returns only the frozen copy, while the fake desktop is a local. Pixel checks below compare
// against a second fake of the same layout or against the static PixelAt, which takes only a
// position.
TFrozenDesktop Frozen(const QList<TDesktopScreen>& screens)
{
    TFakeDesktop desktop(screens);
    return FreezeDesktop(desktop, false);
}

TFrozenDesktop OneScreen() { return Frozen({TFakeDesktop::Screen(QRect(0, 0, 1920, 1080))}); }

TEST(SnapSession, RectangleInEitherDirectionIncludesBothClickedPixels)
{
    // Three orders of the same two corners: up-left, down-right and crossed. Each must give the
    // rectangle from (100, 50) to (300, 200) with both ends included, so 300 - 100 + 1 = 201 wide
    // and 200 - 50 + 1 = 151 high.
    for (const auto& [first, second] : {std::pair{QPoint(300, 200), QPoint(100, 50)},
                                        std::pair{QPoint(100, 50), QPoint(300, 200)},
                                        std::pair{QPoint(100, 200), QPoint(300, 50)}}) {
        TSnapSession session(OneScreen(), smRect);
        session.Start(first);
        session.Click(first);
        // Overshooting by (3, 3) first makes the rectangle shrink back on the next move, not only
        // grow.
        session.MouseMove(second + QPoint(3, 3));
        session.MouseMove(second);
        EXPECT_EQ(session.CurRect(), QRect(100, 50, 201, 151));
        session.Click(second);
        ASSERT_EQ(session.Outcome(), TSnapOutcome::Confirmed);
        TFakeDesktop desktop({TFakeDesktop::Screen(QRect(0, 0, 1920, 1080))});
        EXPECT_TRUE(SamePixels(session.Result(), desktop.Grab(QRect(100, 50, 201, 151))));
    }
}

TEST(SnapSession, SecondClickWithoutMovementCancels)
{
    TSnapSession session(OneScreen(), smRect);
    session.Start({40, 40});
    session.Click({40, 40});
    // A second click on the first click's pixel cancels and leaves an empty result.
    session.Click({40, 40});
    EXPECT_EQ(session.Outcome(), TSnapOutcome::Cancelled);
    EXPECT_TRUE(session.Result().Empty());
}

TEST(SnapSession, PolygonKeepsOnlyItsInsideAndNeedsThreePoints)
{
    TSnapSession two(OneScreen(), smPolygon);
    // With only two points, the double click cancels.
    two.Click({10, 10});
    two.DoubleClick({50, 10});
    EXPECT_EQ(two.Outcome(), TSnapOutcome::Cancelled);

    // A right triangle: the corner at (100, 100) is inside, the opposite corner outside.
    TSnapSession triangle(OneScreen(), smPolygon);
    triangle.Click({100, 100});
    triangle.Click({100, 100}); // a repeated point is not added
    triangle.Click({200, 100});
    EXPECT_EQ(triangle.Points().size(), 2);
    triangle.DoubleClick({100, 200});
    ASSERT_EQ(triangle.Outcome(), TSnapOutcome::Confirmed);
    const TBitmap32& picture = triangle.Result();
    // The points span x and y from 100 to 200 inclusive, hence 101 × 101.
    EXPECT_EQ(picture.Width(), 101);
    EXPECT_EQ(picture.Height(), 101);
    EXPECT_EQ(picture.Pixel(5, 5), TFakeDesktop::PixelAt({105, 105}));
    // Result (95, 95) is desktop (195, 195), beyond the hypotenuse x + y = 300, so it is left at
    // zero.
    EXPECT_EQ(picture.Pixel(95, 95), 0u); // transparent outside
}

TEST(SnapSession, FixedRectangleFollowsThePointerAndZeroSizeCancels)
{
    TSnapSession session(OneScreen(), smFixRect, QSize(64, 48));
    session.Start({10, 10});
    session.MouseMove({1900, 20});
    // The fixed size is laid with its top-left at the pointer and is not pulled back inside the
    // screen.
    EXPECT_EQ(session.CurRect(), QRect(1900, 20, 64, 48));
    session.Click({1900, 20});
    ASSERT_EQ(session.Outcome(), TSnapOutcome::Confirmed);
    // From x 1900 the 64 wide rectangle would end at 1964, and the screen stops at 1920, leaving
    // 20.
    EXPECT_EQ(session.Result().Width(), 20); // clipped to the screen
    EXPECT_EQ(session.Result().Height(), 48);

    TSnapSession empty(OneScreen(), smFixRect, QSize(0, 0));
    empty.Click({100, 100});
    EXPECT_EQ(empty.Outcome(), TSnapOutcome::Cancelled);
}

TEST(SnapSession, WindowUnderThePointerIsCutFromTheFrozenScreen)
{
    // Topmost first: the small window lies over the big one.
    TSnapSession session(
        OneScreen(), smWindow, {},
        {TDesktopWindow{2, QRect(100, 100, 50, 40)}, TDesktopWindow{1, QRect(-10, 50, 400, 300)}});
    session.Start({120, 120});
    // The list's first window holding the pointer wins, so (120, 120) picks the small one.
    EXPECT_EQ(session.CurRect(), QRect(100, 100, 50, 40));
    session.MouseMove({300, 300});
    // The big window spans x -10 to 389, so clipping at 0 leaves 390.
    EXPECT_EQ(session.CurRect(), QRect(0, 50, 390, 300)); // clipped to the screen
    EXPECT_TRUE(session.InfoRect().isEmpty());
    session.Click({300, 300});
    // In window mode the first click does not end the run; only the second confirms.
    EXPECT_EQ(session.Outcome(), TSnapOutcome::Running);
    session.Click({300, 300});
    ASSERT_EQ(session.Outcome(), TSnapOutcome::Confirmed);
    EXPECT_EQ(session.Result().Width(), 390);
    EXPECT_EQ(session.Result().Pixel(0, 0), TFakeDesktop::PixelAt({0, 50}));
}

TEST(SnapSession, KeysClickCancelAndNudgeByOnePixel)
{
    TSnapSession session(OneScreen(), smRect);
    session.Start({500, 500});
    std::optional<QPoint> warp;
    // Each arrow moves the point by one pixel from (500, 500) and reports the new spot through
    // warp. The four steps end where they began.
    const std::pair<int, QPoint> nudges[] = {{Qt::Key_Left, {499, 500}},
                                             {Qt::Key_Up, {499, 499}},
                                             {Qt::Key_Right, {500, 499}},
                                             {Qt::Key_Down, {500, 500}}};
    for (const auto& [key, expected] : nudges) {
        EXPECT_TRUE(session.Key(key, &warp));
        EXPECT_EQ(warp, expected);
        EXPECT_EQ(session.CurPoint(), expected);
    }
    // A key the session does not use returns false.
    EXPECT_FALSE(session.Key(Qt::Key_A, &warp));
    // Return acts as the first click at the current point.
    EXPECT_TRUE(session.Key(Qt::Key_Return, &warp));
    EXPECT_TRUE(session.Started());
    for (int i = 0; i < 10; ++i)
        session.Key(Qt::Key_Right, &warp);
    session.Key(Qt::Key_Enter, &warp);
    ASSERT_EQ(session.Outcome(), TSnapOutcome::Confirmed);
    // Ten Rights from 500 end at 510, and Enter confirms 510 - 500 + 1 = 11 pixels.
    EXPECT_EQ(session.Result().Width(), 11);

    TSnapSession escaped(OneScreen(), smRect);
    escaped.Key(Qt::Key_Escape, &warp);
    EXPECT_EQ(escaped.Outcome(), TSnapOutcome::Cancelled);
    TSnapSession right(OneScreen(), smPolygon);
    right.RightRelease();
    EXPECT_EQ(right.Outcome(), TSnapOutcome::Cancelled);
    // Input after the outcome changes nothing.
    right.Click({5, 5});
    // Once confirmed, a right release leaves both the outcome and the result alone.
    session.RightRelease();
    EXPECT_EQ(session.Outcome(), TSnapOutcome::Confirmed);
    EXPECT_EQ(session.Result().Width(), 11);
    TSnapSession pick(OneScreen(), smPickColor);
    pick.Click({5, 5});
    // In pick-colour mode a left click ends the run as Cancelled.
    EXPECT_EQ(pick.Outcome(), TSnapOutcome::Cancelled);
}

TEST(SnapSession, InformationBoxFlipsNearTheRightAndBottomEdges)
{
    const TDesktopScreen screen = TFakeDesktop::Screen(QRect(0, 0, 1920, 1080));
    struct Case {
        TSnapMode Mode;
        QPoint Pointer;
        QPoint TopLeft;
    };
    // At 1× the box is 220 × 130, set 20 right and 13 below the pointer. It flips to the other
    // side of the pointer on any axis where it would pass the screen edge. For (1700, 100) that is
    // 1700 - 20 - 220 = 1460. A polygon at y 950 would reach 1093, so it goes up to 807. In fixed
    // mode the box sits 8 below the 50 high rectangle, and when flipped it keeps 8 from the
    // pointer.
    const Case cases[] = {
        {smRect, {100, 100}, {120, 113}},
        {smRect, {1700, 100}, {1700 - 20 - 220, 113}}, // 1720 + 220 reaches 1920
        {smRect, {1679, 100}, {1699, 113}},            // 1699 + 220 = 1919 still fits
        {smPolygon, {100, 950}, {120, 950 - 13 - 130}},
        {smPickColor, {1900, 1070}, {1660, 927}},
        {smFixRect, {100, 100}, {100, 100 + 50 + 8}}, // under the 50-high rectangle
        {smFixRect, {1800, 1000}, {1800 - 8 - 220, 1000 - 8 - 130}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoBoxRect(c.Mode, c.Pointer, screen, QSize(80, 50)),
                  QRect(c.TopLeft, QSize(220, 130)))
            << c.Pointer.x() << "," << c.Pointer.y();
    // On a 2× screen the box and its gaps are twice as many native pixels.
    EXPECT_EQ(
        InfoBoxRect(smRect, {100, 100}, TFakeDesktop::Screen(QRect(0, 0, 3840, 2160), 2.0), {}),
        QRect(140, 126, 440, 260));
}

TEST(SnapSession, MagnifierShowsBlackOffTheScreens)
{
    // Two screens with an uncovered corner below the smaller one.
    const TFrozenDesktop frozen = Frozen({TFakeDesktop::Screen(QRect(0, 0, 100, 50)),
                                          TFakeDesktop::Screen(QRect(100, 0, 100, 100))});
    // Loupe pixel (6, 6) is the pointer's own pixel, and (i, j) shows desktop (x + i - 6, y + j -
    // 6). Here (5, 6) is x = -1, so black, and (12, 12) is desktop (6, 6).
    const TBitmap32 corner = LoupePixels(frozen, {0, 0});
    EXPECT_EQ(corner.Pixel(5, 6), clBlack32);
    EXPECT_EQ(corner.Pixel(6, 6), TFakeDesktop::PixelAt({0, 0}));
    EXPECT_EQ(corner.Pixel(12, 12), TFakeDesktop::PixelAt({6, 6}));
    const TBitmap32 gap = LoupePixels(frozen, {99, 49});
    EXPECT_EQ(gap.Pixel(6, 6), TFakeDesktop::PixelAt({99, 49}));
    EXPECT_EQ(gap.Pixel(6, 7), clBlack32);                        // (99, 50): no screen
    EXPECT_EQ(gap.Pixel(7, 7), TFakeDesktop::PixelAt({100, 50})); // the taller screen
    // Loupe pixel (7, 6) is (200, 99), past the right screen's last column 199.
    const TBitmap32 outside = LoupePixels(frozen, {199, 99});
    EXPECT_EQ(outside.Pixel(7, 6), clBlack32);
}

TEST(SnapSession, SelectionSpanningTwoScreensTakesBothInNativePixels)
{
    TFakeDesktop desktop({TFakeDesktop::Screen(QRect(0, 0, 800, 600)),
                          TFakeDesktop::Screen(QRect(800, 0, 1600, 1200), 2.0)});
    TSnapSession session(FreezeDesktop(desktop, false), smRect);
    // The drag starts on the 1× screen and ends on the 2× one. The result must match the fake's
    // grab of the same 301 × 201 area.
    session.Click({700, 100});
    session.MouseMove({1000, 300});
    session.Click({1000, 300});
    ASSERT_EQ(session.Outcome(), TSnapOutcome::Confirmed);
    EXPECT_TRUE(SamePixels(session.Result(), desktop.Grab(QRect(700, 100, 301, 201))));
}

TEST(SnapSession, RepaintsOnlyTheOutlineAndTheInformationBox)
{
    TSnapSession session(OneScreen(), smRect);
    session.Start({100, 100});
    session.Click({100, 100});
    session.MouseMove({900, 700});
    // Draining the dirty region here makes the next call report only what the one-pixel move
    // changed.
    session.TakeDirty();
    session.MouseMove({901, 702});
    const QRegion dirty = session.TakeDirty();
    EXPECT_TRUE(dirty.contains(QPoint(901, 400))); // the right edge moved
    EXPECT_TRUE(dirty.contains(session.InfoRect().center()));
    EXPECT_FALSE(dirty.contains(QPoint(500, 400))); // the inside stays
    qint64 area = 0;
    for (const QRect& r : dirty)
        area += qint64(r.width()) * r.height();
    // The repainted area stays under a tenth of the screen, 207360 pixels, so the whole overlay is
    // not redrawn.
    EXPECT_LT(area, 1920 * 1080 / 10);
}

} // namespace
