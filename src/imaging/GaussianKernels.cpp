/*
 * Builds two Gaussian blur kernels for a sigma and applies them to byte lines. The first is an
 * integer kernel, applied either as a direct weighted sum or as a walk over runs of equal samples.
 * The second is a set of Deriche recursive coefficients, applied to interleaved lanes. For the
 * integer path, MakeGaussRleCurve builds the curve; BlurLineRle then pads the line into the shared
 * work buffers, counts repeated samples and picks the cheaper summation, and both summations end
 * in the same rounded division. BlurLanesIirAs dispatches to the widest register form the
 * processor supports and filters the leftover lanes in scalar chunks.
 */
#include "imaging/GaussianKernels.h"

#include "imaging/GaussianIirSweeps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double GaussSigmaForRadius(double radius)
{
    // Example: radius 2 gives r = 3 and sigma = sqrt(9 / (2 ln 255)), about 0.901. A negative
    // radius gives the same sigma as its positive value.
    const double r = std::fabs(radius) + 1.0;
    return std::sqrt(-(r * r) / (2.0 * std::log(1.0 / 255.0)));
}

TGaussRleCurve MakeGaussRleCurve(double sigma)
{
    TGaussRleCurve c;
    const double sigma2 = 2.0 * sigma * sigma;
    // Example for sigma 1: sigma2 = 2 and sqrt(2 ln 255) is about 3.33, so Length = 4 and the
    // kernel has 9 weights.
    c.Length = int(std::ceil(std::sqrt(-sigma2 * std::log(1.0 / 255.0))));
    const int n = 2 * c.Length + 1;
    c.Curve.assign(std::size_t(n), 0);
    c.Curve[std::size_t(c.Length)] = 255;
    for (int i = 1; i <= c.Length; ++i) {
        // The weight is truncated, not rounded. For sigma 1 the weights are 154, 34, 2 and 0, so
        // the outermost can be zero, and Total = 255 + 2 (154 + 34 + 2) = 635.
        const int w = int(std::exp(-(i * i) / sigma2) * 255.0);
        c.Curve[std::size_t(c.Length - i)] = w;
        c.Curve[std::size_t(c.Length + i)] = w;
    }
    // The extra entry lets Prefix[b] - Prefix[a] give the weight of positions [a, b) for any 0 <=
    // a <= b <= n, which SumRuns relies on.
    c.Prefix.assign(std::size_t(n) + 1, 0);
    for (int k = 0; k < n; ++k)
        c.Prefix[std::size_t(k) + 1] = c.Prefix[std::size_t(k)] + c.Curve[std::size_t(k)];
    c.Total = c.Prefix[std::size_t(n)];
    // The divider is built once for Total here, and RleOutput reuses it for every output sample.
    c.Divider = pixelmath::TExactDivider(std::uint32_t(c.Total));
    return c;
}

namespace {

// The line with `length` copies of its first and last sample added at the ends.
// Returns how many samples repeat their predecessor.
int ExtendLine(const std::uint8_t* src, int count, int length, std::vector<int>& ext)
{
    const int n = count + 2 * length;
    ext.resize(std::size_t(n));
    int* e = ext.data();
    // This reads src[0] and src[count - 1], so count must be at least 1; every public entry point
    // returns early when count <= 0.
    std::fill(e, e + length, int(src[0]));
    for (int x = 0; x < count; ++x)
        e[length + x] = src[x];
    std::fill(e + length + count, e + n, int(src[count - 1]));
    // Example: src {5, 5, 9} with length 2 becomes {5, 5, 5, 5, 9, 9, 9}, which has 5 repeats.
    int repeats = 0;
    for (int k = 1; k < n; ++k)
        repeats += e[k] == e[k - 1];
    return repeats;
}

// min(255, (total div 2 + sum) div total)
inline std::uint8_t RleOutput(int sum, const TGaussRleCurve& c)
{
    // Adding Total / 2 rounds to nearest. With Total 635, a flat line of 100 gives (317 + 63500) /
    // 635 = 100.
    const std::uint32_t v = c.Divider.Divide(std::uint32_t(c.Total / 2 + sum));
    return std::uint8_t(v > 255 ? 255 : v);
}

PE_VECTOR_CLONES
void SumDirect(const int* e, int count, int length, const int* curve, int* sums)
{
    // centre[x] is sample x of the original line because Extended starts with Length padding
    // samples; left and right reach into that padding near the ends.
    const int* centre = e + length;
    const int c0 = curve[length];
    for (int x = 0; x < count; ++x)
        sums[x] = c0 * centre[x];
    // The curve is symmetric, so the samples k before and k after share one weight. Each pass
    // fixes one weight and runs over all x, so the inner loop is a plain multiply-add over
    // contiguous ints.
    for (int k = 1; k <= length; ++k) {
        const int ck = curve[length + k];
        const int* left = centre - k;
        const int* right = centre + k;
        for (int x = 0; x < count; ++x)
            sums[x] += ck * (left[x] + right[x]);
    }
}

// The direct sum over work.Extended, which ExtendLine has filled.
void FilterExtendedDirect(int count, std::uint8_t* dst, const TGaussRleCurve& curve,
                          TGaussRleWork& work)
{
    // Sums is only resized, not cleared, because the first loop of SumDirect overwrites every
    // entry.
    work.Sums.resize(std::size_t(count));
    SumDirect(work.Extended.data(), count, curve.Length, curve.Curve.data(), work.Sums.data());
    for (int x = 0; x < count; ++x)
        dst[x] = RleOutput(work.Sums[std::size_t(x)], curve);
}

// Walks the runs of equal samples under the kernel window of every output: a run of value v
// covering kernel positions [a, b) adds v * (Prefix[b] - Prefix[a]).
void SumRuns(const int* e, const int* runs, int count, const TGaussRleCurve& c, std::uint8_t* dst)
{
    const int window = 2 * c.Length + 1;
    const int* prefix = c.Prefix.data();
    // Output x covers extended samples x to x + window - 1, so e[x + j] sits at kernel position j.
    for (int x = 0; x < count; ++x) {
        int sum = 0;
        int j = 0;
        while (j < window) {
            // A run may continue past the window, so it is cut at the window's end. Example: for
            // {5, 5, 5, 5, 9, 9, 9} with window 5, output 0 takes a run of four 5s, then one 9.
            const int run = std::min(runs[x + j], window - j);
            sum += e[x + j] * (prefix[j + run] - prefix[j]);
            j += run;
        }
        dst[x] = RleOutput(sum, c);
    }
}

void BuildRuns(const std::vector<int>& ext, std::vector<int>& runs)
{
    const int n = int(ext.size());
    runs.resize(ext.size());
    // Runs are filled from the back: each sample's run is one more than the next sample's when the
    // two are equal. So {5, 5, 5, 5, 9, 9, 9} gives {4, 3, 2, 1, 3, 2, 1}. Extended is never empty
    // here because count is at least 1.
    runs[std::size_t(n - 1)] = 1;
    for (int k = n - 2; k >= 0; --k)
        runs[std::size_t(k)] =
            ext[std::size_t(k)] == ext[std::size_t(k) + 1] ? runs[std::size_t(k) + 1] + 1 : 1;
}

// The run walk over work.Extended, which ExtendLine has filled.
void FilterExtendedRuns(int count, std::uint8_t* dst, const TGaussRleCurve& curve,
                        TGaussRleWork& work)
{
    BuildRuns(work.Extended, work.Runs);
    SumRuns(work.Extended.data(), work.Runs.data(), count, curve, dst);
}

} // namespace

void BlurLineRleDirect(const std::uint8_t* src, int count, std::uint8_t* dst,
                       const TGaussRleCurve& curve, TGaussRleWork& work)
{
    // An empty line writes nothing and leaves the work buffers untouched.
    if (count <= 0) return;
    ExtendLine(src, count, curve.Length, work.Extended);
    FilterExtendedDirect(count, dst, curve, work);
}

void BlurLineRleRuns(const std::uint8_t* src, int count, std::uint8_t* dst,
                     const TGaussRleCurve& curve, TGaussRleWork& work)
{
    if (count <= 0) return;
    ExtendLine(src, count, curve.Length, work.Extended);
    FilterExtendedRuns(count, dst, curve, work);
}

void BlurLineRle(const std::uint8_t* src, int count, std::uint8_t* dst, const TGaussRleCurve& curve,
                 TGaussRleWork& work)
{
    if (count <= 0) return;
    const int repeats = ExtendLine(src, count, curve.Length, work.Extended);
    const std::int64_t samples = std::int64_t(work.Extended.size());
    // The test is whether more than three quarters of the samples repeat. For the 7-sample
    // example, 5 repeats give 20 > 21, which is false, so the direct sum runs. The products are
    // taken in 64 bits.
    if (std::int64_t(repeats) * 4 > samples * 3)
        FilterExtendedRuns(count, dst, curve, work);
    else
        FilterExtendedDirect(count, dst, curve, work);
}

// Deriche's fourth-order approximation, with div = sqrt(2 pi) s:
//   x0 = -1.783/s, x1 = -1.723/s, x2 = 0.6318/s, x3 = 1.997/s,
//   x4 = 1.6803/div, x5 = 3.735/div, x6 = -0.6803/div, x7 = -0.2598/div
//   np, dp as below; dm = dp; nm[0] = 0, nm[i] = np[i] - dp[i] np[0];
//   a = sum(np) / (1 + sum(dp)), b = sum(nm) / (1 + sum(dp)); bdp = dp a, bdm = dm b.
TGaussIirCoefficients MakeGaussIirCoefficients(double sigma)
{
    TGaussIirCoefficients k{};
    const double div = std::sqrt(2.0 * std::numbers::pi) * sigma;
    const double x0 = -1.783 / sigma;
    const double x1 = -1.723 / sigma;
    const double x2 = 0.6318 / sigma;
    const double x3 = 1.997 / sigma;
    const double x4 = 1.6803 / div;
    const double x5 = 3.735 / div;
    const double x6 = -0.6803 / div;
    const double x7 = -0.2598 / div;

    k.np[0] = x4 + x6;
    k.np[1] = (std::exp(x1) * (x7 * std::sin(x3) - (x6 + 2 * x4) * std::cos(x3)) +
               std::exp(x0) * (x5 * std::sin(x2) - (2 * x6 + x4) * std::cos(x2)));
    k.np[2] = (2 * std::exp(x0 + x1) *
                   ((x4 + x6) * std::cos(x3) * std::cos(x2) - x5 * std::cos(x3) * std::sin(x2) -
                    x7 * std::cos(x2) * std::sin(x3)) +
               x6 * std::exp(2 * x0) + x4 * std::exp(2 * x1));
    k.np[3] = (std::exp(x1 + 2 * x0) * (x7 * std::sin(x3) - x6 * std::cos(x3)) +
               std::exp(x0 + 2 * x1) * (x5 * std::sin(x2) - x4 * std::cos(x2)));
    k.np[4] = 0.0;

    k.dp[0] = 0.0;
    k.dp[1] = -2 * std::exp(x1) * std::cos(x3) - 2 * std::exp(x0) * std::cos(x2);
    k.dp[2] =
        4 * std::cos(x3) * std::cos(x2) * std::exp(x0 + x1) + std::exp(2 * x1) + std::exp(2 * x0);
    k.dp[3] = -2 * std::cos(x2) * std::exp(x0 + 2 * x1) - 2 * std::cos(x3) * std::exp(x1 + 2 * x0);
    k.dp[4] = std::exp(2 * x0 + 2 * x1);

    for (int i = 0; i <= 4; ++i)
        k.dm[i] = k.dp[i];
    // The backward pass shares the forward denominators. nm[0] is zero so that the centre sample,
    // already weighted by the forward pass, is not counted twice.
    k.nm[0] = 0.0;
    for (int i = 1; i <= 4; ++i)
        k.nm[i] = k.np[i] - k.dp[i] * k.np[0];

    double sumNp = 0.0, sumNm = 0.0, sumD = 0.0;
    for (int i = 0; i <= 4; ++i) {
        sumNp += k.np[i];
        sumNm += k.nm[i];
        sumD += k.dp[i];
    }
    // a is the steady-state gain of y[n] = sum np[i] x[n-i] - sum dp[i] y[n-i] for a constant
    // input. So bdp[i] times an edge sample equals dp[i] times the output that recurrence settles
    // at; b is the same for the backward numerators.
    const double a = sumNp / (1.0 + sumD);
    const double b = sumNm / (1.0 + sumD);
    for (int i = 0; i <= 4; ++i) {
        k.bdp[i] = k.dp[i] * a;
        k.bdm[i] = k.dm[i] * b;
    }
    return k;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PE_IIR_CPU_CHECKS 1
#endif

bool IirLanesFormAvailable(TIirLanesForm form)
{
    switch (form) {
    case TIirLanesForm::Plain:
        return true;
#if defined(PE_IIR_CPU_CHECKS)
    case TIirLanesForm::Sse2:
        // This GCC and Clang builtin queries the running processor. The AVX-512 form needs both
        // the foundation and the vector-length extensions.
        return __builtin_cpu_supports("sse2");
    case TIirLanesForm::Avx2:
        return __builtin_cpu_supports("avx2");
    case TIirLanesForm::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#endif
    // When the CPU checks are not compiled in, only Plain is reported as available.
    default:
        return false;
    }
}

namespace {

TIirLanesForm WidestIirLanesForm()
{
    // The form is chosen once, on first use, trying the widest form first.
    static const TIirLanesForm form = [] {
        for (TIirLanesForm f : {TIirLanesForm::Avx512, TIirLanesForm::Avx2, TIirLanesForm::Sse2})
            if (IirLanesFormAvailable(f)) return f;
        return TIirLanesForm::Plain;
    }();
    return form;
}

} // namespace

void BlurLanesIirAs(TIirLanesForm form, const std::uint8_t* src, int count, int lanes,
                    std::uint8_t* dst, const TGaussIirCoefficients& c, std::vector<double>& work)
{
    if (count <= 0 || lanes <= 0) return;
    // A form the processor lacks becomes Plain, so callers may pass any form.
    if (!IirLanesFormAvailable(form)) form = TIirLanesForm::Plain;
    // The buffer has room for count samples of up to kIirMaxChunkLanes lanes, and every chunk
    // reuses it.
    work.resize(std::size_t(count) * kIirMaxChunkLanes);
    const TIirBlock block{src, dst, count, lanes};
    // l is the first lane not yet filtered, and each call's result becomes the starting lane of
    // the next. Plain leaves l at 0, so the scalar chunks filter every lane.
    int l = 0;
    switch (form) {
    case TIirLanesForm::Avx512:
        l = IirFilterLanesAvx512(block, c, work.data());
        break;
    case TIirLanesForm::Avx2:
        l = IirFilterLanesAvx2(block, c, work.data());
        break;
    case TIirLanesForm::Sse2:
        l = IirFilterLanesSse2(block, c, work.data());
        break;
    case TIirLanesForm::Plain:
        break;
    }
    // The lanes too few for a register of the form, or all of them.
    l = IirFilterWholeChunks<TScalarLanes, 4>(block, l, c, work.data());
    IirFilterWholeChunks<TScalarLanes, 1>(block, l, c, work.data());
}

void BlurLanesIir(const std::uint8_t* src, int count, int lanes, std::uint8_t* dst,
                  const TGaussIirCoefficients& c, std::vector<double>& work)
{
    BlurLanesIirAs(WidestIirLanesForm(), src, count, lanes, dst, c, work);
}
