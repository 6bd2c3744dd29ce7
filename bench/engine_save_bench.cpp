// Saving a document: a 24-megapixel photo-like picture opened from a PNG file, with 50
// rectangles over it. Save writes the sidecar (the objects, and the working raster deflated
// on every core; the original is the picture file's own bytes) and then the composed picture
// as PNG. The reference row saves the same picture alone as PNG, the way a picture without
// objects is saved. Save should take at most twice the reference.
// Times are wall-clock; `picture_bytes` and `sidecar_bytes` are the sizes of the files written.
#include "engine/ImageDraw.h"
#include "imaging/ImageSave.h"
#include "support/EngineDocuments.h"
#include "support/PhotoPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kObjects = 50;

const TBitmap32& Photo()
{
    static const TBitmap32 photo = MakePhotoPicture(kWidth, kHeight);
    return photo;
}

QString TempFile(const char* name) { return QDir::temp().filePath(QString::fromLatin1(name)); }

double FileSize(const QString& path) { return double(QFileInfo(path).size()); }

void BM_Ref_PngSaveOfThePicture(benchmark::State& state)
{
    const QString file = TempFile("pe_bench_picture.png");
    for (auto _ : state) {
        if (!SaveBitmap32ToFile(Photo(), file, ifPng, 0)) {
            state.SkipWithError("the picture was not saved");
            return;
        }
    }
    state.counters["picture_bytes"] = FileSize(file);
    QFile::remove(file);
}
BENCHMARK(BM_Ref_PngSaveOfThePicture)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveDocument(benchmark::State& state)
{
    const QString file = TempFile("pe_bench_document.png");
    const QString sidecar = file + QStringLiteral(".vexa");
    QFile::remove(sidecar);
    if (!SaveBitmap32ToFile(Photo(), file, ifPng, 0)) {
        state.SkipWithError("the picture file was not written");
        return;
    }
    TImageDrawSource source;
    source.ImageFile = file;
    source.Picture = &Photo();
    TImageDraw engine(source);
    engine.InitBitmap();
    AddSpreadRectangles(engine, kObjects);
    engine.Draw();
    for (auto _ : state) {
        const TSaveResult result = engine.Save();
        if (!result.Written || !result.SidecarWritten) {
            state.SkipWithError("the document was not saved");
            return;
        }
    }
    state.counters["picture_bytes"] = FileSize(file);
    state.counters["sidecar_bytes"] = FileSize(sidecar);
    QFile::remove(file);
    QFile::remove(sidecar);
}
BENCHMARK(BM_SaveDocument)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
