// Brightness, contrast, hue and saturation, lightness: rules on every input against slow
// references, worked pixels, and which pixels each operation may touch.
#include "imaging/ColorAdjust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// Integer division truncating toward zero, so -100 * 100 / 255 gives -39, not -40; the lightness
// reference below depends on this for negative steps.
int TruncDiv(long long a, long long b) { return int(a / b); } // C++ truncates toward zero
// Saturates to the byte range 0..255, e.g. 300 becomes 255 and -49 becomes 0.
int Clamp(long long v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); }

// Every 32-bit word comes from the seeded generator, so alpha is random too, and the same seed
// always rebuilds the same picture.
TBitmap32 RandomBitmap(int w, int h, unsigned seed)
{
    TBitmap32 bmp(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.SetPixel(x, y, rng());
    return bmp;
}

// Amounts run past ±255 so that both tables are also checked where every value saturates.
TEST(BrightnessContrastTest, TablesMatchTheRuleForEveryAmountAndValue)
{
    for (int amount = -300; amount <= 300; ++amount) {
        const auto bt = adjustrule::BrightnessTable(amount);
        const auto ct = adjustrule::ContrastTable(amount);
        for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(bt[v], Clamp(v + amount)) << amount << " " << v;
            // The contrast rule moves a value away from 127 by amount x |127 - v| / 255,
            // truncated. With amount 100 and v = 200, delta = 28 and the result is 228. With
            // amount -255 and v = 0, delta = -127 and the result is 127.
            const double delta = std::trunc(double(amount) * std::abs(127 - v) / 255.0);
            const double want = v > 127 ? v + delta : v - delta;
            ASSERT_EQ(ct[v], Clamp((long long)want)) << amount << " " << v;
        }
    }
}

TEST(BrightnessContrastTest, WorkedValues)
{
    // Red 200, green 100 and blue 0 become 255 (clamped from 300), 200 and 100, and alpha 0x80
    // passes through.
    TBitmap32 bmp(1, 1, 0x80C86400u); // (200, 100, 0), alpha 128
    AdjustBrightness(bmp, 100);
    EXPECT_EQ(bmp.Pixel(0, 0), 0x80FFC864u);

    // Contrast -255 pulls every channel to 127.
    TBitmap32 squeezed = RandomBitmap(16, 16, 3);
    const TBitmap32 before = squeezed;
    AdjustContrast(squeezed, -255);
    // With amount -255, every channel lands on 127 (0 gives 0 + 127, 255 gives 255 - 128), while
    // alpha is taken from the copy made before the call.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(squeezed.Bits()[i], (before.Bits()[i] & 0xFF000000u) | 0x007F7F7Fu);
}

TEST(BrightnessContrastTest, EveryPixelGoesThroughTheTable)
{
    // Sizes that leave a tail after whole groups of sixteen pixels.
    for (auto [w, h] : {std::pair{37, 23}, std::pair{16, 1}, std::pair{1, 5}}) {
        // 37 x 23 = 851 pixels is 53 groups of sixteen plus 3, 16 x 1 is exactly one group, and 1
        // x 5 never fills a group.
        const TBitmap32 original = RandomBitmap(w, h, unsigned(w * h));
        for (int amount : {-200, -37, 1, 90}) {
            TBitmap32 bright = original, contrast = original;
            AdjustBrightness(bright, amount);
            AdjustContrast(contrast, amount);
            const auto bt = adjustrule::BrightnessTable(amount);
            const auto ct = adjustrule::ContrastTable(amount);
            for (int i = 0; i < w * h; ++i) {
                const TColor32 c = original.Bits()[i];
                // Each colour channel must be that table's entry, and alpha (c >> 24) must come
                // through unchanged.
                ASSERT_EQ(bright.Bits()[i], Color32(bt[RedComponent(c)], bt[GreenComponent(c)],
                                                    bt[BlueComponent(c)], c >> 24))
                    << w << "x" << h << " " << amount << " at " << i;
                ASSERT_EQ(contrast.Bits()[i], Color32(ct[RedComponent(c)], ct[GreenComponent(c)],
                                                      ct[BlueComponent(c)], c >> 24))
                    << w << "x" << h << " " << amount << " at " << i;
            }
        }
    }
}

TEST(BrightnessContrastTest, ZeroAmountsChangeNothing)
{
    const TBitmap32 original = RandomBitmap(13, 7, 5);
    TBitmap32 bmp = original;
    AdjustBrightness(bmp, 0);
    AdjustContrast(bmp, 0);
    AdjustLightness(bmp, 0);
    AdjustHueSaturation(bmp, 0, 0);
    // 91 = 13 x 7, so the comparison covers every pixel.
    EXPECT_TRUE(std::equal(bmp.Bits(), bmp.Bits() + 91, original.Bits()));
}

TEST(BrightnessContrastTest, TransparentPixels)
{
    // Brightness and contrast change transparent pixels too; lightness leaves them alone.
    TBitmap32 bmp(2, 1);
    bmp.SetPixel(0, 0, 0x00102030u);
    bmp.SetPixel(1, 0, 0xFF102030u);
    TBitmap32 b = bmp, c = bmp, l = bmp;
    AdjustBrightness(b, 50);
    // Each channel gains 50 even at alpha 0: 0x10, 0x20 and 0x30 become 0x42, 0x52 and 0x62.
    EXPECT_EQ(b.Pixel(0, 0), 0x00425262u);
    AdjustContrast(c, 100);
    // All three channels are below 127, so contrast 100 pushes each of them down.
    EXPECT_NE(c.Pixel(0, 0), 0x00102030u);
    AdjustLightness(l, 50);
    EXPECT_EQ(l.Pixel(0, 0), 0x00102030u);
    // The opaque twin does change, which shows the untouched transparent pixel is skipped rather
    // than left alone by the arithmetic.
    EXPECT_NE(l.Pixel(1, 0), 0xFF102030u);
    EXPECT_EQ(l.Pixel(1, 0) >> 24, 0xFFu);
}

TEST(LightnessTest, StepRoundsHalvesToEven)
{
    const struct {
        int Amount, Step;
    } cases[] = {{0, 0},     {10, 26},   {30, 76},     {50, 128}, {-10, -26},
                 {-30, -76}, {100, 255}, {-100, -255}, {1, 3},    {2, 5}};
    // The step is amount x 255 / 100 rounded half to even: 10 gives 25.5 and so 26, 30 gives 76.5
    // and so 76, 50 gives 127.5 and so 128, and 1 gives 2.55 and so 3.
    for (const auto& c : cases)
        EXPECT_EQ(adjustrule::LightnessStep(c.Amount), c.Step) << c.Amount;
}

TEST(LightnessTest, RuleMatchesReferenceForEveryStepAndValue)
{
    for (int step = -255; step <= 255; ++step)
        for (int v = 0; v < 256; ++v) {
            // Negative steps scale v toward 0, and positive steps move it toward 255 by the
            // remaining headroom. Step 100 on v = 100 gives 100 + 60 = 160, and step -100 gives
            // 100 - 39 = 61.
            const long long want =
                step <= 0 ? v + TruncDiv(step * v, 255) : v + TruncDiv(step * (255 - v), 255);
            ASSERT_EQ(adjustrule::Lightness(v, step), want) << step << " " << v;
        }
    // At the full step of ±255 the rule reaches the ends exactly: 100 + 155 = 255 and 100 - 100 =
    // 0.
    EXPECT_EQ(adjustrule::Lightness(100, 255), 255);
    EXPECT_EQ(adjustrule::Lightness(100, -255), 0);
}

// One pixel in, a hue shift in degrees and a saturation amount, and the expected channels out.
struct THueCase {
    int In[3];
    int Hue, Saturation;
    int Out[3];
};

TEST(HueSaturationTest, WorkedPixels)
{
    // For example, (255, 0, 0) with hue 60 has L = 127. The middle channel m starts at 255 and
    // loses 255 / 128, truncated to 1, for being darker than 128, giving (254, 255, 0).
    const THueCase cases[] = {
        {{255, 0, 0}, 120, 0, {0, 255, 0}},         {{255, 0, 0}, 60, 0, {254, 255, 0}},
        {{255, 0, 0}, 360, 0, {255, 0, 0}},         {{200, 100, 50}, 30, 0, {200, 175, 50}},
        {{200, 100, 50}, -90, 0, {175, 50, 200}},   {{30, 60, 200}, 180, 0, {200, 172, 30}},
        {{30, 60, 200}, -180, 0, {200, 172, 30}},   {{255, 0, 128}, 10, 0, {255, 0, 85}},
        {{200, 100, 50}, 0, 50, {218, 94, 32}},     {{200, 100, 50}, 0, -60, {183, 105, 67}},
        {{200, 100, 50}, 45, 100, {228, 248, 2}},   {{10, 250, 240}, -120, -30, {236, 226, 24}},
        {{128, 140, 150}, 0, 150, {113, 141, 165}}, {{240, 230, 20}, 100, 0, {20, 240, 156}},
        {{90, 20, 10}, -30, 0, {90, 10, 41}},
    };
    for (const THueCase& hc : cases) {
        // Alpha 77 is set so the expected value also checks that alpha survives.
        TBitmap32 bmp(1, 1, Color32(hc.In[0], hc.In[1], hc.In[2], 77));
        AdjustHueSaturation(bmp, hc.Hue, hc.Saturation);
        EXPECT_EQ(bmp.Pixel(0, 0), Color32(hc.Out[0], hc.Out[1], hc.Out[2], 77))
            << hc.In[0] << "," << hc.In[1] << "," << hc.In[2] << " hue " << hc.Hue << " sat "
            << hc.Saturation;
    }
}

// The rule written out plainly, with ordinary divisions.
void SlowHueSaturation(int& r, int& g, int& b, int h, int s)
{
    // Greys return at once. S is the HSL saturation on 0..255, and L is the truncated mean of the
    // extremes.
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx == mn) return;
    const int sum = mx + mn, delta = mx - mn;
    const int S = sum > 255 ? delta * 255 / (510 - sum) : delta * 255 / sum;
    const int L = sum / 2;
    if (h != 0) {
        // Hue in degrees from the channel that holds the maximum; with r as the maximum it can be
        // negative, down to -60.
        int hue = r == mx   ? (g - b) * 60 / delta
                  : g == mx ? (b - r) * 60 / delta + 120
                            : (r - g) * 60 / delta + 240;
        hue += h;
        // A single wrap is enough for the shifts this transcription is given. A hue of exactly 360
        // stays put, and sector 6 then maps to row 0 through sector % 6.
        if (hue < 0)
            hue += 360;
        else if (hue > 360)
            hue -= 360;
        const int sector = hue / 60;
        // f is the position inside the 60-degree sector, mirrored on odd sectors so that it
        // measures how far the middle channel sits from the minimum.
        const int f = sector % 2 ? 60 - hue % 60 : hue % 60;
        // Rounded f x 255 / 60; for example, f = 30 gives 7680 / 60 = 128.
        int m = (f * 255 + 30) / 60;
        // Lower saturation pulls m toward 128: S = 255 leaves it alone, and S = 0 makes it exactly
        // 128.
        m -= (m - 128) * (255 - S) / 255;
        // Light colours move m toward 255 with rounding, and dark ones toward 0 with truncation,
        // in proportion to the distance of L from 128.
        if (L > 128)
            m += ((255 - m) * (L - 128) + 64) / 128;
        else if (L < 128)
            m += m * (L - 128) / 128;
        m = Clamp(m);
        // Each sector row decides which channel receives the maximum, m and the minimum. mx and mn
        // keep their values, so only the middle channel is new.
        const int order[6][3] = {{mx, m, mn}, {m, mx, mn}, {mn, mx, m},
                                 {mn, m, mx}, {m, mn, mx}, {mx, mn, m}};
        r = order[sector % 6][0];
        g = order[sector % 6][1];
        b = order[sector % 6][2];
    }
    // S and L still describe the rotated pixel, because rotation keeps mx and mn.
    if (s != 0) {
        // For (200, 100, 50) with s = 50: S = 153 and L = 125, so k = 65025 / 205 - 255 = 62. The
        // channels then become (218, 94, 32). A negative s is used directly, so -255 sends every
        // channel to L.
        const long long k = s > 0 ? 65025 / std::max(S, 255 - s) - 255 : s;
        r = Clamp(r + k * (r - L) / 255);
        g = Clamp(g + k * (g - L) / 255);
        b = Clamp(b + k * (b - L) / 255);
    }
}

TEST(HueSaturationTest, RuleMatchesPlainTranscription)
{
    std::mt19937 rng(31);
    for (int i = 0; i < 300000; ++i) {
        const int r0 = int(rng() % 256), g0 = int(rng() % 256), b0 = int(rng() % 256);
        const int h = int(rng() % 361) - 180;
        // Every third draw uses saturation 0, so the hue path is also compared on its own.
        const int s = i % 3 == 0 ? 0 : int(rng() % 511) - 255;
        int r = r0, g = g0, b = b0, rr = r0, rg = g0, rb = b0;
        adjustrule::HueSaturation(r, g, b, h, s);
        SlowHueSaturation(rr, rg, rb, h, s);
        ASSERT_TRUE(r == rr && g == rg && b == rb)
            << r0 << "," << g0 << "," << b0 << " h " << h << " s " << s << ": " << r << "," << g
            << "," << b << " vs " << rr << "," << rg << "," << rb;
    }
}

TEST(HueSaturationTest, GreysStayAndWholeTurnsChangeNothing)
{
    for (int v : {0, 1, 127, 128, 200, 255})
        for (int h : {-180, -37, 0, 90, 180})
            for (int s : {-255, -150, 0, 60, 150}) {
                int r = v, g = v, b = v;
                adjustrule::HueSaturation(r, g, b, h, s);
                // Greys keep their value under every hue and saturation setting, including extreme
                // darks and lights.
                ASSERT_TRUE(r == v && g == v && b == v) << v << " " << h << " " << s;
            }
    const TBitmap32 original = RandomBitmap(32, 32, 9);
    for (int turn : {360, -360, 720}) {
        TBitmap32 bmp = original;
        AdjustHueSaturation(bmp, turn, 0);
        // 1024 = 32 x 32. A whole turn of either sign, and two turns, must leave every pixel bit
        // for bit as it was.
        EXPECT_TRUE(std::equal(bmp.Bits(), bmp.Bits() + 1024, original.Bits())) << turn;
    }
}

TEST(HueSaturationTest, RotationKeepsExtremesAndFullDesaturationGivesLightness)
{
    std::mt19937 rng(21);
    for (int i = 0; i < 20000; ++i) {
        const int r0 = int(rng() % 256), g0 = int(rng() % 256), b0 = int(rng() % 256);
        const int mx = std::max({r0, g0, b0}), mn = std::min({r0, g0, b0});
        const int h = int(rng() % 361) - 180;
        int r = r0, g = g0, b = b0;
        adjustrule::HueSaturation(r, g, b, h, 0);
        // The largest and smallest values move to other channels but keep their values;
        // only the middle one is computed anew.
        std::array<int, 3> got{r, g, b};
        // The slot holding the maximum is blanked so that the minimum has to be found in another
        // channel.
        auto it = std::find(got.begin(), got.end(), mx);
        ASSERT_NE(it, got.end()) << r0 << " " << g0 << " " << b0 << " " << h;
        *it = -1;
        ASSERT_NE(std::find(got.begin(), got.end(), mn), got.end())
            << r0 << " " << g0 << " " << b0 << " " << h;

        r = r0, g = g0, b = b0;
        adjustrule::HueSaturation(r, g, b, 0, -255);
        // Full desaturation (s = -255) must give the truncated (max + min) / 2 in all three
        // channels.
        const int L = (mx + mn) / 2;
        ASSERT_TRUE(r == L && g == L && b == L) << r0 << " " << g0 << " " << b0;
    }
}

// Greys, pure and mixed hues, channels one apart, extremes and noise, under alphas that must
// pass through untouched.
std::vector<TColor32> VariedPixels()
{
    // The levels straddle the 127/128 lightness split and both ends, and 15 levels make 3375
    // combinations.
    const int levels[] = {0, 1, 2, 3, 64, 126, 127, 128, 129, 130, 191, 252, 253, 254, 255};
    const unsigned alphas[] = {255, 0, 1, 127, 128, 254};
    std::vector<TColor32> pixels;
    std::mt19937 rng(77);
    unsigned k = 0;
    auto add = [&](int r, int g, int b) {
        // Alphas cycle through six fixed values, and every seventh pixel takes a random top byte
        // instead.
        const unsigned a = k % 7 == 6 ? unsigned(rng() >> 24) : alphas[k % 6];
        ++k;
        pixels.push_back(Color32(unsigned(r), unsigned(g), unsigned(b), a));
    };
    for (int r : levels)
        for (int g : levels)
            for (int b : levels)
                add(r, g, b);
    for (int i = 0; i < 20000; ++i) {
        // v stays below 255 so that adding 1 keeps each near-grey pixel within a byte.
        const int v = int(rng() % 255);
        const int o = int(rng() % 3);
        add(v + (o == 0), v + (o == 1), v + (o == 2));
        add(v, v, v);
    }
    for (int i = 0; i < 40000; ++i)
        add(int(rng() % 256), int(rng() % 256), int(rng() % 256));
    return pixels;
}

TEST(HueSaturationTest, PictureLoopGivesTheRuleOnEveryPixel)
{
    const std::vector<TColor32> pixels = VariedPixels();
    // An odd width leaves pixels after the last whole group of eight in every row.
    const int width = 1237;
    // There are 83375 pixels, filling 67 whole rows plus 496 pixels. The remaining 741 pixels keep
    // the constructor colour, and they are checked as well.
    const int height = int((pixels.size() + width - 1) / width);
    TBitmap32 original(width, height, 0xFF102030u);
    std::copy(pixels.begin(), pixels.end(), original.Bits());
    // Several hues and saturations lie far outside ±180 and ±255, so the picture loop must agree
    // with the single-pixel rule even there.
    const std::pair<int, int> settings[] = {
        {20, 30},   {0, 30},    {20, 0},      {-180, 0},   {180, -255}, {90, 150},
        {-37, -60}, {1, 1},     {-1, -1},     {359, 255},  {60, 0},     {-60, 0},
        {120, 254}, {179, 300}, {45, -65025}, {7, -70000}, {0, 100000}, {100000, 100000},
    };
    for (auto [hue, saturation] : settings) {
        TBitmap32 bmp = original;
        AdjustHueSaturation(bmp, hue, saturation);
        for (int i = 0; i < width * height; ++i) {
            const TColor32 c = original.Bits()[i];
            int r = RedComponent(c), g = GreenComponent(c), b = BlueComponent(c);
            adjustrule::HueSaturation(r, g, b, hue, saturation);
            ASSERT_EQ(bmp.Bits()[i], Color32(unsigned(r), unsigned(g), unsigned(b), c >> 24))
                << "pixel " << std::hex << c << std::dec << " at " << i << " hue " << hue
                << " saturation " << saturation;
        }
    }
}

TEST(HueSaturationTest, OutOfRangeAmountsStayWithinBytes)
{
    TBitmap32 bmp = RandomBitmap(64, 64, 4);
    const TBitmap32 original = bmp;
    // The same picture takes all four extreme settings in a row, and only alpha is compared
    // afterward.
    for (auto [h, s] : {std::pair{100000, 100000}, {-99999, -100000}, {1000, 400}, {-541, 0}})
        AdjustHueSaturation(bmp, h, s);
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(bmp.Bits()[i] >> 24, original.Bits()[i] >> 24);
}

} // namespace
