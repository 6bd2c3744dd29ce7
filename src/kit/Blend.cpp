/*
 * Implements the row loops declared in the header. BlendLineEx runs an AVX2 loop over groups of
 * eight pixels when the processor supports it, then an SSE2 loop over groups of four from where
 * that stopped, then the scalar rule on what is left, so each pixel goes through exactly one path.
 * The merge loops take their weight from a 64 KiB table built once on first use instead of
 * dividing per pixel. The other loops call the header's rules directly.
 */
#include "kit/Blend.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PE_HAVE_AVX2_PATH 1
#endif

namespace {

// MergeWeight(fa, ra) for every byte pair, so the merge loop needs no division.
const std::array<std::uint8_t, 65536>& MergeWeights()
{
    // Built once, on the first call, as a function-local static. Only entries with 1 <= ra <= 255
    // and fa <= ra are filled; the rest stay zero. MergeRegWith asks only for those, because ra =
    // 255 - [(255 - fa)(255 - ba)] >= fa and it has already returned when fa = 0. Example: fa =
    // 128, ra = 192 is entry 192 * 256 + 128 = 49280, which holds 170.
    static const std::array<std::uint8_t, 65536> table = [] {
        std::array<std::uint8_t, 65536> t{};
        for (std::uint32_t ra = 1; ra < 256; ++ra)
            for (std::uint32_t fa = 0; fa <= ra; ++fa)
                t[ra * 256 + fa] = std::uint8_t(MergeWeight(fa, ra));
        return t;
    }();
    return table;
}

// MergeReg with the weight taken from the table.
inline TColor32 MergeByTable(TColor32 F, TColor32 B, const std::uint8_t* weights)
{
    return MergeRegWith(F, B, [weights](std::uint32_t fa, std::uint32_t ra) {
        return std::uint32_t(weights[ra * 256 + fa]);
    });
}

#if defined(PE_HAVE_AVX2_PATH)
// The SSE2 steps below on eight pixels at a time.
__attribute__((target("avx2"))) inline __m256i MulDiv255x16(__m256i x, __m256i y)
{
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i BlendFour(__m256i f, __m256i b, __m256i master)
{
    // Mirrors BlendTwo within each 128-bit half. The 0xFF shuffles copy each pixel's alpha lane
    // into its four lanes, and the constant sets lanes 3 and 7 of each half, the alpha lanes, to
    // 255.
    __m256i fa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(f, 0xFF), 0xFF);
    __m256i a = MulDiv255x16(fa, master);
    f = _mm256_or_si256(f,
                        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0));
    __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(MulDiv255x16(a, f), MulDiv255x16(na, b));
}

// Returns how many pixels it did (a multiple of 8).
__attribute__((target("avx2"))) int BlendLineExAvx2(const TColor32* src, TColor32* dst, int count,
                                                    std::uint32_t M)
{
    const __m256i zero = _mm256_setzero_si256();
    // M has already been limited to 255 by BlendLineEx, so short(M) keeps its value.
    const __m256i master = _mm256_set1_epi16(short(M));
    int i = 0;
    // Eight 32-bit pixels fill one 256-bit register. Any remainder is left to the SSE2 and scalar
    // loops in BlendLineEx.
    for (; i + 8 <= count; i += 8) {
        __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Unpacking and packing work within 128-bit lanes, so the order is kept.
        __m256i lo =
            BlendFour(_mm256_unpacklo_epi8(f, zero), _mm256_unpacklo_epi8(b, zero), master);
        __m256i hi =
            BlendFour(_mm256_unpackhi_epi8(f, zero), _mm256_unpackhi_epi8(b, zero), master);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

bool CpuHasAvx2()
{
    // Queried once and cached, so each later row pays only a load.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

#if defined(__SSE2__)
// [x * y / 255] on 16-bit lanes holding products of two bytes (see MulDiv255).
inline __m128i MulDiv255x8(__m128i x, __m128i y)
{
    // These are the same steps as MulDiv255. Every intermediate stays below 65536 (at most 65025 +
    // 128 = 65153, then 65153 + 254 = 65407), so unsigned 16-bit lanes with logical shifts give
    // the exact result.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// BlendRegEx on two pixels widened to 16-bit lanes (B, G, R, A per pixel).
inline __m128i BlendTwo(__m128i f, __m128i b, __m128i master)
{
    // a = [M * Fa], spread over the four lanes of each pixel.
    __m128i fa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, 0xFF), 0xFF);
    __m128i a = MulDiv255x8(fa, master);
    // With F's alpha lane set to 255 the same mix yields A = a + [(255 - a) * Ba].
    f = _mm_or_si128(f, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    // na = 255 - a is in 0..255, so both products below stay within the 16-bit bounds of
    // MulDiv255x8.
    __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(MulDiv255x8(a, f), MulDiv255x8(na, b));
}
#endif

} // namespace

void BlendLineEx(const TColor32* src, TColor32* dst, int count, std::uint32_t M)
{
    // M is limited here because the vector paths use it as is. BlendRegEx would limit it too, so
    // every path sees the same master value.
    if (M > 255) M = 255;
    int i = 0;
#if defined(PE_HAVE_AVX2_PATH)
    // This returns the number of pixels done, a multiple of 8. The SSE2 loop continues from there,
    // so it has at most seven pixels left to do.
    if (CpuHasAvx2()) i = BlendLineExAvx2(src, dst, count, M);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i master = _mm_set1_epi16(short(M));
    // Four pixels fit one 128-bit register. They are widened two at a time to 16-bit lanes for
    // BlendTwo, and packus narrows them back to bytes with saturation.
    for (; i + 4 <= count; i += 4) {
        __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = BlendTwo(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(b, zero), master);
        __m128i hi = BlendTwo(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(b, zero), master);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // This handles the tail of fewer than four pixels, or the whole row when SSE2 is absent. A
    // count of zero or less does nothing.
    for (; i < count; ++i)
        dst[i] = BlendRegEx(src[i], dst[i], M);
}

void BlendLine(const TColor32* src, TColor32* dst, int count) { BlendLineEx(src, dst, count, 255); }

void MergeLine(const TColor32* src, TColor32* dst, int count)
{
    // The table is fetched once per row rather than once per pixel.
    const std::uint8_t* weights = MergeWeights().data();
    for (int i = 0; i < count; ++i)
        dst[i] = MergeByTable(src[i], dst[i], weights);
}

void MergeLineEx(const TColor32* src, TColor32* dst, int count, std::uint32_t M)
{
    // At M = 255 the scaling leaves alpha unchanged ([255 * Fa] = Fa), and MergeRegEx treats
    // larger M as 255, so the plain merge gives the same result.
    if (M >= 255) {
        MergeLine(src, dst, count);
        return;
    }
    const std::uint8_t* weights = MergeWeights().data();
    for (int i = 0; i < count; ++i) {
        const TColor32 F = src[i];
        // This is the same as MergeRegEx. F's alpha becomes [M * Fa], so M = 128 with Fa = 255
        // gives 128, and the colour bytes are kept.
        const TColor32 scaled = (F & 0x00FFFFFFu) | (MulDiv255(M, F >> 24) << 24);
        dst[i] = MergeByTable(scaled, dst[i], weights);
    }
}

void CombineLine(const TColor32* src, TColor32* dst, int count, std::uint32_t W)
{
    for (int i = 0; i < count; ++i)
        dst[i] = CombineReg(src[i], dst[i], W);
}

void BlendLine1(TColor32 c, TColor32* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = BlendReg(c, dst[i]);
}

void MergeLine1(TColor32 c, TColor32* dst, int count)
{
    const std::uint8_t* weights = MergeWeights().data();
    for (int i = 0; i < count; ++i)
        dst[i] = MergeByTable(c, dst[i], weights);
}
