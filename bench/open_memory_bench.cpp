// Memory of opening a 24-megapixel JPEG: the peak the process reaches above the empty program,
// counted in bytes and in pictures (one picture is 6000 x 4000 x 4 bytes), for the whole
// window and for the loader alone. Each measurement runs in a child process of its own, whose
// peak resident size is reset after the empty program has started.
#include "appcore/Globals.h"
#include "app/MainWindow.h"
#include "appcore/StartUp.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"
#include "support/PhotoPicture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kPictureBytes = double(kWidth) * kHeight * 4;

// A field of /proc/self/status in bytes, or -1.
long long StatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak resident size afresh from the current one.
bool ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

struct TPeak {
    long long Peak = -1; // highest resident size above the empty program
    long long Held = -1; // resident size above the empty program once done
};

// Runs `work` in a child process after `prepare`, and measures it from the moment `prepare`
// returned.
TPeak MeasureInChild(const std::function<void()>& prepare, const std::function<void()>& work)
{
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        prepare();
        TPeak result;
        const long long empty = StatusBytes("VmRSS");
        if (ResetPeak()) {
            work();
            result.Peak = StatusBytes("VmHWM") - empty;
            result.Held = StatusBytes("VmRSS") - empty;
        }
        const ssize_t written = write(channel[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(channel[1]);
    TPeak result;
    if (child < 0 || read(channel[0], &result, sizeof result) != sizeof result) result = {};
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return result;
}

const QString& PhotoFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("photo.jpg"));
        SaveBitmap32ToFile(MakePhotoPicture(kWidth, kHeight), p, ifJpg, 9);
        return p;
    }();
    return path;
}

void Report(benchmark::State& state, const TPeak& peak)
{
    if (peak.Peak < 0) {
        state.SkipWithError("the child process could not measure its memory");
        return;
    }
    state.counters["peak_MB"] = double(peak.Peak) / 1e6;
    state.counters["peak_pictures"] = double(peak.Peak) / kPictureBytes;
    state.counters["held_MB"] = double(peak.Held) / 1e6;
    state.counters["held_pictures"] = double(peak.Held) / kPictureBytes;
}

// The window with its blank start picture, then the JPEG opened and painted.
void BM_OpenJpeg24MPInWindowMemory(benchmark::State& state)
{
    const QString jpeg = PhotoFile();
    for (auto _ : state) {
        QTemporaryDir home;
        std::unique_ptr<QApplication> app;
        std::unique_ptr<TfrmZorozOvarav> window;
        const TPeak peak = MeasureInChild(
            [&] {
                const QString root = home.path();
                for (const char* sub : {"config", "home", "runtime", "app", "data"})
                    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
                QFile::setPermissions(root + QStringLiteral("/runtime"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
                qputenv("QT_QPA_PLATFORM", "offscreen");
                qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
                qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
                qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
                static int argc = 1;
                static char name[] = "bench_open_memory";
                static char* argv[] = {name, nullptr};
                app = std::make_unique<QApplication>(argc, argv);
                InitGlobals(ProgramProductTag(), root + QStringLiteral("/data"),
                            root + QStringLiteral("/app/"));
                MessageHooks().Ask = [](QWidget*, const QString&, bool, bool) {
                    return TAnswer::No;
                };
                window = std::make_unique<TfrmZorozOvarav>();
                window->resize(1280, 800);
                window->show();
                window->NewPicture();
                window->View()->viewport()->repaint();
                QApplication::processEvents();
            },
            [&] {
                window->OpenImageFile(jpeg);
                window->View()->viewport()->repaint();
                QApplication::processEvents();
            });
        Report(state, peak);
    }
}
BENCHMARK(BM_OpenJpeg24MPInWindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The loader alone: the decoded picture and what decoding needs besides it.
void BM_DecodeJpeg24MPMemory(benchmark::State& state)
{
    const QString jpeg = PhotoFile();
    for (auto _ : state) {
        const TPeak peak = MeasureInChild([] {},
                                          [&] {
                                              bool transparent = false;
                                              int bits = 0;
                                              const auto picture =
                                                  LoadImageToBitmap32(jpeg, transparent, bits);
                                              benchmark::DoNotOptimize(picture->Bits());
                                          });
        Report(state, peak);
    }
}
BENCHMARK(BM_DecodeJpeg24MPMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
