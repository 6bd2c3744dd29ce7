// Paint tools. A brush stroke costs what it touches: the same 100-dab stroke (round tip 40
// pixels wide, flow 50, from press to release) on a 1-megapixel and on a 24-megapixel
// picture in one run; the 24-megapixel row should take at most 1.5 times the other. The
// fill of a 24-megapixel photo at tolerance 32 beside a plain 4-connected breadth-first
// flood with the same colour match (support/PlainReferences), the reference row: at most
// twice its time.
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "support/EngineDocuments.h"
#include "support/PhotoPicture.h"
#include "support/PlainReferences.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BrushStroke(benchmark::State& state)
{
    const int megapixels = int(state.range(0));
    const TMegapixelSize size = MegapixelSize(megapixels);
    SetBrushLibrary(nullptr); // the round tip
    TImgView32 view;
    auto engine = MakeDocument(view, size.Width, size.Height);
    engine->SetProcessMode(pbmBrush);
    engine->SetProcessWidth(40);
    engine->SetProcessBrushFlow(50);
    // Step 40 / 4 + 1 = 11: moves of (8, 8) lay one dab each.
    for (auto _ : state) {
        engine->ProcessBitmapBegin({.X = 50, .Y = 50, .Opacity = 200, .FillColor = 0x2040C0});
        engine->ProcessBitmap({.Point = {50, 50}, .Buttons = Qt::LeftButton}, false, 50, 50);
        for (int i = 1; i < 100; ++i) {
            const int at = 50 + 8 * i;
            engine->ProcessBitmap({.Point = {at, at}, .Buttons = Qt::LeftButton}, true, at, at);
        }
        engine->ProcessBitmapEnd();
        benchmark::DoNotOptimize(engine->TakeViewChanges());
    }
    state.SetLabel(std::to_string(megapixels) + " MP");
}
BENCHMARK(BrushStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

constexpr int kTolerance = 32;

void FillTool(benchmark::State& state)
{
    TImgView32 view;
    auto engine = MakeDocument(view, kPhotoWidth, kPhotoHeight);
    engine->SetFillTolerance(kTolerance);
    const TBitmap32& photo = Photo24();
    std::size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy_n(photo.Bits(), std::size_t(kPhotoWidth) * kPhotoHeight, engine->SrcBmp().Bits());
        state.ResumeTiming();
        // The whole tool: the flood, the adjustment base and the view where it filled.
        engine->Fill(100, 100, 0x0000FF);
        state.PauseTiming();
        filled = 0;
        for (std::size_t i = 0; i < std::size_t(kPhotoWidth) * kPhotoHeight; ++i)
            filled += engine->SrcBmp().Bits()[i] == 0xFFFF0000u;
        state.ResumeTiming();
    }
    state.counters["filled"] = double(filled);
}

// The reference: a queue of pixel indices, neighbours left, up, right, down.
void PlainFlood(benchmark::State& state)
{
    TBitmap32 b;
    std::size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b = Photo24();
        state.ResumeTiming();
        filled = PaintPlainFlood(b, 100, 100, kTolerance, 0xFFFF0000u);
    }
    state.counters["filled"] = double(filled);
}

BENCHMARK(FillTool)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFlood)->Unit(benchmark::kMillisecond);

} // namespace
