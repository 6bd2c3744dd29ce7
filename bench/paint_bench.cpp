// Paint tools. A brush stroke costs what it touches: the same 100-dab stroke (round tip 40
// pixels wide, flow 50, from press to release) on a 1-megapixel and on a 24-megapixel
// picture in one run; the 24-megapixel row should take at most 1.5 times the other. The
// fill of a 24-megapixel photo at tolerance 32 beside a plain 4-connected breadth-first
// flood written here with the same colour match, the reference row: at most twice its time.
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "kit/Filters.h"
#include "support/PhotoPicture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<TImageDraw> MakeDocument(TImgView32& view, int width, int height)
{
    TImageDrawSource source;
    source.Owner = &view;
    source.Width = width;
    source.Height = height;
    source.Color = 0x607080;
    auto engine = std::make_unique<TImageDraw>(source);
    engine->InitBitmap();
    engine->Draw();
    return engine;
}

void BrushStroke(benchmark::State& state)
{
    const int megapixels = int(state.range(0));
    const int width = megapixels == 1 ? 1000 : 6000;
    const int height = megapixels == 1 ? 1000 : 4000;
    SetBrushLibrary(nullptr); // the round tip
    TImgView32 view;
    auto engine = MakeDocument(view, width, height);
    engine->SetProcessMode(pbmBrush);
    engine->SetProcessWidth(40);
    engine->SetProcessBrushFlow(50);
    engine->SetLeftMouseDown(true);
    // Step 40 / 4 + 1 = 11: moves of (8, 8) lay one dab each.
    for (auto _ : state) {
        engine->ProcessBitmapBegin({.X = 50, .Y = 50, .Opacity = 200, .FillColor = 0x2040C0});
        engine->ProcessBitmap(false, 50, 50);
        for (int i = 1; i < 100; ++i)
            engine->ProcessBitmap(true, 50 + 8 * i, 50 + 8 * i);
        engine->ProcessBitmapEnd();
        benchmark::DoNotOptimize(engine->TakeRecomposedArea());
    }
    state.SetLabel(std::to_string(megapixels) + " MP");
}
BENCHMARK(BrushStroke)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

constexpr int kFillWidth = 6000;
constexpr int kFillHeight = 4000;
constexpr int kTolerance = 32;

const TBitmap32& Photo()
{
    static const TBitmap32 photo = MakePhotoPicture(kFillWidth, kFillHeight);
    return photo;
}

void FillTool(benchmark::State& state)
{
    TImgView32 view;
    auto engine = MakeDocument(view, kFillWidth, kFillHeight);
    engine->SetFillTolerance(kTolerance);
    const TBitmap32& photo = Photo();
    std::size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy_n(photo.Bits(), std::size_t(kFillWidth) * kFillHeight, engine->SrcBmp().Bits());
        state.ResumeTiming();
        // The whole tool: the flood, the adjustment base and the view where it filled.
        engine->Fill(100, 100, 0x0000FF);
        state.PauseTiming();
        filled = 0;
        for (std::size_t i = 0; i < std::size_t(kFillWidth) * kFillHeight; ++i)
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
        b = Photo();
        state.ResumeTiming();
        const int W = b.Width(), H = b.Height();
        const TColor32 source = b.Pixel(100, 100), fill = 0xFFFF0000u;
        std::vector<std::uint8_t> visited(std::size_t(W) * std::size_t(H));
        std::vector<std::uint32_t> queue;
        const std::uint32_t seed = 100u * std::uint32_t(W) + 100u;
        visited[seed] = 1;
        b.Bits()[seed] = fill;
        queue.push_back(seed);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint32_t i = queue[head];
            const int x = int(i % std::uint32_t(W)), y = int(i / std::uint32_t(W));
            const int nx[4] = {x - 1, x, x + 1, x}, ny[4] = {y, y - 1, y, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= W || ny[k] >= H) continue;
                const std::uint32_t j = std::uint32_t(ny[k]) * std::uint32_t(W) + std::uint32_t(nx[k]);
                if (visited[j] || !ColorMatch(b.Bits()[j], source, kTolerance)) continue;
                visited[j] = 1;
                b.Bits()[j] = fill;
                queue.push_back(j);
            }
        }
        filled = queue.size();
    }
    state.counters["filled"] = double(filled);
}

BENCHMARK(FillTool)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFlood)->Unit(benchmark::kMillisecond);

} // namespace
