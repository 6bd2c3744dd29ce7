/*
 * Builds alpha masks on 32-bit bitmaps whose alpha sits in the top byte: a soft round brush cone,
 * a vignette and an edge glow. BrushMask and VignetteMask go through LimitAlpha, so they only
 * lower the alpha of visible pixels and leave colour bytes alone. GlowMask instead writes alpha
 * outright through its setAlpha helper, copying visibility from a second bitmap of the same size.
 */
#include "imaging/MaskFilters.h"

#include "imaging/PixelMath.h"

#include <algorithm>
#include <cmath>

using pixelmath::ClampByte;

namespace {

int RoundEven(double v) { return int(std::nearbyint(v)); }

// Lowers a pixel's alpha to at most a (only visible pixels).
void LimitAlpha(TColor32& c, int a)
{
    const int alpha = int(c >> 24);
    // A transparent pixel stays at 0, so the mask never makes hidden pixels show.
    if (alpha == 0) return;
    // Taking the minimum with the old alpha means a mask can only lower it; values above 255
    // clamp, so they change nothing.
    c = (c & 0x00FFFFFFu) | TColor32(std::min(alpha, pixelmath::ClampByte(a))) << 24;
}

} // namespace

void BrushMask(TBitmap32& piece, int left, int top, int side, int peak)
{
    const double r = side / 2.0;
    const double cx = left + r, cy = top + r;
    // The piece starts at the brush corner clipped to the picture, e.g. left -3 gives ox 0, so
    // piece column 0 is picture column 0, 2 from a side-10 brush's centre at 2.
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
    // Distance from the centre to a corner; zero only for an empty bitmap, where scale falls back
    // to 0.
    const double corner = std::hypot(cx, cy);
    // 255 / (100 / percent x corner) x d, written so that percent 0 needs no division.
    const double scale = corner > 0 ? 255.0 * percent / (100.0 * corner) : 0.0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            LimitAlpha(row[x], RoundEven(scale * std::hypot(x - cx, y - cy)));
    }
}

bool GlowMask(TBitmap32& layer, const TBitmap32& picture, int size, int strength)
{
    const int w = layer.Width(), h = layer.Height();
    // Mismatched sizes return false before any pixel is touched.
    if (picture.Width() != w || picture.Height() != h) return false;
    // Peak round(size / 100 x 255 x strength / 100) and width round(size / 100 x min / 2 x
    // 0.95), both on integers.
    const int peak =
        ClampByte(int(pixelmath::RoundHalfEvenDiv(std::int64_t(size) * 255 * strength, 10000)));
    const int band =
        int(pixelmath::RoundHalfEvenDiv(std::int64_t(size) * std::min(w, h) * 95, 20000));
    if (band < 2) return false;
    const auto setAlpha = [&](int x, int y, int a) {
        const TColor32 c = layer.Pixel(x, y);
        const bool shown = (picture.Pixel(x, y) >> 24) != 0;
        // Unlike LimitAlpha, this can raise alpha; the layer's colour is kept, and alpha is 0
        // wherever the picture pixel is transparent.
        layer.SetPixel(x, y, (c & 0x00FFFFFFu) | TColor32(shown ? ClampByte(a) : 0) << 24);
    };
    const double step = double(peak) / band;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest edge; the near edges give 0 on their first row or column,
            // the far edges give 1 on their last.
            const int o = std::min({x, y, h - y, w - x});
            // E.g. peak 51, band 19, o 5: 51 - round(13.4) = 38.
            setAlpha(x, y, o <= band ? peak - RoundEven(o * step) : 0);
        }
    // The corner squares fade around their inner corner point instead.
    const struct {
        // X0, Y0 is where a corner square starts; Kx, Ky is the point its alpha grows from.
        int X0, Y0, Kx, Ky;
    } corners[] = {
        {0, 0, band - 1, band - 1},
        {0, h - band - 1, band - 1, h - band - 1},
        {w - band - 1, 0, w - band - 1, band - 1},
        {w - band - 1, h - band - 1, w - band - 1, h - band - 1},
    };
    for (const auto& k : corners) {
        const int x1 = k.X0 == 0 ? band : w, y1 = k.Y0 == 0 ? band : h;
        // The loops are clipped to the bitmap; the far squares run from w - band - 1 or h - band -
        // 1 to the edge.
        for (int y = std::max(k.Y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(k.X0, 0); x < std::min(x1, w); ++x)
                setAlpha(x, y, RoundEven(peak * std::hypot(x - k.Kx, y - k.Ky) / band));
    }
    return true;
}
