// Saving a 6000 x 4000 photo-like picture as PNG: our writer beside Qt's PNG writer (the
// reference row, the way pictures were saved before), both through QSaveFile into the
// temporary folder. The picture is photo-like (support/PhotoPicture.h).
// Times are wall-clock (our writer spreads over the cores); `cpu_s` is the process's CPU time
// per save, `bytes` the file size, `threads` the threads our writer used. The level rows show
// what each zlib level costs and gives (level 0 stores: the cost of everything but compression).
#include "imaging/ImageSave.h"
#include "imaging/ParallelRanges.h"
#include "imaging/PngWriter.h"
#include "support/PhotoPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

const TBitmap32& Photo(bool alpha)
{
    const TBitmap32& opaque = Photo24();
    // The same picture with a soft vignette of alpha.
    static const TBitmap32 transparent = [] {
        TBitmap32 b = Photo24();
        for (int y = 0; y < kPhotoHeight; ++y)
            for (int x = 0; x < kPhotoWidth; ++x) {
                const int edge = std::min({x, y, kPhotoWidth - 1 - x, kPhotoHeight - 1 - y});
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
