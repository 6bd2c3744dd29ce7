// The one-click effects and the adjustment pipeline on a 24-megapixel photo: every recipe of
// the effect table at its default strengths, and the adjustment with all seven amounts set,
// beside a plain copy of the picture (every recipe works on a copy the engine makes).
#include "support/PhotoPicture.h"

#include "engine/EffectTable.h"
#include "imaging/AdjustPipeline.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

const TBitmap32& Photo()
{
    static const TBitmap32 photo = MakePhotoPicture(kWidth, kHeight);
    return photo;
}

void BM_PlainCopy(benchmark::State& state)
{
    const TBitmap32& photo = Photo(); // made before the timing starts
    for (auto _ : state) {
        TBitmap32 copy(photo);
        benchmark::DoNotOptimize(copy.Bits());
    }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_AdjustAllAmounts(benchmark::State& state)
{
    const TBitmap32& photo = Photo();
    TGimpColorBalance balance;
    const TAdjustAmounts amounts{20, 30, 40, 50, 10, -10, 20, true};
    for (auto _ : state) {
        TBitmap32 work(photo);
        ApplyAdjustments(work, amounts, balance);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(BM_AdjustAllAmounts)->Unit(benchmark::kMillisecond);

// One row per effect that has a recipe, named after the table entry.
const bool kRegistered = [] {
    for (const TEffectEntry& entry : EffectTable()) {
        if (!entry.Recipe) continue;
        benchmark::RegisterBenchmark(("BM_Effect/" + std::string(entry.Name)).c_str(),
                                     [&entry](benchmark::State& state) {
                                         const TBitmap32& photo = Photo();
                                         const TEffectValues values = DefaultEffectValues(entry);
                                         for (auto _ : state) {
                                             TBitmap32 work(photo);
                                             entry.Recipe(work, values);
                                             benchmark::DoNotOptimize(work.Bits());
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
