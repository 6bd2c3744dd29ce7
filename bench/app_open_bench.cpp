// Opening a 24-megapixel JPEG in the main window until its first full paint, beside decoding
// the same file alone. Runs on Qt's offscreen platform.
#include "app/MainWindow.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "app/panels/AdjustPanel.h"
#include "appcore/Globals.h"
#include "appcore/StartUp.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"
#include "shapes/RowCells.h"
#include "support/EngineDocuments.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QRegion>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct BenchWorld {
    QTemporaryDir temp;
    QString jpeg;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TfrmZorozOvarav> window;
};

// A photo-like picture: smooth colour fields with fine noise, so the JPEG has the entropy of
// a real photo.
TBitmap32 PhotoLikePicture()
{
    TBitmap32 picture(kWidth, kHeight);
    QRandomGenerator random(12345);
    for (int y = 0; y < kHeight; ++y) {
        TColor32* line = picture.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double u = x / double(kWidth), v = y / double(kHeight);
            const int noise = int(random.bounded(24)) - 12;
            const int r = int(120 + 100 * std::sin(u * 9 + v * 3)) + noise;
            const int g = int(130 + 90 * std::cos(v * 7 - u * 2)) + noise;
            const int b = int(140 + 80 * std::sin((u + v) * 5)) + noise;
            line[x] = Color32(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return picture;
}

BenchWorld& World()
{
    static BenchWorld* world = [] {
        auto* w = new BenchWorld;
        const QString root = w->temp.path();
        for (const char* sub : {"config", "home", "runtime", "app", "data"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
        static int argc = 1;
        static char name[] = "bench_app_open";
        static char* argv[] = {name, nullptr};
        w->app = std::make_unique<QApplication>(argc, argv);
        InitGlobals(ProgramProductTag(), root + QStringLiteral("/data"),
                    root + QStringLiteral("/app/"));
        w->jpeg = root + QStringLiteral("/photo.jpg");
        SaveBitmap32ToFile(PhotoLikePicture(), w->jpeg, ifJpg, 9);
        MessageHooks().Ask = [](QWidget*, const QString&, bool, bool) { return TAnswer::No; };
        w->window = std::make_unique<TfrmZorozOvarav>();
        w->window->resize(1280, 800);
        w->window->show();
        QApplication::processEvents();
        return w;
    }();
    return *world;
}

void BM_DecodeJpeg24MP(benchmark::State& state)
{
    BenchWorld& world = World();
    for (auto _ : state) {
        bool transparent = false;
        int bits = 0;
        auto picture = LoadImageToBitmap32(world.jpeg, transparent, bits);
        benchmark::DoNotOptimize(picture->Bits());
    }
}
BENCHMARK(BM_DecodeJpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtDecodeJpeg24MP(benchmark::State& state)
{
    BenchWorld& world = World();
    for (auto _ : state) {
        QImageReader reader(world.jpeg);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QtDecodeJpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenJpeg24MPUntilFirstPaint(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    for (auto _ : state) {
        state.PauseTiming();
        // The photo opens fresh: its entry is closed first (beside a new picture, since the
        // last entry stays).
        if (window.OpenFiles().IndexOf(world.jpeg, false) >= 0) {
            if (window.OpenFiles().Count() < 2) window.NewPicture();
            window.CloseDocument(window.OpenFiles().IndexOf(world.jpeg, false), false);
        }
        QApplication::processEvents();
        state.ResumeTiming();
        if (!window.OpenImageFile(world.jpeg)) state.SkipWithError("the picture did not open");
        // The first full paint of the view.
        window.View()->viewport()->repaint();
    }
}
BENCHMARK(BM_OpenJpeg24MPUntilFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of opening after decoding: the engine built on the decoded picture, its view bitmap
// composed.
void BM_EngineFromDecodedPicture24MP(benchmark::State& state)
{
    BenchWorld& world = World();
    bool transparent = false;
    int bits = 0;
    const auto picture = LoadImageToBitmap32(world.jpeg, transparent, bits);
    for (auto _ : state) {
        TImgView32 view;
        TImageDrawSource source;
        source.Owner = &view;
        source.ImageFile = world.jpeg;
        source.Picture = picture.get();
        source.Bpp = bits;
        TImageDraw engine(source);
        engine.InitBitmap();
        engine.Draw();
        benchmark::DoNotOptimize(view.Bitmap().Bits());
    }
}
BENCHMARK(BM_EngineFromDecodedPicture24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scrolling and zooming repaint only what is visible: one full repaint of the view.
void BM_RepaintView24MP(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    if (window.FileName() != world.jpeg) window.OpenImageFile(world.jpeg);
    window.SetZoom(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        window.View()->ScrollBy((step++ % 2) ? 40 : -40, 0);
        window.View()->viewport()->repaint();
    }
}
BENCHMARK(BM_RepaintView24MP)->Arg(10)->Arg(100)->Arg(1600)->Unit(benchmark::kMillisecond);

void SendMouse(QWidget* port, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &event);
}

// Counts the view pixels repainted while it lives: the sum over every paint of the view (each
// pixel as often as it is painted) and the union of what was painted.
class PaintedArea : public QObject {
public:
    PaintedArea() { World().window->View()->viewport()->installEventFilter(this); }
    ~PaintedArea() override { World().window->View()->viewport()->removeEventFilter(this); }
    PaintedArea(const PaintedArea&) = delete;
    PaintedArea& operator=(const PaintedArea&) = delete;

    long long Sum = 0;
    QRegion Union;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& r : region)
                Sum += qint64(r.width()) * r.height();
            Union += region;
        }
        return false;
    }
};

long long AreaOf(const QRegion& region)
{
    long long area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

// At fit-to-window zoom with 50 objects: one step of dragging an object with the mouse (the
// engine moves it and recomposes its areas, the view repaints what changed), beside a full
// repaint of the view.
void BM_DragStepAtFit24MP(benchmark::State& state)
{
    PaintedArea painted;
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    if (window.FileName() != world.jpeg) window.OpenImageFile(world.jpeg);
    TImageDraw& engine = *window.ImageDraw();
    if (engine.ShapeCount() == 0) AddSpreadRectangles(engine, 50);
    window.FitToWindow();
    engine.Draw();
    QApplication::processEvents();
    QWidget* port = window.View()->viewport();
    const TImgView32& model = window.View()->View();
    // The first rectangle has no fill: it is taken by its left edge.
    const TRect frame = SpreadRectangleFrame(0, kWidth, kHeight);
    const int y = (frame.Top + frame.Bottom) / 2;
    QPoint at(model.BitmapToScreenX(frame.Left), model.BitmapToScreenY(y));
    SendMouse(port, QEvent::MouseButtonPress, at);
    int step = 0;
    for (auto _ : state) {
        at += QPoint((step++ % 2) ? -3 : 3, 1);
        SendMouse(port, QEvent::MouseMove, at);
        QApplication::processEvents(); // the repaint of what changed
    }
    SendMouse(port, QEvent::MouseButtonRelease, at);
    QApplication::processEvents();
    state.counters["painted_px_per_step"] =
        benchmark::Counter(double(painted.Sum), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragStepAtFit24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's part of the same drag step alone: moving the object and recomposing its areas.
void BM_DragStepEngineOnly24MP(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    if (window.FileName() != world.jpeg) window.OpenImageFile(world.jpeg);
    TImageDraw& engine = *window.ImageDraw();
    if (engine.ShapeCount() == 0) AddSpreadRectangles(engine, 50);
    engine.Draw();
    const TRect frame = SpreadRectangleFrame(0, kWidth, kHeight);
    TImgShape* shape = engine.ShapeById(1);
    engine.ClickShape(selOne, 1);
    shape->ResetStart();
    const int y = (frame.Top + frame.Bottom) / 2;
    int x = frame.Left;
    int step = 0;
    for (auto _ : state) {
        const int next = x + ((step++ % 2) ? -15 : 15);
        engine.MoveShape(TPointerState{}, x, y, next, y);
        x = next;
    }
}
BENCHMARK(BM_DragStepEngineOnly24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRepaintAtFit24MP(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    if (window.FileName() != world.jpeg) window.OpenImageFile(world.jpeg);
    window.FitToWindow();
    for (auto _ : state)
        window.View()->viewport()->repaint();
}
BENCHMARK(BM_FullRepaintAtFit24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// At fit-to-window zoom: one brush stroke of 100 dabs (press, then a move per dab, release),
// 40 picture pixels wide, the view repainting after each event. Beside the time, the view
// pixels repainted (the sum over the paints and their union) and the screen area the dabs
// cover.
void BM_BrushStroke100DabsAtFit24MP(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    if (window.FileName() != world.jpeg) window.OpenImageFile(world.jpeg);
    window.FitToWindow();
    window.SetTool(shBrush);
    TImageDraw* engine = window.ImageDraw();
    TDataTable* tools = engine ? engine->PropDT() : nullptr;
    if (!tools || tools->ItemCount() <= int(shBrush)) {
        state.SkipWithError("no brush settings");
        return;
    }
    constexpr int kDabWidth = 40;
    // The brush lays a dab every kDabWidth / 4 + 1 picture pixels.
    constexpr int kDabStep = kDabWidth / 4 + 1;
    SetCellInt(*tools->Items(int(shBrush)), ToolPropertyCells::cellOutWidth, kDabWidth);
    QApplication::processEvents();
    QWidget* port = window.View()->viewport();
    const TImgView32& model = window.View()->View();
    long long painted = 0, paintedUnion = 0, dabs = 0;
    int stroke = 0;
    for (auto _ : state) {
        // Each stroke a little lower, so none repaints only what the last one painted.
        const int y = kHeight / 4 + (stroke++ % 50) * kDabWidth;
        const int x0 = kWidth / 4;
        PaintedArea area;
        const auto screenAt = [&](int x) {
            return QPoint(model.BitmapToScreenX(x + 0.5), model.BitmapToScreenY(y + 0.5));
        };
        SendMouse(port, QEvent::MouseButtonPress, screenAt(x0));
        QApplication::processEvents();
        for (int i = 1; i < 100; ++i) {
            SendMouse(port, QEvent::MouseMove, screenAt(x0 + i * kDabStep));
            QApplication::processEvents();
        }
        const QPoint last = screenAt(x0 + 99 * kDabStep);
        SendMouse(port, QEvent::MouseButtonRelease, last);
        QApplication::processEvents();
        state.PauseTiming();
        // The dabs' squares (picture pixels, centred on the pointer) on screen.
        const QPointF first = model.ScreenToBitmap(screenAt(x0).x(), screenAt(x0).y());
        const QPointF end = model.ScreenToBitmap(last.x(), last.y());
        const int left = int(std::floor(first.x())) - kDabWidth / 2;
        const int right = int(std::floor(end.x())) - kDabWidth / 2 + kDabWidth;
        const int top = int(std::floor(first.y())) - kDabWidth / 2;
        const QRect dabScreen(
            QPoint(model.BitmapToScreenX(left), model.BitmapToScreenY(top)),
            QPoint(model.BitmapToScreenX(right) - 1, model.BitmapToScreenY(top + kDabWidth) - 1));
        dabs += qint64(dabScreen.width()) * dabScreen.height();
        painted += area.Sum;
        paintedUnion += AreaOf(area.Union);
        window.UndoStep();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const double strokes = double(state.iterations());
    state.counters["dab_px"] = double(dabs) / strokes;
    state.counters["painted_px"] = double(painted) / strokes;
    state.counters["painted_union_px"] = double(paintedUnion) / strokes;
    state.counters["union_per_dab_area"] = dabs ? double(paintedUnion) / double(dabs) : 0;
}
BENCHMARK(BM_BrushStroke100DabsAtFit24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// At fit-to-window zoom: one step of dragging the brightness slider (the live preview of what
// the view shows, the view repainting what changed).
void BM_AdjustSliderStepAtFit24MP(benchmark::State& state)
{
    PaintedArea painted;
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    if (window.FileName() != world.jpeg) window.OpenImageFile(world.jpeg);
    window.FitToWindow();
    QApplication::processEvents();
    auto* panel = window.findChild<TAdjustPanel*>(QStringLiteral("pnlAdjust"));
    if (!panel) {
        state.SkipWithError("no adjustment panel");
        return;
    }
    TAdjustAmounts amounts;
    int step = 0;
    for (auto _ : state) {
        amounts.Brightness = (step++ % 2) ? 20 : 30;
        emit panel->adjusting(amounts);
        QApplication::processEvents();
    }
    state.counters["painted_px_per_step"] =
        benchmark::Counter(double(painted.Sum), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AdjustSliderStepAtFit24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
