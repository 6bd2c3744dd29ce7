// The integer helpers behind the pixel rules: rounding division and the multiply-and-shift
// divisions, checked around every multiple of each divisor, where truncation errors show.
#include "imaging/PixelMath.h"

#include <gtest/gtest.h>

namespace {

using namespace pixelmath;

TEST(PixelMathTest, RoundHalfEvenDivision)
{
    // Ties go to the even quotient: 5/2 = 2.5 gives 2 and 7/2 = 3.5 gives 4. Likewise 2550/100
    // gives 26 and 7650/100 gives 76, with negatives mirrored.
    const struct {
        long long Num, Den, Want;
    } cases[] = {{0, 7, 0},       {5, 2, 2},       {7, 2, 4},         {-5, 2, -2},      {-7, 2, -4},
                 {255, 2, 128},   {254, 4, 64},    {1, 3, 0},         {2, 3, 1},        {-2, 3, -1},
                 {2550, 100, 26}, {7650, 100, 76}, {-2550, 100, -26}, {65025, 255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEvenDiv(c.Num, c.Den), c.Want) << c.Num << "/" << c.Den;
}

TEST(PixelMathTest, SmallDivisionsAroundEveryMultiple)
{
    for (int d = 1; d <= 510; ++d) {
        // Every n below 2^17 just under, at, and halfway past each multiple of d. The signed form
        // must truncate toward zero, as C++ division does.
        for (int k = 0; k * d < (1 << 17); ++k)
            for (int n : {k * d - 1, k * d, k * d + d / 2})
                if (n >= 0 && n < (1 << 17)) {
                    ASSERT_EQ(DivideSmall(n, d), n / d) << n << "/" << d;
                    ASSERT_EQ(DivideSmallSigned(-n, d), -n / d) << -n << "/" << d;
                }
        ASSERT_EQ(DivideSmall((1 << 17) - 1, d), ((1 << 17) - 1) / d) << d;
    }
}

TEST(PixelMathTest, ExactDividerForBlurTotals)
{
    for (std::uint32_t d : {1u, 2u, 3u, 255u, 256u, 1000u, 4591u, 65535u, 510511u}) {
        const TExactDivider div(d);
        // Includes the largest 31-bit total. 255 × d + d/2 is the largest sum a 255-valued channel
        // gives.
        for (std::uint32_t n : {0u, 1u, d - 1, d, d + 1, 2 * d - 1, 255 * d + d / 2, 0x7FFFFFFFu})
            ASSERT_EQ(div.Divide(n), n / d) << n << "/" << d;
        for (std::uint32_t k = 1; k < 300; ++k)
            for (std::uint32_t n : {k * d - 1, k * d})
                ASSERT_EQ(div.Divide(n), n / d) << n << "/" << d;
    }
}

} // namespace
