#include "imaging/MaskFilters.h"

#include "imaging/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundEven(double v) { return int(std::nearbyint(v)); }

// Lowers a pixel's alpha to at most a (only visible pixels).
void LimitAlpha(TColor32& c, int a)
{
    const int alpha = int(c >> 24);
    if (alpha == 0) return;
    c = (c & 0x00FFFFFFu) | TColor32(std::min(alpha, pixelmath::ClampByte(a))) << 24;
}

} // namespace

void BrushMask(TBitmap32& piece, int left, int top, int side, int peak)
{
    const double r = side / 2.0;
    const double cx = left + r, cy = top + r;
    const int ox = std::max(left, 0), oy = std::max(top, 0);
    for (int y = 0; y < piece.Height(); ++y) {
        TColor32* row = piece.ScanLine(y);
        for (int x = 0; x < piece.Width(); ++x) {
            const double d = std::hypot(x + ox - cx, y + oy - cy);
            if (d > r)
                LimitAlpha(row[x], 0);
            else if (r > 0)
                LimitAlpha(row[x], RoundEven(peak / r * (r - d)));
            else
                LimitAlpha(row[x], peak); // a brush of side 0 is its centre alone
        }
    }
}

void VignetteMask(TBitmap32& bitmap, int percent)
{
    const double cx = bitmap.Width() / 2.0, cy = bitmap.Height() / 2.0;
    const double corner = std::hypot(cx, cy);
    // 255 / (100 / percent x corner) x d, written so that percent 0 needs no division.
    const double scale = corner > 0 ? 255.0 * percent / (100.0 * corner) : 0.0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            LimitAlpha(row[x], RoundEven(scale * std::hypot(x - cx, y - cy)));
    }
}
