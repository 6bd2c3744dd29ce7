#include "imaging/JpegSizeEstimate.h"

#include "imaging/JpegCodec.h"

#include <algorithm>
#include <cmath>

namespace {

// Bands are whole rows of the encoder's 16-row blocks, so a band's blocks code as they do in
// the full picture.
constexpr int kBandRows = 16;
// Bands sampled from a large picture: 1280 rows spread over its whole height (skies and
// ground compress very differently); fewer bands missed by over 5 % on some photos.
constexpr int kBands = 80;
// Up to this many pixels the picture is encoded whole.
constexpr qint64 kWholePixels = qint64(1) << 21;

qint64 EncodedSize(const TBitmap32& picture, int quality)
{
    QByteArray bytes;
    return EncodeJpeg(picture, quality, bytes) ? bytes.size() : 0;
}

} // namespace

qint64 EstimateJpegFileSize(int width, int height, int quality, const TJpegRowSource& rows)
{
    if (width <= 0 || height <= 0) return 0;
    const int blockRows = (height + kBandRows - 1) / kBandRows;
    if (qint64(width) * height <= kWholePixels || blockRows <= 2 * kBands) {
        TBitmap32 whole(width, height);
        for (int y = 0; y < height; ++y)
            rows(y, whole.ScanLine(y));
        return EncodedSize(whole, quality);
    }
    // Band i is the block row in the middle of the i-th of kBands equal parts.
    TBitmap32 sample(width, kBands * kBandRows);
    int sampledRows = 0;
    for (int band = 0; band < kBands; ++band) {
        const int blockRow = int((2 * qint64(band) + 1) * blockRows / (2 * kBands));
        const int first = std::min(blockRow * kBandRows, height - kBandRows);
        for (int r = 0; r < kBandRows; ++r)
            rows(first + r, sample.ScanLine(sampledRows + r));
        sampledRows += kBandRows;
    }
    const qint64 sampleSize = EncodedSize(sample, quality);
    if (sampleSize == 0) return 0;
    // The headers and tables are written once whatever the size: measured on one block.
    const qint64 fixed = EncodedSize(TBitmap32(kBandRows, kBandRows, 0xFF808080u), quality);
    const double scale = double(height) / sampledRows;
    return fixed + qint64(std::llround(double(std::max<qint64>(sampleSize - fixed, 0)) * scale));
}
