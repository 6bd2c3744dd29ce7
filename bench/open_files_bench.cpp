// Several pictures open at once, on 24-megapixel photos: coming back to a document (changed
// or not) beside opening the picture fresh, leaving a changed one, the memory ten open photos
// hold, and the longest stall of the event loop while the strip makes ten thumbnails.
// Runs on Qt's offscreen platform.
#include "app/MainWindow.h"
#include "app/WindowServices.h"
#include "appcore/Globals.h"
#include "appcore/StartUp.h"
#include "engine/ImageDraw.h"
#include "imaging/ImageSave.h"
#include "support/EngineDocuments.h"
#include "support/PhotoPicture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct BenchWorld {
    QTemporaryDir temp;
    QStringList photos; // ten 24-megapixel JPEGs
    QString small;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TfrmZorozOvarav> window;
};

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
        static char name[] = "bench_open_files";
        static char* argv[] = {name, nullptr};
        w->app = std::make_unique<QApplication>(argc, argv);
        InitGlobals(ProgramProductTag(), root + QStringLiteral("/data"),
                    root + QStringLiteral("/app/"));
        const TBitmap32 photo = MakePhotoPicture(6000, 4000);
        const QString first = root + QStringLiteral("/photo0.jpg");
        SaveBitmap32ToFile(photo, first, ifJpg, 9);
        w->photos.append(first);
        for (int i = 1; i < 10; ++i) {
            w->photos.append(root + QStringLiteral("/photo%1.jpg").arg(i));
            QFile::copy(first, w->photos.back());
        }
        w->small = root + QStringLiteral("/small.png");
        SaveBitmap32ToFile(MakePhotoPicture(64, 48), w->small, ifPng, 0);
        MessageHooks().Ask = [](QWidget*, const QString&, bool, bool) { return TAnswer::No; };
        MessageHooks().Info = [](QWidget*, const QString&) {};
        w->window = std::make_unique<TfrmZorozOvarav>(QStringList{w->small});
        w->window->resize(1280, 800);
        w->window->show();
        QApplication::processEvents();
        return w;
    }();
    return *world;
}

int IndexOf(const QString& path) { return World().window->OpenFiles().IndexOf(path, false); }

// One brush stroke and three objects, as a user's quick edit.
void Edit(TfrmZorozOvarav& window)
{
    TImageDraw& e = *window.ImageDraw();
    TBitmap32& raster = e.SrcBmp();
    for (int y = 1000; y < 1040; ++y)
        for (int x = 1000; x < 3000; ++x)
            raster.SetPixel(x, y, 0xFFFF0000u);
    e.SetChanged(true);
    AddSpreadRectangles(e, 3);
    e.InitBitmap();
    e.Draw();
    e.SaveUndo();
}

// The photo's entry closed, so it opens fresh.
void ClosePhoto(const QString& photo)
{
    TfrmZorozOvarav& window = *World().window;
    if (IndexOf(photo) < 0) return;
    if (window.OpenFiles().Count() < 2) window.OpenImageFile(World().small);
    window.CloseDocument(IndexOf(photo), false);
}

void BM_OpenPhotoFresh(benchmark::State& state)
{
    BenchWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        ClosePhoto(world.photos[0]);
        world.window->SwitchToDocument(IndexOf(world.small));
        state.ResumeTiming();
        if (!world.window->OpenImageFile(world.photos[0])) state.SkipWithError("not opened");
    }
}
BENCHMARK(BM_OpenPhotoFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// Back to the photo after a look at another picture; Arg(1): the photo was changed.
void BM_SwitchBackToPhoto(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    ClosePhoto(world.photos[0]);
    window.OpenImageFile(world.photos[0]);
    if (state.range(0) == 1) Edit(window);
    for (auto _ : state) {
        state.PauseTiming();
        window.SwitchToDocument(IndexOf(world.small));
        state.ResumeTiming();
        if (!window.SwitchToDocument(IndexOf(world.photos[0]))) state.SkipWithError("no switch");
    }
}
BENCHMARK(BM_SwitchBackToPhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Leaving a changed photo for another picture (its document is kept in memory).
void BM_LeaveChangedPhoto(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    ClosePhoto(world.photos[0]);
    window.OpenImageFile(world.photos[0]);
    Edit(window);
    for (auto _ : state) {
        state.PauseTiming();
        window.SwitchToDocument(IndexOf(world.photos[0]));
        state.ResumeTiming();
        window.SwitchToDocument(IndexOf(world.small));
    }
}
BENCHMARK(BM_LeaveChangedPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Ten photos, each with a stroke and three objects, open at once: the memory held.
void BM_TenChangedPhotosResident(benchmark::State& state)
{
    BenchWorld& world = World();
    TfrmZorozOvarav& window = *world.window;
    for (auto _ : state) {
        for (const QString& photo : world.photos) {
            window.OpenImageFile(photo);
            Edit(window);
        }
        window.SwitchToDocument(IndexOf(world.small));
        state.counters["resident_MB"] = double(ResidentKilobytes()) / 1024;
        for (const QString& photo : world.photos)
            ClosePhoto(photo);
        state.counters["after_closing_MB"] = double(ResidentKilobytes()) / 1024;
    }
}
BENCHMARK(BM_TenChangedPhotosResident)->Iterations(1)->Unit(benchmark::kMillisecond);

// The strip makes the thumbnails of ten photos listed at start (none opened in this run):
// the longest time the event loop did not run.
void BM_ThumbnailsLongestStall(benchmark::State& state)
{
    BenchWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        // A list of ten photos, as a start finds it in OpenFile.db.
        world.window.reset();
        QFile::remove(DataFileName(QStringLiteral("OpenFile.db")));
        {
            auto first = std::make_unique<TfrmZorozOvarav>(QStringList{world.small});
            first->show();
            QApplication::processEvents();
            for (const QString& photo : world.photos)
                first->OpenImageFile(photo);
            first->SwitchToDocument(first->OpenFiles().IndexOf(world.small, false));
            first->close();
        }
        state.ResumeTiming();
        world.window = std::make_unique<TfrmZorozOvarav>();
        world.window->show();
        qint64 longest = 0;
        QElapsedTimer sinceLast, all;
        sinceLast.start();
        all.start();
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceLast.restart()); });
        tick.start();
        auto done = [&] {
            const TOpenFileList& list = world.window->OpenFiles();
            for (int i = 0; i < list.Count(); ++i)
                if (list.At(i).Thumb.isNull()) return false;
            return true;
        };
        while (!done() && all.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.counters["longest_stall_ms"] = double(longest);
        state.counters["all_thumbnails_ms"] = double(all.elapsed());
    }
}
BENCHMARK(BM_ThumbnailsLongestStall)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
