#include "imaging/ChannelTable.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PE_HAVE_BYTE_PERMUTE 1
#endif

namespace {

// c' = (c and 0xFF000000) or table[R] shl 16 or table[G] shl 8 or table[B]
void ApplyPlain(TColor32* p, std::size_t n, const std::uint8_t* t)
{
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = p[i];
        p[i] = (c & 0xFF000000u) | (TColor32(t[(c >> 16) & 0xFF]) << 16) |
               (TColor32(t[(c >> 8) & 0xFF]) << 8) | TColor32(t[c & 0xFF]);
    }
}

#ifdef PE_HAVE_BYTE_PERMUTE
// The table sits in four registers; each byte picks its entry from the low or high half by its
// top bit, and the alpha bytes are put back.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
ApplyBytePermute(TColor32* p, std::size_t n, const std::uint8_t* t)
{
    const __m512i t0 = _mm512_loadu_si512(t);
    const __m512i t1 = _mm512_loadu_si512(t + 64);
    const __m512i t2 = _mm512_loadu_si512(t + 128);
    const __m512i t3 = _mm512_loadu_si512(t + 192);
    const __mmask64 alphaBytes = 0x8888888888888888ull;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i c = _mm512_loadu_si512(p + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, c, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, c, t3);
        const __m512i mapped = _mm512_mask_blend_epi8(_mm512_movepi8_mask(c), low, high);
        _mm512_storeu_si512(p + i, _mm512_mask_blend_epi8(alphaBytes, mapped, c));
    }
    ApplyPlain(p + i, n - i, t);
}

bool HasBytePermute()
{
    static const bool has = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}
#endif

} // namespace

void ApplyChannelTable(TColor32* pixels, std::size_t count,
                       const std::array<std::uint8_t, 256>& table)
{
#ifdef PE_HAVE_BYTE_PERMUTE
    if (HasBytePermute()) {
        ApplyBytePermute(pixels, count, table.data());
        return;
    }
#endif
    ApplyPlain(pixels, count, table.data());
}
