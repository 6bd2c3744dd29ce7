#include "kit/ColorHsl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOne255th = 1.0 / 255.0;
constexpr double kOneThird = 1.0 / 3.0;

// Limits to a byte, rounding halves to the even neighbour. Adding and taking away 1.5 * 2^52
// rounds in the default rounding mode, like nearbyint, without a library call.
int RoundToByte(double v)
{
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    constexpr double kRoundingShift = 6755399441055744.0;
    return int((v + kRoundingShift) - kRoundingShift);
}

// floor() without a library call for the usual range; exact.
double Floor(double x)
{
    if (!(std::fabs(x) < 4503599627370496.0)) // 2^52: already whole (or not a number)
        return std::floor(x);
    const double t = double(static_cast<long long>(x));
    return t > x ? t - 1.0 : t;
}

// One channel of the back conversion, m1 <= m2 being the low and high channel levels:
//   h' = h - floor(h)
//   v  = m1 + (m2 - m1) * 6h'         when 6h' < 1
//        m2                           when 2h' < 1
//        m1 + (m2 - m1) * (2/3 - h') * 6   when 3h' < 2
//        m1                           otherwise
int HueToChannel(float hue, float m1, float m2)
{
    double h = double(hue) - Floor(double(hue));
    double v;
    if (6.0 * h < 1.0)
        v = m1 + (double(m2) - m1) * h * 6.0;
    else if (2.0 * h < 1.0)
        v = m2;
    else if (3.0 * h < 2.0)
        v = m1 + (double(m2) - m1) * (2.0 * kOneThird - h) * 6.0;
    else
        v = m1;
    return RoundToByte(255.0 * v);
}

} // namespace

// With r, g, b in 0..1, max and min of them and d = max - min:
//   L = (max + min) / 2
//   S = 0 for a grey; d / (max + min) when L < 0.5; d / (2 - max - min) otherwise
//   H = 0 for a grey; ((g - b) / d, 2 + (b - r) / d or 4 + (r - g) / d) / 6 for the largest
//       of r, g, b (red checked first), plus 1 when negative
void RGBtoHSL(TColor32 rgb, float& H, float& S, float& L)
{
    const float r = float(RedComponent(rgb) * kOne255th);
    const float g = float(GreenComponent(rgb) * kOne255th);
    const float b = float(BlueComponent(rgb) * kOne255th);
    const float cmax = std::max(r, std::max(g, b));
    const float cmin = std::min(r, std::min(g, b));
    L = (cmax + cmin) * 0.5f;
    if (cmax == cmin) {
        H = 0.0f;
        S = 0.0f;
        return;
    }
    const float d = cmax - cmin;
    if (L < 0.5f)
        S = d / (cmax + cmin);
    else
        S = d / (2.0f - cmax - cmin);
    float h;
    if (r == cmax)
        h = (g - b) / d;
    else if (g == cmax)
        h = 2.0f + (b - r) / d;
    else
        h = 4.0f + (r - g) / d;
    h = float(h * (1.0 / 6.0));
    if (h < 0.0f) h += 1.0f;
    H = h;
}

// S = 0: a grey of level round(255 L).
// Otherwise m2 = L (1 + S) when L <= 0.5, else L + S - L S; m1 = 2 L - m2;
// R, G, B = channel(H + 1/3), channel(H), channel(H - 1/3) (see HueToChannel).
TColor32 HSLtoRGB(float H, float S, float L, int A)
{
    if (S == 0.0f) {
        const int grey = RoundToByte(255.0 * double(L));
        return Color32(grey, grey, grey, unsigned(std::clamp(A, 0, 255)));
    }
    const float m2 = L <= 0.5f ? L * (1.0f + S) : L + S - L * S;
    const float m1 = 2.0f * L - m2;
    const int r = HueToChannel(float(H + kOneThird), m1, m2);
    const int g = HueToChannel(H, m1, m2);
    const int b = HueToChannel(float(H - kOneThird), m1, m2);
    return Color32(r, g, b, unsigned(std::clamp(A, 0, 255)));
}

// With r, g, b in 0..255, max, min and D = (max - min) * 255:
//   L = (max + min) shr 1
//   S = 0 for a grey; D div (max + min) when L <= 127, else D div (510 - max - min)
//   H = 0 for a grey; with E = 6 D the hue is (g - b) * 65025 div E, 85 + (b - r) * 65025 div E
//       or 170 + (r - g) * 65025 div E for the largest channel (red first), plus 255 when
//       negative
void RGBtoHSLInt(TColor32 rgb, std::uint8_t& H, std::uint8_t& S, std::uint8_t& L)
{
    const int r = RedComponent(rgb);
    const int g = GreenComponent(rgb);
    const int b = BlueComponent(rgb);
    const int cmax = std::max(r, std::max(g, b));
    const int cmin = std::min(r, std::min(g, b));
    L = std::uint8_t((cmax + cmin) >> 1);
    if (cmax == cmin) {
        H = 0;
        S = 0;
        return;
    }
    int d = (cmax - cmin) * 255;
    if (L <= 127)
        S = std::uint8_t(d / (cmax + cmin));
    else
        S = std::uint8_t(d / (255 * 2 - cmax - cmin));
    d *= 6;
    int h;
    if (r == cmax)
        h = (g - b) * 255 * 255 / d;
    else if (g == cmax)
        h = 255 * 2 / 6 + (b - r) * 255 * 255 / d;
    else
        h = 255 * 4 / 6 + (r - g) * 255 * 255 / d;
    if (h < 0) h += 255;
    H = std::uint8_t(h);
}

// V = L (256 + S) shr 8 when L <= 127, else L + S - L S div 255; black when V <= 0.
// M = 2 L - V; with h6 = 6 H, F = (V - M) * (h6 and 255) shr 8, M1 = M + F, M2 = V - F, the
// sector h6 shr 8 (0..5) picks (V,M1,M), (M2,V,M), (M,V,M1), (M,M2,V), (M1,M,V), (V,M,M2).
TColor32 HSLtoRGBInt(int H, int S, int L, int A)
{
    H = std::clamp(H, 0, 255);
    S = std::clamp(S, 0, 255);
    L = std::clamp(L, 0, 255);
    const unsigned alpha = unsigned(std::clamp(A, 0, 255));
    const int v = L <= 127 ? (L * (256 + S)) >> 8 : L + S - L * S / 255;
    if (v <= 0) return Color32(0, 0, 0, alpha);
    const int m = L * 2 - v;
    const int h6 = H * 6;
    const int f = ((v - m) * (h6 & 255)) >> 8;
    const int m1 = m + f;
    const int m2 = v - f;
    switch (h6 >> 8) {
    case 0:
        return Color32(v, m1, m, alpha);
    case 1:
        return Color32(m2, v, m, alpha);
    case 2:
        return Color32(m, v, m1, alpha);
    case 3:
        return Color32(m, m2, v, alpha);
    case 4:
        return Color32(m1, m, v, alpha);
    default:
        return Color32(v, m, m2, alpha);
    }
}
