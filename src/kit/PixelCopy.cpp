/*
 * Copies a run of pixels while ANDing every copied value together, so the alpha byte of the result
 * is 0xFF only if every pixel's alpha is 0xFF. Runs of at least 2^20 pixels use SSE2 streaming
 * stores in three parts: a scalar head until the target is 16-byte aligned, then 64-byte blocks,
 * then a scalar tail.
 */
#include "kit/PixelCopy.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Below this many pixels the target fits the cache and ordinary stores are faster.
constexpr std::size_t kStreamingPixels = 1 << 20;

TColor32 CopyScalar(const TColor32* src, TColor32* dst, std::size_t count, TColor32 all)
{
    for (std::size_t i = 0; i < count; ++i) {
        const TColor32 c = src[i];
        dst[i] = c;
        all &= c;
    }
    return all;
}

} // namespace

bool CopyPixelsCheckingOpaque(const TColor32* src, TColor32* dst, std::size_t count)
{
    // Only the alpha byte matters, so the other bits start at zero. With count = 0 the result is
    // true. Example: 0xFF102030 AND 0x80FFFFFF leaves alpha 0x80, so the result is false.
    TColor32 all = 0xFF000000u;
#if defined(__SSE2__)
    if (count >= kStreamingPixels) {
        // Streaming stores need a 16-byte aligned target.
        std::size_t head = 0;
        while (head < count && (reinterpret_cast<std::uintptr_t>(dst + head) & 15) != 0)
            ++head;
        all = CopyScalar(src, dst, head, all);
        __m128i acc = _mm_set1_epi32(-1);
        std::size_t i = head;
        for (; i + 16 <= count; i += 16) {
            const auto* s = reinterpret_cast<const __m128i*>(src + i);
            auto* d = reinterpret_cast<__m128i*>(dst + i);
            const __m128i a = _mm_loadu_si128(s), b = _mm_loadu_si128(s + 1);
            const __m128i c = _mm_loadu_si128(s + 2), e = _mm_loadu_si128(s + 3);
            _mm_stream_si128(d, a);
            _mm_stream_si128(d + 1, b);
            _mm_stream_si128(d + 2, c);
            _mm_stream_si128(d + 3, e);
            // acc starts as all ones, so each lane ends as the AND of its pixel in every block.
            // Folding the four lanes below then covers all blocks.
            acc = _mm_and_si128(acc, _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, e)));
        }
        // Streaming stores are weakly ordered. The fence makes them complete before any later
        // store.
        _mm_sfence();
        alignas(16) TColor32 lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
        all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
        all = CopyScalar(src + i, dst + i, count - i, all);
        return (all & 0xFF000000u) == 0xFF000000u;
    }
#endif
    all = CopyScalar(src, dst, count, all);
    return (all & 0xFF000000u) == 0xFF000000u;
}
