// Magic brushes. A dab costs what it covers: the same 100-dab stroke (radius 20, every dab
// 8 pixels on) of the mosaic, the highlighter and the warping brush on a 1-megapixel and
// on a 24-megapixel picture in one run; each 24-megapixel row should take at most 1.5 times
// its 1-megapixel row. The brush's preparation (the mosaic copy, the warping copy) happens
// once when the tool starts and is outside the timing.
#include "engine/ImageDraw.h"
#include "support/PhotoPicture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TImageDraw> MakeDocument(TImgView32& view, int megapixels)
{
    TImageDrawSource source;
    source.Owner = &view;
    source.Width = megapixels == 1 ? 1000 : 6000;
    source.Height = megapixels == 1 ? 1000 : 4000;
    source.Color = 0x607080;
    auto engine = std::make_unique<TImageDraw>(source);
    engine->SrcBmp() = MakePhotoPicture(source.Width, source.Height);
    engine->InitBitmap();
    engine->Draw();
    return engine;
}

void Stroke(benchmark::State& state, TEffectMode mode, unsigned strength)
{
    const int megapixels = int(state.range(0));
    TImgView32 view;
    auto engine = MakeDocument(view, megapixels);
    engine->SetControlMode(cmEffectDraw);
    engine->SetEffectMode(mode);
    engine->SetEffectDrawRadius(20);
    engine->SetEffectDrawColor(0x00FFFF);
    engine->EffectDrawBegin(strength);
    for (auto _ : state) {
        engine->EffectDrawPrepare(Qt::LeftButton, 50, 50);
        for (int i = 0; i < 100; ++i)
            engine->EffectDrawDo(true, Qt::LeftButton, 50 + 8 * i, 50 + 8 * i);
        engine->EffectDrawEnd();
        benchmark::DoNotOptimize(engine->TakeRecomposedArea());
    }
    engine->EffectDrawOver(true);
    state.SetLabel(std::to_string(megapixels) + " MP");
}

void MosaicStroke(benchmark::State& state) { Stroke(state, emMosaic, 10); }
void HighlighterStroke(benchmark::State& state) { Stroke(state, emHighlighter, 0); }
void WarpingStroke(benchmark::State& state) { Stroke(state, emWarping, 50); }
BENCHMARK(MosaicStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(HighlighterStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(WarpingStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
