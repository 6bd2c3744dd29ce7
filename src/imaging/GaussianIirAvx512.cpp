// The recursive filter's sweeps on AVX-512 registers: eight lanes of doubles in each. Built
// with -mavx512f -mavx512vl and called only on processors that have both.
#include "imaging/GaussianIirSweeps.h"

#if defined(__x86_64__) && defined(__AVX512F__) && defined(__AVX512VL__)
// GCC 12's AVX-512 intrinsics pass an undefined value as the unused merge operand and then
// warn about it wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

struct TAvx512Lanes {
    using V = __m512d;
    static constexpr int Lanes = 8;
    static V Splat(double d) { return _mm512_set1_pd(d); }
    static V LoadBytes(const std::uint8_t* p)
    {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(bytes));
    }
    static V LoadSums(const double* p) { return _mm512_loadu_pd(p); }
    static void StoreSums(double* p, V v) { _mm512_storeu_pd(p, v); }
    // IirOutputByte on each lane: max and min pick exactly as its two comparisons do.
    static void StoreOutput(std::uint8_t* p, V v)
    {
        v = _mm512_max_pd(v, _mm512_setzero_pd());
        v = _mm512_min_pd(v, _mm512_set1_pd(255.0));
        const __m512d shift = _mm512_set1_pd(kIirRoundingShift);
        const __m256i ints = _mm512_cvttpd_epi32(_mm512_sub_pd(_mm512_add_pd(v, shift), shift));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm256_cvtepi32_epi8(ints));
    }
};

} // namespace

int IirFilterLanesAvx512(const TIirBlock& block, const TGaussIirCoefficients& c, double* work)
{
    // Two registers of lanes at a time: one alone waits on its own sums, more run out of
    // registers.
    const int l = IirFilterWholeChunks<TAvx512Lanes, 2>(block, 0, c, work);
    return IirFilterWholeChunks<TAvx512Lanes, 1>(block, l, c, work);
}

#else

int IirFilterLanesAvx512(const TIirBlock&, const TGaussIirCoefficients&, double*) { return 0; }

#endif
