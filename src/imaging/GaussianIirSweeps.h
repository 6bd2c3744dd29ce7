#pragma once
// The two sweeps of the recursive Gaussian filter over a chunk of interleaved lanes, written once
// for any register type. Each instruction set's source file includes this with its own compile
// options and supplies the loads and stores (see TScalarLanes for the plain form); everything
// here has internal linkage, so the copies never mix.
//
// Every lane gets the same IEEE double operations in the same order whatever the register type,
// so all forms give the same bytes (their files are built without fused multiply-add).
#include "imaging/GaussianKernels.h"

#include <cstddef>
#include <cstdint>

// A block of Lanes interleaved lines of Count samples: sample x of lane l at Src[x * Lanes + l].
struct TIirBlock {
    const std::uint8_t* Src;
    std::uint8_t* Dst; // same layout as Src
    int Count;
    int Lanes;
};

// The most lanes one chunk takes: the work buffer holds this many doubles per sample.
constexpr int kIirMaxChunkLanes = 16;

// The forms for vector units, each in its own source file: they filter whole chunks from lane 0
// and return the first lane they left. Call them only when the processor has the units.
int IirFilterLanesSse2(const TIirBlock& block, const TGaussIirCoefficients& c, double* work);
int IirFilterLanesAvx2(const TIirBlock& block, const TGaussIirCoefficients& c, double* work);
int IirFilterLanesAvx512(const TIirBlock& block, const TGaussIirCoefficients& c, double* work);

// A run of lanes of a block, Src and Dst at its first lane: sample x of lane l is at
// Src[x * Stride + l].
struct TIirChunk {
    const std::uint8_t* Src;
    std::uint8_t* Dst; // same layout as Src
    std::size_t Stride;
    int Count;
};

namespace {

// clamp(round(v)), halves to even: adding and taking away 1.5 * 2^52 rounds in the default
// rounding mode.
constexpr double kIirRoundingShift = 6755399441055744.0;

inline std::uint8_t IirOutputByte(double v)
{
    v = v > 0.0 ? v : 0.0;
    v = v < 255.0 ? v : 255.0;
    return std::uint8_t(int((v + kIirRoundingShift) - kIirRoundingShift));
}

// One lane per "register": the form for processors without vector units we use, and the model
// the vector forms follow.
struct TScalarLanes {
    using V = double;
    static constexpr int Lanes = 1;
    static V Splat(double d) { return d; }
    static V LoadBytes(const std::uint8_t* p) { return double(*p); }
    static V LoadSums(const double* p) { return *p; }
    static void StoreSums(double* p, V v) { *p = v; }
    static void StoreOutput(std::uint8_t* p, V v) { *p = IirOutputByte(v); }
};

// Forward sequence, first positions (fewer than four predecessors), p = first sample:
//   vp[x] = sum over i = 0..x of (np[i] src[x-i] - dp[i] vp[x-i]) + sum over j > x of
//   (np[j] - bdp[j]) p, accumulated in this order (vp[x] itself counts as 0 at i = 0).
template <int Width>
void IirForwardHead(const TIirChunk& k, const TGaussIirCoefficients& c, double* vp)
{
    const int head = k.Count < 4 ? k.Count : 4;
    for (int x = 0; x < head; ++x)
        for (int l = 0; l < Width; ++l) {
            const double p = k.Src[l];
            double v = 0.0;
            v +=
                c.np[0] * double(k.Src[std::size_t(x) * k.Stride + std::size_t(l)]) - c.dp[0] * 0.0;
            for (int i = 1; i <= x; ++i)
                v += c.np[i] * double(k.Src[std::size_t(x - i) * k.Stride + std::size_t(l)]) -
                     c.dp[i] * vp[(x - i) * Width + l];
            for (int j = x + 1; j <= 4; ++j)
                v += (c.np[j] - c.bdp[j]) * p;
            vp[x * Width + l] = v;
        }
}

// Forward sequence with four predecessors (np[4] = 0 and dp[0] = 0 drop out exactly):
//   vp[x] = np0 s[x] + (np1 s[x-1] - dp1 vp[x-1]) + (np2 s[x-2] - dp2 vp[x-2])
//         + (np3 s[x-3] - dp3 vp[x-3]) - dp4 vp[x-4]
// The last samples and sums ride along in registers; the sums are stored for the backward sweep.
template <class Ops, int N>
[[gnu::always_inline]] inline void IirForwardBody(const TIirChunk& k,
                                                  const TGaussIirCoefficients& c, double* vp)
{
    using V = typename Ops::V;
    constexpr int L = Ops::Lanes, Width = L * N;
    if (k.Count <= 4) return;
    const V n0 = Ops::Splat(c.np[0]), n1 = Ops::Splat(c.np[1]), n2 = Ops::Splat(c.np[2]),
            n3 = Ops::Splat(c.np[3]);
    const V d1 = Ops::Splat(c.dp[1]), d2 = Ops::Splat(c.dp[2]), d3 = Ops::Splat(c.dp[3]),
            d4 = Ops::Splat(c.dp[4]);
    V s1[N], s2[N], s3[N], v1[N], v2[N], v3[N], v4[N];
    for (int j = 0; j < N; ++j) {
        s1[j] = Ops::LoadBytes(k.Src + 3 * k.Stride + std::size_t(L * j));
        s2[j] = Ops::LoadBytes(k.Src + 2 * k.Stride + std::size_t(L * j));
        s3[j] = Ops::LoadBytes(k.Src + 1 * k.Stride + std::size_t(L * j));
        v1[j] = Ops::LoadSums(vp + 3 * Width + L * j);
        v2[j] = Ops::LoadSums(vp + 2 * Width + L * j);
        v3[j] = Ops::LoadSums(vp + 1 * Width + L * j);
        v4[j] = Ops::LoadSums(vp + L * j);
    }
    const std::uint8_t* row = k.Src + 4 * k.Stride;
    double* out = vp + 4 * Width;
    for (int x = 4; x < k.Count; ++x, row += k.Stride, out += Width)
        for (int j = 0; j < N; ++j) {
            const V s0 = Ops::LoadBytes(row + L * j);
            V v = n0 * s0;
            v += n1 * s1[j] - d1 * v1[j];
            v += n2 * s2[j] - d2 * v2[j];
            v += n3 * s3[j] - d3 * v3[j];
            v -= d4 * v4[j];
            Ops::StoreSums(out + L * j, v);
            s3[j] = s2[j];
            s2[j] = s1[j];
            s1[j] = s0;
            v4[j] = v3[j];
            v3[j] = v2[j];
            v2[j] = v1[j];
            v1[j] = v;
        }
}

// Backward sequence, mirrored, m = last sample; nm[0] = 0 and dm[0] = 0 make the i = 0 term 0:
//   vm[x] = sum over i = 1..t of (nm[i] s[x+i] - dm[i] vm[x+i]) + sum over j > t of
//   (nm[j] - bdm[j]) m, with t = min(4, count - 1 - x); output = clamp(round(vp + vm)).
// Once vp[x] is used, its slot takes vm[x], which the positions before x read.
template <int Width>
void IirBackwardTail(const TIirChunk& k, const TGaussIirCoefficients& c, double* vpm)
{
    const std::size_t lastRow = std::size_t(k.Count - 1) * k.Stride;
    for (int x = k.Count - 1; x >= 0 && x >= k.Count - 4; --x) {
        const int t = k.Count - 1 - x;
        const std::size_t row = std::size_t(x) * k.Stride;
        for (int l = 0; l < Width; ++l) {
            const double m = k.Src[lastRow + std::size_t(l)];
            const int at = x * Width + l;
            double v = 0.0;
            v += c.nm[0] * double(k.Src[row + std::size_t(l)]) - c.dm[0] * 0.0;
            for (int i = 1; i <= t; ++i)
                v += c.nm[i] * double(k.Src[row + std::size_t(i) * k.Stride + std::size_t(l)]) -
                     c.dm[i] * vpm[at + i * Width];
            for (int j = t + 1; j <= 4; ++j)
                v += (c.nm[j] - c.bdm[j]) * m;
            k.Dst[row + std::size_t(l)] = IirOutputByte(vpm[at] + v);
            vpm[at] = v;
        }
    }
}

// With four successors:
//   vm[x] = (nm1 s[x+1] - dm1 vm[x+1]) + (nm2 s[x+2] - dm2 vm[x+2])
//         + (nm3 s[x+3] - dm3 vm[x+3]) + (nm4 s[x+4] - dm4 vm[x+4])
template <class Ops, int N>
[[gnu::always_inline]] inline void IirBackwardBody(const TIirChunk& k,
                                                   const TGaussIirCoefficients& c, const double* vp)
{
    using V = typename Ops::V;
    constexpr int L = Ops::Lanes, Width = L * N;
    if (k.Count <= 4) return;
    const V n1 = Ops::Splat(c.nm[1]), n2 = Ops::Splat(c.nm[2]), n3 = Ops::Splat(c.nm[3]),
            n4 = Ops::Splat(c.nm[4]);
    const V d1 = Ops::Splat(c.dm[1]), d2 = Ops::Splat(c.dm[2]), d3 = Ops::Splat(c.dm[3]),
            d4 = Ops::Splat(c.dm[4]);
    V s1[N], s2[N], s3[N], s4[N], m1[N], m2[N], m3[N], m4[N];
    const std::size_t last = std::size_t(k.Count - 1);
    for (int j = 0; j < N; ++j) {
        s1[j] = Ops::LoadBytes(k.Src + (last - 3) * k.Stride + std::size_t(L * j));
        s2[j] = Ops::LoadBytes(k.Src + (last - 2) * k.Stride + std::size_t(L * j));
        s3[j] = Ops::LoadBytes(k.Src + (last - 1) * k.Stride + std::size_t(L * j));
        s4[j] = Ops::LoadBytes(k.Src + last * k.Stride + std::size_t(L * j));
        m1[j] = Ops::LoadSums(vp + (k.Count - 4) * Width + L * j);
        m2[j] = Ops::LoadSums(vp + (k.Count - 3) * Width + L * j);
        m3[j] = Ops::LoadSums(vp + (k.Count - 2) * Width + L * j);
        m4[j] = Ops::LoadSums(vp + (k.Count - 1) * Width + L * j);
    }
    for (int x = k.Count - 5; x >= 0; --x) {
        const std::uint8_t* in = k.Src + std::size_t(x) * k.Stride;
        std::uint8_t* out = k.Dst + std::size_t(x) * k.Stride;
        const double* forward = vp + x * Width;
        for (int j = 0; j < N; ++j) {
            V v = n1 * s1[j] - d1 * m1[j];
            v += n2 * s2[j] - d2 * m2[j];
            v += n3 * s3[j] - d3 * m3[j];
            v += n4 * s4[j] - d4 * m4[j];
            Ops::StoreOutput(out + L * j, Ops::LoadSums(forward + L * j) + v);
            s4[j] = s3[j];
            s3[j] = s2[j];
            s2[j] = s1[j];
            s1[j] = Ops::LoadBytes(in + L * j);
            m4[j] = m3[j];
            m3[j] = m2[j];
            m2[j] = m1[j];
            m1[j] = v;
        }
    }
}

// Both sweeps over Ops::Lanes * N lanes; vpm holds that many doubles per sample.
template <class Ops, int N>
void IirFilterChunk(const TIirChunk& k, const TGaussIirCoefficients& c, double* vpm)
{
    constexpr int Width = Ops::Lanes * N;
    IirForwardHead<Width>(k, c, vpm);
    IirForwardBody<Ops, N>(k, c, vpm);
    IirBackwardTail<Width>(k, c, vpm);
    IirBackwardBody<Ops, N>(k, c, vpm);
}

// Filters lanes [first, block.Lanes) in chunks of Ops::Lanes * N and returns the first lane it
// left (fewer than a chunk remain after it).
template <class Ops, int N>
int IirFilterWholeChunks(const TIirBlock& block, int first, const TGaussIirCoefficients& c,
                         double* vpm)
{
    constexpr int Width = Ops::Lanes * N;
    static_assert(Width <= kIirMaxChunkLanes);
    int l = first;
    for (; l + Width <= block.Lanes; l += Width)
        IirFilterChunk<Ops, N>(
            {block.Src + l, block.Dst + l, std::size_t(block.Lanes), block.Count}, c, vpm);
    return l;
}

} // namespace
