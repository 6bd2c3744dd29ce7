// Composition cost of the engine: Draw of a 12-megapixel picture with 50 rectangles of mixed
// styles, beside one plain copy of the picture's pixels measured in the same run. Draw
// should stay within about three copies: one copy of the raster plus the objects' own areas.
// Steady objects are blended from kept rasters; the drag and first-composition cases show
// the cost when one or all of them are painted.
#include "engine/ImageDraw.h"
#include "support/EngineDocuments.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kObjects = 50;

struct TDocument {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;

    TDocument()
    {
        TImageDrawSource source;
        source.Owner = &View;
        source.Width = kWidth;
        source.Height = kHeight;
        source.Color = 0x607080;
        Engine = std::make_unique<TImageDraw>(source);
        Engine->InitBitmap();
        AddSpreadRectangles(*Engine, kObjects);
    }
};

void BM_PlainCopyOfThePicture(benchmark::State& state)
{
    TBitmap32 source(kWidth, kHeight, 0xFF607080u);
    TBitmap32 target(kWidth, kHeight, 0);
    for (auto _ : state) {
        std::copy_n(source.Bits(), std::size_t(kWidth) * kHeight, target.Bits());
        benchmark::DoNotOptimize(target.Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_PlainCopyOfThePicture)->Unit(benchmark::kMillisecond);

void BM_DrawWith50Rectangles(benchmark::State& state)
{
    TDocument doc;
    for (auto _ : state) {
        doc.Engine->Draw();
        benchmark::DoNotOptimize(doc.View.Bitmap().Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_DrawWith50Rectangles)->Unit(benchmark::kMillisecond);

// A drag: one object moves a pixel between compositions, the other 49 stay as they are.
void BM_DrawWhileDraggingOneOfThem(benchmark::State& state)
{
    TDocument doc;
    TImgShape* dragged = TImageDraw::ShapeOfRow(doc.Engine->DT()->Items(kObjects / 2));
    int step = 1;
    for (auto _ : state) {
        dragged->OffsetShape(step, 0);
        step = -step;
        doc.Engine->Draw();
        benchmark::DoNotOptimize(doc.View.Bitmap().Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_DrawWhileDraggingOneOfThem)->Unit(benchmark::kMillisecond);

// The first composition after opening: every object is painted, none has a raster yet.
void BM_FirstDrawAfterOpening(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TDocument doc;
        state.ResumeTiming();
        doc.Engine->Draw();
        benchmark::DoNotOptimize(doc.View.Bitmap().Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FirstDrawAfterOpening)->Unit(benchmark::kMillisecond);

} // namespace
