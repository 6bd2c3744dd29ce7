// The table of one-click effects: every mode listed once, strengths within their ranges, and
// dispatch through the table.
#include "engine/EffectTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(EffectTable, EveryEffectModeIsListedOnce)
{
    std::set<int> modes;
    for (const TEffectEntry& entry : EffectTable()) {
        SCOPED_TRACE(entry.Name);
        EXPECT_TRUE(modes.insert(int(entry.Mode)).second);
        for (const TEffectParam& p : entry.Params) {
            EXPECT_LE(p.Min, p.Default);
            EXPECT_LE(p.Default, p.Max);
        }
    }
    for (int mode = int(emBlur); mode <= int(emStyleHeart); ++mode)
        EXPECT_EQ(modes.count(mode), 1u) << mode;
    EXPECT_EQ(FindEffect(emNone), nullptr);
}

TEST(EffectTable, TheSimpleEffectsHaveRecipes)
{
    for (TEffectMode mode : {emGrayscale, emInvert, emBlur, emSharpen, emAddNoise, emSoften,
                             emMonochrome, emIncreaseLight, emReduceLight, emOldPhoto, emColdBlue,
                             emColdGreen, emWarmRed, emWarmYellow, emAttemper})
        EXPECT_NE(FindEffect(mode)->Recipe, nullptr) << int(mode);
}

TEST(EffectTable, DispatchRunsTheRecipeWithTheDefaults)
{
    const TEffectEntry& monochrome = *FindEffect(emMonochrome);
    const TEffectValues defaults = DefaultEffectValues(monochrome);
    EXPECT_EQ(defaults.Value1, 100);
    TBitmap32 picture(2, 2, 0xFF336699u), expected = picture;
    recipe::Monochrome(expected, defaults);
    ASSERT_TRUE(ApplyEffect(emMonochrome, picture, defaults));
    EXPECT_EQ(picture.Pixel(1, 1), expected.Pixel(1, 1));
    // A brush tool has no one-click recipe: the picture stays.
    TBitmap32 untouched(2, 2, 0xFF336699u);
    EXPECT_FALSE(ApplyEffect(emBokeh, untouched, {}));
    EXPECT_EQ(untouched.Pixel(0, 0), 0xFF336699u);
}

TEST(EffectTable, SampledPicturesGetLengthsDividedByTheStep)
{
    struct TCase {
        TEffectMode Mode;
        int Value, Step, Expected;
    };
    // Rounded to the nearest, kept within the range, unchanged at full size; a count of
    // passes (sharpen) and a level are no lengths.
    const std::vector<TCase> cases = {
        {emBlur, 12, 5, 2},    {emBlur, 13, 5, 3},   {emMosaic, 2, 5, 1},
        {emMosaic, 10, 1, 10}, {emSharpen, 3, 5, 3}, {emLightness, 40, 5, 40},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(FindEffect(c.Mode)->Name);
        const TEffectValues stepped = StepEffectValues(
            *FindEffect(c.Mode), TEffectValues{.Value = c.Value, .Value1 = 7}, c.Step);
        EXPECT_EQ(stepped.Value, c.Expected);
        EXPECT_EQ(stepped.Value1, 7);
    }
}

} // namespace
