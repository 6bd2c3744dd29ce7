#include "imaging/HueSaturationAvx2.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

namespace {

// n div d truncated toward zero, for d >= 1 and |n| + d < 2^24: both convert to floats exactly,
// and a quotient that is not whole lies at least 1/d from the whole numbers around it, farther
// than the one rounding of the division can move it.
inline __m256i TruncDiv(__m256i n, __m256i d)
{
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), _mm256_cvtepi32_ps(d)));
}

inline __m256i Splat(int v) { return _mm256_set1_epi32(v); }

inline __m256i ClampByte(__m256i v)
{
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), Splat(255));
}

// mask ? a : b, the mask lanes being all ones or all zeros
inline __m256i Select(__m256i mask, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, mask); }

// Per lane: bit `sector` of `bits` ? a : b. The bit is moved to the top of the lane, which is
// what the float blend looks at.
inline __m256i SelectBySector(int bits, __m256i sectorFromTop, __m256i a, __m256i b)
{
    const __m256 mask = _mm256_castsi256_ps(_mm256_sllv_epi32(Splat(bits), sectorFromTop));
    return _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(b), _mm256_castsi256_ps(a), mask));
}

// The rule of adjustrule::HueSaturation on eight pixels, step for step.
template <bool RotateHue, bool ChangeSaturation>
std::size_t Loop(TColor32* p, std::size_t n, int hue, int saturation)
{
    const __m256i byteMask = Splat(0xFF);
    const __m256i one = Splat(1);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i r = _mm256_and_si256(_mm256_srli_epi32(px, 16), byteMask);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(px, 8), byteMask);
        const __m256i b = _mm256_and_si256(px, byteMask);
        const __m256i mx = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
        const __m256i mn = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
        // Greys stay as they are.
        const __m256i grey = _mm256_cmpeq_epi32(mx, mn);
        if (_mm256_movemask_epi8(grey) == -1) continue;

        // S = delta 255 div (510 - sum) when sum > 255, else delta 255 div sum; L = sum div 2.
        // (Divisors of grey lanes are kept at 1 or more; those lanes are dropped at the end.)
        const __m256i sum = _mm256_add_epi32(mx, mn);
        const __m256i delta = _mm256_sub_epi32(mx, mn);
        const __m256i sDivisor =
            Select(_mm256_cmpgt_epi32(sum, Splat(255)), _mm256_sub_epi32(Splat(510), sum), sum);
        const __m256i S =
            TruncDiv(_mm256_mullo_epi32(delta, Splat(255)), _mm256_max_epi32(sDivisor, one));
        const __m256i L = _mm256_srli_epi32(sum, 1);

        __m256i R = r, G = g, B = b;
        if constexpr (RotateHue) {
            // Pixel hue from the largest channel, red first.
            const __m256i redMax = _mm256_cmpeq_epi32(r, mx);
            const __m256i greenMax = _mm256_cmpeq_epi32(g, mx);
            const __m256i numerator =
                Select(redMax, _mm256_sub_epi32(g, b),
                       Select(greenMax, _mm256_sub_epi32(b, r), _mm256_sub_epi32(r, g)));
            const __m256i offset =
                Select(redMax, Splat(0), Select(greenMax, Splat(120), Splat(240)));
            const __m256i pixelHue = _mm256_add_epi32(
                TruncDiv(_mm256_mullo_epi32(numerator, Splat(60)), _mm256_max_epi32(delta, one)),
                offset);
            // H = pixel hue + h, brought once into 0..360.
            __m256i H = _mm256_add_epi32(pixelHue, Splat(hue));
            H = _mm256_add_epi32(H, _mm256_and_si256(_mm256_cmpgt_epi32(Splat(0), H), Splat(360)));
            H = _mm256_sub_epi32(H,
                                 _mm256_and_si256(_mm256_cmpgt_epi32(H, Splat(360)), Splat(360)));
            const __m256i sector = TruncDiv(H, Splat(60));
            __m256i f = _mm256_sub_epi32(H, _mm256_mullo_epi32(sector, Splat(60)));
            const __m256i odd = _mm256_cmpeq_epi32(_mm256_and_si256(sector, one), one);
            f = Select(odd, _mm256_sub_epi32(Splat(60), f), f);
            // m = (f 255 + 30) div 60, pulled to 128: m - (m - 128)(255 - S) div 255.
            __m256i m =
                TruncDiv(_mm256_add_epi32(_mm256_mullo_epi32(f, Splat(255)), Splat(30)), Splat(60));
            m = ClampByte(
                _mm256_sub_epi32(m, TruncDiv(_mm256_mullo_epi32(_mm256_sub_epi32(m, Splat(128)),
                                                                _mm256_sub_epi32(Splat(255), S)),
                                             Splat(255))));
            // Towards the lightness: rounded up from L > 128 (a non-negative quotient),
            // truncated toward zero below L < 128.
            const __m256i lighter = _mm256_add_epi32(
                m, _mm256_srai_epi32(
                       _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(Splat(255), m),
                                                           _mm256_sub_epi32(L, Splat(128))),
                                        Splat(64)),
                       7));
            const __m256i darker = _mm256_sub_epi32(
                m, _mm256_srli_epi32(_mm256_mullo_epi32(m, _mm256_sub_epi32(Splat(128), L)), 7));
            m = Select(_mm256_cmpgt_epi32(L, Splat(128)), lighter, m);
            m = Select(_mm256_cmpgt_epi32(Splat(128), L), darker, m);
            m = ClampByte(m);
            // Which channel takes max, middle and min in each sector (6 being 0):
            //   R: max in 0, 5, 6; middle in 1, 4.  G: max in 1, 2; middle in 0, 3, 6.
            //   B: max in 3, 4; middle in 2, 5.
            const __m256i fromTop = _mm256_sub_epi32(Splat(31), sector);
            R = SelectBySector(0x61, fromTop, mx, SelectBySector(0x12, fromTop, m, mn));
            G = SelectBySector(0x06, fromTop, mx, SelectBySector(0x49, fromTop, m, mn));
            B = SelectBySector(0x18, fromTop, mx, SelectBySector(0x24, fromTop, m, mn));
        }

        if constexpr (ChangeSaturation) {
            // k = 65025 div max(S, 255 - s) - 255 when s > 0, else s;
            // c' = clamp(c + k (c - L) div 255).
            const __m256i k =
                saturation > 0
                    ? _mm256_sub_epi32(
                          TruncDiv(
                              Splat(65025),
                              _mm256_max_epi32(_mm256_max_epi32(S, Splat(255 - saturation)), one)),
                          Splat(255))
                    : Splat(saturation);
            const auto saturate = [&](__m256i c) {
                return ClampByte(_mm256_add_epi32(
                    c, TruncDiv(_mm256_mullo_epi32(k, _mm256_sub_epi32(c, L)), Splat(255))));
            };
            R = saturate(R);
            G = saturate(G);
            B = saturate(B);
        }

        __m256i out = _mm256_and_si256(px, Splat(int(0xFF000000u)));
        out = _mm256_or_si256(out, _mm256_slli_epi32(R, 16));
        out = _mm256_or_si256(out, _mm256_slli_epi32(G, 8));
        out = _mm256_or_si256(out, B);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), Select(grey, px, out));
    }
    return i;
}

} // namespace

std::size_t HueSaturationAvx2(TColor32* p, std::size_t n, int hue, int saturation)
{
    if (hue != 0 && saturation != 0) return Loop<true, true>(p, n, hue, saturation);
    if (hue != 0) return Loop<true, false>(p, n, hue, 0);
    if (saturation != 0) return Loop<false, true>(p, n, 0, saturation);
    return n;
}

#else

std::size_t HueSaturationAvx2(TColor32*, std::size_t, int, int) { return 0; }

#endif
