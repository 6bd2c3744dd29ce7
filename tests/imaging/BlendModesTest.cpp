// The combine functions of the blend-mode layers: names and lookup, the worked values, every
// integer rule on all byte pairs against a slow reference, and one pixel pair per mode.
#include "imaging/BlendModes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace {

// Formats a colour as eight hex digits, so failures print readably and expected pixels compare as
// strings.
std::string Hex(TColor32 c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", c);
    return buf;
}

// The mode function writes its result into the backdrop B, which is returned. M is the master
// alpha, 255 unless a test passes another.
TColor32 Combine(int mode, TColor32 F, TColor32 B, TColor32 M = 255)
{
    GetBlendMode(mode)(F, B, M);
    return B;
}

TEST(BlendModeListTest, NamesInOrderAndLookup)
{
    const QStringList expected = {"Normal",      "Multiply",    "Screen",       "Overlay",
                                  "Reflect",     "Soft Light",  "Bright Light", "Hard Light",
                                  "Color Dodge", "Color Burn",  "Lighten",      "Darken",
                                  "Additive",    "Subtractive", "Average",      "Difference",
                                  "Exclusion",   "Negation",    "Glow",         "Heat",
                                  "Freeze",      "Red",         "Green",        "Blue",
                                  "Hue",         "Saturation",  "Lightness",    "Custom BlendMap"};
    EXPECT_EQ(BlendModeList(), expected);

    // Collecting the functions in a set proves that no two indices share one.
    std::set<TBlendModeFunc> seen;
    for (int i = 0; i < BlendModeCount; ++i) {
        ASSERT_NE(GetBlendMode(i), nullptr) << i;
        seen.insert(GetBlendMode(i));
    }
    EXPECT_EQ(int(seen.size()), BlendModeCount);
    // Indices outside 0..BlendModeCount - 1, whether negative or too large, give no function.
    for (int bad : {-1, -2, BlendModeCount, 1000})
        EXPECT_EQ(GetBlendMode(bad), nullptr) << bad;
}

// With full layer alpha the weight c is 254. Normal therefore moves 0 only to 255 * 254 shr 8 =
// 253, and Multiply leaves 200 + floor(-200 * 254 / 256) = 1.
TEST(BlendModeWorkedValuesTest, FullAlphaNeverReachesTheFullValue)
{
    // c = (255 * 255) shr 8 = 254
    EXPECT_EQ(Combine(0, 0xFFFFFFFFu, 0xFF000000u), 0xFFFDFDFDu); // Normal 255 over 0
    EXPECT_EQ(Combine(1, 0xFF000000u, 0xFFC8C8C8u), 0xFF010101u); // Multiply 200 by black
    EXPECT_EQ(blendrule::Subtractive(128, 128), 0);
    EXPECT_EQ(blendrule::Subtractive(200, 100), 44);
    EXPECT_EQ(blendrule::Multiply(255, 255), 254);
    // The shift rounds towards minus infinity: a step of -0.5 becomes -1.
    EXPECT_EQ(blendrule::Mix(0, 1, 128), 0);
    EXPECT_EQ(blendrule::Mix(2, 1, 128), 1);
    // Master alpha scales the weight: c = (128 * 255) shr 8 = 127.
    EXPECT_EQ(Combine(0, 0xFFFFFFFFu, 0xFF000000u, 128), 0xFF7E7E7Eu);
}

// Red mixed at c = 254 into blue gives red 0 + 255 * 254 shr 8 = 253 and blue 255 + floor(-255 *
// 254 / 256) = 1.
TEST(BlendModeWorkedValuesTest, HueOfAGreyLayerIsRed)
{
    // Grey has hue 0; the blue picture keeps saturation 1 and lightness 0.5.
    EXPECT_EQ(Combine(24, 0xFF808080u, 0xFF0000FFu), 0xFFFD0001u);
}

TEST(BlendModeWorkedValuesTest, CustomMapBehavesLikeNormal)
{
    // The two samples show an entry holding its first index as grey with alpha 0, whatever the
    // second index is.
    const auto& map = CustomBlendMap();
    EXPECT_EQ(map[0][255], 0u);
    EXPECT_EQ(map[200][7], 0x00C8C8C8u);
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const TColor32 F = rng();
        // Every fifth backdrop equals the layer, so Normal's skip of equal pixels is compared too.
        const TColor32 B = i % 5 == 0 ? F : TColor32(rng());
        ASSERT_EQ(Combine(27, F, B), Combine(0, F, B)) << Hex(F) << " " << Hex(B);
    }
}

TEST(BlendModeWorkedValuesTest, SquareRootTableIsRounded)
{
    // The check uses integers only: for i = 2 the entry 1 passes because 1 <= 8 < 9. 255.5 squared
    // is 65280.25, which is where the rounded root would reach 256.
    const std::uint8_t* t = BlendSqrtTable();
    for (int i = 0; i < 65536; ++i) {
        const int e = t[i];
        if (i > 65280) { // the root rounds to 256, which a byte cannot hold
            ASSERT_EQ(e, 255) << i;
            continue;
        }
        // round(sqrt(i)) = e exactly when (2e - 1)^2 <= 4i < (2e + 1)^2
        if (e > 0) {
            ASSERT_LE((2 * e - 1) * (2 * e - 1), 4 * i) << i;
        }
        ASSERT_LT(4 * i, (2 * e + 1) * (2 * e + 1)) << i;
    }
}

// Slow references of the rules, written with real division and floor.
int FloorDiv(double a, double b) { return int(std::floor(a / b)); }

// A rule under test, its name for failure messages, and a floor-division reference it must equal.
struct TRuleCase {
    const char* Name;
    int (*Rule)(int, int);
    std::function<int(int F, int B)> Reference;
};

// Runs each rule on all 65536 byte pairs and requires both the reference value and a result within
// 0..255. A rule is stopped after five mismatches so that one wrong rule does not flood the
// output.
TEST(BlendRuleTest, EveryBytePairMatchesTheReference)
{
    // Shared by Screen and used as the value SoftLight blends towards.
    auto screen = [](int F, int B) { return 255 - FloorDiv((255 - B) * (255 - F), 256); };
    const TRuleCase cases[] = {
        {"Multiply", blendrule::Multiply, [](int F, int B) { return FloorDiv(F * B, 256); }},
        {"Screen", blendrule::Screen, screen},
        {"Overlay", blendrule::Overlay,
         [](int F, int B) {
             // Overlay picks its branch on the backdrop B. HardLight below uses the same formulas
             // but lets F decide.
             return B >= 128 ? 255 - FloorDiv((255 - B) * (255 - F), 128) : FloorDiv(B * F, 128);
         }},
        {"Reflect", blendrule::Reflect,
         [](int F, int B) { return F == 255 ? 255 : std::min(255, FloorDiv(B * B, 255 - F)); }},
        {"SoftLight", blendrule::SoftLight,
         [&](int F, int B) {
             // SoftLight starts from the multiply value m and moves towards the screen value by B
             // / 256 of the gap.
             const int m = FloorDiv(B * F, 256);
             return m + FloorDiv((screen(F, B) - m) * B, 256);
         }},
        {"BrightLight", blendrule::BrightLight,
         [](int F, int B) { return int(std::floor(std::sqrt(double(F) * B) + 0.5)); }},
        {"HardLight", blendrule::HardLight,
         [](int F, int B) {
             return F >= 128 ? 255 - FloorDiv((255 - F) * (255 - B), 128) : FloorDiv(B * F, 128);
         }},
        {"ColorDodge", blendrule::ColorDodge,
         [](int F, int B) { return F == 255 ? 255 : std::min(255, FloorDiv(B * 256, 255 - F)); }},
        {"ColorBurn", blendrule::ColorBurn,
         [](int F, int B) {
             // A layer value of 0 returns 0 before it could be divided by. Results below 0 are
             // clamped to 0.
             if (F == 0) return 0;
             const int v = 255 - FloorDiv((255 - B) * 256, F);
             return v < 0 ? 0 : v;
         }},
        {"Lighten", blendrule::Lighten, [](int F, int B) { return F > B ? F : B; }},
        {"Darken", blendrule::Darken, [](int F, int B) { return F < B ? F : B; }},
        {"Additive", blendrule::Additive, [](int F, int B) { return std::min(255, F + B); }},
        {"Subtractive", blendrule::Subtractive,
         [](int F, int B) { return std::max(0, F + B - 256); }},
        {"Average", blendrule::Average, [](int F, int B) { return FloorDiv(F + B, 2); }},
        {"Difference", blendrule::Difference, [](int F, int B) { return F > B ? F - B : B - F; }},
        {"Exclusion", blendrule::Exclusion,
         [](int F, int B) { return B + F - FloorDiv(B * F, 128); }},
        {"Negation", blendrule::Negation, [](int F, int B) { return 255 - std::abs(255 - B - F); }},
        {"Glow", blendrule::Glow,
         [](int F, int B) { return B == 255 ? 255 : std::min(255, FloorDiv(F * F, 255 - B)); }},
        {"Heat", blendrule::Heat,
         [](int F, int B) {
             // Heat guards its divisor B in the same way, returning 0 when it is zero; Freeze does
             // the same with F.
             return B == 0 ? 0 : 255 - std::min(255, FloorDiv((255 - F) * (255 - F), B));
         }},
        {"Freeze", blendrule::Freeze,
         [](int F, int B) {
             return F == 0 ? 0 : 255 - std::min(255, FloorDiv((255 - B) * (255 - B), F));
         }},
    };
    for (const TRuleCase& rc : cases) {
        int mismatches = 0;
        // The outer condition ends the rule once five mismatches are counted; the inner break only
        // leaves the current row.
        for (int F = 0; F < 256 && mismatches < 5; ++F)
            for (int B = 0; B < 256; ++B) {
                const int got = rc.Rule(F, B);
                const int want = rc.Reference(F, B);
                if (got != want || got < 0 || got > 255) {
                    ADD_FAILURE() << rc.Name << "(" << F << ", " << B << ") = " << got
                                  << ", expected " << want;
                    if (++mismatches >= 5) break;
                }
            }
    }
}

TEST(BlendRuleTest, MixingShiftsArithmeticallyOnEveryPair)
{
    for (int c : {1, 2, 64, 127, 128, 200, 254, 255})
        for (int f = 0; f < 256; ++f)
            for (int B = 0; B < 256; ++B) {
                // The floor of a negative product rounds down, as an arithmetic shift right by 8
                // does. For example, f 0, B 1, c 128 gives 1 + floor(-0.5) = 0.
                const int want = B + FloorDiv((f - B) * c, 256);
                ASSERT_EQ(blendrule::Mix(f, B, c), want) << f << " " << B << " " << c;
            }
}

// For every mode, layer alpha 0 or 1 makes c = alpha * 255 shr 8 = 0, which leaves B untouched.
// Master alpha 0 does the same, and the backdrop's alpha byte is kept in every case.
TEST(BlendModeTest, TransparentLayerChangesNothingAndAlphaIsKept)
{
    std::mt19937 rng(11);
    for (int mode = 0; mode < BlendModeCount; ++mode)
        for (int i = 0; i < 2000; ++i) {
            const TColor32 B = rng();
            const TColor32 F = rng();
            ASSERT_EQ(Combine(mode, F & 0x00FFFFFFu, B), B) << mode << " " << Hex(F);
            // alpha 1 gives c = 0 as well
            ASSERT_EQ(Combine(mode, (F & 0x00FFFFFFu) | 0x01000000u, B), B) << mode;
            ASSERT_EQ(Combine(mode, F, B) >> 24, B >> 24) << mode << " " << Hex(F);
            ASSERT_EQ(Combine(mode, F, B, 0), B) << mode;
        }
}

TEST(BlendModeTest, OnlyTheNamedChannelMixes)
{
    const TColor32 F = 0xFF102030u, B = 0xFFF0E0D0u;
    // Modes 21 to 23 are Red, Green and Blue. Masking out the named channel shows that every other
    // byte, alpha included, equals B, while the inequality shows that the named channel moved.
    EXPECT_EQ(Combine(21, F, B) & 0xFF00FFFFu, B & 0xFF00FFFFu);
    EXPECT_NE(Combine(21, F, B), B);
    EXPECT_EQ(Combine(22, F, B) & 0xFFFF00FFu, B & 0xFFFF00FFu);
    EXPECT_NE(Combine(22, F, B), B);
    EXPECT_EQ(Combine(23, F, B) & 0xFFFFFF00u, B & 0xFFFFFF00u);
    EXPECT_NE(Combine(23, F, B), B);
}

TEST(BlendModeTest, NormalSkipsEqualPixelsOnly)
{
    // Equal 32-bit values: untouched. Same colour, other alpha: mixed (and unchanged colour).
    EXPECT_EQ(Combine(0, 0xFF336699u, 0xFF336699u), 0xFF336699u);
    // The mixed colour equals both inputs, so the result keeps B's colour and B's alpha 0x80.
    EXPECT_EQ(Combine(0, 0xFF336699u, 0x80336699u), 0x80336699u);
    // 0x33 over 0 at c = 254 gives 51 * 254 shr 8 = 50, that is 0x32.
    EXPECT_EQ(Combine(0, 0xFF336699u, 0x80000000u), 0x80326597u);
}

// One pixel pair at full alpha and one at half alpha (c = 127), the same two pairs for every
// mode, worked out from the rules by hand.
struct TPairCase {
    // Each mode is looked up by name in BlendModeList, so the table does not depend on mode
    // indices.
    const char* Mode;
    TColor32 Want1, Want2;
};

TEST(BlendModeTest, PixelPairPerMode)
{
    constexpr TColor32 F1 = 0xFFC86432u, B1 = 0xFF3C96DCu; // full alpha
    // Layer alpha 0x80 gives c = 128 * 255 shr 8 = 127. Normal's red then becomes 250 + floor(-220
    // * 127 / 256) = 140, that is 0x8C, and the backdrop's alpha 0xC8 stays.
    constexpr TColor32 F2 = 0x801EF082u, B2 = 0xC8FA0A80u; // half alpha
    const TPairCase cases[] = {
        {"Normal", 0xFFC66433u, 0xC88C7C80u},       {"Multiply", 0xFF2E3A2Bu, 0xC88C0960u},
        {"Screen", 0xFFD4BFE2u, 0xC8FA7CA0u},       {"Overlay", 0xFF5C80C7u, 0xC8F80D81u},
        {"Reflect", 0xFF4091EBu, 0xC8FC0881u},      {"Soft Light", 0xFF5488C8u, 0xC8F70D80u},
        {"Bright Light", 0xFF6D7A69u, 0xC8A91D80u}, {"Hard Light", 0xFFAB7556u, 0xC89A7581u},
        {"Color Dodge", 0xFFFDF6FEu, 0xC8FC59BFu},  {"Color Burn", 0xFF06014Du, 0xC8E70542u},
        {"Lighten", 0xFFC696DCu, 0xC8FA7C80u},      {"Darken", 0xFF3C6433u, 0xC88C0A80u},
        {"Additive", 0xFFFDF9FEu, 0xC8FC81BFu},     {"Subtractive", 0xFF04010Fu, 0xC8890541u},
        {"Average", 0xFF817D87u, 0xC8C34380u},      {"Difference", 0xFF8B32AAu, 0xC8EB7741u},
        {"Exclusion", 0xFFA685B9u, 0xC8EC7880u},    {"Negation", 0xFFF8F9EFu, 0xC8F081BDu},
        {"Glow", 0xFFCB5E47u, 0xC8D67981u},         {"Heat", 0xFFCB5F41u, 0xC8987882u},
        {"Freeze", 0xFF4091E6u, 0xC8FC0781u},       {"Red", 0xFFC696DCu, 0xC88C0A80u},
        {"Green", 0xFF3C64DCu, 0xC8FA7C80u},        {"Blue", 0xFF3C9633u, 0xC8FA0A80u},
        {"Hue", 0xFFDA713Du, 0xC882817Eu},          {"Saturation", 0xFF4695D1u, 0xC8F40F80u},
        {"Lightness", 0xFF2688D4u, 0xC8FA0E82u},    {"Custom BlendMap", 0xFFC66433u, 0xC88C7C80u},
    };
    const QStringList names = BlendModeList();
    for (const TPairCase& pc : cases) {
        const int mode = int(names.indexOf(QString::fromLatin1(pc.Mode)));
        ASSERT_GE(mode, 0) << pc.Mode;
        // Compared as hex strings, so a failure prints both colours readably.
        EXPECT_EQ(Hex(Combine(mode, F1, B1)), Hex(pc.Want1)) << pc.Mode;
        EXPECT_EQ(Hex(Combine(mode, F2, B2)), Hex(pc.Want2)) << pc.Mode << " half alpha";
    }
}

} // namespace
