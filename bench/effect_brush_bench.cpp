// Magic brushes. A dab costs what it covers: the same 100-dab stroke (radius 20, every dab
// 8 pixels on) of the mosaic, the highlighter and the warping brush on a 1-megapixel and
// on a 24-megapixel picture in one run; each 24-megapixel row should take at most 1.5 times
// its 1-megapixel row. The brush's preparation (the mosaic copy, the warping copy) happens
// once when the tool starts and is outside the timing, as is the first stroke.
#include "engine/ImageDraw.h"
#include "support/EngineDocuments.h"
#include "support/PhotoPicture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void Stroke(benchmark::State& state, TEffectMode mode, unsigned strength)
{
    const int megapixels = int(state.range(0));
    const TMegapixelSize size = MegapixelSize(megapixels);
    const TBitmap32 photo = MakePhotoPicture(size.Width, size.Height);
    TImgView32 view;
    auto engine = MakeDocument(view, size.Width, size.Height, &photo);
    engine->SetControlMode(cmEffectDraw);
    engine->SetEffectMode(mode);
    engine->SetEffectDrawRadius(20);
    engine->SetEffectDrawColor(0x00FFFF);
    engine->EffectDrawBegin(strength);
    const auto stroke = [&engine] {
        engine->EffectDrawPrepare({.Point = {50, 50}, .Buttons = Qt::LeftButton});
        for (int i = 0; i < 100; ++i)
            engine->EffectDrawDo({.Point = {50 + 8 * i, 50 + 8 * i}, .Buttons = Qt::LeftButton},
                                 true);
        engine->EffectDrawEnd();
        benchmark::DoNotOptimize(engine->TakeViewChanges());
    };
    // The first stroke also gives the picture and its adjustment base pixels of their own
    // (an opened picture shares them with its original until then): once per document.
    stroke();
    for (auto _ : state)
        stroke();
    engine->EffectDrawOver(true);
    state.SetLabel(std::to_string(megapixels) + " MP");
}

// The first stroke on a freshly opened picture, with its one-time copies.
void FirstMosaicStroke(benchmark::State& state)
{
    const TMegapixelSize size = MegapixelSize(int(state.range(0)));
    const TBitmap32 photo = MakePhotoPicture(size.Width, size.Height);
    for (auto _ : state) {
        state.PauseTiming();
        TImgView32 view;
        auto engine = MakeDocument(view, size.Width, size.Height, &photo);
        engine->SetControlMode(cmEffectDraw);
        engine->SetEffectMode(emMosaic);
        engine->SetEffectDrawRadius(20);
        engine->EffectDrawBegin(10);
        state.ResumeTiming();
        engine->EffectDrawPrepare({.Point = {50, 50}, .Buttons = Qt::LeftButton});
        for (int i = 0; i < 100; ++i)
            engine->EffectDrawDo({.Point = {50 + 8 * i, 50 + 8 * i}, .Buttons = Qt::LeftButton},
                                 true);
        engine->EffectDrawEnd();
        benchmark::DoNotOptimize(engine->TakeViewChanges());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

void MosaicStroke(benchmark::State& state) { Stroke(state, emMosaic, 10); }
void HighlighterStroke(benchmark::State& state) { Stroke(state, emHighlighter, 0); }
void WarpingStroke(benchmark::State& state) { Stroke(state, emWarping, 50); }
BENCHMARK(MosaicStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstMosaicStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HighlighterStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(WarpingStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
