#include "imaging/ColorAdjust.h"

#include "imaging/ChannelTable.h"
#include "imaging/HueSaturationAvx2.h"
#include "imaging/PixelMath.h"

#include <algorithm>
#include <cstdlib>

using pixelmath::ClampByte;
using pixelmath::ClampByte64;

namespace adjustrule {

// v' = clamp(v + amount)
TByteTable BrightnessTable(int amount)
{
    TByteTable t{};
    const int a = std::clamp(amount, -255, 255); // beyond this every value is already 0 or 255
    for (int v = 0; v < 256; ++v)
        t[std::size_t(v)] = std::uint8_t(ClampByte(v + a));
    return t;
}

// delta = amount |127 - v| div 255; v' = clamp(v + delta) when v > 127, else clamp(v - delta)
TByteTable ContrastTable(int amount)
{
    TByteTable t{};
    for (int v = 0; v < 256; ++v) {
        const std::int64_t delta = std::int64_t(amount) * std::abs(127 - v) / 255;
        t[std::size_t(v)] = std::uint8_t(ClampByte64(v > 127 ? v + delta : v - delta));
    }
    return t;
}

namespace {

// The middle channel of a rotated hue depends only on (f, S) and then on (m, L): both steps
// are tabled once.
struct TMiddleTables {
    // m = (f 255 + 30) div 60, then m - (m - 128)(255 - S) div 255
    std::uint8_t Pulled[61][256];
    // towards the lightness: m + ((255 - m)(L - 128) + 64) div 128 when L > 128,
    // m + m (L - 128) div 128 (truncated toward zero) when L < 128; clamped
    std::uint8_t Lit[256][256];
};

constexpr TMiddleTables MakeMiddleTables()
{
    TMiddleTables t{};
    for (int f = 0; f <= 60; ++f)
        for (int S = 0; S < 256; ++S) {
            const int m = (f * 255 + 30) / 60;
            t.Pulled[f][S] = std::uint8_t(ClampByte(m - (m - 128) * (255 - S) / 255));
        }
    for (int m = 0; m < 256; ++m)
        for (int L = 0; L < 256; ++L) {
            int v = m;
            if (L > 128)
                v = m + ((255 - m) * (L - 128) + 64) / 128;
            else if (L < 128)
                v = m + m * (L - 128) / 128;
            t.Lit[m][L] = std::uint8_t(ClampByte(v));
        }
    return t;
}

constexpr TMiddleTables kMiddle = MakeMiddleTables();

// Which of (max, middle, min) each of R, G, B takes in each sector; sector 6 is sector 0.
constexpr std::uint8_t kSectorOrder[7][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0},
                                             {1, 2, 0}, {0, 2, 1}, {0, 1, 2}};

// A whole turn is no turn: the shift is brought into -180..180, which also keeps the sector
// arithmetic inside 0..6.
inline int NormalizedHue(int hue)
{
    hue %= 360;
    return hue > 180 ? hue - 360 : hue < -180 ? hue + 360 : hue;
}

} // namespace

// With max >= mid >= min the channels, sum = max + min, delta = max - min:
//   S = delta 255 div (510 - sum) when sum > 255, else delta 255 div sum; L = sum div 2.
// Hue (h != 0): pixel hue in degrees from the largest channel (red first), H = hue + h
//   brought once into 0..360; sector = H div 60, f = H mod 60 (60 - f in odd sectors);
//   m = (255 f + 30) div 60, pulled to 128 by the missing saturation:
//   m -= (m - 128)(255 - S) div 255; then towards L: m += ((255 - m)(L - 128) + 64) div 128
//   when L > 128, m += m (L - 128) div 128 when L < 128; max and min keep their values and the
//   sector decides which channel gets which.
// Saturation (s != 0): k = 65025 div max(S, 255 - s) - 255 when s > 0, else k = s;
//   c' = clamp(c + k (c - L) div 255).
// The shift h is first brought into -180..180, so that H stays in 0..360.
namespace {

// Inlined into the picture loop: the call would cost as much as the rule.
[[gnu::always_inline]] inline void HueSaturationPixel(int& r, int& g, int& b, int hue,
                                                      int saturation)
{
    const int mx = std::max(r, std::max(g, b));
    const int mn = std::min(r, std::min(g, b));
    if (mx == mn) return;
    const int sum = mx + mn;
    const int delta = mx - mn;
    const int S = pixelmath::DivideSmall(delta * 255, sum > 255 ? 510 - sum : sum);
    const int L = sum / 2;

    if (hue != 0) {
        int pixelHue;
        if (r == mx)
            pixelHue = pixelmath::DivideSmallSigned((g - b) * 60, delta);
        else if (g == mx)
            pixelHue = pixelmath::DivideSmallSigned((b - r) * 60, delta) + 120;
        else
            pixelHue = pixelmath::DivideSmallSigned((r - g) * 60, delta) + 240;
        int H = pixelHue + hue;
        if (H < 0)
            H += 360;
        else if (H > 360)
            H -= 360;
        const int sector = H / 60;
        int f = H - sector * 60;
        if (sector & 1) f = 60 - f;
        const int values[3] = {mx, kMiddle.Lit[kMiddle.Pulled[f][S]][L], mn};
        const std::uint8_t* order = kSectorOrder[sector];
        r = values[order[0]];
        g = values[order[1]];
        b = values[order[2]];
    }

    if (saturation != 0) {
        // |k (c - L)| stays below 2^31: |k| is at most 65025 here (saturation is limited below).
        const int k = saturation > 0
                          ? pixelmath::DivideSmall(65025, std::max(S, 255 - saturation)) - 255
                          : saturation;
        r = ClampByte(r + k * (r - L) / 255);
        g = ClampByte(g + k * (g - L) / 255);
        b = ClampByte(b + k * (b - L) / 255);
    }
}

} // namespace

void HueSaturation(int& r, int& g, int& b, int hue, int saturation)
{
    HueSaturationPixel(r, g, b, NormalizedHue(hue), std::max(saturation, -65025));
}

// b = round(amount 255 / 100), halves to even
int LightnessStep(int amount)
{
    return int(pixelmath::RoundHalfEvenDiv(std::int64_t(amount) * 255, 100));
}

// v' = v + b v div 255 when b <= 0, else v + b (255 - v) div 255
int Lightness(int v, int step)
{
    const std::int64_t s = step;
    return ClampByte64(step <= 0 ? v + s * v / 255 : v + s * (255 - v) / 255);
}

} // namespace adjustrule

void AdjustBrightness(TBitmap32& bitmap, int amount)
{
    ApplyChannelTable(bitmap.Bits(), std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()),
                      adjustrule::BrightnessTable(amount));
}

void AdjustContrast(TBitmap32& bitmap, int amount)
{
    ApplyChannelTable(bitmap.Bits(), std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()),
                      adjustrule::ContrastTable(amount));
}

namespace {

template <bool RotateHue, bool ChangeSaturation>
PE_VECTOR_CLONES void HueSaturationLoop(TColor32* p, std::size_t n, int hue, int saturation)
{
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = p[i];
        int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        adjustrule::HueSaturationPixel(r, g, b, RotateHue ? hue : 0,
                                       ChangeSaturation ? saturation : 0);
        p[i] = (c & 0xFF000000u) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
    }
}

} // namespace

void AdjustHueSaturation(TBitmap32& bitmap, int hue, int saturation)
{
    hue = adjustrule::NormalizedHue(hue);
    // Beyond -65025 every channel away from L already ends at 0 or 255.
    saturation = std::max(saturation, -65025);
    TColor32* p = bitmap.Bits();
    std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2) {
        const std::size_t done = HueSaturationAvx2(p, n, hue, saturation);
        p += done;
        n -= done;
    }
#endif
    if (hue != 0 && saturation != 0)
        HueSaturationLoop<true, true>(p, n, hue, saturation);
    else if (hue != 0)
        HueSaturationLoop<true, false>(p, n, hue, 0);
    else if (saturation != 0)
        HueSaturationLoop<false, true>(p, n, 0, saturation);
}

void AdjustLightness(TBitmap32& bitmap, int amount)
{
    const int step = adjustrule::LightnessStep(std::clamp(amount, -1000, 1000));
    adjustrule::TByteTable t{};
    for (int v = 0; v < 256; ++v)
        t[std::size_t(v)] = std::uint8_t(adjustrule::Lightness(v, step));
    TColor32* p = bitmap.Bits();
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = p[i];
        if ((c >> 24) == 0) continue;
        p[i] = (c & 0xFF000000u) | (TColor32(t[(c >> 16) & 0xFF]) << 16) |
               (TColor32(t[(c >> 8) & 0xFF]) << 8) | TColor32(t[c & 0xFF]);
    }
}
