// Saving a document: a 24-megapixel photo-like picture opened from a PNG file, with 50
// rectangles over it. Save writes the sidecar (the objects, and the working raster deflated
// on every core; the original is the picture file's own bytes) and then the composed picture
// as PNG. The reference row saves the same picture alone as PNG, the way a picture without
// objects is saved. Save should take at most twice the reference.
// The last rows are the part of Save that the reference does not do: the working raster
// deflated into its sidecar block, at the sidecar's level and at each zlib level.
// Times are wall-clock; `cpu_s` is the process's CPU time per save (all threads),
// `picture_bytes` and `sidecar_bytes` the sizes of the files written.
#include "engine/ImageDraw.h"
#include "engine/SidecarBlocks.h"
#include "imaging/ImageSave.h"
#include "imaging/ParallelDeflate.h"
#include "support/EngineDocuments.h"
#include "support/PhotoPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

constexpr int kObjects = 50;

QString TempFile(const char* name) { return QDir::temp().filePath(QString::fromLatin1(name)); }

double FileSize(const QString& path) { return double(QFileInfo(path).size()); }

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs save once per iteration; false from it ends the benchmark with an error.
template <typename Save> bool TimeSaves(benchmark::State& state, Save save)
{
    double cpu = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        if (!save()) {
            state.SkipWithError("not saved");
            return false;
        }
        cpu += CpuSeconds() - start;
    }
    state.counters["cpu_s"] = cpu / double(state.iterations());
    return true;
}

void BM_Ref_PngSaveOfThePicture(benchmark::State& state)
{
    const QString file = TempFile("pe_bench_picture.png");
    if (!TimeSaves(state, [&] { return SaveBitmap32ToFile(Photo24(), file, ifPng, 0); })) return;
    state.counters["picture_bytes"] = FileSize(file);
    QFile::remove(file);
}
BENCHMARK(BM_Ref_PngSaveOfThePicture)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveDocument(benchmark::State& state)
{
    const QString file = TempFile("pe_bench_document.png");
    const QString sidecar = file + QStringLiteral(".vexa");
    QFile::remove(sidecar);
    if (!SaveBitmap32ToFile(Photo24(), file, ifPng, 0)) {
        state.SkipWithError("the picture file was not written");
        return;
    }
    TImageDrawSource source;
    source.ImageFile = file;
    source.Picture = &Photo24();
    TImageDraw engine(source);
    engine.InitBitmap();
    AddSpreadRectangles(engine, kObjects);
    engine.Draw();
    if (!TimeSaves(state, [&] {
            const TSaveResult result = engine.Save();
            return result.Written && result.SidecarWritten;
        }))
        return;
    state.counters["picture_bytes"] = FileSize(file);
    state.counters["sidecar_bytes"] = FileSize(sidecar);
    QFile::remove(file);
    QFile::remove(sidecar);
}
BENCHMARK(BM_SaveDocument)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SidecarRasterBlock(benchmark::State& state)
{
    QByteArray block;
    TimeSaves(state, [&] {
        block = DeflateBmp32(Photo24());
        return !block.isEmpty();
    });
    state.counters["block_bytes"] = double(block.size());
}
BENCHMARK(BM_SidecarRasterBlock)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same block at each zlib level: what the sidecar's level costs and gives.
void BM_SidecarRasterBlockAtLevel(benchmark::State& state)
{
    QByteArray block;
    TimeSaves(state, [&] {
        block = DeflateZlibParallel(EncodeBmp32(Photo24()), int(state.range(0)));
        return !block.isEmpty();
    });
    state.counters["block_bytes"] = double(block.size());
}
BENCHMARK(BM_SidecarRasterBlockAtLevel)
    ->DenseRange(1, 6)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
