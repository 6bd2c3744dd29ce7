// Printing a 24-megapixel photo-like picture (6000 x 4000) on an A4 page at 600 dpi, written
// as a PDF file by Qt's printing support (the same engine that hands jobs to the print
// service). Rows: the picture fitted to the page (one band, drawn as it is), at its original
// size over several pages (bands enlarged by the device), and shrunk into a small custom
// size (bands scaled down before sending). The opaque photo is handed over as a view of its own
// pixels, as the print command does. `pages` and `bytes` are the output's; `rss_mb`
// the peak growth of the process's resident memory during the job (printer, bands, Qt's PDF
// output), against the picture's own 96 MB.
#include "dialogs/PrintJob.h"
#include "dialogs/PrintLayout.h"
#include "dialogs/PrinterList.h"
#include "support/PhotoPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// A line of /proc/self/status in kB: VmRSS (now) or VmHWM (the peak since the last reset).
long StatusKb(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == name) {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

void BM_PrintPhotoToPdf(benchmark::State& state)
{
    // The photo is opaque: over white it is itself, as the print command's copy.
    static const QImage picture = [] {
        const TBitmap32& photo = Photo24();
        return QImage(reinterpret_cast<const uchar*>(photo.Bits()), photo.Width(), photo.Height(),
                      photo.Width() * 4, QImage::Format_ARGB32)
            .convertToFormat(QImage::Format_RGB32);
    }();
    TPrintSettings settings;
    settings.SizeMode = int(state.range(0));
    settings.CustomWidth = 6;
    settings.CustomHeight = 4;
    const QString file = QDir::temp().filePath(QStringLiteral("pe_print_bench.pdf"));
    int pages = 0;
    long rss = 0;
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = MakePrinter(QString());
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setOutputFileName(file);
        TPrintMetrics metrics;
        metrics.Dpi = printer->resolution();
        metrics.Paper = printer->paperRect(QPrinter::DevicePixel).toRect().size();
        metrics.Printable = printer->pageRect(QPrinter::DevicePixel).toRect();
        std::ofstream("/proc/self/clear_refs") << "5"; // restarts the peak
        const long before = StatusKb("VmRSS:");
        const TPrintLayout layout = ComputePrintLayout(settings, metrics, picture.size(), 96);
        if (SendPrintPages(*printer, picture, layout, metrics) != TPrintOutcome::Done)
            state.SkipWithError("printing failed");
        printer.reset(); // the file is complete
        rss = std::max(rss, StatusKb("VmHWM:") - before);
        pages = layout.PageCount;
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.counters["rss_mb"] = rss / 1024.0;
    QFile::remove(file);
}
BENCHMARK(BM_PrintPhotoToPdf)
    ->ArgName("size_mode")
    ->Arg(1) // fitted
    ->Arg(0) // original size, several pages
    ->Arg(2) // custom 6 x 4 cm
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

// QPrinter needs the GUI application (fonts, the print plugin).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
