// The per-pixel combine rules against slow references, on every input where that is cheap,
// and the row loops against the rules.
#include "kit/Blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Slow references: plain real arithmetic with explicit rounding.
std::uint32_t RefDiv255(std::uint32_t a, std::uint32_t b)
{
    // Rounds to nearest. A tie can't occur, because a * b / 255 ending in .5 would need 2ab to
    // equal 255 times an odd number, which is odd; e.g. 128 * 128 / 255 = 64.25 gives 64.
    return std::uint32_t(std::lround(a * b / 255.0));
}

// Channel k of a pixel, with 0 the lowest byte and 3 the top byte, which the rules treat as alpha.
std::uint32_t Ch(TColor32 c, int k) { return (c >> (8 * k)) & 0xFF; }

TColor32 Pack(const std::uint32_t ch[4])
{
    return (ch[3] << 24) | (ch[2] << 16) | (ch[1] << 8) | ch[0];
}

// Effective alpha a = M * Fa / 255. Each colour is a*F + (255 - a)*B with each product rounded
// separately, and the alpha is a + (255 - a)*Ba. E.g. F 0x80FF0000 over B 0xFF0000FF with M 255: a
// = 128, red 128 + 0, blue 0 + 127, alpha 128 + 127 = 255, giving 0xFF80007F.
TColor32 RefBlendEx(TColor32 F, TColor32 B, std::uint32_t M)
{
    const std::uint32_t a = RefDiv255(M, Ch(F, 3));
    std::uint32_t out[4];
    for (int k = 0; k < 3; ++k)
        out[k] = RefDiv255(a, Ch(F, k)) + RefDiv255(255 - a, Ch(B, k));
    out[3] = a + RefDiv255(255 - a, Ch(B, 3));
    return Pack(out);
}

// Porter-Duff over in bytes. It returns F or B unchanged at the alpha extremes, and F's colour
// with alpha fa over a fully transparent back. Otherwise ra = 255 - (255 - fa)(255 - ba)/255 and
// the colours mix by weight fa * 255 / ra. E.g. fa = ba = 128: ra = 255 - 63 = 192, weight 170,
// red 170 and blue 85, giving 0xC0AA0055.
TColor32 RefMergeEx(TColor32 F, TColor32 B, std::uint32_t M)
{
    const std::uint32_t fa = RefDiv255(M, Ch(F, 3));
    const std::uint32_t ba = Ch(B, 3);
    if (fa == 255) return F;
    if (fa == 0) return B;
    if (ba == 0) return (F & 0x00FFFFFFu) | (fa << 24);
    const std::uint32_t ra = 255 - RefDiv255(255 - fa, 255 - ba);
    // Halves go to the even neighbour (the default floating-point rounding).
    const std::uint32_t w = std::uint32_t(std::nearbyint(fa * 255.0 / ra));
    std::uint32_t out[4];
    for (int k = 0; k < 3; ++k)
        out[k] = RefDiv255(w, Ch(F, k)) + RefDiv255(255 - w, Ch(B, k));
    out[3] = ra;
    return Pack(out);
}

TColor32 RefCombine(TColor32 X, TColor32 Y, std::uint32_t W)
{
    std::uint32_t out[4];
    for (int k = 0; k < 4; ++k)
        out[k] = RefDiv255(W, Ch(X, k)) + RefDiv255(255 - W, Ch(Y, k));
    return Pack(out);
}

// Master alphas at both ends, their neighbours, the middle and one irregular value.
const std::uint32_t kMasters[] = {0, 1, 77, 128, 254, 255};

} // namespace

// All 65536 byte pairs, so MulDiv255 is proven exact rather than sampled.
TEST(BlendArithmetic, MulDiv255IsExactRoundingForEveryPairOfBytes)
{
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t b = 0; b < 256; ++b)
            ASSERT_EQ(MulDiv255(a, b), RefDiv255(a, b)) << a << " * " << b;
}

// MergeWeight(fa, ra) is fa * 255 / ra with halves going to the even neighbour, e.g. 1/2 gives
// 127.5, which becomes 128.
TEST(BlendArithmetic, MergeWeightRoundsHalvesToEven)
{
    struct Case {
        std::uint32_t fa, ra, expected;
    };
    const Case cases[] = {
        {1, 2, 128}, // 127.5
        {1, 10, 26}, // 25.5
        {3, 10, 76}, // 76.5
        {1, 6, 42},  // 42.5
        {5, 6, 212}, // 212.5
        {128, 192, 170}, {255, 255, 255}, {1, 255, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeWeight(c.fa, c.ra), c.expected) << c.fa << "/" << c.ra;
    // fa never exceeds ra and ra starts at 1, which keeps the result within a byte and avoids
    // division by zero.
    for (std::uint32_t ra = 1; ra < 256; ++ra)
        for (std::uint32_t fa = 0; fa <= ra; ++fa)
            ASSERT_EQ(MergeWeight(fa, ra), std::uint32_t(std::nearbyint(fa * 255.0 / ra)))
                << fa << "/" << ra;
}

// Every (F alpha, B byte) pair, with F's colour bytes spread over their range, at several
// master alphas, through the rule and the row loop. The row loop is called on whole rows and
// on chunks of 4 and of 3 pixels, so each of its paths (wide vector, narrow vector, plain
// tail) sees every input.
TEST(BlendArithmetic, BlendRowAndRuleMatchReferenceOnEveryAlphaAndByte)
{
    std::vector<TColor32> src(256), back(256), expect(256), dst(256);
    for (std::uint32_t M : {0u, 128u, 255u, 77u}) {
        for (std::uint32_t fa = 0; fa < 256; ++fa) {
            for (std::uint32_t fc = 0; fc < 256; fc += 51) {
                // fc runs 0, 51, ..., 255, six values, and the three colour bytes of F differ from
                // each other for each one.
                const TColor32 F = (fa << 24) | (fc << 16) | ((fc ^ 0x5A) << 8) | (255 - fc);
                for (std::uint32_t b = 0; b < 256; ++b) {
                    src[b] = F;
                    // B's alpha and channels all take every value.
                    back[b] = (b << 24) | (b << 16) | ((255 - b) << 8) | ((b * 7) & 0xFF);
                    expect[b] = RefBlendEx(F, back[b], M);
                    ASSERT_EQ(BlendRegEx(F, back[b], M), expect[b])
                        << std::hex << F << " over " << back[b] << " M " << M;
                }
                // 256 splits into 64 chunks of 4; chunks of 3 give 85 full chunks plus a final
                // chunk of 1, cut short by std::min.
                for (int chunk : {256, 4, 3}) {
                    // BlendLineEx writes in place, so the back row is restored before each
                    // chunking.
                    dst = back;
                    for (int i = 0; i < 256; i += chunk)
                        BlendLineEx(src.data() + i, dst.data() + i, std::min(chunk, 256 - i), M);
                    ASSERT_EQ(dst, expect) << "row loop in chunks of " << chunk << ", fa " << fa
                                           << " fc " << fc << " M " << M;
                }
            }
        }
    }
}

// With an opaque back, the alpha is a + (255 - a) * 255 / 255 = 255 for every a.
TEST(BlendArithmetic, BlendStaysCloseToTheRealValueAndKeepsOpaqueOpaque)
{
    for (std::uint32_t fa = 0; fa < 256; ++fa)
        for (std::uint32_t b = 0; b < 256; ++b) {
            const TColor32 F = (fa << 24) | 0x00C01020u;
            const TColor32 B = 0xFF000000u | (b << 16) | (b << 8) | b;
            const TColor32 r = BlendReg(F, B);
            ASSERT_EQ(r >> 24, 255u);
            // Channel 2 is the red byte, and F's red is 0xC0.
            const double real = (0xC0 * fa + b * (255.0 - fa)) / 255.0;
            ASSERT_LE(std::abs(double(Ch(r, 2)) - real), 1.0);
        }
}

TEST(BlendArithmetic, MergeRowAndRuleMatchReferenceOnEveryAlphaPair)
{
    std::vector<TColor32> src(256), dst(256), expect(256);
    for (std::uint32_t M : kMasters) {
        for (std::uint32_t fa = 0; fa < 256; ++fa) {
            for (std::uint32_t fc : {0u, 1u, 77u, 128u, 254u, 255u}) {
                const TColor32 F = (fa << 24) | (fc << 16) | ((255 - fc) << 8) | (fc / 2);
                for (std::uint32_t ba = 0; ba < 256; ++ba) {
                    // The background colour byte changes with both ba and fc, so colour and alpha
                    // aren't tied.
                    const std::uint32_t bc = (ba * 31 + fc) & 0xFF;
                    src[ba] = F;
                    dst[ba] = (ba << 24) | (bc << 16) | (bc << 8) | (255 - bc);
                    expect[ba] = RefMergeEx(F, dst[ba], M);
                    ASSERT_EQ(MergeRegEx(F, dst[ba], M), expect[ba])
                        << std::hex << F << " over " << dst[ba] << " M " << M;
                }
                // The row loop writes into dst, whose original pixels were already used to build
                // expect.
                MergeLineEx(src.data(), dst.data(), 256, M);
                ASSERT_EQ(dst, expect) << "row loop, fa " << fa << " M " << M;
            }
        }
    }
}

// The merge is Porter-Duff "over": close to the real-valued composite everywhere.
TEST(BlendArithmetic, MergeStaysCloseToPorterDuffOver)
{
    // Zero alphas are left out because the rule returns F or B unchanged there.
    for (std::uint32_t fa = 1; fa < 256; ++fa)
        for (std::uint32_t ba = 1; ba < 256; ++ba) {
            const std::uint32_t fc = 230, bc = 20;
            const TColor32 r = MergeReg((fa << 24) | (fc << 16), (ba << 24) | (bc << 16));
            const double ra = fa + ba * (255.0 - fa) / 255.0;
            const double c = (fc * fa + bc * ba * (255.0 - fa) / 255.0) / ra;
            ASSERT_LE(std::abs(double(r >> 24) - ra), 1.0) << fa << "," << ba;
            // Ra is rounded to a byte: the weight may be off by up to half a step of Ra.
            const double tolerance = 1.5 + 0.5 * (fc - bc) / ra;
            ASSERT_LE(std::abs(double(Ch(r, 2)) - c), tolerance) << fa << "," << ba;
        }
}

// Combine weights all four bytes, alpha included, by W and 255 - W, with no alpha of its own.
TEST(BlendArithmetic, CombineRowAndRuleMatchReferenceOnEveryWeight)
{
    std::vector<TColor32> src(256), dst(256), expect(256);
    for (std::uint32_t w = 0; w < 256; ++w) {
        for (std::uint32_t x = 0; x < 256; ++x) {
            src[x] = (x << 24) | ((255 - x) << 16) | (x << 8) | (x ^ 0x33);
            // The back's red byte is the weight and its blue byte is 255 minus the weight, so
            // these vary across the loop over w.
            dst[x] = ((x * 3) & 0xFF) << 24 | (w << 16) | ((x * 5) & 0xFF) << 8 | (255 - w);
            expect[x] = RefCombine(src[x], dst[x], w);
            ASSERT_EQ(CombineReg(src[x], dst[x], w), expect[x]);
        }
        // CombineLine writes into dst in place, after expect was taken from the unchanged dst.
        CombineLine(src.data(), dst.data(), 256, w);
        ASSERT_EQ(dst, expect) << "weight " << w;
    }
}

// Worked values of the rules at master alpha 0, 128 and 255.
TEST(BlendArithmetic, PixelPairTable)
{
    struct Case {
        const char* what;
        TColor32 F, B;
        std::uint32_t M;
        TColor32 blend, merge;
    };
    // E.g. white over transparent black at M 128: the blend gives 128 per channel, so 0x80808080,
    // darkened by the transparent back; the merge keeps white with alpha 128, so 0x80FFFFFF. In
    // the tie case ra = 255 - 253 = 2 and the weight 127.5 goes to 128, giving red 0x80 and blue
    // 0x7F.
    const Case cases[] = {
        {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, 255, 0xFF80007F, 0xFF80007F},
        {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, 128, 0xFF4000BF, 0xFF4000BF},
        {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, 0, 0xFF0000FF, 0xFF0000FF},
        {"white over transparent black", 0xFFFFFFFF, 0x00000000, 255, 0xFFFFFFFF, 0xFFFFFFFF},
        {"white over transparent black", 0xFFFFFFFF, 0x00000000, 128, 0x80808080, 0x80FFFFFF},
        {"white over transparent black", 0xFFFFFFFF, 0x00000000, 0, 0x00000000, 0x00000000},
        {"half red over half blue", 0x80FF0000, 0x800000FF, 255, 0xC080007F, 0xC0AA0055},
        {"half red over half blue", 0x80FF0000, 0x800000FF, 128, 0xA04000BF, 0xA0660099},
        {"half red over half blue", 0x80FF0000, 0x800000FF, 0, 0x800000FF, 0x800000FF},
        {"transparent source", 0x00123456, 0xFF654321, 255, 0xFF654321, 0xFF654321},
        {"transparent source", 0x00123456, 0x00FFFFFF, 128, 0x00FFFFFF, 0x00FFFFFF},
        {"half red over transparent white", 0x80FF0000, 0x00FFFFFF, 255, 0x80FF7F7F, 0x80FF0000},
        {"half red over transparent white", 0x80FF0000, 0x00FFFFFF, 128, 0x40FFBFBF, 0x40FF0000},
        {"tie in the merge weight", 0x01FF0000, 0x010000FF, 255, 0x020100FE, 0x0280007F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendRegEx(c.F, c.B, c.M), c.blend)
            << c.what << " blend M " << c.M << std::hex << " got " << BlendRegEx(c.F, c.B, c.M);
        EXPECT_EQ(MergeRegEx(c.F, c.B, c.M), c.merge)
            << c.what << " merge M " << c.M << std::hex << " got " << MergeRegEx(c.F, c.B, c.M);
        // BlendReg and MergeReg take no master, so they are checked only against the rows with M
        // 255.
        if (c.M == 255) {
            EXPECT_EQ(BlendReg(c.F, c.B), c.blend) << c.what;
            EXPECT_EQ(MergeReg(c.F, c.B), c.merge) << c.what;
        }
    }
    // Alpha is 128 * 255 / 255 + 0 = 0x80 and each colour is 0 + 127 * 255 / 255 = 0x7F.
    EXPECT_EQ(CombineReg(0xFF000000, 0x00FFFFFF, 128), 0x807F7F7Fu);
    EXPECT_EQ(CombineReg(0xFF000000, 0x00FFFFFF, 0), 0x00FFFFFFu);
    EXPECT_EQ(CombineReg(0xFF000000, 0x00FFFFFF, 255), 0xFF000000u);
}
