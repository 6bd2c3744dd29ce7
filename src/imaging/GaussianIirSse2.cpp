// The recursive filter's sweeps on SSE2 registers (two lanes of doubles in each), which every
// x86-64 processor has.
#include "imaging/GaussianIirSweeps.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

struct TSse2Lanes {
    using V = __m128d;
    static constexpr int Lanes = 2;
    static V Splat(double d) { return _mm_set1_pd(d); }
    static V LoadBytes(const std::uint8_t* p)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_cvtsi32_si128(int(p[0]) | int(p[1]) << 8);
        return _mm_cvtepi32_pd(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    }
    static V LoadSums(const double* p) { return _mm_loadu_pd(p); }
    static void StoreSums(double* p, V v) { _mm_storeu_pd(p, v); }
    // IirOutputByte on each lane: max and min pick exactly as its two comparisons do.
    static void StoreOutput(std::uint8_t* p, V v)
    {
        v = _mm_max_pd(v, _mm_setzero_pd());
        v = _mm_min_pd(v, _mm_set1_pd(255.0));
        const __m128d shift = _mm_set1_pd(kIirRoundingShift);
        const __m128i ints = _mm_cvttpd_epi32(_mm_sub_pd(_mm_add_pd(v, shift), shift));
        const __m128i words = _mm_packs_epi32(ints, ints);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        p[0] = std::uint8_t(bytes);
        p[1] = std::uint8_t(bytes >> 8);
    }
};

} // namespace

int IirFilterLanesSse2(const TIirBlock& block, const TGaussIirCoefficients& c, double* work)
{
    // Two registers of lanes at a time: one alone waits on its own sums, more run out of
    // registers.
    const int l = IirFilterWholeChunks<TSse2Lanes, 2>(block, 0, c, work);
    return IirFilterWholeChunks<TSse2Lanes, 1>(block, l, c, work);
}

#else

int IirFilterLanesSse2(const TIirBlock&, const TGaussIirCoefficients&, double*) { return 0; }

#endif
