// Loading progressive JPEGs whatever their scan script, beside the same pixels saved as a
// baseline JPEG (4000 x 3000 photo-like picture, quality 90). Each row's x_baseline counter is
// its CPU time over the baseline file's; the loader keeps every file within 3 times, reading
// it or refusing it as damaged:
//   standard:      libjpeg's usual 10 scans (read);
//   band_per_bit:  each component's coefficients in one band sent bit by bit from bit 9
//                  (32 scans; refused: every coefficient refined more than 3 times);
//   bands_per_bit: the same in two bands (62 scans; refused the same way);
//   coef_per_bit:  one scan per component, coefficient and bit (1,892 scans: a scan bomb,
//                  refused once it passes 40 scans).
// A refused file counts the time until it was refused.
#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "support/PhotoPicture.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Script = std::vector<jpeg_scan_info>;

// DC of every component at half precision first, the AC coefficients of each component in
// `bands` equal bands each sent from bit 9 down to bit 0, then the last DC bit. `bands` 63
// gives one coefficient per band.
Script BitByBit(int bands)
{
    Script s{{3, {0, 1, 2, 0}, 0, 0, 0, 1}};
    for (int c = 0; c < 3; ++c)
        for (int band = 0; band < bands; ++band) {
            const int first = 1 + band * 63 / bands, last = (band + 1) * 63 / bands;
            s.push_back({1, {c, 0, 0, 0}, first, last, 0, 9});
            for (int bit = 8; bit >= 0; --bit)
                s.push_back({1, {c, 0, 0, 0}, first, last, bit + 1, bit});
        }
    s.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
    return s;
}

enum class Kind { Baseline, Standard, BandPerBit, BandsPerBit, CoefficientPerBit };

std::vector<std::uint8_t> Encode(Kind kind)
{
    static const TBitmap32 photo = MakePhotoPicture(4000, 3000);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(photo.Width());
    cinfo.image_height = JDIMENSION(photo.Height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    Script script;
    if (kind == Kind::Standard) jpeg_simple_progression(&cinfo);
    if (kind == Kind::BandPerBit) script = BitByBit(1);
    if (kind == Kind::BandsPerBit) script = BitByBit(2);
    if (kind == Kind::CoefficientPerBit) script = BitByBit(63);
    if (!script.empty()) {
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row[1] = {reinterpret_cast<JSAMPROW>(
            const_cast<TColor32*>(photo.ScanLine(int(cinfo.next_scanline))))};
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// CPU time of one load; a refused file counts the time until it was refused.
double LoadSeconds(const std::vector<std::uint8_t>& bytes)
{
    const double start = CpuSeconds();
    bool transparent = false;
    int depth = 0;
    try {
        auto bitmap = LoadImageFromData(bytes.data(), bytes.size(), transparent, depth);
        benchmark::DoNotOptimize(bitmap->Bits());
    } catch (const EImageLoadError&) {
    }
    return CpuSeconds() - start;
}

double BaselineSeconds()
{
    static const double seconds = [] {
        const std::vector<std::uint8_t> bytes = Encode(Kind::Baseline);
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, LoadSeconds(bytes));
        return best;
    }();
    return seconds;
}

void BM_LoadJpeg(benchmark::State& state, Kind kind)
{
    const std::vector<std::uint8_t> bytes = Encode(kind);
    const double baseline = BaselineSeconds();
    double total = 0;
    for (auto _ : state) {
        const double seconds = LoadSeconds(bytes);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["x_baseline"] = total / double(state.iterations()) / baseline;
    state.counters["file_kb"] = double(bytes.size()) / 1024;
}

BENCHMARK_CAPTURE(BM_LoadJpeg, baseline, Kind::Baseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadJpeg, standard, Kind::Standard)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadJpeg, band_per_bit, Kind::BandPerBit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadJpeg, bands_per_bit, Kind::BandsPerBit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadJpeg, coef_per_bit, Kind::CoefficientPerBit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
