// Table model speed on a table of 10,000 rows of 20 cells: filling, sorting by value,
// searching by text, and the text form both ways; and the cost of a new empty table, which
// callers create freely (copies, queries, temporary tables).
#include "datatable/DataTable.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;
constexpr int kCells = 20;

// Cell 0 holds a scrambled number so that sorting has work to do; cell 1 a searchable name.
void Fill(TDataTable& table)
{
    QStringList texts;
    for (int r = 0; r < kRows; ++r) {
        texts.clear();
        texts.append(QString::number((r * 7919) % kRows));
        texts.append(QStringLiteral("name%1").arg(r));
        for (int c = 2; c < kCells; ++c)
            texts.append(QStringLiteral("cell %1/%2").arg(r).arg(c));
        table.AddItem(texts);
    }
}

void BM_Fill(benchmark::State& state)
{
    for (auto _ : state) {
        TDataTable table(QString(), TColumnSet::Range(1, 19));
        Fill(table);
        benchmark::DoNotOptimize(table.ItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_SortByValue(benchmark::State& state)
{
    TDataTable table(QString(), TColumnSet::Range(1, 19));
    Fill(table);
    bool increasing = true;
    for (auto _ : state) {
        table.Sort(increasing ? smValueInc : smValueDec);
        increasing = !increasing;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByValue)->Unit(benchmark::kMillisecond);

void BM_IndexOfText(benchmark::State& state)
{
    TDataTable table(QString(), TColumnSet::Range(1, 19));
    Fill(table);
    const QString lastName = QStringLiteral("NAME%1").arg(kRows - 1); // worst case: last row
    for (auto _ : state)
        benchmark::DoNotOptimize(table.IndexOfText(1, lastName));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_IndexOfText)->Unit(benchmark::kMicrosecond);

void BM_ToString(benchmark::State& state)
{
    TDataTable table(QString(), TColumnSet::Range(1, 19));
    Fill(table);
    qsizetype length = 0;
    for (auto _ : state) {
        const QString text = table.ToString(true);
        length = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * length * 2);
}
BENCHMARK(BM_ToString)->Unit(benchmark::kMillisecond);

void BM_Init(benchmark::State& state)
{
    TDataTable source(QString(), TColumnSet::Range(1, 19));
    Fill(source);
    const QString text = source.ToString(true);
    TDataTable table(QString(), TColumnSet::Range(1, 19));
    for (auto _ : state) {
        table.Init(text);
        benchmark::DoNotOptimize(table.ItemCount());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

void BM_CreateTable(benchmark::State& state)
{
    for (auto _ : state) {
        TDataTable table(QString(), TColumnSet::Range(1, 19));
        benchmark::DoNotOptimize(table.PropCount());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateTable);

} // namespace
