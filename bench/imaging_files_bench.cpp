// Picture files on a generated 6000 x 4000 photo-like JPEG (smooth gradients and grain,
// quality 90), each measurement beside the reference tool run on the same file:
//   decoding:  our loader against libjpeg-turbo's djpeg (-outfile /dev/null);
//   thumbnail: the quick (DCT-scaled) thumbnail into a 256 x 256 box, against the full decode;
//              its DC-only JPEG decoder alone on the bytes in memory (the entropy-skipping
//              rate), beside djpeg -scale 1/8;
//   resizing:  ResizeBitmap32 of the decoded picture to 256 wide, beside `vips thumbnail`
//              and ImageMagick's `convert -resize` (both include their own file decoding).
// The references run as separate processes: their start-up cost is included, not subtracted
// (the "true" run shows it). Benchmarks whose tool is missing report an error.
// Every figure is CPU time (ours: this process; references: the child processes, all their
// threads), so a machine busy with other work does not skew the comparison; wall times of
// multi-threaded references (vips, convert) are lower than their CPU times.
#include "imaging/ImageLoad.h"
#include "imaging/ImageResize.h"
#include "imaging/ImageSave.h"
#include "imaging/JpegDcScan.h"
#include "imaging/Thumbnails.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

TBitmap32 MakePhoto()
{
    TBitmap32 b(kWidth, kHeight);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grain(-8, 8);
    for (int y = 0; y < kHeight; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const int n = grain(rng);
            const int r = 30 + 200 * x / kWidth + n;
            const int g = 50 + 160 * y / kHeight + n / 2;
            const int bl = 220 - 150 * (x + y) / (kWidth + kHeight) - n;
            row[x] = Color32(unsigned(std::clamp(r, 0, 255)), unsigned(std::clamp(g, 0, 255)),
                             unsigned(std::clamp(bl, 0, 255)));
        }
    }
    return b;
}

const QString& PhotoFile()
{
    static const QString path = [] {
        const QString p = QDir::temp().filePath(QStringLiteral("pe_bench_photo_6000x4000.jpg"));
        if (!QFile::exists(p)) {
            const TBitmap32 photo = MakePhoto();
            SaveBitmap32ToFile(photo, p, ifJpg, 9); // quality 90
        }
        return p;
    }();
    return path;
}

const TBitmap32& DecodedPhoto()
{
    static const TBitmap32 photo = [] {
        bool transparent = false;
        int depth = 0;
        return *LoadImageToBitmap32(PhotoFile(), transparent, depth);
    }();
    return photo;
}

double OwnCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double ChildrenCpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(r.ru_utime) + seconds(r.ru_stime);
}

// Runs `work` once per iteration and reports the CPU time it took (own or children's).
template <typename Work> void TimeCpu(benchmark::State& state, double (*clock)(), Work work)
{
    for (auto _ : state) {
        const double start = clock();
        if (!work()) return;
        state.SetIterationTime(clock() - start);
    }
}

bool HaveTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void RunTool(benchmark::State& state, const char* tool, const std::string& arguments)
{
    if (!HaveTool(tool)) {
        state.SkipWithError((std::string(tool) + " is not installed").c_str());
        return;
    }
    const std::string command = std::string(tool) + " " + arguments + " >/dev/null 2>&1";
    TimeCpu(state, ChildrenCpuSeconds, [&] {
        if (std::system(command.c_str()) == 0) return true;
        state.SkipWithError(("failed: " + command).c_str());
        return false;
    });
}

std::string Quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

void BM_DecodeJpeg(benchmark::State& state)
{
    const QString file = PhotoFile();
    TimeCpu(state, OwnCpuSeconds, [&] {
        bool transparent = false;
        int depth = 0;
        auto bitmap = LoadImageToBitmap32(file, transparent, depth);
        benchmark::DoNotOptimize(bitmap->Bits());
        return true;
    });
}

void BM_Ref_Djpeg(benchmark::State& state)
{
    RunTool(state, "djpeg", "-outfile /dev/null " + Quoted(PhotoFile()));
}

// The same reduced decode the quick thumbnail uses, by the reference decoder.
void BM_Ref_DjpegScaled8(benchmark::State& state)
{
    RunTool(state, "djpeg", "-scale 1/8 -outfile /dev/null " + Quoted(PhotoFile()));
}

void BM_Ref_ProcessStart(benchmark::State& state) { RunTool(state, "true", ""); }

void BM_QuickThumb256(benchmark::State& state)
{
    const QString file = PhotoFile();
    TimeCpu(state, OwnCpuSeconds, [&] {
        TBitmap32 thumb;
        int w = 0, h = 0;
        MakeThumbOfFile(file, thumb, 256, 256, false, w, h);
        benchmark::DoNotOptimize(thumb.Bits());
        return true;
    });
}

// The DC-only decoder on the file's bytes already in memory: no file reading, no resizing.
void BM_JpegDcOnly(benchmark::State& state)
{
    QFile file(PhotoFile());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the photo");
        return;
    }
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    TimeCpu(state, OwnCpuSeconds, [&] {
        TBitmap32 picture;
        if (!DecodeJpegDcOnly(data, std::size_t(bytes.size()), picture)) {
            state.SkipWithError("the photo was not decoded");
            return false;
        }
        benchmark::DoNotOptimize(picture.Bits());
        return true;
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

void BM_FullThumb256(benchmark::State& state)
{
    const QString file = PhotoFile();
    TimeCpu(state, OwnCpuSeconds, [&] {
        TBitmap32 thumb;
        int w = 0, h = 0;
        MakeThumbOfFile(file, thumb, 256, 256, true, w, h);
        benchmark::DoNotOptimize(thumb.Bits());
        return true;
    });
}

void BM_ResizeTo256Wide(benchmark::State& state)
{
    const TBitmap32& photo = DecodedPhoto();
    TimeCpu(state, OwnCpuSeconds, [&] {
        TBitmap32 out;
        ResizeBitmap32(photo, out, 256, kHeight * 256 / kWidth);
        benchmark::DoNotOptimize(out.Bits());
        return true;
    });
}

void BM_Ref_VipsThumbnail(benchmark::State& state)
{
    const std::string out = QDir::temp().filePath("pe_bench_vips.png").toStdString();
    RunTool(state, "vips", "thumbnail " + Quoted(PhotoFile()) + " " + out + " 256");
}

void BM_Ref_ConvertResize(benchmark::State& state)
{
    // The real ImageMagick program, not a wrapper of the same name earlier in PATH.
    const std::string out = QDir::temp().filePath("pe_bench_convert.png").toStdString();
    RunTool(state, "/usr/bin/convert", Quoted(PhotoFile()) + " -resize 256x " + out);
}

} // namespace

BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ref_Djpeg)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ref_DjpegScaled8)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ref_ProcessStart)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QuickThumb256)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_JpegDcOnly)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FullThumb256)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ResizeTo256Wide)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ref_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ref_ConvertResize)->Unit(benchmark::kMillisecond)->UseManualTime();
