#pragma once
// Small integer helpers shared by the pixel algorithms.
#include <array>
#include <cstddef>
#include <cstdint>

// Builds a pixel loop once per instruction set and runs the best one the processor has. Only
// the ISA differs between the clones: the arithmetic (and so every rounding) is the same.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define PE_VECTOR_CLONES
#endif

namespace pixelmath {

constexpr int ClampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
constexpr int ClampByte64(std::int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); }

// num / den rounded to the nearest integer, halves to the even neighbour; den > 0.
constexpr std::int64_t RoundHalfEvenDiv(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) { // make the remainder non-negative so q is the floor
        r += den;
        --q;
    }
    const std::int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0)) ++q;
    return q;
}

// Exact unsigned division by a fixed divisor d >= 1 for dividends below 2^31, as a multiply
// and a shift: with l = ceil(log2 d), m = ceil(2^(31 + l) / d), n div d = (n * m) shr (31 + l).
class TExactDivider {
public:
    explicit constexpr TExactDivider(std::uint32_t d = 1)
    {
        int l = 0;
        while ((std::uint64_t(1) << l) < d)
            ++l;
        FShift = 31 + l;
        FMultiplier = ((std::uint64_t(1) << FShift) + d - 1) / d;
    }
    constexpr std::uint32_t Divide(std::uint32_t n) const
    {
        return std::uint32_t((std::uint64_t(n) * FMultiplier) >> FShift);
    }

private:
    std::uint64_t FMultiplier = 1;
    int FShift = 31;
};

// n div d for 0 <= n < 2^17 and 1 <= d <= 510, by the same multiply-and-shift as
// TExactDivider with 17-bit dividends; the divisors are tabled at compile time.
struct TSmallDivider {
    std::uint32_t Multiplier = 0;
    int Shift = 0;
};
constexpr std::array<TSmallDivider, 511> MakeSmallDividers()
{
    std::array<TSmallDivider, 511> t{};
    for (std::uint32_t d = 1; d <= 510; ++d) {
        int l = 0;
        while ((1u << l) < d)
            ++l;
        const int shift = 17 + l;
        t[d] = {std::uint32_t(((std::uint64_t(1) << shift) + d - 1) / d), shift};
    }
    return t;
}
inline constexpr std::array<TSmallDivider, 511> kSmallDividers = MakeSmallDividers();

constexpr int DivideSmall(int n, int d)
{
    const TSmallDivider& s = kSmallDividers[std::size_t(d)];
    return int((std::uint64_t(std::uint32_t(n)) * s.Multiplier) >> s.Shift);
}
// Signed n (|n| < 2^17) divided by d, truncated toward zero.
constexpr int DivideSmallSigned(int n, int d)
{
    return n < 0 ? -DivideSmall(-n, d) : DivideSmall(n, d);
}

} // namespace pixelmath
