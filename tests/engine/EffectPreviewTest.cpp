// The whole-picture effect preview computed for what the view shows: samples at the view's
// scale, the untouched picture outside the shown area, and the apply and the cancel exactly
// as without a view.
#include "support/EngineFixture.h"

#include "engine/EffectTable.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Every pixel differs and neighbours differ in each channel, so blur and mosaic change them.
TColor32 At(int x, int y)
{
    return 0xFF000000u | TColor32((x * 37 + y * 11) % 256) << 16 |
           TColor32((y * 23 + x * 5) % 256) << 8 | TColor32((x * y) % 256);
}

struct TView {
    double Scale;
    int Width, Height; // viewport
    double OffsetX, OffsetY;
    TRect Area; // the picture pixels it shows
};

struct TEffectPreviewFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, kWidth, kHeight);

    void SetUp() override
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                engine->SrcBmp().SetPixel(x, y, At(x, y));
        engine->SrcBmpToSrcBmp_A();
        engine->SaveUndoFirst();
    }

    void Show(const TView& v)
    {
        view.SetViewportSize(v.Width, v.Height);
        view.SetScale(v.Scale);
        view.SetOffsets(v.OffsetX, v.OffsetY);
        engine->SetScale(float(v.Scale));
    }

    bool SameAsStart() const
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (engine->SrcBmp().Pixel(x, y) != At(x, y)) return false;
        return true;
    }
};

TEST_F(TEffectPreviewFixture, ThePreviewFollowsTheViewAndApplyGivesThePlainResult)
{
    using V = TEffectValues;
    struct TCase {
        TEffectMode Mode;
        TEffectValues Values;
    };
    // Pixel by pixel, a neighbourhood, blocks on the picture's grid, the whole picture.
    const std::vector<TCase> cases = {
        {emGrayscale, {}},         {emMonochrome, V{.Value1 = 70, .Value2 = 200}},
        {emBlur, V{.Value = 3}},   {emSoften, V{.Value = 2}},
        {emMosaic, V{.Value = 5}}, {emLomo, DefaultEffectValues(*FindEffect(emLomo))},
    };
    // Zoomed out to a quarter (step 4; x 8..64, y 4..44), at 100 % (x 30..50, y 20..35).
    const std::vector<TView> views = {
        {0.25, 16, 10, -2, -1, TRect{8, 4, 64, 44}},
        {1.0, 20, 15, -30, -20, TRect{30, 20, 50, 35}},
    };
    const std::vector<TView> scrolled = {
        {0.25, 16, 10, -3, -2, TRect{12, 8, 64, 48}},
        {1.0, 20, 15, -25, -10, TRect{25, 10, 45, 25}},
    };
    for (const TCase& c : cases) {
        const TEffectEntry& entry = *FindEffect(c.Mode);
        TBitmap32 plain = engine->SrcBmp();
        ApplyEffect(c.Mode, plain, c.Values);
        engine->SetEffectMode(c.Mode);
        for (std::size_t i = 0; i < views.size(); ++i) {
            const TView& v = views[i];
            SCOPED_TRACE(testing::Message() << entry.Name << " at " << v.Scale);
            Show(v);
            const int step = v.Scale < 1 ? int(1 / v.Scale) : 1;
            // At full size the visible pixels are exact, except for effects of the whole
            // picture, which take the plain path; zoomed out only pixel-wise samples are.
            const bool exact = step == 1 || entry.Scope == TEffectScope::Pixel;
            ASSERT_TRUE(engine->EffectBegin(false));
            engine->EffectDo2(c.Values);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const TColor32 shown = engine->SrcBmp().Pixel(x, y);
                    const bool inside = x >= v.Area.Left && x < v.Area.Right && y >= v.Area.Top &&
                                        y < v.Area.Bottom;
                    if (entry.Scope == TEffectScope::Whole && step == 1)
                        ASSERT_EQ(shown, plain.Pixel(x, y)) << x << "," << y;
                    else if (!inside)
                        ASSERT_EQ(shown, At(x, y)) << x << "," << y;
                    else if (exact && x % step == 0 && y % step == 0)
                        ASSERT_EQ(shown, plain.Pixel(x, y)) << x << "," << y;
                    else // a block shows its top-left sample
                        ASSERT_EQ(shown, engine->SrcBmp().Pixel(x - x % step, y - y % step))
                            << x << "," << y;
                }
            // Scrolled: what left the view is the untouched picture again.
            Show(scrolled[i]);
            engine->EffectDo2(c.Values);
            const TRect& area = scrolled[i].Area;
            for (int y = 0; y < kHeight && !(entry.Scope == TEffectScope::Whole && step == 1); ++y)
                for (int x = 0; x < kWidth; ++x) {
                    if (x < area.Left || x >= area.Right || y < area.Top || y >= area.Bottom) {
                        ASSERT_EQ(engine->SrcBmp().Pixel(x, y), At(x, y)) << x << "," << y;
                    }
                }
            engine->EffectEnd(false);
            EXPECT_TRUE(SameAsStart());

            ASSERT_TRUE(engine->EffectBegin(false));
            engine->EffectDo2(c.Values);
            engine->EffectEnd(true);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(engine->SrcBmp().Pixel(x, y), plain.Pixel(x, y)) << x << "," << y;
            EXPECT_EQ(engine->SrcBmp_A().Pixel(40, 30), plain.Pixel(40, 30));
            engine->Undo();
            ASSERT_TRUE(SameAsStart());
        }
    }
}

} // namespace
