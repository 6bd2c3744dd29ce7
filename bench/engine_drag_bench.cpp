// Dragging one object over a 24-megapixel picture with 50 rectangles: one drag step (MoveShape
// by a few pixels, after LocateShape, ClickShape and MovePrepare as a pointer press does)
// beside a full composition (Draw) of the same document, the reference row. A step
// recomposes only what the object covered before and covers now, so it should cost at most a
// tenth of Draw. The dragged object is 300 x 300, filled, rounded and rotated, in the middle
// of the drawing order, so objects below and above it are composed again around it.
#include "engine/ImageDraw.h"
#include "support/EngineDocuments.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kObjects = 50;
constexpr int kDragged = kObjects / 2;
constexpr TRect kDraggedFrame{2850, 1850, 3150, 2150};

struct TDragDocument {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;

    TDragDocument()
    {
        TImageDrawSource source;
        source.Owner = &View;
        source.Width = kWidth;
        source.Height = kHeight;
        source.Color = 0x607080;
        Engine = std::make_unique<TImageDraw>(source);
        Engine->InitBitmap();
        for (int i = 0; i < kObjects; ++i)
            Engine->DT()->AddItem(RectangleRow(
                i, i == kDragged ? kDraggedFrame : SpreadRectangleFrame(i, kWidth, kHeight)));
        BuildRectangles(*Engine);
        // Steady objects keep their rasters from here on.
        Engine->Draw();
        Engine->Draw();
    }
};

void BM_Ref_Draw(benchmark::State& state)
{
    TDragDocument doc;
    for (auto _ : state) {
        doc.Engine->Draw();
        benchmark::DoNotOptimize(doc.View.Bitmap().Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Ref_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DragStep(benchmark::State& state)
{
    TDragDocument doc;
    TImageDraw& engine = *doc.Engine;
    // The pointer presses on a part of the object that no object above it covers.
    int x = -1, y = -1;
    for (int py = kDraggedFrame.Top; py < kDraggedFrame.Bottom && x < 0; py += 10)
        for (int px = kDraggedFrame.Left; px < kDraggedFrame.Right && x < 0; px += 10)
            if (engine.LocateShape(TPointerState{}, px, py, px, py) &&
                engine.ShapeId() == kDragged + 1) {
                x = px;
                y = py;
            }
    if (x < 0) {
        state.SkipWithError("the dragged object is covered");
        return;
    }
    engine.ClickShape(selOne, engine.ShapeId());
    engine.MovePrepare();
    // The pointer goes 30 pixels right and down in steps of 3, then back.
    int offset = 0, direction = 3;
    for (auto _ : state) {
        if (offset + direction > 30 || offset + direction < 0) direction = -direction;
        offset += direction;
        engine.MoveShape(TPointerState{}, x, y, x + offset, y + offset);
        benchmark::DoNotOptimize(doc.View.Bitmap().Bits());
        benchmark::ClobberMemory();
    }
    const TRect bounds = engine.CurrentShape()->DrawBounds();
    state.counters["bounds_px"] = double(bounds.Width()) * bounds.Height();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
