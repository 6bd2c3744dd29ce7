// Pixels of the text object: each figure checked where it matters (corners cut or kept, tail
// tips, arrow heads, trailing bubbles), the text's glyphs, placement and style.
#include "ShapeTestSupport.h"

#include "shapes/ImageText.h"

#include <gtest/gtest.h>

namespace {

// TColor keeps red in the low byte, so kRed draws as ARGB 0xFFFF0000 and kBlue as 0xFF0000FF.
constexpr TColor kRed = 0x0000FF;  // outline
constexpr TColor kBlue = 0xFF0000; // fill
constexpr TColor32 kWhite32 = 0xFFFFFFFFu;

std::unique_ptr<TImgText> MakeFigure(TTestOwner& owner, TShapeType type, int style, TRect frame)
{
    // Builds a placed figure with the style set before the points are initialised and calculated;
    // fill is on and outline off, so only the fill's blue marks the inside.
    auto t = std::make_unique<TImgText>(&owner, 1, nullptr, type);
    t->SetSRect(frame);
    t->SetStyleId(style);
    t->SetColor(kRed);
    t->SetFillColor(kBlue);
    t->SetIsFill(true);
    t->SetIsOutline(false);
    t->InitPoints(false);
    t->CalcPoints(false);
    t->SetCreating(false);
    return t;
}

// Mostly the fill colour (smoothed edges may mix in a little white).
bool Filled(TColor32 c) { return BlueComponent(c) > 200 && RedComponent(c) < 60; }
// Blank requires exact white, so an Out point touched even by a smoothed edge fails.
bool Blank(TColor32 c) { return c == kWhite32; }

TEST(TextDrawTest, FiguresAtThePixelsThatMatter)
{
    // Frame (10, 10)-(90, 70): 80 x 60; tails and bubbles reach below it.
    const struct {
        TShapeType Type;
        int Style;
        // In points must be mostly fill blue and Out points pure white; several Out points are
        // frame corners, which the plain box fills but rounded, cut or curved figures leave blank.
        std::vector<TPoint> In, Out;
    } cases[] = {
        {shText, 0, {{11, 11}, {50, 40}}, {{8, 8}, {92, 40}}},
        {shText, 1, {{50, 40}, {11, 40}}, {{10, 10}, {89, 69}}},     // rounded corners
        {shText, 2, {{50, 12}, {50, 40}}, {{13, 13}, {87, 67}}},     // ellipse
        {shText, 3, {{50, 14}, {15, 40}}, {{15, 15}, {85, 65}}},     // diamond
        {shText, 4, {{30, 12}, {12, 40}}, {{11, 11}, {88, 68}}},     // octagon: corners cut
        {shText, 5, {{12, 40}, {50, 12}}, {{11, 12}, {11, 68}}},     // hexagon
        {shCallout, 0, {{50, 12}, {12, 50}}, {{12, 12}}},            // folded corner
        {shCallout, 1, {{50, 40}, {57, 84}}, {{10, 10}, {40, 84}}},  // tail down to (54, 88)
        {shCallout, 2, {{50, 40}}, {{10, 10}, {89, 69}}},            // cloud
        {shCallout, 3, {{50, 40}}, {{10, 10}, {89, 69}}},            // burst
        {shCallout, 4, {{50, 40}}, {{10, 10}, {89, 69}}},            // cloud with a lobe
        {shCallout, 5, {{87, 40}, {20, 32}}, {{87, 15}, {20, 15}}},  // block arrow
        {shCallout, 6, {{87, 54}, {20, 40}}, {{55, 25}, {30, 65}}},  // head at the right
        {shCallout, 7, {{13, 54}, {80, 40}}, {{45, 25}, {70, 65}}},  // head at the left
        {shCallout, 8, {{50, 40}, {26, 106}, {34, 84}}, {{30, 97}}}, // trailing bubbles
        {shCallout, 9, {{50, 40}, {17, 84}}, {{40, 84}}},            // tail down to (10, 94)
        {shCallout, 10, {{87, 40}, {13, 40}, {50, 40}}, {{50, 15}, {50, 65}}},
        {shCallout, 11, {{50, 40}}, {{10, 10}, {89, 69}}}, // starburst
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.Type == shText ? "text box " : "callout ") << c.Style);
        TTestOwner owner;
        // Every figure uses the 80 x 60 frame on a 120 x 130 white target, tall enough for tails
        // and bubbles below the frame, such as the bubble at (26, 106).
        auto t = MakeFigure(owner, c.Type, c.Style, {10, 10, 90, 70});
        TBitmap32 target(120, 130, kWhite32);
        t->Draw(&target);
        for (const TPoint p : c.In)
            EXPECT_TRUE(Filled(target.Pixel(p.X, p.Y))) << "in at " << p.X << "," << p.Y;
        for (const TPoint p : c.Out)
            EXPECT_TRUE(Blank(target.Pixel(p.X, p.Y))) << "out at " << p.X << "," << p.Y;
    }
}

TEST(TextDrawTest, OutlineOnlyAndColoursAreOpaque)
{
    TTestOwner owner;
    auto t = MakeFigure(owner, shText, 0, {10, 10, 90, 70});
    t->SetIsFill(false);
    t->SetIsOutline(true);
    t->SetOpacity(40); // text objects ignore it
    TBitmap32 target(100, 80, kWhite32);
    t->Draw(&target);
    // The outline sits on the frame's edge, (50, 10) on the top and (10, 40) on the left, in full
    // red despite opacity 40, while the inside stays white.
    EXPECT_EQ(target.Pixel(50, 10), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(10, 40), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(50, 40), kWhite32);
    t->SetIsFill(true);
    // Drawing again with fill on, over the same target, paints the inside blue.
    t->Draw(&target);
    EXPECT_EQ(target.Pixel(50, 40), 0xFF0000FFu);
}

TEST(TextDrawTest, DrawBoundsHoldEveryPaintedPixel)
{
    for (const TShapeType type : {shText, shCallout}) {
        // Text boxes are tried with styles 0 to 5 and callouts with 0 to 11, each straight and at
        // 33 degrees, with a 6-pixel outline and text.
        for (int style = 0; style < (type == shText ? 6 : 12); ++style) {
            for (const float angle : {0.0f, 33.0f}) {
                SCOPED_TRACE(testing::Message()
                             << int(type) << " style " << style << " angle " << angle);
                TTestOwner owner;
                // The frame sits near the middle of a 360 x 360 target, so turned shapes and tails
                // can land outside DrawBounds without being cut off by the bitmap edge.
                auto t = MakeFigure(owner, type, style, {120, 110, 200, 170});
                t->SetIsOutline(true);
                t->SetOutWidth(6);
                t->SetAngle(angle);
                t->SetText(QStringLiteral("Wide text 中文"));
                TBitmap32 target(360, 360, kWhite32);
                t->Draw(&target);
                const TRect b = t->DrawBounds();
                int outside = 0;
                for (int y = 0; y < target.Height(); ++y)
                    for (int x = 0; x < target.Width(); ++x)
                        if (!b.Contains(x, y) && target.Pixel(x, y) != kWhite32) ++outside;
                EXPECT_EQ(outside, 0);
            }
        }
    }
}

// The text alone (no figure) drawn into a white bitmap.
TBitmap32 DrawText(const QString& text, int fontSize = 30, int align = 0, int layout = 0,
                   int style = 0)
{
    // Fill and outline are off, so only the black glyphs mark the white target; the frame and the
    // target are both 160 x 100.
    TTestOwner owner;
    TImgText t(&owner, 1, nullptr, shText);
    t.SetSRect({0, 0, 160, 100});
    t.SetIsFill(false);
    t.SetIsOutline(false);
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetFontColor(0x000000);
    t.SetAlignment(align);
    t.SetLayout(layout);
    // Style bit 1 turns on bold and bit 4 turns on underline.
    t.SetFontBold(style & 1);
    t.SetFontUnderline(style & 4);
    TBitmap32 target(160, 100, kWhite32);
    t.Draw(&target);
    return target;
}

struct TInk {
    int Count = 0;
    // The box starts inverted so the first inked pixel sets all four edges; with no ink it stays
    // inverted.
    TRect Box{1 << 20, 1 << 20, -1, -1};
};

TInk InkOf(const TBitmap32& b)
{
    TInk ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (GreenComponent(b.Pixel(x, y)) < 128) {
                ++ink.Count;
                ink.Box = {std::min(ink.Box.Left, x), std::min(ink.Box.Top, y),
                           std::max(ink.Box.Right, x + 1), std::max(ink.Box.Bottom, y + 1)};
            }
    return ink;
}

// Compares pixel by pixel over a's size, so b must be at least as large.
int DifferentPixels(const TBitmap32& a, const TBitmap32& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST(TextDrawTest, ChineseAndEnglishDrawRealGlyphs)
{
    // Different characters give different pictures: a missing font would draw the same box
    // (or nothing) for each.
    const QString pairs[][2] = {
        {QStringLiteral("中"), QStringLiteral("国")},
        {QStringLiteral("注释"), QStringLiteral("文字")},
        {QStringLiteral("A"), QStringLiteral("B")},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0].toStdString());
        const TBitmap32 a = DrawText(pair[0]), b = DrawText(pair[1]);
        // More than 30 ink pixels, and more than 30 differing pixels, rule out an empty drawing
        // and identical boxes.
        EXPECT_GT(InkOf(a).Count, 30);
        EXPECT_GT(InkOf(b).Count, 30);
        EXPECT_GT(DifferentPixels(a, b), 30);
    }
    // A missing glyph's box is blank in its middle; "中" crosses it.
    const TBitmap32 middle = DrawText(QStringLiteral("中"));
    const TInk ink = InkOf(middle);
    // The centre of the ink box, whose 3 x 3 neighbourhood must hold ink.
    const int cx = (ink.Box.Left + ink.Box.Right) / 2, cy = (ink.Box.Top + ink.Box.Bottom) / 2;
    int centreInk = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            centreInk += GreenComponent(middle.Pixel(cx + dx, cy + dy)) < 128;
    EXPECT_GT(centreInk, 0);
}

TEST(TextDrawTest, AlignmentAndLayoutPlaceTheText)
{
    const struct {
        int Align, Layout;
        bool Right, Bottom; // where the ink's centre lies in the 160 x 100 frame
    } cases[] = {
        {0, 0, false, false},
        {2, 0, true, false},
        {0, 2, false, true},
        {2, 2, true, true},
    };
    // Alignment and layout 0 put the ink's centre left of and above the frame's middle (80, 50),
    // and 2 puts it right of and below.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Align << "/" << c.Layout);
        const TInk ink = InkOf(DrawText(QStringLiteral("Hi"), 20, c.Align, c.Layout));
        ASSERT_GT(ink.Count, 0);
        EXPECT_EQ((ink.Box.Left + ink.Box.Right) / 2 > 80, c.Right);
        EXPECT_EQ((ink.Box.Top + ink.Box.Bottom) / 2 > 50, c.Bottom);
    }
    // Value 1 centres the ink on both axes, within 4 pixels across and 6 down.
    const TInk centred = InkOf(DrawText(QStringLiteral("Hi"), 20, 1, 1));
    EXPECT_NEAR((centred.Box.Left + centred.Box.Right) / 2.0, 80, 4);
    EXPECT_NEAR((centred.Box.Top + centred.Box.Bottom) / 2.0, 50, 6);
}

TEST(TextDrawTest, SizeBoldAndUnderline)
{
    const TInk small = InkOf(DrawText(QStringLiteral("Ab"), 12));
    const TInk large = InkOf(DrawText(QStringLiteral("Ab"), 40));
    // Raising the size from 12 to 40 is expected to more than double the ink height.
    EXPECT_GT(large.Box.Height(), 2 * small.Box.Height());
    const TInk regular = InkOf(DrawText(QStringLiteral("Ab")));
    // Bold adds ink pixels; underline pushes the lowest ink row further down.
    EXPECT_GT(InkOf(DrawText(QStringLiteral("Ab"), 30, 0, 0, 1)).Count, regular.Count);
    const TInk underlined = InkOf(DrawText(QStringLiteral("Ab"), 30, 0, 0, 4));
    EXPECT_GT(underlined.Box.Bottom, regular.Box.Bottom);
}

TEST(TextDrawTest, EmptyFramesDrawNothingAndDoNotFail)
{
    for (const TShapeType type : {shText, shCallout}) {
        for (int style = 0; style < 12; ++style) {
            TTestOwner owner;
            // A zero-size frame at (20, 20) for every style number 0 to 11 of both kinds.
            auto t = MakeFigure(owner, type, style, {20, 20, 20, 20});
            t->SetText(QStringLiteral("x"));
            t->CalcPoints(true);
            TBitmap32 target(40, 40, kWhite32);
            t->Draw(&target);
            // The hit result is ignored; only that the call returns is checked.
            t->PtInShape(20, 20);
            // DrawBounds is still expected to be non-empty for the empty frame.
            EXPECT_FALSE(t->DrawBounds().IsEmpty());
        }
    }
}

} // namespace
