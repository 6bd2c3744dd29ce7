// Finding the object under the pointer among 1,000 rectangles of mixed styles spread over a
// 24-megapixel picture (they overlap about three deep), by geometry alone. Objects are tried
// from the top of the drawing order down, so the pointer over the bottom-most object tries
// every object, and the pointer over empty space tries every object twice (handles, then
// bodies). `frames` counts the objects whose frame holds the pointer: each of those gets the
// full test of its outline or body, the others are passed over by their frame.
#include "engine/ImageDraw.h"
#include "support/EngineDocuments.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kObjects = 1000;

struct TPointer {
    int X = -1;
    int Y = -1;
    int Frames = 0;
};

std::unique_ptr<TImageDraw> MakeDocument()
{
    TImageDrawSource source;
    source.Width = kWidth;
    source.Height = kHeight;
    source.Color = 0x607080;
    auto engine = std::make_unique<TImageDraw>(source);
    engine->InitBitmap();
    AddSpreadRectangles(*engine, kObjects);
    return engine;
}

int FramesHolding(const TImageDraw& engine, int x, int y)
{
    int frames = 0;
    for (int i = 0; i < engine.DT()->ItemCount(); ++i)
        if (TImageDraw::ShapeOfRow(engine.DT()->Items(i))->SRect().Contains(x, y)) ++frames;
    return frames;
}

// Of the points in area (every `step` pixels) where LocateShape finds the object of id
// (0: none), the one inside the most frames.
TPointer FindPointer(TImageDraw& engine, const TRect& area, int step, int id)
{
    TPointer best;
    for (int y = area.Top; y < area.Bottom; y += step)
        for (int x = area.Left; x < area.Right; x += step) {
            const bool found = engine.LocateShape(TPointerState{}, x, y, x, y);
            if ((found ? engine.ShapeId() : 0) != id) continue;
            const int frames = FramesHolding(engine, x, y);
            if (frames > best.Frames || best.X < 0) best = TPointer{x, y, frames};
        }
    return best;
}

void TimeLocate(benchmark::State& state, TImageDraw& engine, const TPointer& p, int id)
{
    if (p.X < 0) {
        state.SkipWithError("no such pointer place");
        return;
    }
    for (auto _ : state) {
        const bool found = engine.LocateShape(TPointerState{}, p.X, p.Y, p.X, p.Y);
        benchmark::DoNotOptimize(found);
    }
    const bool found = engine.LocateShape(TPointerState{}, p.X, p.Y, p.X, p.Y);
    if ((found ? engine.ShapeId() : 0) != id) state.SkipWithError("found another object");
    state.counters["frames"] = p.Frames;
}

void BM_LocateBottomMostObject(benchmark::State& state)
{
    const auto engine = MakeDocument();
    // The first row is the bottom of the drawing order.
    const TImgShape& bottom = *TImageDraw::ShapeOfRow(engine->DT()->Items(0));
    const TPointer p = FindPointer(*engine, bottom.DrawBounds(), 1, bottom.Id());
    TimeLocate(state, *engine, p, bottom.Id());
}
BENCHMARK(BM_LocateBottomMostObject)->Unit(benchmark::kMicrosecond);

void BM_LocateOverEmptySpace(benchmark::State& state)
{
    const auto engine = MakeDocument();
    const TPointer p = FindPointer(*engine, TRect{0, 0, kWidth, kHeight}, 20, 0);
    TimeLocate(state, *engine, p, 0);
}
BENCHMARK(BM_LocateOverEmptySpace)->Unit(benchmark::kMicrosecond);

} // namespace
