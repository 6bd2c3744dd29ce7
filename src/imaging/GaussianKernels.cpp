#include "imaging/GaussianKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Only the ISA differs between the clones: the arithmetic (and so every rounding) is the same.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define PE_VECTOR_CLONES
#endif

double GaussSigmaForRadius(double radius)
{
    const double r = std::fabs(radius) + 1.0;
    return std::sqrt(-(r * r) / (2.0 * std::log(1.0 / 255.0)));
}

TGaussRleCurve MakeGaussRleCurve(double sigma)
{
    TGaussRleCurve c;
    const double sigma2 = 2.0 * sigma * sigma;
    c.Length = int(std::ceil(std::sqrt(-sigma2 * std::log(1.0 / 255.0))));
    const int n = 2 * c.Length + 1;
    c.Curve.assign(std::size_t(n), 0);
    c.Curve[std::size_t(c.Length)] = 255;
    for (int i = 1; i <= c.Length; ++i) {
        const int w = int(std::exp(-(i * i) / sigma2) * 255.0);
        c.Curve[std::size_t(c.Length - i)] = w;
        c.Curve[std::size_t(c.Length + i)] = w;
    }
    c.Prefix.assign(std::size_t(n) + 1, 0);
    for (int k = 0; k < n; ++k)
        c.Prefix[std::size_t(k) + 1] = c.Prefix[std::size_t(k)] + c.Curve[std::size_t(k)];
    c.Total = c.Prefix[std::size_t(n)];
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
    std::fill(e, e + length, int(src[0]));
    for (int x = 0; x < count; ++x)
        e[length + x] = src[x];
    std::fill(e + length + count, e + n, int(src[count - 1]));
    int repeats = 0;
    for (int k = 1; k < n; ++k)
        repeats += e[k] == e[k - 1];
    return repeats;
}

// min(255, (total div 2 + sum) div total)
inline std::uint8_t RleOutput(int sum, const TGaussRleCurve& c)
{
    const std::uint32_t v = c.Divider.Divide(std::uint32_t(c.Total / 2 + sum));
    return std::uint8_t(v > 255 ? 255 : v);
}

PE_VECTOR_CLONES
void SumDirect(const int* e, int count, int length, const int* curve, int* sums)
{
    const int* centre = e + length;
    const int c0 = curve[length];
    for (int x = 0; x < count; ++x)
        sums[x] = c0 * centre[x];
    for (int k = 1; k <= length; ++k) {
        const int ck = curve[length + k];
        const int* left = centre - k;
        const int* right = centre + k;
        for (int x = 0; x < count; ++x)
            sums[x] += ck * (left[x] + right[x]);
    }
}

} // namespace

void BlurLineRleDirect(const std::uint8_t* src, int count, std::uint8_t* dst,
                       const TGaussRleCurve& curve, TGaussRleWork& work)
{
    if (count <= 0) return;
    ExtendLine(src, count, curve.Length, work.Extended);
    work.Sums.resize(std::size_t(count));
    SumDirect(work.Extended.data(), count, curve.Length, curve.Curve.data(), work.Sums.data());
    for (int x = 0; x < count; ++x)
        dst[x] = RleOutput(work.Sums[std::size_t(x)], curve);
}

namespace {

// Walks the runs of equal samples under the kernel window of every output: a run of value v
// covering kernel positions [a, b) adds v * (Prefix[b] - Prefix[a]).
void SumRuns(const int* e, const int* runs, int count, const TGaussRleCurve& c, std::uint8_t* dst)
{
    const int window = 2 * c.Length + 1;
    const int* prefix = c.Prefix.data();
    for (int x = 0; x < count; ++x) {
        int sum = 0;
        int j = 0;
        while (j < window) {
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
    runs[std::size_t(n - 1)] = 1;
    for (int k = n - 2; k >= 0; --k)
        runs[std::size_t(k)] =
            ext[std::size_t(k)] == ext[std::size_t(k) + 1] ? runs[std::size_t(k) + 1] + 1 : 1;
}

} // namespace

void BlurLineRleRuns(const std::uint8_t* src, int count, std::uint8_t* dst,
                     const TGaussRleCurve& curve, TGaussRleWork& work)
{
    if (count <= 0) return;
    ExtendLine(src, count, curve.Length, work.Extended);
    BuildRuns(work.Extended, work.Runs);
    SumRuns(work.Extended.data(), work.Runs.data(), count, curve, dst);
}

void BlurLineRle(const std::uint8_t* src, int count, std::uint8_t* dst, const TGaussRleCurve& curve,
                 TGaussRleWork& work)
{
    if (count <= 0) return;
    const int repeats = ExtendLine(src, count, curve.Length, work.Extended);
    const std::int64_t samples = std::int64_t(work.Extended.size());
    if (std::int64_t(repeats) * 4 > samples * 3) {
        BuildRuns(work.Extended, work.Runs);
        SumRuns(work.Extended.data(), work.Runs.data(), count, curve, dst);
        return;
    }
    work.Sums.resize(std::size_t(count));
    SumDirect(work.Extended.data(), count, curve.Length, curve.Curve.data(), work.Sums.data());
    for (int x = 0; x < count; ++x)
        dst[x] = RleOutput(work.Sums[std::size_t(x)], curve);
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
    k.nm[0] = 0.0;
    for (int i = 1; i <= 4; ++i)
        k.nm[i] = k.np[i] - k.dp[i] * k.np[0];

    double sumNp = 0.0, sumNm = 0.0, sumD = 0.0;
    for (int i = 0; i <= 4; ++i) {
        sumNp += k.np[i];
        sumNm += k.nm[i];
        sumD += k.dp[i];
    }
    const double a = sumNp / (1.0 + sumD);
    const double b = sumNm / (1.0 + sumD);
    for (int i = 0; i <= 4; ++i) {
        k.bdp[i] = k.dp[i] * a;
        k.bdm[i] = k.dm[i] * b;
    }
    return k;
}

namespace {

// clamp(round(v)), halves to even: adding and taking away 1.5 * 2^52 rounds in the default
// rounding mode; written without branches so the loops vectorise.
inline std::uint8_t IirOutput(double v)
{
    constexpr double kRoundingShift = 6755399441055744.0;
    v = v > 0.0 ? v : 0.0;
    v = v < 255.0 ? v : 255.0;
    return std::uint8_t(int((v + kRoundingShift) - kRoundingShift));
}

// Forward sequence, first positions (fewer than four predecessors), p = first sample:
//   vp[x] = sum over i = 0..x of (np[i] src[x-i] - dp[i] vp[x-i]) + sum over j > x of
//   (np[j] - bdp[j]) p, accumulated in this order (vp[x] itself counts as 0 at i = 0).
void ForwardHead(const double* src, int count, int lanes, const TGaussIirCoefficients& c,
                 double* vp)
{
    const int head = std::min(count, 4);
    for (int x = 0; x < head; ++x) {
        for (int l = 0; l < lanes; ++l) {
            const double p = src[l];
            double v = 0.0;
            v += c.np[0] * src[x * lanes + l] - c.dp[0] * 0.0;
            for (int i = 1; i <= x; ++i)
                v += c.np[i] * src[(x - i) * lanes + l] - c.dp[i] * vp[(x - i) * lanes + l];
            for (int j = x + 1; j <= 4; ++j)
                v += (c.np[j] - c.bdp[j]) * p;
            vp[x * lanes + l] = v;
        }
    }
}

// Forward sequence with four predecessors (np[4] = 0 and dp[0] = 0 drop out exactly):
//   vp[x] = np0 s[x] + (np1 s[x-1] - dp1 vp[x-1]) + (np2 s[x-2] - dp2 vp[x-2])
//         + (np3 s[x-3] - dp3 vp[x-3]) - dp4 vp[x-4]
PE_VECTOR_CLONES
void ForwardBody(const double* src, int count, int lanes, const TGaussIirCoefficients& c,
                 double* vp)
{
    const double n0 = c.np[0], n1 = c.np[1], n2 = c.np[2], n3 = c.np[3];
    const double d1 = c.dp[1], d2 = c.dp[2], d3 = c.dp[3], d4 = c.dp[4];
    for (int x = 4; x < count; ++x) {
        // Each row of lanes is touched through one pointer only, hence __restrict.
        const double* __restrict s0 = src + std::size_t(x) * lanes;
        const double* __restrict s1 = s0 - lanes;
        const double* __restrict s2 = s1 - lanes;
        const double* __restrict s3 = s2 - lanes;
        double* __restrict v0 = vp + std::size_t(x) * lanes;
        const double* __restrict v1 = v0 - lanes;
        const double* __restrict v2 = v1 - lanes;
        const double* __restrict v3 = v2 - lanes;
        const double* __restrict v4 = v3 - lanes;
        for (int l = 0; l < lanes; ++l) {
            double v = n0 * s0[l];
            v += n1 * s1[l] - d1 * v1[l];
            v += n2 * s2[l] - d2 * v2[l];
            v += n3 * s3[l] - d3 * v3[l];
            v -= d4 * v4[l];
            v0[l] = v;
        }
    }
}

// Backward sequence, mirrored, m = last sample; nm[0] = 0 and dm[0] = 0 make the i = 0 term 0:
//   vm[x] = sum over i = 1..t of (nm[i] s[x+i] - dm[i] vm[x+i]) + sum over j > t of
//   (nm[j] - bdm[j]) m, with t = min(4, count - 1 - x); output = clamp(round(vp + vm)).
// Once vp[x] is used, its slot takes vm[x], which the positions before x read.
void BackwardTail(const double* src, int count, int lanes, const TGaussIirCoefficients& c,
                  double* vpm, std::uint8_t* dst)
{
    const double* last = src + std::size_t(count - 1) * lanes;
    for (int x = count - 1; x >= 0 && x >= count - 4; --x) {
        const int t = count - 1 - x;
        for (int l = 0; l < lanes; ++l) {
            const double m = last[l];
            const std::size_t at = std::size_t(x) * lanes + l;
            double v = 0.0;
            v += c.nm[0] * src[at] - c.dm[0] * 0.0;
            for (int i = 1; i <= t; ++i)
                v += c.nm[i] * src[at + std::size_t(i) * lanes] -
                     c.dm[i] * vpm[at + std::size_t(i) * lanes];
            for (int j = t + 1; j <= 4; ++j)
                v += (c.nm[j] - c.bdm[j]) * m;
            dst[at] = IirOutput(vpm[at] + v);
            vpm[at] = v;
        }
    }
}

PE_VECTOR_CLONES
void BackwardBody(const double* src, int count, int lanes, const TGaussIirCoefficients& c,
                  double* vpm, double* __restrict row, std::uint8_t* dst)
{
    const double n1 = c.nm[1], n2 = c.nm[2], n3 = c.nm[3], n4 = c.nm[4];
    const double d1 = c.dm[1], d2 = c.dm[2], d3 = c.dm[3], d4 = c.dm[4];
    for (int x = count - 5; x >= 0; --x) {
        // Each row of lanes is touched through one pointer only, hence __restrict.
        const double* __restrict s1 = src + std::size_t(x + 1) * lanes;
        const double* __restrict s2 = s1 + lanes;
        const double* __restrict s3 = s2 + lanes;
        const double* __restrict s4 = s3 + lanes;
        double* __restrict p0 = vpm + std::size_t(x) * lanes;
        const double* __restrict m1 = p0 + lanes;
        const double* __restrict m2 = m1 + lanes;
        const double* __restrict m3 = m2 + lanes;
        const double* __restrict m4 = m3 + lanes;
        std::uint8_t* __restrict out = dst + std::size_t(x) * lanes;
        for (int l = 0; l < lanes; ++l) {
            double v = n1 * s1[l] - d1 * m1[l];
            v += n2 * s2[l] - d2 * m2[l];
            v += n3 * s3[l] - d3 * m3[l];
            v += n4 * s4[l] - d4 * m4[l];
            row[l] = v;
        }
        for (int l = 0; l < lanes; ++l) {
            out[l] = IirOutput(p0[l] + row[l]);
            p0[l] = row[l];
        }
    }
}

PE_VECTOR_CLONES
void ToDoubles(const std::uint8_t* src, std::size_t n, double* out)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = src[i];
}

} // namespace

void BlurLanesIir(const std::uint8_t* src, int count, int lanes, std::uint8_t* dst,
                  const TGaussIirCoefficients& c, std::vector<double>& work)
{
    if (count <= 0 || lanes <= 0) return;
    const std::size_t n = std::size_t(count) * std::size_t(lanes);
    work.resize(2 * n + std::size_t(lanes));
    double* samples = work.data();
    double* vpm = samples + n;
    ToDoubles(src, n, samples);
    ForwardHead(samples, count, lanes, c, vpm);
    ForwardBody(samples, count, lanes, c, vpm);
    BackwardTail(samples, count, lanes, c, vpm, dst);
    BackwardBody(samples, count, lanes, c, vpm, vpm + n, dst);
}
