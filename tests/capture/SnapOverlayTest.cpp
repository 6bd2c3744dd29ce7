// The capture windows against a fake desktop: one overlay per screen driven by mouse and key
// events (native pixels on a 2× screen), the modes a session without window positions
// refuses, and the countdown, which counts down and closes.
#include "capture/ImageSnap.h"

#include "capture/DelayTimeForm.h"
#include "capture/FakeDesktop.h"
#include "support/SamePixels.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A 1× screen of 400 × 300 and a 2× screen of 800 × 600 native pixels right of it.
std::unique_ptr<TFakeDesktop> TwoScreens()
{
    return std::make_unique<TFakeDesktop>(
        QList<TDesktopScreen>{TFakeDesktop::Screen(QRect(0, 0, 400, 300)),
                              TFakeDesktop::Screen(QRect(400, 0, 800, 600), 2.0)});
}

TEST(SnapOverlay, RectangleAcrossTwoScreensInNativePixels)
{
    auto desktop = TwoScreens();
    TFakeDesktop& fake = *desktop;
    fake.PointerAt = {100, 100};
    THyImageSnap snap(std::move(desktop));
    QList<QRect> geometries;
    snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>& overlays) {
        for (TfrmSnapScreen* overlay : overlays)
            geometries.append(overlay->geometry());
        // From (350, 50) on the first screen to native (600, 250) on the second: its
        // logical (100, 125) is native (400 + 200, 250).
        QTest::mouseMove(overlays[0], QPoint(350, 50));
        QTest::mousePress(overlays[0], Qt::LeftButton, {}, QPoint(350, 50));
        QTest::mouseMove(overlays[1], QPoint(100, 125));
        QTest::mousePress(overlays[1], Qt::LeftButton, {}, QPoint(100, 125));
    };
    ASSERT_TRUE(snap.SnapArea(smRect, false));
    EXPECT_EQ(geometries, (QList<QRect>{QRect(0, 0, 400, 300), QRect(400, 0, 400, 300)}));
    EXPECT_TRUE(SamePixels(snap.Bitmap(), fake.Grab(QRect(350, 50, 251, 201))));
}

TEST(SnapOverlay, KeysAndButtonsEndTheCapture)
{
    struct Case {
        TSnapMode Mode;
        std::function<void(TfrmSnapScreen*)> Drive;
        bool Confirmed;
    };
    const Case cases[] = {
        {smRect, [](TfrmSnapScreen* o) { QTest::keyClick(o, Qt::Key_Escape); }, false},
        {smPolygon,
         [](TfrmSnapScreen* o) {
             QTest::mouseRelease(o, Qt::RightButton, {}, {5, 5});
         },
         false},
        {smPickColor,
         [](TfrmSnapScreen* o) {
             QTest::mousePress(o, Qt::LeftButton, {}, {5, 5});
         },
         false},
        // Enter at the pointer, three nudges right, Enter: a 4 × 1 rectangle.
        {smRect,
         [](TfrmSnapScreen* o) {
             QTest::keyClick(o, Qt::Key_Return);
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(o, Qt::Key_Right);
             QTest::keyClick(o, Qt::Key_Return);
         },
         true},
        // Three corners and a double click on the last.
        {smPolygon,
         [](TfrmSnapScreen* o) {
             QTest::mousePress(o, Qt::LeftButton, {}, {10, 10});
             QTest::mousePress(o, Qt::LeftButton, {}, {60, 10});
             QTest::mousePress(o, Qt::LeftButton, {}, {10, 60});
             QTest::mouseDClick(o, Qt::LeftButton, {}, {10, 60});
         },
         true},
    };
    for (const Case& c : cases) {
        auto desktop = TwoScreens();
        desktop->PointerAt = {20, 20};
        TFakeDesktop& fake = *desktop;
        THyImageSnap snap(std::move(desktop));
        snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>& overlays) {
            c.Drive(overlays[0]);
            // A run the events did not end is cancelled here, and fails below.
            if (!overlays.isEmpty()) QTest::mouseRelease(overlays[0], Qt::RightButton);
        };
        EXPECT_EQ(snap.SnapArea(c.Mode, false), c.Confirmed) << c.Mode;
        if (c.Mode == smRect && c.Confirmed) {
            EXPECT_EQ(fake.PointerAt, QPoint(23, 20)); // the nudges moved the real pointer
            EXPECT_EQ(snap.Bitmap().Width(), 4);
            EXPECT_EQ(snap.Bitmap().Height(), 1);
        }
        if (c.Mode == smPolygon && c.Confirmed) {
            EXPECT_EQ(snap.Bitmap().Width(), 51);
        }
    }
}

TEST(SnapOverlay, SessionWithoutWindowPositionsRefusesWindowModes)
{
    auto desktop = TwoScreens();
    desktop->WindowsKnown = false;
    desktop->MenuList = {TDesktopWindow{1, QRect(10, 10, 100, 100)}};
    THyImageSnap snap(std::move(desktop));
    for (TSnapMode mode : {smWindow, smActiveWindow, smMenu})
        EXPECT_FALSE(snap.Available(mode));
    for (TSnapMode mode : {smRect, smPolygon, smFixRect, smFullScreen, smPickColor})
        EXPECT_TRUE(snap.Available(mode));
    bool found = true;
    EXPECT_FALSE(snap.SnapMenu(false, found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(snap.SnapArea(smWindow, false));
    ASSERT_TRUE(snap.SnapFullScreen(false));
    EXPECT_EQ(snap.Bitmap().Width(), 1200);

    THyImageSnap none(nullptr);
    EXPECT_FALSE(none.SnapFullScreen(false));
    EXPECT_FALSE(none.SnapArea(smRect, false));
}

// Whether it takes the focus shows only on a real display (X11 test).
TEST(SnapOverlay, CountdownCountsDownToOneAndCloses)
{
    THyImageSnap snap(TwoScreens());
    snap.CountdownStart = 3;
    snap.CountdownTickMs = 20;
    QList<QString> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* countdown = qobject_cast<TfrmDelayTime*>(top);
                countdown && countdown->isVisible()) {
                const QString count =
                    countdown->findChild<QLabel*>(QStringLiteral("lblTime"))->text();
                if (seen.isEmpty() || seen.last() != count) seen.append(count);
                EXPECT_EQ(countdown->findChild<QLabel*>(QStringLiteral("lblMsg"))->text(),
                          QStringLiteral("Open the menu"));
                EXPECT_TRUE(countdown->testAttribute(Qt::WA_ShowWithoutActivating));
                EXPECT_TRUE(countdown->windowFlags() & Qt::WindowDoesNotAcceptFocus);
            }
    });
    watch.start(5);
    snap.ShowCountdown(QStringLiteral("Open the menu"));
    watch.stop();
    EXPECT_EQ(seen.first(), QStringLiteral("3"));
    EXPECT_EQ(seen.last(), QStringLiteral("1"));
}

} // namespace
