// The fill tool: tolerance, 4-connected flooding, the points the flood reports, and the
// colour match it uses.
#include "support/EngineFixture.h"

#include "kit/Filters.h"
#include "shapes/ImgSelection.h"

#include <gtest/gtest.h>

namespace {

// Opaque ARGB with alpha in the top byte. The engine takes fill colours with red in the low byte,
// so Fill(..., 0xFF0000) is expected to leave kBlue32.
constexpr TColor32 kWhite32 = 0xFFFFFFFFu;
constexpr TColor32 kBlue32 = 0xFF0000FFu;

TEST(FillTest, ColorMatch)
{
    // Each case says whether ColorMatch accepts A against B at the tolerance. The third passes at
    // 10 although R and G differ from B by 5 and -5, a spread of 10. The alpha pair fails only at
    // 0: from tolerance 1 on, a 127 gap in alpha is ignored.
    const struct {
        TColor32 A, B;
        int Tolerance;
        bool Match;
    } cases[] = {
        {0xFF6E6464u, 0xFF646464u, 10, true},  // |dR| = 10, |dR - dG| = 10
        {0xFF6F6464u, 0xFF646464u, 10, false}, // 11
        {0xFF695F64u, 0xFF646464u, 10, true},  // (105, 95, 100): |dR - dG| = 10
        {0xFF646465u, 0xFF646464u, 0, false},
        {0x80646464u, 0xFF646464u, 0, false}, // alpha counts only at tolerance 0
        {0x80646464u, 0xFF646464u, 1, true},
        {0xFF000000u, 0xFFFFFFFFu, 255, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorMatch(c.A, c.B, c.Tolerance), c.Match)
            << std::hex << c.A << " " << c.B << " " << std::dec << c.Tolerance;
}

// Columns 0-9 white, 10-19 a grey 20 below white, 20-29 one 40 below, 30-39 black.
void PaintBands(TBitmap32& b)
{
    // FillRectS takes the right edge as exclusive, so 10..20 paints columns 10 to 19.
    b.FillRectS(10, 0, 20, b.Height(), 0xFFEBEBEBu);
    b.FillRectS(20, 0, 30, b.Height(), 0xFFD7D7D7u);
    b.FillRectS(30, 0, 40, b.Height(), 0xFF000000u);
}

TEST(FillTest, ToleranceDecidesHowFarTheFloodGoes)
{
    const struct {
        int Tolerance;
        int LastColumnFilled;
    } cases[] = {{0, 9}, {19, 9}, {20, 19}, {32, 19}, {40, 29}, {255, 39}};
    for (const auto& c : cases) {
        TImgView32 view;
        auto engine = MakeBlankEngine(view, 40, 10);
        PaintBands(engine->SrcBmp());
        engine->SetFillTolerance(c.Tolerance);
        engine->Fill(3, 4, 0xFF0000); // blue
        const TBitmap32& r = engine->SrcBmp();
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(r.Pixel(x, 9) == kBlue32, x <= c.LastColumnFilled)
                << "tolerance " << c.Tolerance << " column " << x;
        // The fill marks the document modified and reaches SrcBmp_A as well as SrcBmp.
        EXPECT_TRUE(engine->Modified());
        EXPECT_EQ(engine->SrcBmp_A().Pixel(0, 0), kBlue32);
    }
}

TEST(FillTest, DiagonalLineStopsTheFlood)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 12, 12);
    for (int i = 0; i < 12; ++i)
        engine->SrcBmp().SetPixel(i, i, 0xFF000000u);
    engine->SetFillTolerance(0);
    // The click lies above the diagonal. A 4-connected flood cannot cross pixels that touch only
    // at their corners, so the lower-left triangle stays white.
    engine->Fill(8, 2, 0xFF0000);
    const TBitmap32& r = engine->SrcBmp();
    EXPECT_EQ(r.Pixel(11, 0), kBlue32);
    EXPECT_EQ(r.Pixel(1, 0), kBlue32);
    EXPECT_EQ(r.Pixel(0, 1), kWhite32); // beyond the line: reached only diagonally
    EXPECT_EQ(r.Pixel(0, 11), kWhite32);
    EXPECT_EQ(r.Pixel(5, 5), 0xFF000000u);
}

TEST(FillTest, SingleColourPictureFillsWhole)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 30, 20);
    // Clicking the far corner still floods a picture of one colour from edge to edge.
    engine->Fill(29, 19, 0x00FF00);
    const TBitmap32& r = engine->SrcBmp();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(r.Pixel(x, y), 0xFF00FF00u) << x << "," << y;
    // Outside the picture: nothing.
    engine->Fill(30, 5, 0x0000FF);
    // Both clicks lie one pixel past the picture and must change nothing.
    engine->Fill(-1, 5, 0x0000FF);
    EXPECT_EQ(r.Pixel(0, 5), 0xFF00FF00u);
}

TEST(FillTest, FillDoReportsThePixelsInRowOrder)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 4, 3);
    TBitmap32 b(4, 3, 0xFF000000u);
    // A U of white: (0..3, 2), (0, 0..1), (3, 0..1).
    for (TPoint p : {TPoint{0, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}})
        b.SetPixel(p.X, p.Y, kWhite32);
    engine->SetFillColors(kBlue32, kWhite32);
    // points starts with one entry and count at -1, so the checks show that both are overwritten,
    // not appended to.
    TArrayOfPoint points(1);
    int count = -1;
    // The flood starts at the top-right corner (3, 0), yet the points come back sorted by row,
    // then by column.
    engine->FillDo(b, 3, 0, 0, points, count);
    const TArrayOfPoint want{{0, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(count, 8);
    ASSERT_EQ(points.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(points[i], want[i]) << i;
    EXPECT_EQ(b.Pixel(1, 2), kBlue32);
    EXPECT_EQ(b.Pixel(1, 1), 0xFF000000u);

    // A start outside the 4 x 3 bitmap reports no points and empties the array.
    engine->FillDo(b, 9, 9, 0, points, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(points.empty());
}

} // namespace

namespace {

TImgSelection* SelectRectangle(TImageDraw& engine, TPoint a, TPoint b)
{
    // The rectangle selection is dragged out with antialiasing off. Selection() may still return
    // null, which callers check.
    engine.SetAntialiasing(false);
    engine.CreateShape(shSelection);
    engine.CurrentShape()->SetStyleId(skRectangle);
    engine.DrawShape(TPointerState{}, a.X, a.Y, b.X, b.Y);
    engine.CreateShapeOver(false);
    return engine.Selection();
}

TEST(FillTest, TheSelectionIsFilledWhateverLiesThere)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 20, 10);
    engine->SrcBmp().SetPixel(3, 2, 0xFF000000u);
    TImgSelection* selection = SelectRectangle(*engine, {2, 1}, {5, 3});
    ASSERT_NE(selection, nullptr);
    // Lifted pixels go back first: the colour is not hidden under them.
    selection->SetLifted(TBitmap32(2, 2, 0xFF00FF00u), TPoint{2, 1});
    // The click at (0, 0) lies outside the selection 2..5 x 1..3 (the drag ends are inclusive).
    // Even so, the whole selection is filled, the black pixel at (3, 2) included.
    engine->Fill(0, 0, 0xFF0000);
    const TBitmap32& r = engine->SrcBmp();
    for (int y = 1; y <= 3; ++y)
        for (int x = 2; x <= 5; ++x)
            EXPECT_EQ(r.Pixel(x, y), kBlue32) << x << "," << y;
    EXPECT_EQ(r.Pixel(1, 1), kWhite32);
    EXPECT_EQ(r.Pixel(0, 0), kWhite32); // no flood from the click
    EXPECT_FALSE(engine->Selection()->HasLiftedPixels());
}

TEST(FillTest, WithoutTheWholeSelectionTheFloodStaysInsideIt)
{
    // A white picture with a black line through the selection (2..5 x 1..3) at x = 4.
    struct TCase {
        const char* Name;
        TPoint Click;
        std::vector<TPoint> Blue;
        std::vector<TPoint> Kept;
    };
    const TCase cases[] = {
        {"left of the line", {2, 2}, {{2, 1}, {3, 3}}, {{5, 2}, {1, 2}, {2, 0}, {4, 2}}},
        {"right of the line", {5, 3}, {{5, 1}}, {{3, 2}, {6, 2}}},
        {"outside the selection", {10, 5}, {}, {{10, 5}, {2, 2}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TImgView32 view;
        auto engine = MakeBlankEngine(view, 20, 10);
        for (int y = 0; y < 10; ++y)
            engine->SrcBmp().SetPixel(4, y, 0xFF000000u);
        ASSERT_NE(SelectRectangle(*engine, {2, 1}, {5, 3}), nullptr);
        engine->SetFillWholeSelection(false);
        engine->Fill(c.Click.X, c.Click.Y, 0xFF0000);
        for (const TPoint& p : c.Blue)
            EXPECT_EQ(engine->SrcBmp().Pixel(p.X, p.Y), kBlue32) << p.X << "," << p.Y;
        for (const TPoint& p : c.Kept)
            EXPECT_NE(engine->SrcBmp().Pixel(p.X, p.Y), kBlue32) << p.X << "," << p.Y;
    }
}

} // namespace
