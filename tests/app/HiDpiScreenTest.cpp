// The main window on a screen of device pixel ratio 2 (Xvfb with QT_SCALE_FACTOR=2): the
// picture at its true zoom with one picture pixel per screen pixel at 100 %, handles at their
// size in widget coordinates, and the real pointer, moved by the X server to any screen
// pixel, naming the picture pixel under it. The screenshot is kept as hidpi-view.png.
#include "WindowFixture.h"

#include "app/ViewCompose.h"
#include "app/ViewWidget.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

namespace {

// Before the QApplication exists: the X11 platform at twice the pixel density.
[[maybe_unused]] const bool PlatformChosen = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

// The X server moves the pointer to that screen pixel, as a mouse would.
void WarpPointer(const QPoint& screenPixel)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0, int16_t(screenPixel.x()),
                     int16_t(screenPixel.y()));
    xcb_flush(connection);
}

using HiDpi = WindowFixture;

TEST_F(HiDpi, PicturePixelsHandlesAndPointerAtPixelRatio2)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QImage picture = GradientPicture(40, 30);
    TfrmZorozOvarav& window = StartWindow({WritePicture(QStringLiteral("gradient.png"), picture)});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ViewWidget& view = *window.View();
    ASSERT_EQ(view.PixelRatio(), 2.0);

    const struct {
        int Percent;
        QList<QPoint> Pixels; // picture pixels checked on the screen and with the pointer
    } zooms[] = {
        {100, {{0, 0}, {1, 0}, {7, 3}, {8, 3}, {39, 29}, {21, 14}}},
        {200, {{0, 0}, {5, 9}, {6, 9}, {39, 29}}},
    };
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.Percent);
        window.SetZoom(zoom.Percent);
        EXPECT_EQ(window.ZoomPercent(), zoom.Percent);
        // Screen pixel of the viewport's top-left corner, and of picture pixel (0, 0).
        const QPoint origin = view.viewport()->mapToGlobal(QPoint(0, 0)) * 2;
        const TViewPlacement device = view.DevicePlacement();
        const int side = zoom.Percent / 100; // screen pixels per picture pixel
        // Shown once the last checked picture pixel reaches the screen at its zoomed place.
        const QPoint lastPixel = zoom.Pixels.back();
        const QPoint lastAt = origin + QPoint(device.OffsetX, device.OffsetY) + lastPixel * side;
        QImage grab;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                grab = window.screen()->grabWindow(0).toImage();
                return grab.rect().contains(lastAt) &&
                       (grab.pixel(lastAt) & 0xFFFFFF) == (picture.pixel(lastPixel) & 0xFFFFFF);
            },
            3000));
        ASSERT_EQ(grab.devicePixelRatio(), 2.0);
        if (zoom.Percent == 100) grab.save(QStringLiteral("hidpi-view.png"));
        for (const QPoint& p : zoom.Pixels) {
            SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
            // Every screen pixel of the picture pixel shows its exact colour.
            for (int dy = 0; dy < side; ++dy)
                for (int dx = 0; dx < side; ++dx) {
                    const QPoint at =
                        origin + QPoint(device.OffsetX, device.OffsetY) + p * side + QPoint(dx, dy);
                    EXPECT_EQ(grab.pixel(at) & 0xFFFFFF, picture.pixel(p) & 0xFFFFFF)
                        << at.x() << "," << at.y();
                }
            // The pointer on the picture pixel's last screen pixel names that picture pixel.
            const QPoint last = origin + QPoint(device.OffsetX, device.OffsetY) + p * side +
                                QPoint(side - 1, side - 1);
            WarpPointer(last);
            const QString named = QStringLiteral("%1, %2").arg(p.x()).arg(p.y());
            EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "lblXY") == named; }, 3000))
                << Text(window, "lblXY").toStdString();
            const QColor c = picture.pixelColor(p);
            EXPECT_EQ(Text(window, "lblARGB"),
                      QStringLiteral("255, %1, %2, %3").arg(c.red()).arg(c.green()).arg(c.blue()));
        }
        // The canvas handle left of and above the picture's corner keeps its size in widget
        // coordinates: 6 of them, 12 screen pixels, each widget pixel on 2 x 2 screen pixels.
        const TViewPlacement logical = view.Placement();
        for (int ly = logical.OffsetY - 6; ly < logical.OffsetY; ++ly)
            for (int lx = logical.OffsetX - 6; lx < logical.OffsetX; ++lx) {
                const TColor32 mark = view.ScreenBuffer().Pixel(lx, ly);
                for (int k = 0; k < 4; ++k) {
                    const QPoint at = origin + QPoint(lx * 2 + k % 2, ly * 2 + k / 2);
                    EXPECT_EQ(grab.pixel(at) & 0xFFFFFF, mark & 0xFFFFFF)
                        << at.x() << "," << at.y();
                }
            }
        EXPECT_EQ(view.ScreenBuffer().Pixel(logical.OffsetX - 6, logical.OffsetY - 6), 0xFF000000u);
        EXPECT_EQ(view.ScreenBuffer().Pixel(logical.OffsetX - 3, logical.OffsetY - 3), 0xFFFFFFFFu);
    }
}

} // namespace
