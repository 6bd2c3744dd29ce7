#pragma once
// Fast scans of UTF-16 text for one separator character, used when a table text is split
// into rows and cells (eight characters per step where SSE2 is available).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextScan {

// The first c in [from, end), or end.
inline const char16_t* FindChar(const char16_t* from, const char16_t* end, char16_t c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    while (end - from >= 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(chars, wanted));
        if (hits != 0) return from + (__builtin_ctz(unsigned(hits)) / 2);
        from += 8;
    }
#endif
    while (from < end && *from != c)
        ++from;
    return from;
}

// How often c occurs in [from, end).
inline std::size_t CountChar(const char16_t* from, const char16_t* end, char16_t c)
{
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    while (end - from >= 8) {
        // Each 16-bit lane counts its own matches (a match compares as -1); the lanes are
        // summed before any of them could overflow.
        const std::ptrdiff_t steps = std::min<std::ptrdiff_t>((end - from) / 8, 0xFFFF);
        const char16_t* stop = from + steps * 8;
        __m128i lanes = _mm_setzero_si128();
        for (; from < stop; from += 8) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(chars, wanted));
        }
        alignas(16) std::uint16_t sums[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), lanes);
        for (const std::uint16_t sum : sums)
            count += sum;
    }
#endif
    for (; from < end; ++from)
        count += *from == c;
    return count;
}

} // namespace TextScan
