// Screen capture on the X server of DISPLAY (run under Xvfb at 1920 × 1080 and 3840 × 2160):
// from the start of a rectangle capture to the overlay painted with the frozen screen, also
// started by its hot key pressed through XTEST, beside the reference of one plain
// xcb_get_image of the whole root in the same run.
#include "capture/ImageSnap.h"
#include "capture/X11Desktop.h"
#include "capture/X11Hotkeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_capture";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// Ends the overlay as soon as its first paint is done, noting when that was.
class TFirstPaint : public QObject {
public:
    QElapsedTimer* Clock = nullptr;
    qint64 PaintedNs = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || PaintedNs >= 0) return false;
        static_cast<QObject*>(watched)->event(event);
        PaintedNs = Clock->nsecsElapsed();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &escape);
        return true;
    }
};

void BM_CaptureToOverlayShown(benchmark::State& state)
{
    EnsureApplication();
    THyImageSnap snap(std::make_unique<TX11Desktop>());
    const QRect screen = snap.Desktop()->Screens().value(0).Native;
    for (auto _ : state) {
        QElapsedTimer clock;
        TFirstPaint painted;
        painted.Clock = &clock;
        snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>& overlays) {
            for (TfrmSnapScreen* overlay : overlays)
                overlay->installEventFilter(&painted);
        };
        clock.start();
        snap.SnapArea(smRect, false);
        if (painted.PaintedNs < 0) {
            state.SkipWithError("the overlay was never painted");
            break;
        }
        state.SetIterationTime(double(painted.PaintedNs) / 1e9);
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
}
BENCHMARK(BM_CaptureToOverlayShown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The key code of a keysym on the server's current keyboard mapping.
uint8_t KeyCodeOf(xcb_connection_t* c, uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode, count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, uint8_t(first), uint8_t(count)), nullptr);
    uint8_t code = 0;
    for (int i = 0; map && i < count * map->keysyms_per_keycode && code == 0; ++i)
        if (xcb_get_keyboard_mapping_keysyms(map)[i] == keysym)
            code = uint8_t(first + i / map->keysyms_per_keycode);
    free(map);
    return code;
}

// From Ctrl+Shift+S pressed through XTEST (as a user's hand would) to the overlay painted: the
// grab's press read from the server, the capture queued as the window queues it, then as above.
void BM_HotkeyToOverlayShown(benchmark::State& state)
{
    EnsureApplication();
    THyImageSnap snap(std::make_unique<TX11Desktop>());
    TX11Hotkeys keys;
    if (keys.Grab(5, hmCtrl | hmShift, 'S') != THotkeyResult::Grabbed) {
        state.SkipWithError("Ctrl+Shift+S could not be grabbed");
        return;
    }
    QElapsedTimer clock;
    TFirstPaint painted;
    painted.Clock = &clock;
    snap.OnOverlayShown = [&](const QList<TfrmSnapScreen*>& overlays) {
        for (TfrmSnapScreen* overlay : overlays)
            overlay->installEventFilter(&painted);
    };
    keys.OnPressed = [&](int) {
        QMetaObject::invokeMethod(
            &snap, [&] { snap.SnapArea(smRect, false); }, Qt::QueuedConnection);
    };
    xcb_connection_t* hand = xcb_connect(nullptr, nullptr);
    const uint8_t control = KeyCodeOf(hand, 0xffe3), shift = KeyCodeOf(hand, 0xffe1),
                  s = KeyCodeOf(hand, 's');
    auto key = [&](uint8_t code, bool down) {
        xcb_test_fake_input(hand, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    };
    const QRect screen = snap.Desktop()->Screens().value(0).Native;
    for (auto _ : state) {
        painted.PaintedNs = -1;
        key(control, true);
        key(shift, true);
        clock.start();
        key(s, true);
        key(s, false);
        key(shift, false);
        key(control, false);
        xcb_flush(hand);
        QElapsedTimer limit;
        limit.start();
        while (painted.PaintedNs < 0 && limit.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (painted.PaintedNs < 0) {
            state.SkipWithError("the overlay was never painted");
            break;
        }
        state.SetIterationTime(double(painted.PaintedNs) / 1e9);
        // The overlay closes (Escape) inside SnapArea; let its loop end.
        QCoreApplication::processEvents();
    }
    xcb_disconnect(hand);
    state.SetLabel(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
}
BENCHMARK(BM_HotkeyToOverlayShown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference: the whole root in one get-image, nothing else.
void BM_PlainRootGetImage(benchmark::State& state)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (auto _ : state) {
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, ~0u),
            nullptr);
        benchmark::DoNotOptimize(image);
        free(image);
    }
    state.SetLabel(std::to_string(screen->width_in_pixels) + "x" +
                   std::to_string(screen->height_in_pixels));
    xcb_disconnect(c);
}
BENCHMARK(BM_PlainRootGetImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
