#pragma once
// Per-pixel combine rules of the bitmap kit and the row loops built on them.
//
// All colours are 0xAARRGGBB with straight alpha. Every product of two bytes is divided by
// 255 with rounding to the nearest integer (a product of two bytes divided by 255 is never
// exactly halfway), written [x] below. The row loops give exactly the result of the rule for
// every pixel; tests check them against each other on every input.
#include "kit/Color32.h"

#include <cstdint>

// [a * b / 255] for a, b in 0..255, exact: t = a*b + 128; (t + (t >> 8)) >> 8.
constexpr std::uint32_t MulDiv255(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Round(fa * 255 / ra) with halves to the even neighbour, for 0 < ra <= 255, fa <= ra: the
// share of the foreground in a merged colour of alpha ra.
constexpr std::uint32_t MergeWeight(std::uint32_t fa, std::uint32_t ra)
{
    const std::uint32_t num = 510 * fa + ra; // 2 * (fa * 255 / ra + 1/2) * ra
    const std::uint32_t den = 2 * ra;
    std::uint32_t q = num / den;
    if (num % den == 0 && (q & 1u)) --q; // exactly halfway: take the even neighbour
    return q;
}

namespace blend_detail {
// c = [w * f] + [(255 - w) * b] on one channel byte at the given shift.
constexpr std::uint32_t MixChannel(TColor32 f, TColor32 b, std::uint32_t w, int shift)
{
    return (MulDiv255(w, (f >> shift) & 0xFF) + MulDiv255(255 - w, (b >> shift) & 0xFF)) << shift;
}
} // namespace blend_detail

// BlendRegEx: F laid over B, weighted by F's alpha scaled by the master alpha M (0..255):
//   a   = [M * Fa]
//   RGB = [a * F] + [(255 - a) * B]
//   A   = a + [(255 - a) * Ba]          (opaque stays opaque)
constexpr TColor32 BlendRegEx(TColor32 F, TColor32 B, std::uint32_t M)
{
    using blend_detail::MixChannel;
    const std::uint32_t a = MulDiv255(M > 255 ? 255 : M, F >> 24);
    return MixChannel(F, B, a, 0) | MixChannel(F, B, a, 8) | MixChannel(F, B, a, 16) |
           ((a + MulDiv255(255 - a, B >> 24)) << 24);
}

// BlendReg: BlendRegEx at master alpha 255, so a = Fa.
constexpr TColor32 BlendReg(TColor32 F, TColor32 B) { return BlendRegEx(F, B, 255); }

// MergeReg: Porter-Duff "over" of two straight-alpha colours.
//   Fa = 255: F;  Fa = 0: B;  Ba = 0: F;  otherwise
//   Ra  = 255 - [(255 - Fa) * (255 - Ba)]
//   w   = round(Fa * 255 / Ra)                       (MergeWeight)
//   RGB = [w * F] + [(255 - w) * B],  A = Ra
// The merge rule with the weight supplied by weightOf(Fa, Ra), so the row loops can take
// it from a table and still follow exactly the same steps.
template <class WeightOf> constexpr TColor32 MergeRegWith(TColor32 F, TColor32 B, WeightOf weightOf)
{
    using blend_detail::MixChannel;
    const std::uint32_t fa = F >> 24;
    const std::uint32_t ba = B >> 24;
    if (fa == 255) return F;
    if (fa == 0) return B;
    if (ba == 0) return F;
    const std::uint32_t ra = 255 - MulDiv255(255 - fa, 255 - ba);
    const std::uint32_t w = weightOf(fa, ra);
    return MixChannel(F, B, w, 0) | MixChannel(F, B, w, 8) | MixChannel(F, B, w, 16) | (ra << 24);
}

constexpr TColor32 MergeReg(TColor32 F, TColor32 B)
{
    return MergeRegWith(F, B,
                        [](std::uint32_t fa, std::uint32_t ra) { return MergeWeight(fa, ra); });
}

// MergeRegEx: MergeReg with master alpha M scaling F's alpha first: Fa' = [M * Fa].
constexpr TColor32 MergeRegEx(TColor32 F, TColor32 B, std::uint32_t M)
{
    const std::uint32_t a = MulDiv255(M > 255 ? 255 : M, F >> 24);
    return MergeReg((F & 0x00FFFFFFu) | (a << 24), B);
}

// CombineReg: linear mix of X and Y by weight W (0..255) on all four channels:
//   C = [W * X] + [(255 - W) * Y]
constexpr TColor32 CombineReg(TColor32 X, TColor32 Y, std::uint32_t W)
{
    using blend_detail::MixChannel;
    const std::uint32_t w = W > 255 ? 255 : W;
    return MixChannel(X, Y, w, 0) | MixChannel(X, Y, w, 8) | MixChannel(X, Y, w, 16) |
           MixChannel(X, Y, w, 24);
}

// Row loops: dst[i] := rule(src[i], dst[i]) for i in 0..count-1 (M is the master alpha).
void BlendLine(const TColor32* src, TColor32* dst, int count);
void BlendLineEx(const TColor32* src, TColor32* dst, int count, std::uint32_t M);
void MergeLine(const TColor32* src, TColor32* dst, int count);
void MergeLineEx(const TColor32* src, TColor32* dst, int count, std::uint32_t M);
// dst[i] := CombineReg(src[i], dst[i], W).
void CombineLine(const TColor32* src, TColor32* dst, int count, std::uint32_t W);
// One colour over a row: dst[i] := rule(c, dst[i]).
void BlendLine1(TColor32 c, TColor32* dst, int count);
void MergeLine1(TColor32 c, TColor32* dst, int count);
