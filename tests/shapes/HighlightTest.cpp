/*
 * Tests the highlighter rectangle, which only ever darkens the picture under its frame. Its
 * per-channel rule is checked on every byte pair against a written-out formula. Drawing is then
 * checked inside and outside the frame with alpha kept, the cached layer is checked to follow fill
 * and opacity changes, and its handles, hit test and move are checked, each shape built on a
 * TTestOwner.
 */
#include "ShapeTestSupport.h"

#include "shapes/ImageHLRect.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kYellow = 0x00FFFF;

TEST(HighlightTest, ChannelRuleOnEveryValue)
{
    for (int opacity : {0, 1, 2, 96, 128, 255}) {
        // Opacity is scaled from 0..255 to 0..254: 255 gives 254, 96 gives 95, and 1 gives 0, so
        // the two lowest opacities leave every channel unchanged.
        const int c = opacity * 255 / 256;
        for (int s = 0; s < 256; ++s) {
            for (int d = 0; d < 256; ++d) {
                const int v = HighlightChannel(std::uint8_t(d), std::uint8_t(s), opacity);
                // Written out: d - ceil((d - d * s div 256) * c / 256); white and c = 0 keep d.
                int expected = d;
                // White is kept apart, since the lift alone would still take 1 from d = 255 (255 -
                // 255 * 255 div 256 = 1).
                if (c != 0 && s != 255) {
                    const int lift = d - d * s / 256;
                    expected = d - (lift * c / 256 + (lift * c % 256 != 0 ? 1 : 0));
                }
                ASSERT_EQ(v, expected) << "d " << d << " s " << s << " opacity " << opacity;
                ASSERT_LE(v, d); // a highlighter never lightens
            }
        }
    }
    // Black at full opacity keeps at most 1/256 of a channel.
    EXPECT_EQ(HighlightChannel(255, 0, 255), 1);
    // Worked: with c = 254, the lift 128 times 254 over 256 is exactly 127, so 128 - 127 = 1.
    EXPECT_EQ(HighlightChannel(128, 0, 255), 1);
}

TEST(HighlightTest, MultipliesThePictureUnderItsFrameOnly)
{
    const TColor32 picture = 0xC0C08040u; // half transparent, so alpha is seen to stay
    // Worked for black at 255 on this picture: 0xC0 - ceil(192 * 254 / 256) = 192 - 191 = 1, 0x80
    // also gives 1 and 0x40 gives 0, while the alpha 0xC0 stays.
    const struct {
        TColor Fill;
        int Opacity;
        TColor32 Inside;
    } cases[] = {
        {kWhite, 255, picture}, // white leaves the picture unchanged
        {kWhite, 96, picture},
        {kYellow, 0, picture},      // so does no opacity
        {kBlack, 255, 0xC0010100u}, // nearly black
        {kYellow, 255, 0xC0C08000u},
        // c = 95: 0x40 - ceil(0x40 * 95 / 256) = 64 - 24.
        {kYellow, 96, 0xC0C08028u},
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        TImgHLRect box(&owner, 1, nullptr);
        // Right and Bottom are exclusive: (7, 5) is the last pixel changed, and (8, 5) and (7, 6)
        // are not.
        box.SetSRect({2, 2, 8, 6});
        box.SetFillColor(c.Fill);
        box.SetOpacity(c.Opacity);
        box.SetAngle(30); // not used
        TBitmap32 target(10, 10, picture);
        box.Draw(&target);
        EXPECT_EQ(target.Pixel(2, 2), c.Inside) << std::hex << c.Fill << " " << c.Opacity;
        EXPECT_EQ(target.Pixel(7, 5), c.Inside);
        EXPECT_EQ(target.Pixel(8, 5), picture);
        EXPECT_EQ(target.Pixel(7, 6), picture);
        EXPECT_EQ(target.Pixel(1, 2), picture);
    }
}

TEST(HighlightTest, LayerFollowsFillAndOpacityChanges)
{
    TTestOwner owner;
    TImgHLRect box(&owner, 1, nullptr);
    box.SetSRect({0, 0, 4, 4});
    box.SetFillColor(kWhite);
    TBitmap32 target(4, 4, 0xFF808080u);
    box.Draw(&target); // prepares the layer by itself
    EXPECT_EQ(target.Pixel(1, 1), 0xFF808080u);
    box.SetFillColor(kBlack);
    box.Draw(&target);
    EXPECT_EQ(target.Pixel(1, 1), 0xFF010101u);
    EXPECT_EQ(box.Layer().Opacity, 255);
    box.SetOpacity(0);
    target.Clear(0xFF808080u);
    box.Draw(&target);
    EXPECT_EQ(target.Pixel(1, 1), 0xFF808080u);
    EXPECT_FALSE(box.Layer().Changes);
}

TEST(HighlightTest, SquareHandlesWithoutRotationAndBodyDragsMarkItChanged)
{
    TTestOwner owner;
    TImgHLRect box(&owner, 1, nullptr);
    box.SetSRect({20, 20, 80, 60});
    EXPECT_FALSE(box.DrawsOnItsOwn());
    EXPECT_EQ(box.DrawBounds(), box.SRect());
    TBitmap32 screen(100, 100, 0);
    box.Select();
    box.CalcControlPoints();
    box.DrawControlPoint(&screen);
    // Handle 0 is empty because this shape offers no rotation. Handle 3 is a 7 by 7 square whose
    // top-left is the frame's bottom-right corner.
    EXPECT_TRUE(box.CtrRect()[0].IsEmpty());
    EXPECT_EQ(box.CtrRect()[3], (TRect{80, 60, 87, 67}));
    EXPECT_TRUE(box.PtInShape(50, 40));
    box.Click();
    // Clearing the flag first lets the next expectation show that the move itself set it.
    box.SetChanged2(false);
    box.MoveShape(50, 40, 55, 43);
    EXPECT_TRUE(box.Changed2());
    EXPECT_EQ(box.SRect(), (TRect{25, 23, 85, 63}));
}

} // namespace
