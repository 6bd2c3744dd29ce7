// The one-click effects and the adjustment pipeline on a 24-megapixel photo: every recipe of
// the effect table at its default strengths, and the adjustment with all seven amounts set,
// beside a plain copy of the picture (every recipe works on a copy the engine makes). When
// ImageMagick's convert is installed, its nearest operations run in the same program on the
// same photo (read from its own memory-mapped cache format, written nowhere), one thread,
// beside a row that only reads the photo; their time is the command's processor time.
#include "support/PhotoPicture.h"
#include "support/PlainReferences.h"

#include "engine/EffectTable.h"
#include "engine/ImageDraw.h"
#include "imaging/AdjustPipeline.h"
#include "imaging/ImageSave.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

namespace {

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_AdjustAllAmounts(benchmark::State& state)
{
    const TBitmap32& photo = Photo24();
    TGimpColorBalance balance;
    const TAdjustAmounts amounts{20, 30, 40, 50, 10, -10, 20, true};
    for (auto _ : state) {
        TBitmap32 work(photo);
        ApplyAdjustments(work, amounts, balance);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(BM_AdjustAllAmounts)->Unit(benchmark::kMillisecond);

// Live adjustment on the engine: the full pass on release, and the preview of a 1600 x 1000
// view showing the whole photo (at a quarter of its size) while a slider is dragged.
struct TAdjustDocument {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;
    TAdjustDocument()
    {
        TImageDrawSource source;
        source.Owner = &View;
        source.Width = Photo24().Width();
        source.Height = Photo24().Height();
        Engine = std::make_unique<TImageDraw>(source);
        Engine->SrcBmp() = Photo24();
        Engine->SrcBmpToSrcBmp_A();
        Engine->InitBitmap();
        View.SetViewportSize(1600, 1000);
        View.SetScale(0.25);
        Engine->SetScale(0.25);
    }
};

const TAdjustAmounts kAllAmounts{20, 30, 40, 50, 10, -10, 20, true};

void BM_EngineAdjustFull(benchmark::State& state)
{
    TAdjustDocument document;
    for (auto _ : state)
        document.Engine->ImageAdjust(kAllAmounts);
}
BENCHMARK(BM_EngineAdjustFull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineAdjustPreview(benchmark::State& state)
{
    TAdjustDocument document;
    for (auto _ : state)
        document.Engine->ImageAdjustPreview(kAllAmounts);
}
BENCHMARK(BM_EngineAdjustPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The style picture of the style effects: a 640 x 480 picture of soft colours.
const TBitmap32& StylePicture()
{
    static const TBitmap32 style = MakePhotoPicture(640, 480);
    return style;
}

// ImageMagick's convert (Debian's own name for version 6); empty when not installed.
QString MagickCommand()
{
    for (const char* path : {"/usr/bin/convert-im6.q16", "/usr/bin/magick"})
        if (QFileInfo(QString::fromLatin1(path)).isExecutable()) return QString::fromLatin1(path);
    return {};
}

// The photo in ImageMagick's cache format, written once; empty when it cannot be made.
QString MagickPhoto24()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString magick = MagickCommand();
        if (magick.isEmpty() || !dir.isValid()) return QString();
        const QString png = dir.filePath(QStringLiteral("photo.png"));
        const QString mpc = dir.filePath(QStringLiteral("photo.mpc"));
        SaveBitmap32ToFile(Photo24(), png, ifPng, 0);
        const QString command = QStringLiteral("%1 %2 %3").arg(magick, png, mpc);
        return std::system(command.toLocal8Bit().constData()) == 0 ? mpc : QString();
    }();
    return path;
}

void RunMagick(benchmark::State& state, const char* operation)
{
    const QString photo = MagickPhoto24();
    if (photo.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    const QString command = QStringLiteral("MAGICK_THREAD_LIMIT=1 %1 %2 %3 null: >/dev/null 2>&1")
                                .arg(MagickCommand(), photo, QString::fromLatin1(operation));
    // The processor time of the command (user and system), comparable with the CPU column
    // of the rows above however busy the machine is.
    auto childSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    for (auto _ : state) {
        const double before = childSeconds();
        if (std::system(command.toLocal8Bit().constData()) != 0) {
            state.SkipWithError("ImageMagick failed");
            return;
        }
        state.SetIterationTime(childSeconds() - before);
    }
}

// ImageMagick's nearest operation to a recipe, and the photo only read.
const struct {
    const char* Name;
    const char* Operation;
} kMagickRows[] = {
    {"read", ""},
    {"blur", "-blur 0x3"},
    {"sharpen", "-sharpen 0x1"},
    {"noise", "+noise Uniform"},
    {"despeckle", "-despeckle"},
    {"gray", "-colorspace Gray"},
    {"monochrome", "-monochrome"},
    {"sepia", "-sepia-tone 80%"},
    {"vignette", "-vignette 0x10"},
    {"colorize", "-fill '#FFFF00' -colorize 30%"},
};

// One row per effect that has a recipe, named after the table entry.
const bool kRegistered = [] {
    for (const TEffectEntry& entry : EffectTable()) {
        if (!entry.Recipe) continue;
        benchmark::RegisterBenchmark(("BM_Effect/" + std::string(entry.Name)).c_str(),
                                     [&entry](benchmark::State& state) {
                                         const TBitmap32& photo = Photo24();
                                         TEffectValues values = DefaultEffectValues(entry);
                                         values.Mask = &StylePicture();
                                         for (auto _ : state) {
                                             TBitmap32 work(photo);
                                             entry.Recipe(work, values);
                                             benchmark::DoNotOptimize(work.Bits());
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& row : kMagickRows)
        benchmark::RegisterBenchmark(
            ("BM_Magick/" + std::string(row.Name)).c_str(),
            [operation = row.Operation](benchmark::State& state) { RunMagick(state, operation); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    return true;
}();

} // namespace
