#pragma once
// The one-dimensional filters behind TgmGimpGaussianBlur. Each works on one line (a row or a
// column) of byte samples of one channel, or on a block of lines whose samples are
// interleaved, and replicates the first and last sample beyond the ends of the line.
#include "imaging/PixelMath.h"

#include <cstdint>
#include <vector>

// Radius of the blur -> standard deviation: with r' = |r| + 1, sigma = sqrt(-r'^2 / (2 ln(1/255))).
double GaussSigmaForRadius(double radius);

// Integer kernel of the run-length method.
struct TGaussRleCurve {
    int Length = 0;          // the kernel reaches Length samples on each side
    std::vector<int> Curve;  // 2 Length + 1 weights, Curve[Length] = 255 is the centre
    std::vector<int> Prefix; // Prefix[k] = Curve[0] + ... + Curve[k - 1], 2 Length + 2 entries
    int Total = 0;           // sum of all weights
    pixelmath::TExactDivider Divider;
};

// length = ceil(sqrt(-2 sigma^2 ln(1/255))); weight(0) = 255,
// weight(+-i) = trunc(255 exp(-i^2 / (2 sigma^2))) for i = 1..length.
TGaussRleCurve MakeGaussRleCurve(double sigma);

// Work buffers of the run-length filter, reused from line to line.
struct TGaussRleWork {
    std::vector<int> Extended; // the line with Length replicated samples at each end
    std::vector<int> Runs;     // Runs[k]: how many samples from k on equal Extended[k]
    std::vector<int> Sums;     // per-output accumulators of the direct sum
};

// out[x] = min(255, (total div 2 + sum over k = -L..L of weight(k) * sample[x + k]) div total).
// BlurLineRle picks the run walk when more than three quarters of the extended samples repeat
// their predecessor, the direct sum otherwise; both give the same bytes.
void BlurLineRle(const std::uint8_t* src, int count, std::uint8_t* dst, const TGaussRleCurve& curve,
                 TGaussRleWork& work);
void BlurLineRleDirect(const std::uint8_t* src, int count, std::uint8_t* dst,
                       const TGaussRleCurve& curve, TGaussRleWork& work);
void BlurLineRleRuns(const std::uint8_t* src, int count, std::uint8_t* dst,
                     const TGaussRleCurve& curve, TGaussRleWork& work);

// Coefficients of the fourth-order recursive method for one sigma.
struct TGaussIirCoefficients {
    double np[5], nm[5], dp[5], dm[5], bdp[5], bdm[5];
};
TGaussIirCoefficients MakeGaussIirCoefficients(double sigma);

// Recursive filter of `lanes` independent lines of `count` samples each, interleaved:
// sample x of lane l is at src[x * lanes + l]; dst has the same layout. `work` is a buffer
// reused between calls. Uses the widest registers the processor has.
void BlurLanesIir(const std::uint8_t* src, int count, int lanes, std::uint8_t* dst,
                  const TGaussIirCoefficients& c, std::vector<double>& work);

// The registers the recursive filter can run on: one double at a time, or two, four or eight
// in SSE2, AVX2 or AVX-512 registers. Every form gives the same bytes.
enum class TIirLanesForm { Plain, Sse2, Avx2, Avx512 };
bool IirLanesFormAvailable(TIirLanesForm form);
// BlurLanesIir on the given form (on plain doubles when the processor lacks it).
void BlurLanesIirAs(TIirLanesForm form, const std::uint8_t* src, int count, int lanes,
                    std::uint8_t* dst, const TGaussIirCoefficients& c, std::vector<double>& work);
