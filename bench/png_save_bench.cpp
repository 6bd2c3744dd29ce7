// Saving a 6000 x 4000 photo-like picture as PNG: our writer beside Qt's PNG writer (the
// reference row, the way pictures were saved before), both through QSaveFile into the
// temporary folder. The picture has a smooth sky, a textured ground, soft light and sensor
// grain, so it compresses the way camera pictures do, neither flat nor pure noise.
// Times are wall-clock (our writer spreads over the cores); `cpu_s` is the process's CPU time
// per save, `bytes` the file size, `threads` the threads our writer used. The level rows show
// what each zlib level costs and gives (level 0 stores: the cost of everything but compression).
#include "imaging/ImageSave.h"
#include "imaging/ParallelRanges.h"
#include "imaging/PngWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

TBitmap32 MakePhoto()
{
    TBitmap32 b(kWidth, kHeight);
    // Separable and diagonal waves from tables: texture without a sine per pixel.
    std::vector<float> waveX(kWidth), waveY(kHeight), diagonal(kWidth + kHeight);
    for (int x = 0; x < kWidth; ++x)
        waveX[x] = float(std::sin(x / 37.0) + 0.5 * std::sin(x / 5.3));
    for (int y = 0; y < kHeight; ++y)
        waveY[y] = float(std::sin(y / 53.0) + 0.5 * std::sin(y / 7.1));
    for (int i = 0; i < kWidth + kHeight; ++i)
        diagonal[i] = float(std::sin(i / 19.0));
    const int horizon = kHeight * 2 / 5;
    std::mt19937 rng(7);
    std::normal_distribution<float> grain(0.0f, 2.0f);
    for (int y = 0; y < kHeight; ++y) {
        TColor32* row = b.ScanLine(y);
        const bool sky = y < horizon;
        for (int x = 0; x < kWidth; ++x) {
            const float dx = float(x - kWidth * 0.7f) / kWidth,
                        dy = float(y - kHeight * 0.2f) / kHeight;
            const float light = 60.0f * std::exp(-8.0f * (dx * dx + dy * dy));
            float r, g, bl;
            if (sky) {
                const float t = float(y) / float(horizon);
                r = 90 + 60 * t + light;
                g = 140 + 40 * t + light;
                bl = 230 - 30 * t + light * 0.5f;
            } else {
                const float t = float(y - horizon) / float(kHeight - horizon);
                const float texture = 14 * waveX[x] * waveY[y] + 9 * diagonal[x + y];
                r = 70 + 40 * t + texture + light * 0.5f;
                g = 110 - 30 * t + texture * 1.2f + light * 0.5f;
                bl = 40 + 20 * t + texture * 0.6f;
            }
            const float n = grain(rng);
            auto channel = [](float v) { return unsigned(std::clamp(std::lround(v), 0L, 255L)); };
            row[x] = Color32(channel(r + n), channel(g + n), channel(bl + n * 1.2f));
        }
    }
    return b;
}

const TBitmap32& Photo(bool alpha)
{
    static const TBitmap32 opaque = MakePhoto();
    // The same picture with a soft vignette of alpha.
    static const TBitmap32 transparent = [] {
        TBitmap32 b = opaque;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int edge = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
                b.SetPixel(x, y, SetAlpha(b.Pixel(x, y), unsigned(std::min(255, edge / 2))));
            }
        return b;
    }();
    return alpha ? transparent : opaque;
}

QString OutputFile() { return QDir::temp().filePath(QStringLiteral("pe_bench_save.png")); }

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <typename Save> void TimeSaves(benchmark::State& state, Save save)
{
    double cpu = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        if (!save()) {
            state.SkipWithError("the picture was not saved");
            return;
        }
        cpu += CpuSeconds() - start;
    }
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["bytes"] = double(QFileInfo(OutputFile()).size());
}

// Qt's PNG writer, as saving worked before our writer: RGB888 for opaque kinds, ARGB32 with
// its straight alpha otherwise, encoded in memory and written through QSaveFile.
bool SaveWithQt(const TBitmap32& bitmap, bool alpha)
{
    const QImage view = bitmap.AsQImage();
    const QImage image = alpha ? view : view.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return false;
    QSaveFile file(OutputFile());
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Argument: 1 keeps alpha.
void BM_Ref_QtPngSave(benchmark::State& state)
{
    const bool alpha = state.range(0) == 1;
    const TBitmap32& photo = Photo(alpha);
    TimeSaves(state, [&] { return SaveWithQt(photo, alpha); });
}

void BM_PngSave(benchmark::State& state)
{
    const bool alpha = state.range(0) == 1;
    const TBitmap32& photo = Photo(alpha);
    TimeSaves(state,
              [&] { return SaveBitmap32ToFile(photo, OutputFile(), ifPng, alpha ? -1 : 0); });
    state.counters["threads"] = DefaultThreadCount();
}

// Our writer at each zlib level, opaque, through QSaveFile like a save.
void BM_PngSaveAtLevel(benchmark::State& state)
{
    const TBitmap32& photo = Photo(false);
    TPngOptions options;
    options.Level = int(state.range(0));
    TimeSaves(state, [&] {
        QByteArray bytes;
        if (!EncodePng(photo, options, bytes)) return false;
        QSaveFile file(OutputFile());
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
               file.commit();
    });
}

} // namespace

BENCHMARK(BM_Ref_QtPngSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngSaveAtLevel)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->UseRealTime();
