// Blur and colour adjustments on a generated 6000 x 4000 picture, each beside the reference
// tool measured on the same picture. The references run as separate processes on files made
// once from the picture (libvips on its own .v format, ImageMagick on its .mpc cache format, so
// that loading and saving cost as little as they can); the "noop" runs show that overhead, and
// the blur references also report their time without it (tool_net_cpu_ms). Benchmarks whose
// tool is missing report an error and are skipped.
#include "imaging/ColorAdjust.h"
#include "imaging/ColorBalance.h"
#include "imaging/GaussianBlur.h"
#include "imaging/GaussianKernels.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// kMegapixels actually holds the pixel count, 24,000,000; the MP/s counters divide it by 1e6, so
// each iteration counts as 24 megapixels of work.
constexpr double kMegapixels = double(kWidth) * kHeight;

// A photo-like picture: smooth gradients with grain, a few flat areas, all opaque.
const TBitmap32& Picture()
{
    // Built once, on the first call, and shared by every benchmark; each timed run works on a
    // copy, so this source is never changed.
    static const TBitmap32 picture = [] {
        TBitmap32 bmp(kWidth, kHeight);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            TColor32* row = bmp.ScanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                // A linear congruential step from a fixed seed, so every run makes the same
                // picture; the top four bits give 0..15, and subtracting 8 gives grain in -8..7.
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 28) - 8;
                // Flat cells are 750 x 500 blocks whose column plus row index is a multiple of 4:
                // for example x 750, y 1500 gives 1 + 3 = 4, so it is flat, with colour 0x305070
                // raised by 0x101010 per column index mod 4 (column 1 gives 0x406080) and alpha
                // FF.
                const bool flat = (x / 750 + y / 500) % 4 == 0;
                if (flat) {
                    row[x] = 0xFF000000u | (0x305070u + 0x101010u * unsigned((x / 750) % 4));
                    continue;
                }
                const int r = std::clamp(x * 255 / kWidth + grain, 0, 255);
                const int g = std::clamp(y * 255 / kHeight + grain, 0, 255);
                // Blue is a diagonal sawtooth: (x + y) % 512 - 256 spans -256..255, and dividing
                // by 3 gives about -85..85 around 128 before the grain is added.
                const int b = std::clamp(128 + ((x + y) % 512 - 256) / 3 + grain, 0, 255);
                row[x] = Color32(unsigned(r), unsigned(g), unsigned(b));
            }
        }
        return bmp;
    }();
    return picture;
}

QString WorkDir()
{
    // The directory is made once per process under the system temp path, and its files stay there
    // between runs.
    static const QString dir = [] {
        const QString d = QDir::tempPath() + "/pe_bench_pixels";
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

std::string WorkFile(const char* name) { return (WorkDir() + "/" + name).toStdString(); }

// The picture as a PPM file, converted once by each tool into its own format with an opaque
// alpha band added, so that the tools filter four channels as we do.
bool ReferenceFilesReady()
{
    // The conversion is tried only once; if it fails, every reference benchmark reports the error.
    // The PPM is only written when it is missing, but both conversions run again in each process.
    static const bool ready = [] {
        const std::string ppm = WorkFile("picture.ppm");
        if (!QFile::exists(QString::fromStdString(ppm))) {
            FILE* f = std::fopen(ppm.c_str(), "wb");
            if (!f) return false;
            // Binary PPM: a header, then three bytes per pixel in red, green, blue order with no
            // alpha, written one row at a time.
            std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
            std::string row(std::size_t(kWidth) * 3, '\0');
            for (int y = 0; y < kHeight; ++y) {
                const TColor32* p = Picture().ScanLine(y);
                for (int x = 0; x < kWidth; ++x) {
                    row[std::size_t(x) * 3 + 0] = char(RedComponent(p[x]));
                    row[std::size_t(x) * 3 + 1] = char(GreenComponent(p[x]));
                    row[std::size_t(x) * 3 + 2] = char(BlueComponent(p[x]));
                }
                std::fwrite(row.data(), 1, row.size(), f);
            }
            if (std::fclose(f) != 0) return false;
        }
        const std::string toMpc = "/usr/bin/convert " + ppm + " -alpha opaque " +
                                  WorkFile("picture.mpc") + " >/dev/null 2>&1";
        const std::string toV =
            "vips bandjoin_const " + ppm + " " + WorkFile("picture.v") + " 255 >/dev/null 2>&1";
        // The && stops at the first failure, so vips is not run when convert fails; the files
        // count as ready only when both commands succeed.
        return std::system(toMpc.c_str()) == 0 && std::system(toV.c_str()) == 0;
    }();
    return ready;
}

double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // Only children that system() has already waited for are counted, so the reading taken after a
    // command includes that command.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor milliseconds of one run of the command (the fastest of three), or -1 if it fails.
double CommandCpuMs(const std::string& command)
{
    // -1 means no run yet. Any failing run returns -1 at once, and the earlier times are dropped.
    double best = -1.0;
    for (int i = 0; i < 3; ++i) {
        const double before = ChildCpuSeconds();
        if (std::system(command.c_str()) != 0) return -1.0;
        const double ms = (ChildCpuSeconds() - before) * 1000.0;
        if (best < 0.0 || ms < best) best = ms;
    }
    return best;
}

// Runs the tool's command; `overheadCommand`, when given, does the same loading and saving
// without the work, and its time is taken off in the tool_net_cpu_ms counter.
void RunReference(benchmark::State& state, const std::string& command,
                  const std::string& overheadCommand = {})
{
    if (!ReferenceFilesReady()) {
        state.SkipWithError("reference tool or files missing");
        return;
    }
    // Children's CPU time is read around the whole loop and then averaged per iteration; the
    // benchmark's own time columns show wall time, which includes process start-up.
    const double cpuBefore = ChildCpuSeconds();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    // The tool's own processor time (the CPU column is only this process's).
    const double toolMs = (ChildCpuSeconds() - cpuBefore) * 1000.0 / double(state.iterations());
    state.counters["tool_cpu_ms"] = benchmark::Counter(toolMs);
    if (!overheadCommand.empty()) {
        // The overhead is measured only after the main loop, so its three runs stay out of
        // tool_cpu_ms.
        const double overheadMs = CommandCpuMs(overheadCommand);
        if (overheadMs >= 0.0) {
            state.counters["tool_overhead_cpu_ms"] = benchmark::Counter(overheadMs);
            // toolMs is a mean while overheadMs is the fastest of three runs. For example, 300 ms
            // for the blur and 80 ms for the plain copy give a net of 220 ms.
            state.counters["tool_net_cpu_ms"] = benchmark::Counter(toolMs - overheadMs);
        }
    }
    // With an iteration-invariant rate the 24 is multiplied by the iteration count and divided by
    // the time: 3 iterations in 1.2 s give 60 MP/s.
    state.counters["MP/s"] =
        benchmark::Counter(kMegapixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

std::string Sigma(double radius)
{
    char buf[32];
    // Both tools get the sigma that our radius maps to, printed with six decimals.
    std::snprintf(buf, sizeof buf, "%.6f", GaussSigmaForRadius(radius));
    return buf;
}

// ---- blur ----

void OurBlur(benchmark::State& state, TgmBlurMethod method)
{
    TgmGimpGaussianBlur blur;
    blur.SetBlurMethod(method);
    // range(0) is the radius, in both directions, and range(1) is the thread count.
    blur.SetHorizontal(double(state.range(0)));
    blur.SetVertical(double(state.range(0)));
    blur.SetThreadCount(int(state.range(1)));
    TBitmap32 work;
    for (auto _ : state) {
        // The copy is left out of the timing; the blur changes `work` in place, so each iteration
        // needs a fresh copy of the source.
        state.PauseTiming();
        work = Picture();
        state.ResumeTiming();
        blur.Execute(work);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.counters["MP/s"] =
        benchmark::Counter(kMegapixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BlurRecursive(benchmark::State& state) { OurBlur(state, gbmBlurIIR); }
void BM_BlurRunLength(benchmark::State& state) { OurBlur(state, gbmBlurRLE); }

std::string VipsNoopCommand()
{
    // Loads and saves the same files as the blur command with no filtering; it gives the overhead
    // that is taken off in tool_net_cpu_ms.
    return "VIPS_CONCURRENCY=1 vips copy " + WorkFile("picture.v") + " " + WorkFile("out.v");
}
std::string MagickNoopCommand()
{
    return "MAGICK_THREAD_LIMIT=1 /usr/bin/convert " + WorkFile("picture.mpc") + " " +
           WorkFile("out.mpc");
}

void BM_VipsGaussblur(benchmark::State& state)
{
    // Always runs with VIPS_CONCURRENCY=1, whatever range(1) holds; it is registered only with one
    // thread.
    RunReference(state,
                 "VIPS_CONCURRENCY=1 vips gaussblur " + WorkFile("picture.v") + " " +
                     WorkFile("out.v") + " " + Sigma(double(state.range(0))),
                 VipsNoopCommand());
}
void BM_VipsNoop(benchmark::State& state) { RunReference(state, VipsNoopCommand()); }
void BM_MagickGaussianBlur(benchmark::State& state)
{
    RunReference(state,
                 "MAGICK_THREAD_LIMIT=" + std::to_string(state.range(1)) + " /usr/bin/convert " +
                     WorkFile("picture.mpc") + " -gaussian-blur 0x" +
                     Sigma(double(state.range(0))) + " " + WorkFile("out.mpc"),
                 MagickNoopCommand());
}
void BM_MagickNoop(benchmark::State& state) { RunReference(state, MagickNoopCommand()); }

// ---- colour adjustments (one core) ----

template <typename Adjust> void OurAdjustment(benchmark::State& state, Adjust adjust)
{
    TBitmap32 work;
    for (auto _ : state) {
        state.PauseTiming();
        work = Picture();
        state.ResumeTiming();
        adjust(work);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.counters["MP/s"] =
        benchmark::Counter(kMegapixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Brightness(benchmark::State& state)
{
    // OurAdjustment times only the call inside the lambda; the copy of the picture before it is
    // left out.
    OurAdjustment(state, [](TBitmap32& b) { AdjustBrightness(b, 30); });
}
void BM_Contrast(benchmark::State& state)
{
    OurAdjustment(state, [](TBitmap32& b) { AdjustContrast(b, 40); });
}
void BM_BrightnessThenContrast(benchmark::State& state)
{
    OurAdjustment(state, [](TBitmap32& b) {
        AdjustBrightness(b, 30);
        AdjustContrast(b, 40);
    });
}
void BM_HueSaturation(benchmark::State& state)
{
    OurAdjustment(state, [](TBitmap32& b) { AdjustHueSaturation(b, 20, 30); });
}
void BM_ColorBalance(benchmark::State& state)
{
    // Set up once, outside the timed loop; range(0) switches luminosity preservation off (0) or on
    // (1).
    TGimpColorBalance balance;
    balance.SetSourceBitmap(Picture());
    balance.SetPreserveLuminosity(state.range(0) != 0);
    balance.SetCyanRed(40);
    balance.SetMagentaGreen(-20);
    balance.SetYellowBlue(30);
    OurAdjustment(state, [&](TBitmap32& b) { balance.Execute(b); });
}
void BM_MagickBrightnessContrast(benchmark::State& state)
{
    RunReference(state, "MAGICK_THREAD_LIMIT=1 /usr/bin/convert " + WorkFile("picture.mpc") +
                            " -brightness-contrast 12x16 " + WorkFile("out.mpc"));
}
void BM_MagickModulate(benchmark::State& state)
{
    // -modulate takes brightness, saturation and hue as percentages: brightness is left at 100,
    // saturation is raised to 130 and hue is set to 110.
    RunReference(state, "MAGICK_THREAD_LIMIT=1 /usr/bin/convert " + WorkFile("picture.mpc") +
                            " -modulate 100,130,110 " + WorkFile("out.mpc"));
}

} // namespace

// Arguments: radius, threads.
BENCHMARK(BM_BlurRecursive)
    ->Args({5, 1})
    ->Args({20, 1})
    ->Args({5, 2})
    ->Args({20, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// The vips blur rows use one thread only, so they compare with the one-thread rows of our blurs.
BENCHMARK(BM_VipsGaussblur)
    ->Args({5, 1})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_BlurRunLength)
    ->Args({5, 1})
    ->Args({20, 1})
    ->Args({5, 2})
    ->Args({20, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// A single iteration here, so the blur takes one run per row.
BENCHMARK(BM_MagickGaussianBlur)
    ->Args({5, 1})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_VipsNoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MagickNoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The iteration counts are fixed, so the number of picture copies is fixed too, and so is the
// number of tool launches for the reference rows.
BENCHMARK(BM_Brightness)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Contrast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_BrightnessThenContrast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_MagickBrightnessContrast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_HueSaturation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ColorBalance)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_MagickModulate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
