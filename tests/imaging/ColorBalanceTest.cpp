// Colour balance: the transfer curves, the lookup tables each amount builds, the amounts per
// tonal range, and what Execute writes with and without keeping the lightness.
#include "imaging/ColorBalance.h"
#include "imaging/BalanceLuminosityBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Whole 32-bit words, random alpha included, are written straight into the pixel buffer.
TBitmap32 RandomBitmap(int w, int h, unsigned seed)
{
    TBitmap32 bmp(w, h);
    std::mt19937 rng(seed);
    for (int i = 0; i < w * h; ++i)
        bmp.Bits()[i] = rng();
    return bmp;
}

// HSL lightness with a truncated mean, the measure the preserve-luminosity checks are judged by.
int Lightness(TColor32 c)
{
    const int r = RedComponent(c), g = GreenComponent(c), b = BlueComponent(c);
    return (std::max({r, g, b}) + std::min({r, g, b})) / 2;
}

TEST(ColorBalanceCurvesTest, ShapesOfTheSixCurves)
{
    const TColorBalanceCurves& c = ColorBalanceCurves();
    EXPECT_NEAR(c.HighlightsAdd[0], 0.075, 1e-12);
    // Both ends agree with 1.075 - 1 / (i / 16 + 1), which gives 0.075 at i = 0.
    EXPECT_NEAR(c.HighlightsAdd[255], 1.075 - 1.0 / (255.0 / 16.0 + 1.0), 1e-12);
    EXPECT_NEAR(c.MidtonesAdd[127], 0.667, 1e-12);
    EXPECT_NEAR(c.MidtonesAdd[0], 0.0, 1e-12);
    EXPECT_NEAR(c.MidtonesAdd[254], 0.0, 1e-12);
    for (int i = 0; i < 256; ++i) {
        // ShadowsSub is HighlightsAdd mirrored, and the other three curves equal MidtonesAdd
        // exactly, so there are only two distinct shapes.
        ASSERT_EQ(c.ShadowsSub[255 - i], c.HighlightsAdd[i]) << i;
        ASSERT_EQ(c.MidtonesSub[i], c.MidtonesAdd[i]) << i;
        ASSERT_EQ(c.ShadowsAdd[i], c.MidtonesAdd[i]) << i;
        ASSERT_EQ(c.HighlightsSub[i], c.MidtonesAdd[i]) << i;
    }
}

struct TLookupCase {
    int Shadows, Midtones, Highlights;
    // Only the listed inputs are checked, each against the table entry it must produce.
    std::vector<std::pair<int, int>> Entries; // input -> output
};

TEST(ColorBalanceLookupTest, AmountsPerRange)
{
    const TLookupCase cases[] = {
        {0, 0, 0, {{0, 0}, {64, 64}, {127, 127}, {255, 255}}},
        {0, 50, 0, {{0, 0}, {1, 2}, {16, 24}, {64, 89}, {127, 160}, {200, 222}, {255, 254}}},
        {0, -100, 0, {{1, 0}, {64, 14}, {127, 60}, {128, 61}, {200, 155}, {255, 255}}},
        {100, 0, 0, {{1, 2}, {16, 32}, {64, 114}, {127, 194}, {200, 245}, {255, 254}}},
        {-100, 0, 0, {{64, 0}, {127, 31}, {128, 32}, {200, 115}, {254, 241}, {255, 248}}},
        {0, 0, 100, {{0, 7}, {1, 14}, {16, 73}, {64, 152}, {127, 223}, {200, 255}}},
        {30, -40, 70, {{0, 5}, {1, 10}, {16, 50}, {64, 116}, {127, 188}, {128, 189}}},
    };
    for (const TLookupCase& lc : cases) {
        const auto table = balancerule::BuildLookup(lc.Shadows, lc.Midtones, lc.Highlights);
        for (auto [in, out] : lc.Entries)
            EXPECT_EQ(table[in], out)
                << lc.Shadows << "/" << lc.Midtones << "/" << lc.Highlights << " at " << in;
    }
}

TEST(ColorBalanceLookupTest, AmountsDriveTheirOwnChannelAndRange)
{
    TGimpColorBalance balance;
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(balance.RedLookup()[i], i);
        ASSERT_EQ(balance.GreenLookup()[i], i);
        ASSERT_EQ(balance.BlueLookup()[i], i);
    }
    // By default the tables are the identity, midtones is the active range, and luminosity is
    // preserved.
    EXPECT_EQ(balance.TransferMode(), tmMidtones);
    EXPECT_TRUE(balance.PreserveLuminosity());

    balance.SetCyanRed(50);
    // This matches BuildLookup(0, 50, 0) at 127, and the other channels stay as they were.
    EXPECT_EQ(balance.RedLookup()[127], 160);
    EXPECT_EQ(balance.GreenLookup()[127], 127);
    balance.SetMagentaGreen(-100);
    EXPECT_EQ(balance.GreenLookup()[127], 60);
    balance.SetYellowBlue(100);
    EXPECT_EQ(balance.BlueLookup()[127], 194);

    // Each range keeps its own amounts.
    balance.SetTransferMode(tmShadows);
    EXPECT_EQ(balance.CyanRed(), 0);
    balance.SetCyanRed(30);
    balance.SetTransferMode(tmHighlights);
    balance.SetCyanRed(70);
    balance.SetTransferMode(tmMidtones);
    EXPECT_EQ(balance.CyanRed(), 50);
    // The red table is built from the red amounts of all three ranges, in shadows, midtones,
    // highlights order.
    const auto expected = balancerule::BuildLookup(30, 50, 70);
    EXPECT_EQ(balance.RedLookup(), expected);
}

TEST(ColorBalanceExecuteTest, LooksUpChannelsAndTakesAlphaFromDestination)
{
    TGimpColorBalance balance;
    balance.SetPreserveLuminosity(false);
    balance.SetCyanRed(40);
    balance.SetMagentaGreen(-25);
    balance.SetYellowBlue(80);
    TBitmap32 picture = RandomBitmap(17, 9, 1);
    const TBitmap32 original = picture;
    // Flipping alpha with XOR 0x55 leaves the colour bytes alone, so the expected alpha shows that
    // alpha comes from the destination.
    balance.SetSourceBitmap(picture);
    for (int i = 0; i < 17 * 9;
         ++i) // a different alpha in the destination shows where it comes from
        picture.Bits()[i] ^= 0x55000000u;
    balance.Execute(picture);
    for (int i = 0; i < 17 * 9; ++i) {
        const TColor32 s = original.Bits()[i];
        const TColor32 want =
            Color32(balance.RedLookup()[RedComponent(s)], balance.GreenLookup()[GreenComponent(s)],
                    balance.BlueLookup()[BlueComponent(s)], (s >> 24) ^ 0x55);
        ASSERT_EQ(picture.Bits()[i], want) << i;
    }
}

TEST(ColorBalanceExecuteTest, EmptyDestinationIsSizedAndKeepsSourceAlpha)
{
    TGimpColorBalance balance;
    const TBitmap32 source = RandomBitmap(5, 4, 2);
    balance.SetSourceBitmap(source);
    balance.SetPreserveLuminosity(false);
    TBitmap32 dest;
    // A default-constructed, empty destination must take the source's size.
    balance.Execute(dest);
    ASSERT_EQ(dest.Width(), 5);
    ASSERT_EQ(dest.Height(), 4);
    // 20 = 5 x 4. With identity tables and preservation off, every pixel, alpha included, equals
    // the source.
    EXPECT_TRUE(std::equal(dest.Bits(), dest.Bits() + 20, source.Bits()));
}

TEST(ColorBalanceExecuteTest, PreservedLuminosityStaysWithinRounding)
{
    const TBitmap32 original = RandomBitmap(64, 64, 3);
    for (auto amounts :
         {std::array{0, 0, 0}, std::array{100, -100, 50}, std::array{-60, 30, -90}}) {
        TGimpColorBalance balance;
        TBitmap32 picture = original;
        balance.SetSourceBitmap(picture);
        balance.SetPreserveLuminosity(true);
        balance.SetCyanRed(amounts[0]);
        balance.SetMagentaGreen(amounts[1]);
        balance.SetYellowBlue(amounts[2]);
        balance.Execute(picture);
        for (int i = 0; i < 64 * 64; ++i) {
            const TColor32 before = original.Bits()[i], after = picture.Bits()[i];
            ASSERT_EQ(after >> 24, before >> 24) << i;
            // With preservation on, the lightness may drift by at most 1 through rounding, and
            // alpha must not change.
            ASSERT_LE(std::abs(Lightness(after) - Lightness(before)), 1)
                << std::hex << before << " -> " << after;
        }
    }
}

TEST(ColorBalanceExecuteTest, IdentityTablesKeepColoursWithinRounding)
{
    const TBitmap32 original = RandomBitmap(64, 64, 4);
    TGimpColorBalance balance;
    TBitmap32 picture = original;
    balance.SetSourceBitmap(picture);
    // Luminosity preservation is on by default here, so even the identity tables may move a
    // channel by up to 2.
    balance.Execute(picture);
    for (int i = 0; i < 64 * 64; ++i) {
        const TColor32 a = original.Bits()[i], b = picture.Bits()[i];
        for (int shift : {0, 8, 16})
            ASSERT_LE(std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)), 2)
                << std::hex << a << " -> " << b;
    }
}

TEST(ColorBalanceExecuteTest, BlockPathEqualsThePixelRule)
{
    // Random tables, every colour of a lattice, alpha from a second picture.
    std::mt19937 rng(6);
    std::array<std::uint8_t, 256> lookups[3];
    for (auto& t : lookups)
        for (auto& v : t)
            v = std::uint8_t(rng() % 256);
    // Mapping black to a grey gives the one pixel that has no hue.
    lookups[0][0] = lookups[1][0] = lookups[2][0] = 9; // a grey result for black
    std::vector<TColor32> src, alpha;
    // A step of 3 gives 86 levels per channel (0 through 255), so 636056 colours are tested.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                src.push_back(Color32(unsigned(r), unsigned(g), unsigned(b), rng() % 256));
                alpha.push_back(rng());
            }
    // A final opaque black pixel, whose alpha comes from the alpha picture as 0x7F.
    src.push_back(0xFF000000u);
    alpha.push_back(0x7F000000u);
    std::vector<TColor32> out(src.size());
    BalancePixelsKeepingLightness(src.data(), alpha.data(), out.data(), int(src.size()), lookups[0],
                                  lookups[1], lookups[2]);
    int mismatches = 0;
    for (std::size_t i = 0; i < src.size() && mismatches < 5; ++i) {
        // The alpha for each pixel is the top byte of the matching word in the second picture.
        const TColor32 want = balancerule::BalancePixel(src[i], lookups[0], lookups[1], lookups[2],
                                                        true, alpha[i] >> 24);
        if (out[i] != want) {
            ADD_FAILURE() << std::hex << src[i] << ": got " << out[i] << ", expected " << want;
            ++mismatches;
        }
    }
}

} // namespace
