// Saving and loading a protected table of about 1 MB of text (CAST-128 stream envelope,
// verification bytes), through memory buffers. Bytes per second count the table text.
#include "datatable/DataTable.h"
#include "datatable/TableStreamForm.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>

#include <memory>

namespace {

// Builds the table that all three benchmarks start from: 10,000 rows of 10 comma-joined cells.
// Each cell names its row and cell plus row * 7919 % 100000; for row 13 that is 102947 % 100000 =
// 2947.
std::unique_ptr<TDataTable> MakeProtectedTable()
{
    auto table = std::make_unique<TDataTable>(QStringLiteral("BenchKey"));
    // The load benchmark gives its reading table the same key, this mode and the same verification
    // setting.
    table->SetIOMode(2);
    table->SetIsAddVerifyCode(true);
    table->SetName(QStringLiteral("Bench"));
    for (int row = 0; row < 10000; ++row) {
        QString text;
        for (int cell = 0; cell < 10; ++cell) {
            if (cell) text += u',';
            text += QStringLiteral("r%1c%2-%3").arg(row).arg(cell).arg(row * 7919 % 100000);
        }
        table->AddItem(text);
    }
    return table;
}

void BM_SaveProtectedTable(benchmark::State& state)
{
    auto table = MakeProtectedTable();
    // Throughput counts the UTF-8 size of the table text, measured once outside the loop, not the
    // size of the stored envelope.
    const qint64 textBytes = table->ToString(true).toUtf8().size();
    for (auto _ : state) {
        QByteArray stored;
        QBuffer buffer(&stored);
        buffer.open(QIODevice::WriteOnly);
        // The text is formed again inside the timed loop, so saving includes building it. Each
        // iteration gets a fresh buffer, so `stored` never grows across runs.
        table->SaveToStream(table->ToString(true), buffer);
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(state.iterations() * textBytes);
}
BENCHMARK(BM_SaveProtectedTable)->Unit(benchmark::kMillisecond);

void BM_LoadProtectedTable(benchmark::State& state)
{
    auto source = MakeProtectedTable();
    const qint64 textBytes = source->ToString(true).toUtf8().size();
    QByteArray stored;
    {
        QBuffer buffer(&stored);
        buffer.open(QIODevice::WriteOnly);
        source->SaveToStream(source->ToString(true), buffer);
    }
    TDataTable table(QStringLiteral("BenchKey"));
    table.SetIOMode(2);
    table.SetIsAddVerifyCode(true);
    for (auto _ : state) {
        QBuffer buffer(&stored);
        buffer.open(QIODevice::ReadOnly);
        // Every iteration reloads into the same table object. A failed load marks the run with an
        // error.
        if (!table.LoadFromStream(buffer)) state.SkipWithError("table did not load");
        benchmark::DoNotOptimize(table.ItemCount());
    }
    state.SetBytesProcessed(state.iterations() * textBytes);
}
BENCHMARK(BM_LoadProtectedTable)->Unit(benchmark::kMillisecond);

// The stream form alone (verification, envelope, UTF-8), without building the table.
void BM_DecodeProtectedText(benchmark::State& state)
{
    auto source = MakeProtectedTable();
    const QString text = source->ToString(true);
    // The options carry the same mode, key and verification flag as the table, and the same
    // options are used to encode and to decode.
    const TableCrypto::TableStorageOptions options{2, QStringLiteral("BenchKey"), QString(), true};
    const QByteArray stored = TableCrypto::EncodeTableText(text, options);
    for (auto _ : state) {
        const auto decoded = TableCrypto::DecodeTableText(stored, options);
        benchmark::DoNotOptimize(decoded.Text.size());
    }
    // Bytes are counted as UTF-8 table text, as in the save and load benchmarks, so the three rows
    // compare directly.
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_DecodeProtectedText)->Unit(benchmark::kMillisecond);

} // namespace
