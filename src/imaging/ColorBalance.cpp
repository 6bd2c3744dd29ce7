/*
 * Builds one 256-entry lookup table per channel from amounts given for shadows, midtones and
 * highlights, then runs every source pixel through them. The six transfer curves are computed once
 * and shared. Each setter stores its amount in the slot of the current transfer mode and rebuilds
 * all three tables. Execute then reads the tables and the preserve-luminosity flag. Rows that keep
 * lightness go to BalancePixelsKeepingLightness; the other rows go through BalancePixel one pixel
 * at a time.
 */
#include "imaging/ColorBalance.h"

#include "imaging/BalanceLuminosityBlock.h"
#include "imaging/PixelMath.h"
#include "kit/ColorHsl.h"

#include <algorithm>
#include <cmath>

// highlights-add[i] = shadows-sub[255 - i] = 1.075 - 1 / (i / 16 + 1)
// midtones-add[i] = midtones-sub[i] = shadows-add[i] = highlights-sub[i]
//                 = 0.667 (1 - ((i - 127) / 127)^2)
const TColorBalanceCurves& ColorBalanceCurves()
{
    // A function-local static is initialised once, on the first call, and is then shared by every
    // table build. Worked values: lift is 0.075 at i = 0 and about 1.016 at i = 255; hump is 0 at
    // i = 0 and 0.667 at i = 127.
    static const TColorBalanceCurves curves = [] {
        TColorBalanceCurves c{};
        for (int i = 0; i < 256; ++i) {
            const double lift = 1.075 - 1.0 / (double(i) / 16.0 + 1.0);
            const double t = (double(i) - 127.0) / 127.0;
            const double hump = 0.667 * (1.0 - t * t);
            c.HighlightsAdd[std::size_t(i)] = lift;
            // The shadows "sub" curve is the lift mirrored: ShadowsSub[0] is about 1.016 and
            // ShadowsSub[255] is 0.075, so it acts most on dark inputs.
            c.ShadowsSub[std::size_t(255 - i)] = lift;
            c.MidtonesAdd[std::size_t(i)] = hump;
            c.MidtonesSub[std::size_t(i)] = hump;
            c.ShadowsAdd[std::size_t(i)] = hump;
            c.HighlightsSub[std::size_t(i)] = hump;
        }
        return c;
    }();
    return curves;
}

namespace balancerule {

// n = i; for shadows, midtones, highlights in turn: n = clamp(n + round(amount * curve[n])),
// the curve of a range being its "add" curve when its amount is >= 1, else its "sub" curve.
TGimpColorBalance::TLookup BuildLookup(int shadows, int midtones, int highlights)
{
    const TColorBalanceCurves& c = ColorBalanceCurves();
    // An amount of 0 picks the "sub" curve, but its step is round(0 * curve) = 0, so all-zero
    // amounts give the identity table.
    const std::array<double, 256>* curve[3] = {
        shadows >= 1 ? &c.ShadowsAdd : &c.ShadowsSub,
        midtones >= 1 ? &c.MidtonesAdd : &c.MidtonesSub,
        highlights >= 1 ? &c.HighlightsAdd : &c.HighlightsSub,
    };
    const int amount[3] = {shadows, midtones, highlights};
    TGimpColorBalance::TLookup table{};
    // The ranges act in sequence, and each curve is indexed by the value the previous range
    // produced. Example: amounts (0, 50, 0) and i = 127 give a midtones step of round(50 * 0.667)
    // = 33, so the entry is 160.
    for (int i = 0; i < 256; ++i) {
        int n = i;
        for (int range = 0; range < 3; ++range) {
            const double step =
                std::nearbyint(double(amount[range]) * (*curve[range])[std::size_t(n)]);
            // Clamping keeps n a valid index for the next range's curve and keeps it within the
            // uint8_t range of the table.
            n = int(std::clamp(double(n) + step, 0.0, 255.0));
        }
        table[std::size_t(i)] = std::uint8_t(n);
    }
    return table;
}

// (R, G, B) = (red[R], green[G], blue[B]); when preserving luminosity the result's HSL
// lightness is replaced by ((max + min) div 2 of the source channels) / 255.
TColor32 BalancePixel(TColor32 source, const TGimpColorBalance::TLookup& red,
                      const TGimpColorBalance::TLookup& green,
                      const TGimpColorBalance::TLookup& blue, bool preserveLuminosity,
                      unsigned alpha)
{
    const int r = RedComponent(source), g = GreenComponent(source), b = BlueComponent(source);
    const TColor32 looked =
        Color32(red[std::size_t(r)], green[std::size_t(g)], blue[std::size_t(b)], alpha);
    if (!preserveLuminosity) return looked;
    float h, s, l;
    // Hue and saturation come from the looked-up colour; only the lightness is taken from the
    // source.
    RGBtoHSL(looked, h, s, l);
    const int mx = std::max(r, std::max(g, b));
    const int mn = std::min(r, std::min(g, b));
    // The integer division happens before the scaling. Example: source (200, 100, 50) gives (200 +
    // 50) / 2 = 125, then 125 / 255, about 0.490.
    const float lightness = float(((mx + mn) / 2) / 255.0);
    return HSLtoRGB(h, s, lightness, int(alpha));
}

} // namespace balancerule

// Every amount starts at zero, so the three tables start as identity maps.
TGimpColorBalance::TGimpColorBalance() { RebuildLookups(); }

void TGimpColorBalance::SetTransferMode(TTransferMode mode)
{
    // A mode outside shadows..highlights is ignored, and the previous mode stays.
    if (mode >= tmShadows && mode <= tmHighlights) FTransferMode = mode;
}

void TGimpColorBalance::SetAmount(TAmounts& amounts, int amount)
{
    // The amount lands in the slot of whichever transfer mode is current, so the mode must be set
    // before the amount.
    int& slot = amounts[std::size_t(FTransferMode)];
    // Storing an unchanged amount skips the rebuild of all three tables.
    if (slot == amount) return;
    slot = amount;
    RebuildLookups();
}

void TGimpColorBalance::RebuildLookups()
{
    FRedLookup = balancerule::BuildLookup(FCyanRed[0], FCyanRed[1], FCyanRed[2]);
    FGreenLookup = balancerule::BuildLookup(FMagentaGreen[0], FMagentaGreen[1], FMagentaGreen[2]);
    FBlueLookup = balancerule::BuildLookup(FYellowBlue[0], FYellowBlue[1], FYellowBlue[2]);
}

void TGimpColorBalance::Execute(TBitmap32& dest) const
{
    const bool resized =
        dest.Width() != FSourceBitmap.Width() || dest.Height() != FSourceBitmap.Height();
    if (resized) dest.SetSize(FSourceBitmap.Width(), FSourceBitmap.Height());
    const int width = FSourceBitmap.Width();
    for (int y = 0; y < FSourceBitmap.Height(); ++y) {
        const TColor32* src = FSourceBitmap.ScanLine(y);
        TColor32* out = dest.ScanLine(y);
        // When dest already has the source's size, the alpha written is the alpha dest held before
        // the call.
        const TColor32* alpha = resized ? src : out;
        if (FPreserveLuminosity) {
            BalancePixelsKeepingLightness(src, alpha, out, width, FRedLookup, FGreenLookup,
                                          FBlueLookup);
            continue;
        }
        for (int x = 0; x < width; ++x)
            out[x] = balancerule::BalancePixel(src[x], FRedLookup, FGreenLookup, FBlueLookup, false,
                                               alpha[x] >> 24);
    }
}
