// Picture geometry on a 24-megapixel photo, beside a plain copy of the same picture: quarter
// turns and mirrors, free rotation by 13 degrees as the free rotation draws it, and resizing
// to half size. With libvips' command on the path, its rotate and resize run on one thread
// in the same run as the references.
#include "support/PhotoPicture.h"
#include "support/PlainReferences.h"

#include "imaging/ImageResize.h"
#include "imaging/ImageSave.h"
#include "kit/Transformations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

template <void (TBitmap32::*Op)(TBitmap32&) const> void BM_Turn(benchmark::State& state)
{
    const TBitmap32& photo = Photo24();
    for (auto _ : state) {
        TBitmap32 out;
        (photo.*Op)(out);
        benchmark::DoNotOptimize(out.Bits());
    }
}

void BM_FreeRotate13(benchmark::State& state)
{
    // As the free rotation does it: draft sampling, a transparent edge, centred in the
    // turned bounds.
    TBitmap32 source(Photo24());
    source.SetResampler(rkDraft);
    source.SetPixelAccessMode(pamTransparentEdge);
    const double a = 13 * M_PI / 180;
    const int w = int(std::lround(kPhotoWidth * std::cos(a) + kPhotoHeight * std::sin(a)));
    const int h = int(std::lround(kPhotoWidth * std::sin(a) + kPhotoHeight * std::cos(a)));
    for (auto _ : state) {
        TAffineTransformation t;
        t.SetSrcRect(QRectF(0, 0, kPhotoWidth, kPhotoHeight));
        t.Translate(-kPhotoWidth / 2.0, -kPhotoHeight / 2.0);
        t.Rotate(13);
        t.Translate(w / 2.0, h / 2.0);
        TBitmap32 out(w, h, 0);
        Transform(out, source, t);
        benchmark::DoNotOptimize(out.Bits());
    }
}

void BM_ResizeHalf(benchmark::State& state)
{
    const TBitmap32& photo = Photo24();
    for (auto _ : state) {
        TBitmap32 out;
        ResizeBitmap32(photo, out, kPhotoWidth / 2, kPhotoHeight / 2);
        benchmark::DoNotOptimize(out.Bits());
    }
}

// libvips' command on one thread, on the same photo saved as a vips file; skipped without it.
void RunVips(benchmark::State& state, const QString& operation)
{
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty()) {
        state.SkipWithError("vips is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.v"));
    const QString png = dir.filePath(QStringLiteral("in.png"));
    SaveBitmap32ToFile(Photo24(), png, ifPng, 0);
    // Decoding is not measured: vips reads its own format straight into memory.
    const QString convert = QStringLiteral("%1 copy %2 %3").arg(vips, png, in);
    if (std::system(convert.toLocal8Bit().constData()) != 0) {
        state.SkipWithError("vips could not read the photo");
        return;
    }
    const QString command = QStringLiteral("VIPS_CONCURRENCY=1 %1 %2 %3 %4 >/dev/null 2>&1")
                                .arg(vips, operation.section(u' ', 0, 0), in,
                                     dir.filePath(QStringLiteral("out.v")) + u' ' +
                                         operation.section(u' ', 1));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (std::system(command.toLocal8Bit().constData()) != 0) {
            state.SkipWithError("vips failed");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

void BM_VipsRotate13(benchmark::State& state) { RunVips(state, QStringLiteral("rotate 13")); }
void BM_VipsResizeHalf(benchmark::State& state) { RunVips(state, QStringLiteral("resize 0.5")); }

} // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turn<&TBitmap32::Rotate90>)->Name("BM_Rotate90")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turn<&TBitmap32::Rotate270>)->Name("BM_Rotate270")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turn<&TBitmap32::Rotate180>)->Name("BM_Rotate180")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turn<&TBitmap32::FlipHorz>)->Name("BM_FlipHorz")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turn<&TBitmap32::FlipVert>)->Name("BM_FlipVert")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreeRotate13)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsRotate13)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ResizeHalf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsResizeHalf)->Unit(benchmark::kMillisecond)->UseManualTime();
