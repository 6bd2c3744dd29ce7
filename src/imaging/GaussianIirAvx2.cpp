// The recursive filter's sweeps on AVX2 registers: four lanes of doubles in each. Built with
// -mavx2 and called only on processors that have it.
#include "imaging/GaussianIirSweeps.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

#include <cstring>

namespace {

struct TAvx2Lanes {
    using V = __m256d;
    static constexpr int Lanes = 4;
    static V Splat(double d) { return _mm256_set1_pd(d); }
    static V LoadBytes(const std::uint8_t* p)
    {
        int bytes;
        std::memcpy(&bytes, p, 4);
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
    }
    static V LoadSums(const double* p) { return _mm256_loadu_pd(p); }
    static void StoreSums(double* p, V v) { _mm256_storeu_pd(p, v); }
    // IirOutputByte on each lane: max and min pick exactly as its two comparisons do.
    static void StoreOutput(std::uint8_t* p, V v)
    {
        v = _mm256_max_pd(v, _mm256_setzero_pd());
        v = _mm256_min_pd(v, _mm256_set1_pd(255.0));
        const __m256d shift = _mm256_set1_pd(kIirRoundingShift);
        const __m128i ints = _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(v, shift), shift));
        const __m128i words = _mm_packus_epi32(ints, ints);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(p, &bytes, 4);
    }
};

} // namespace

int IirFilterLanesAvx2(const TIirBlock& block, const TGaussIirCoefficients& c, double* work)
{
    // Two registers of lanes at a time: one alone waits on its own sums, more run out of
    // registers.
    const int l = IirFilterWholeChunks<TAvx2Lanes, 2>(block, 0, c, work);
    return IirFilterWholeChunks<TAvx2Lanes, 1>(block, l, c, work);
}

#else

int IirFilterLanesAvx2(const TIirBlock&, const TGaussIirCoefficients&, double*) { return 0; }

#endif
