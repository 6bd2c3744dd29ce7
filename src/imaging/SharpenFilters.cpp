/*
 * Implements three in-place neighbourhood filters on 32-bit pixels: a blur handed to the Gaussian
 * blur object, and two 3 x 3 convolutions. Each convolution first copies the bitmap and reads only
 * from that copy, so every output pixel comes from original neighbours. A pixel is treated as four
 * 8-bit channels at shifts 0, 8, 16 and 24, and each channel is summed separately.
 */
#include "imaging/SharpenFilters.h"

#include "imaging/GaussianBlur.h"
#include "imaging/PixelMath.h"

#include <array>

using pixelmath::ClampByte;

namespace {

// Gives the 8-bit channel at a bit shift; shifts 0, 8, 16 and 24 cover all four channels.
int Channel(TColor32 c, int shift) { return int((c >> shift) & 0xFF); }

} // namespace

void BlurBitmap(TBitmap32& bitmap, double radius)
{
    TgmGimpGaussianBlur blur;
    blur.SetHorizontal(radius);
    blur.SetVertical(radius);
    blur.SetBlurMethod(gbmBlurIIR);
    blur.Execute(bitmap);
}

void SharpenBitmap(TBitmap32& bitmap, int selector)
{
    if (bitmap.Empty()) return;
    // Weights of the corners and of the edge neighbours; the centre weighs 28.
    const int corner = selector % 2 == 0 ? -1 : -2;
    const int edge = selector % 2 == 0 ? -2 : -1;
    // Either selector's weights sum to 28 - 12 = 16, so a flat area keeps its value after the
    // division: a channel of 100 everywhere gives 1600 / 16 = 100.
    const std::array<int, 9> kernel{corner, edge, corner, edge, 28, edge, corner, edge, corner};
    // Without this copy, later pixels would be sharpened from neighbours that were already
    // sharpened.
    const TBitmap32 source = bitmap;
    const int w = source.Width(), h = source.Height();
    for (int y = 0; y < h; ++y) {
        TColor32* out = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const TColor32 centre = source.Pixel(x, y);
            std::array<int, 4> sums{};
            for (int k = 0; k < 9; ++k) {
                // k walks the 3 x 3 neighbourhood row by row: k % 3 - 1 is the column offset and k
                // / 3 - 1 the row offset, so k = 4 is the centre.
                const int nx = x + k % 3 - 1, ny = y + k / 3 - 1;
                const bool inside = nx >= 0 && ny >= 0 && nx < w && ny < h;
                const TColor32 c = inside ? source.Pixel(nx, ny) : centre;
                for (int ch = 0; ch < 4; ++ch)
                    sums[std::size_t(ch)] += kernel[std::size_t(k)] * Channel(c, ch * 8);
            }
            TColor32 result = 0;
            for (int ch = 0; ch < 4; ++ch)
                result |= TColor32(ClampByte(sums[std::size_t(ch)] / 16)) << (ch * 8);
            out[x] = result;
        }
    }
}

void Smooth3x3(TBitmap32& bitmap)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    // Border pixels are never written, so a picture with no interior is left unchanged.
    if (w < 3 || h < 3) return;
    static constexpr std::array<int, 9> kWeights{1, 2, 1, 2, 4, 2, 1, 2, 1};
    const TBitmap32 source = bitmap;
    for (int y = 1; y < h - 1; ++y) {
        TColor32* out = bitmap.ScanLine(y);
        for (int x = 1; x < w - 1; ++x) {
            std::array<int, 4> sums{};
            for (int k = 0; k < 9; ++k) {
                const TColor32 c = source.Pixel(x + k % 3 - 1, y + k / 3 - 1);
                for (int ch = 0; ch < 4; ++ch)
                    sums[std::size_t(ch)] += kWeights[std::size_t(k)] * Channel(c, ch * 8);
            }
            TColor32 result = 0;
            for (int ch = 0; ch < 4; ++ch)
                result |= TColor32(sums[std::size_t(ch)] >> 4) << (ch * 8);
            out[x] = result;
        }
    }
}
