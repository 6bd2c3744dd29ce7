// The undo journal of a 24-megapixel picture after 50 brush-sized edits (each changes a
// 200 x 200 area of the working raster and is kept as one step): the journal's memory and the
// time of one Undo and one Redo, beside a full composition (Draw) of the same document, the
// reference row. The argument is the number of rectangles over the picture (0 or 50): undo
// rebuilds every object from its row.
// `journal_MB` is UndoDT().ByteSize() in millions of bytes (the picture itself is 96 MB);
// `steps` the journal's steps.
#include "engine/ImageDraw.h"
#include "support/EngineDocuments.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kEdits = 50;
constexpr int kEditSide = 200;

// A brush stroke's worth of change: a soft dab over a kEditSide square, every pixel changed.
void BrushEdit(TBitmap32& raster, int edit)
{
    const int left = (edit * 1103) % (kWidth - kEditSide);
    const int top = (edit * 797) % (kHeight - kEditSide);
    const int half = kEditSide / 2;
    for (int y = 0; y < kEditSide; ++y) {
        TColor32* line = raster.ScanLine(top + y) + left;
        for (int x = 0; x < kEditSide; ++x) {
            const int dx = x - half, dy = y - half;
            const unsigned fall = unsigned(std::min(255, (dx * dx + dy * dy) / 80));
            line[x] = Color32(255 - fall, unsigned(edit * 5), fall);
        }
    }
}

// The document at its last step, with kEdits steps after the first.
struct TEditedDocument {
    std::unique_ptr<TImageDraw> Engine;

    explicit TEditedDocument(int objects)
    {
        TImageDrawSource source;
        source.Width = kWidth;
        source.Height = kHeight;
        source.Color = 0x607080;
        Engine = std::make_unique<TImageDraw>(source);
        Engine->InitBitmap();
        AddSpreadRectangles(*Engine, objects);
        Engine->SaveUndoFirst();
        for (int edit = 0; edit < kEdits; ++edit) {
            BrushEdit(Engine->SrcBmp(), edit);
            Engine->SetSrcBmpChanged(true);
            Engine->SetModified(true);
            Engine->SaveUndo();
        }
        Engine->Draw();
        Engine->Draw();
    }
};

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportJournal(benchmark::State& state, const TImageDraw& engine)
{
    state.counters["journal_MB"] = double(engine.UndoDT().ByteSize()) / 1e6;
    state.counters["steps"] = engine.UndoCount();
}

void BM_Ref_Draw(benchmark::State& state)
{
    TEditedDocument doc(int(state.range(0)));
    for (auto _ : state)
        doc.Engine->Draw();
}
BENCHMARK(BM_Ref_Draw)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration times one Undo from the last step; a Redo outside the timing goes back.
void BM_Undo(benchmark::State& state)
{
    TEditedDocument doc(int(state.range(0)));
    TImageDraw& engine = *doc.Engine;
    for (auto _ : state) {
        state.SetIterationTime(SecondsOf([&] { engine.Undo(); }));
        engine.Redo();
    }
    ReportJournal(state, engine);
}
BENCHMARK(BM_Undo)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime();

// Each iteration times one Redo to the last step; an Undo outside the timing goes back.
void BM_Redo(benchmark::State& state)
{
    TEditedDocument doc(int(state.range(0)));
    TImageDraw& engine = *doc.Engine;
    for (auto _ : state) {
        engine.Undo();
        state.SetIterationTime(SecondsOf([&] { engine.Redo(); }));
    }
    ReportJournal(state, engine);
}
BENCHMARK(BM_Redo)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
