// The JPEG options' size estimate beside the encode it stands for. Timing rows: the engine's
// estimate of a 24-megapixel photo document (composition over white included) and, as the
// reference, the full encode of the same photo at the same quality. The accuracy row encodes
// 20 photos of 12 megapixels at every quality the dialog offers (10..100) and reports the
// estimate's largest and mean error in percent of the written size.
#include "imaging/JpegCodec.h"
#include "imaging/JpegSizeEstimate.h"
#include "support/EngineDocuments.h"
#include "support/PhotoPicture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kQuality = 90;

void BM_Ref_FullJpegEncode24Megapixels(benchmark::State& state)
{
    Photo24(); // made before the timing
    for (auto _ : state) {
        QByteArray bytes;
        EncodeJpeg(Photo24(), kQuality, bytes);
        state.counters["bytes"] = double(bytes.size());
    }
}
BENCHMARK(BM_Ref_FullJpegEncode24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineEstimate24Megapixels(benchmark::State& state)
{
    TImgView32 view;
    const auto engine = MakeDocument(view, kPhotoWidth, kPhotoHeight, &Photo24());
    for (auto _ : state)
        state.counters["bytes"] = double(engine->CalcJpgFileSize(kQuality));
}
BENCHMARK(BM_EngineEstimate24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EstimateAccuracy20Photos(benchmark::State& state)
{
    for (auto _ : state) {
        double worst = 0, sum = 0;
        int count = 0;
        for (int photo = 1; photo <= 20; ++photo) {
            const TBitmap32 picture = MakePhotoPicture(4000, 3000, photo);
            for (int quality = 10; quality <= 100; quality += 10) {
                QByteArray written;
                EncodeJpeg(picture, quality, written);
                const qint64 estimate = EstimateJpegFileSize(
                    picture.Width(), picture.Height(), quality, [&picture](int y, TColor32* row) {
                        std::copy_n(picture.ScanLine(y), picture.Width(), row);
                    });
                const double error = 100.0 * std::abs(double(estimate) / double(written.size()) - 1);
                if (error > worst) {
                    worst = error;
                    state.counters["worst_quality"] = quality;
                    state.counters["worst_photo"] = photo;
                    state.counters["worst_signed_pct"] = 100.0 * (double(estimate) / double(written.size()) - 1);
                }
                sum += error;
                ++count;
            }
        }
        state.counters["max_error_pct"] = worst;
        state.counters["mean_error_pct"] = sum / count;
    }
}
BENCHMARK(BM_EstimateAccuracy20Photos)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
