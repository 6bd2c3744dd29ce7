/*
 * Balances pixels 64 at a time. A gather loop fills the per-pixel arrays of one shared TBlock,
 * then HueAndSaturation, Levels and Channels run in that order, each reading what the one before
 * wrote, and a last loop packs the bytes. Hue and saturation come from the colour looked up
 * through the red, green and blue tables, while lightness comes from the source pixel's own
 * channels.
 */
#include "imaging/BalanceLuminosityBlock.h"

#include "imaging/PixelMath.h"

#include <algorithm>

namespace {

// TBlock holds eleven float and three int arrays of this length, 3584 bytes on the stack.
constexpr int kBlock = 64;
constexpr double kOneThird = 1.0 / 3.0;
// Adding and subtracting this rounds a double in 0..255 to the nearest integer, ties to even under
// the default rounding mode: 127.5 gives 128, 126.5 gives 126.
constexpr double kRoundingShift = 6755399441055744.0; // 1.5 * 2^52

struct TUnitTables {
    // Two tables are kept because multiplying by a rounded 1/255 and dividing by 255 can give
    // floats that differ in the last bit.
    float Channel[256];   // float(v * (1 / 255)), as RGBtoHSL reads a channel
    float Lightness[256]; // float(v / 255), the lightness put back
};

constexpr TUnitTables MakeUnitTables()
{
    TUnitTables t{};
    for (int v = 0; v < 256; ++v) {
        t.Channel[v] = float(v * (1.0 / 255.0));
        t.Lightness[v] = float(v / 255.0);
    }
    return t;
}

constexpr TUnitTables kUnit = MakeUnitTables();

// One block: structure of arrays, one stage per loop.
struct TBlock {
    float Rf[kBlock], Gf[kBlock], Bf[kBlock], H[kBlock], S[kBlock], L[kBlock];
    float M1[kBlock], M2[kBlock], Hue[3][kBlock];
    int Out[3][kBlock];
};

// HSL of the looked-up colour (RGBtoHSL, branch-free); its lightness is only used to choose
// the saturation form.
PE_VECTOR_CLONES
void HueAndSaturation(TBlock& k, int n)
{
    for (int i = 0; i < n; ++i) {
        const float r = k.Rf[i], g = k.Gf[i], b = k.Bf[i];
        const float cmax = std::max(r, std::max(g, b));
        const float cmin = std::min(r, std::min(g, b));
        const float l = (cmax + cmin) * 0.5f;
        const float d = cmax - cmin;
        // Every candidate is computed and then one is picked, which vectorises.
        const float sLow = d / (cmax + cmin);
        const float sHigh = d / (2.0f - cmax - cmin);
        const float s = l < 0.5f ? sLow : sHigh;
        const float qr = (g - b) / d, qg = (b - r) / d, qb = (r - g) / d;
        const float hg = 2.0f + qg, hb = 4.0f + qb;
        // When two channels share the maximum, red wins over green and green over blue.
        const float h0 = r == cmax ? qr : g == cmax ? hg : hb;
        float h = float(h0 * (1.0 / 6.0));
        // Only the red-maximum branch with g < b gives a negative hue; adding 1 brings it into
        // 0..1.
        h = h < 0.0f ? h + 1.0f : h;
        const bool grey = cmax == cmin;
        k.H[i] = grey ? 0.0f : h;
        k.S[i] = grey ? 0.0f : s;
    }
}

// HSLtoRGB's intermediate levels and the three hues.
PE_VECTOR_CLONES
void Levels(TBlock& k, int n)
{
    for (int i = 0; i < n; ++i) {
        const float l = k.L[i], s = k.S[i], h = k.H[i];
        const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
        k.M2[i] = m2;
        k.M1[i] = 2.0f * l - m2;
        // The thirds are added in double and narrowed to float, so the hues lie in -1/3..4/3.
        k.Hue[0][i] = float(h + kOneThird);
        k.Hue[1][i] = h;
        k.Hue[2][i] = float(h - kOneThird);
    }
}

// HueToChannel and the rounding to a byte; a grey (S = 0) is round(255 L).
PE_VECTOR_CLONES
void Channels(TBlock& k, int n)
{
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i) {
            const double hue = k.Hue[c][i];
            // the hues lie in -1/3..4/3, where a cast truncates safely
            const double t = double(int(hue));
            // A floor built from truncation: for hue -0.2, t is 0, which is above hue, so h = -0.2
            // + 1 = 0.8.
            const double h = hue - (t > hue ? t - 1.0 : t);
            const double m1 = k.M1[i], m2 = k.M2[i];
            const double up = m1 + (m2 - m1) * h * 6.0;
            const double down = m1 + (m2 - m1) * (2.0 * kOneThird - h) * 6.0;
            // Rising while 6h < 1, level at m2 while 2h < 1, falling while 3h < 2, then m1.
            double v = 6.0 * h < 1.0 ? up : 2.0 * h < 1.0 ? m2 : 3.0 * h < 2.0 ? down : m1;
            v = k.S[i] == 0.0f ? double(k.L[i]) : v;
            double x = 255.0 * v;
            // Clamped to 0..255 before rounding, so each output fits a byte.
            x = x > 0.0 ? x : 0.0;
            x = x >= 255.0 ? 255.0 : x;
            k.Out[c][i] = int((x + kRoundingShift) - kRoundingShift);
        }
}

} // namespace

void BalancePixelsKeepingLightness(const TColor32* src, const TColor32* alpha, TColor32* dst,
                                   int count, const std::array<std::uint8_t, 256>& red,
                                   const std::array<std::uint8_t, 256>& green,
                                   const std::array<std::uint8_t, 256>& blue)
{
    TBlock k;
    // The last block is shorter; a count of 0 or less writes nothing.
    for (int start = 0; start < count; start += kBlock) {
        const int n = std::min(kBlock, count - start);
        for (int i = 0; i < n; ++i) {
            const TColor32 c = src[start + i];
            const int r = RedComponent(c), g = GreenComponent(c), b = BlueComponent(c);
            const int mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
            // Integer halving of the source's own extremes: r 200, g 100, b 51 gives index 125.
            k.L[i] = kUnit.Lightness[(mx + mn) / 2];
            k.Rf[i] = kUnit.Channel[red[std::size_t(r)]];
            k.Gf[i] = kUnit.Channel[green[std::size_t(g)]];
            k.Bf[i] = kUnit.Channel[blue[std::size_t(b)]];
        }
        HueAndSaturation(k, n);
        Levels(k, n);
        Channels(k, n);
        // Each block reads all of its source pixels before writing, and reads each alpha just
        // before writing the same index, which is why dst may alias src or alpha.
        for (int i = 0; i < n; ++i)
            dst[start + i] = (alpha[start + i] & 0xFF000000u) | (TColor32(k.Out[0][i]) << 16) |
                             (TColor32(k.Out[1][i]) << 8) | TColor32(k.Out[2][i]);
    }
}
