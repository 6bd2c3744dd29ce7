// Pencil strokes: the point buffer, thinning, the frame and its ratios, drawing by pen style,
// hit testing and the row.
#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ImageLines.h"
#include "shapes/RowCells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TColor kBlack = 0x000000;

std::vector<TGPPoint> PointsOf(const TImgLines& s)
{
    std::vector<TGPPoint> points;
    for (int i = 0; i < s.PointsCount(); ++i)
        points.push_back(s.PointAt(i));
    return points;
}

// A finished stroke through the points, as the document leaves it.
void Stroke(TImgLines& s, std::initializer_list<TGPPoint> points)
{
    // CalcPointsRatio runs after CalcRect because it keeps each point relative to the frame just
    // computed. CalcPoints later maps those ratios onto a new frame, as the scaling test shows.
    s.SetCreating(true);
    for (const TGPPoint& p : points)
        s.AddNewPoint(p.X, p.Y);
    s.SetCreating(false);
    s.CalcRect();
    s.CalcPointsRatio();
}

// Bounds of the pixels that are not transparent black.
TRect Painted(const TBitmap32& b)
{
    TRect r;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != 0) r = UnionRects(r, TRect{x, y, x + 1, y + 1});
    return r;
}

TEST(LinesTest, BufferDoublesWhenFull)
{
    TTestOwner owner;
    TImgLines s(&owner, 1, nullptr);
    EXPECT_EQ(s.PointsCount(), 0);
    // The buffer starts at 10 slots and doubles when a point is added to a full one: the 11th
    // point gives 20 and the 21st gives 40. Clearing goes back to 10.
    EXPECT_EQ(s.PointsAllocatedCount(), 10);
    const struct {
        int Points, Capacity;
    } cases[] = {{10, 10}, {11, 20}, {20, 20}, {21, 40}};
    int added = 0;
    for (const auto& c : cases) {
        while (added < c.Points)
            s.AddNewPoint(added++, 0);
        EXPECT_EQ(s.PointsAllocatedCount(), c.Capacity) << c.Points;
    }
    s.ClearPoints();
    EXPECT_EQ(s.PointsCount(), 0);
    EXPECT_EQ(s.PointsAllocatedCount(), 10);
}

TEST(LinesTest, Thinning)
{
    const struct {
        const char* Name;
        std::vector<TGPPoint> In, Out;
    } cases[] = {
        {"two points stay", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        {"close points go, the ends stay", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        {"15 pixels on, same direction: removed",
         {{0, 0}, {15, 0}, {30, 1}, {40, 40}},
         {{0, 0}, {30, 1}, {40, 40}}},
        {"15 pixels on, turning by 6 degrees or more: kept",
         {{0, 0}, {15, 0}, {30, 4}, {40, 40}},
         {{0, 0}, {15, 0}, {30, 4}, {40, 40}}},
        {"4 pixels goes without skip, 7 pixels asks for the next to stay",
         {{0, 0}, {4, 0}, {7, 0}, {9, 0}, {60, 60}},
         {{0, 0}, {9, 0}, {60, 60}}},
        {"a small stroke keeps points 10 pixels apart",
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}},
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
    };
    TTestOwner owner;
    for (const auto& c : cases) {
        TImgLines s(&owner, 1, nullptr);
        for (const TGPPoint& p : c.In)
            s.AddNewPoint(p.X, p.Y);
        // VerifyPoints thins in place, and in every case the first and last points stay.
        s.VerifyPoints();
        EXPECT_EQ(PointsOf(s), c.Out) << c.Name;
    }
}

TEST(LinesTest, EmptyAndSinglePointStrokes)
{
    TTestOwner owner;
    TImgLines s(&owner, 1, nullptr);
    s.SetSRect(TRect{5, 5, 9, 9});
    s.VerifyPoints();
    s.CalcRect();
    s.CalcPointsRatio();
    s.CalcPoints(true);
    EXPECT_EQ(s.SRect(), (TRect{5, 5, 9, 9})); // no points: the frame is left alone
    EXPECT_TRUE(s.DrawBounds().IsEmpty());
    // A null target draws onto the owner's bitmap, which SinglePointDots reads back. With no
    // points nothing is drawn.
    s.Draw(nullptr);
    EXPECT_FALSE(s.PtInShape(5, 5));

    s.SetOutWidth(5);
    Stroke(s, {{20, 30}});
    // One point at (20, 30) with pen 5 is framed two to each side, with Right and Bottom one past:
    // 18 to 23 and 28 to 33.
    EXPECT_EQ(s.SRect(), (TRect{18, 28, 23, 33}));
    EXPECT_FLOAT_EQ(s.PointRX(0), 0.49f);
    // The reach is 5 div 2 + 1 = 3, so x = 23 hits and 24 misses.
    EXPECT_TRUE(s.PtInShape(23, 30));
    EXPECT_FALSE(s.PtInShape(24, 30));
}

TEST(LinesTest, SinglePointDots)
{
    // The round pen of 6 covers 17 to 22 around 20, the square pen of 5 covers 18 to 22, two on
    // each side, and pen 1 covers the single pixel.
    const struct {
        int Style, Width;
        TRect Dot;
    } cases[] = {
        {0, 1, {20, 20, 21, 21}},
        {0, 6, {17, 17, 23, 23}},
        {1, 6, {17, 17, 23, 23}},
        {1, 5, {18, 18, 23, 23}},
    };
    for (const auto& c : cases) {
        TTestOwner owner(40, 40);
        TImgLines s(&owner, 1, nullptr);
        s.SetColor(kBlack);
        s.SetStyleId(c.Style);
        s.SetOutWidth(c.Width);
        Stroke(s, {{20, 20}});
        s.Draw(nullptr);
        EXPECT_EQ(Painted(*owner.Bitmap()), c.Dot) << c.Style << " " << c.Width;
        // Square pens and the one-pixel pen are crisp.
        if (c.Style == 1 || c.Width == 1) {
            EXPECT_EQ(owner.Bitmap()->Pixel(c.Dot.Left, c.Dot.Top), 0xFF000000u);
        }
    }
}

TEST(LinesTest, DebouncedStrokeIsASplineOnceCreated)
{
    auto draw = [](bool debounce, bool creating) {
        TTestOwner owner(80, 80);
        TImgLines s(&owner, 1, nullptr);
        s.SetOutWidth(3);
        s.SetDebounce(debounce);
        Stroke(s, {{5, 40}, {20, 10}, {40, 60}, {70, 20}});
        s.SetCreating(creating);
        s.Draw(nullptr);
        return *owner.Bitmap();
    };
    const TBitmap32 polyline = draw(false, false);
    EXPECT_FALSE(Painted(polyline).IsEmpty());
    // While still creating, a debounced stroke draws exactly like the plain polyline. Once
    // finished it draws differently, as a spline.
    EXPECT_EQ(draw(true, true).AsQImage(), polyline.AsQImage());
    EXPECT_NE(draw(true, false).AsQImage(), polyline.AsQImage());
}

TEST(LinesTest, CalligraphyNibsSlantTheirOwnWays)
{
    // Along a horizontal stroke both nibs (the pen's circle through their matrices) stand
    // about a pen width tall; a nib needs two points.
    auto height = [](int style, std::initializer_list<TGPPoint> points) {
        TTestOwner owner(100, 100);
        TImgLines s(&owner, 1, nullptr);
        s.SetStyleId(style);
        s.SetOutWidth(10);
        Stroke(s, points);
        s.Draw(nullptr);
        return Painted(*owner.Bitmap()).Height();
    };
    // Style 2 with one point draws nothing. Along a vertical stroke it paints taller than the
    // 60-pixel stroke.
    EXPECT_EQ(height(2, {{20, 50}}), 0);
    EXPECT_NEAR(height(2, {{20, 50}, {80, 50}}), 11, 2);
    EXPECT_NEAR(height(3, {{20, 50}, {80, 50}}), 11, 2);
    EXPECT_GT(height(2, {{50, 20}, {50, 80}}), 60);
}

TEST(LinesTest, EditableStrokeScalesWithItsFrame)
{
    TTestOwner owner;
    TImgLines s(&owner, 1, nullptr);
    Stroke(s, {{10, 10}, {20, 30}, {30, 12}, {50, 20}});
    ASSERT_EQ(s.SRect(), (TRect{10, 10, 51, 31}));
    s.SetSRect(TRect{10, 10, 92, 31}); // twice as wide
    s.CalcPoints(false);
    // Twice the width maps x to 10 + 2 * (x - 10): 20 to 30, 30 to 50, 50 to 90, with y unchanged.
    const std::vector<TGPPoint> want{{10, 10}, {30, 30}, {50, 12}, {90, 20}};
    EXPECT_EQ(PointsOf(s), want);

    // Offsetting moves every point and the frame by the same (5, -3).
    s.OffsetShape(5, -3);
    EXPECT_EQ(s.PointAt(0), (TGPPoint{15, 7}));
    EXPECT_EQ(s.SRect(), (TRect{15, 7, 97, 28}));
}

TEST(LinesTest, HitTestAlongSegments)
{
    TTestOwner owner;
    TImgLines s(&owner, 1, nullptr);
    s.SetOutWidth(4); // tolerance 3
    Stroke(s, {{10, 10}, {50, 10}, {50, 50}});
    // (47, 30) is 3 from the vertical segment, (40, 40) is 10 from both segments, and (60, 30) is
    // 10 beyond the stroke's right edge.
    const struct {
        int X, Y;
        bool Hit;
    } cases[] = {{30, 10, true}, {30, 13, true}, {30, 14, false}, {47, 30, true},
                 {40, 40, false}, {60, 30, false}};
    for (const auto& c : cases)
        EXPECT_EQ(s.PtInShape(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
}

TEST(LinesTest, RowRoundTrip)
{
    TTestOwner owner;
    TImgLines s(&owner, 7, nullptr);
    s.SetDebounce(true);
    Stroke(s, {{1, 2}, {30, -4}, {7, 8}});
    // All x values come first, then all y values, joined by dots: 1, 30, 7, then 2, -4, 8. The row
    // keeps this text in cell 26.
    EXPECT_EQ(s.GetPoints(), QStringLiteral("1.30.7.2.-4.8"));
    TRow row;
    s.WriteToRow(row);
    EXPECT_EQ(CellText(row, 26), QStringLiteral("1.30.7.2.-4.8"));

    TImgLines back(&owner, 7, nullptr);
    back.ReadFromRow(row);
    EXPECT_EQ(PointsOf(back), PointsOf(s));
    EXPECT_TRUE(back.Debounce());
    EXPECT_EQ(back.SRect(), s.SRect());
}

TEST(LinesTest, DamagedPointTexts)
{
    // A text with fewer than two values gives no points, an odd count drops its last value, and a
    // non-number reads as 0. A value too big is clamped to 1 << 24.
    const struct {
        const char* Text;
        std::vector<TGPPoint> Points;
    } cases[] = {
        {"", {}},
        {"5", {}},
        {"1.2.3", {{1, 2}}},
        {"x.4", {{0, 4}}},
        {"99999999999.1", {{1 << 24, 1}}},
    };
    TTestOwner owner;
    for (const auto& c : cases) {
        TImgLines s(&owner, 1, nullptr);
        s.SetPoints(QString::fromLatin1(c.Text));
        EXPECT_EQ(PointsOf(s), c.Points) << c.Text;
    }
    // A long text grows the buffer to its count.
    QStringList values;
    for (int i = 0; i < 50; ++i)
        values.append(QString::number(i));
    TImgLines s(&owner, 1, nullptr);
    s.SetPoints(values.join(u'.'));
    // Fifty values make 25 points, and the buffer grows to hold them, so the next add still works.
    EXPECT_EQ(s.PointsCount(), 25);
    EXPECT_GE(s.PointsAllocatedCount(), 25);
    s.AddNewPoint(0, 0);
    EXPECT_EQ(s.PointsCount(), 26);
}

} // namespace
