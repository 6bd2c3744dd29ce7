// Screen capture on the X server of DISPLAY (run under Xvfb at 1920 × 1080 and 3840 × 2160):
// from the start of a rectangle capture to the overlay painted with the frozen screen, beside
// the reference of one plain xcb_get_image of the whole root in the same run.
#include "capture/ImageSnap.h"
#include "capture/X11Desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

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
