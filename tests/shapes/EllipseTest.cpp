#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ImageEllipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr TColor kRed = 0x0000FF;  // outline
constexpr TColor kBlue = 0xFF0000; // fill
constexpr TColor32 kRed32 = 0xFFFF0000u;
constexpr TColor32 kBlue32 = 0xFF0000FFu;

std::unique_ptr<TimgEllipse> MakeEllipse(TTestOwner& owner, int style, TRect frame,
                                         bool fill = true, bool outline = true)
{
    auto e = std::make_unique<TimgEllipse>(&owner, 1, nullptr);
    e->SetSRect(frame);
    e->SetStyleId(style);
    e->SetColor(kRed);
    e->SetFillColor(kBlue);
    e->SetIsFill(fill);
    e->SetIsOutline(outline);
    e->InitPoints(false);
    e->CalcPoints(false);
    e->SetCreating(false);
    return e;
}

// Drags a handle of a selected ellipse by (dx, dy) the way the document does.
void DragHandle(TimgEllipse& e, int handle, int dx, int dy)
{
    TBitmap32 screen(400, 400, 0);
    e.Select();
    e.CalcControlPoints();
    e.DrawControlPoint(&screen);
    const TRect hit =
        handle >= 9 ? e.ArcCtrRects()[std::size_t(handle - 9)] : e.CtrRect()[std::size_t(handle)];
    ASSERT_TRUE(e.PtInControl(hit.Left + 3, hit.Top + 3));
    ASSERT_EQ(e.CurrentCtrIndex(), handle);
    e.Click();
    e.AdjustShape(0, 0, dx, dy);
    e.CalcPoints(false);
}

// Smoothed edges may leave a pixel a little short of the full colour.
bool Near(TColor32 a, TColor32 b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

bool Painted(const TBitmap32& b, TPoint p) { return AlphaComponent(b.Pixel(p.X, p.Y)) > 0; }

TEST(EllipseTest, ArcPointsAtCreationLieOnTheEllipse)
{
    TTestOwner owner;
    for (int style = 0; style <= 4; ++style) {
        auto e = MakeEllipse(owner, style, {0, 0, 100, 50});
        const bool arc = style >= 1 && style <= 3;
        ASSERT_EQ(e->PointsCount(), arc ? 2 : 0) << "style " << style;
        if (!arc) continue;
        EXPECT_EQ(e->PointsRX(), (TArrayOfSingle{0.85f, 0.35f}));
        EXPECT_EQ(e->PointsRY(), (TArrayOfSingle{0.85f, 0.03f}));
        // x = 85: half height sqrt(1 - 35²/50²) * 25 = 17.85 below the middle; x = 35: 23.85
        // above it.
        EXPECT_EQ(e->Points()[0], (TGPPoint{85, 42}));
        EXPECT_EQ(e->Points()[1], (TGPPoint{35, 1}));
    }
}

TEST(EllipseTest, DraggingAnArcPointFarAwayPinsItThenSnapsItOntoTheEllipse)
{
    TTestOwner owner;
    auto e = MakeEllipse(owner, 1, {0, 0, 100, 50});
    DragHandle(*e, 9, 500, 500);
    EXPECT_EQ(e->PointsRX()[0], 1.0f);
    EXPECT_EQ(e->PointsRY()[0], 1.0f);
    EXPECT_EQ(e->Points()[0], (TGPPoint{100, 25}));
    DragHandle(*e, 10, -500, -10); // to the left end, upper half
    EXPECT_EQ(e->Points()[1], (TGPPoint{0, 25}));
}

TEST(EllipseTest, ArcEndsAndClosingLinesMeetTheArcPoints)
{
    // A flat ellipse: directions from the centre and angles on the ellipse differ most.
    const TRect frame{10, 10, 210, 50};
    for (int style : {1, 2, 3}) {
        TTestOwner owner;
        auto e = MakeEllipse(owner, style, frame, false);
        TBitmap32 target(220, 60, 0);
        e->Draw(&target);
        for (const TGPPoint& p : e->Points())
            EXPECT_TRUE(Painted(target, {p.X, p.Y})) << "style " << style << " at " << p.X;
        // The arc runs clockwise from point 0 (lower right) through the bottom to point 1
        // (upper left): the bottom is drawn, the right end is not.
        EXPECT_TRUE(Painted(target, {110, 50})) << "style " << style;
        EXPECT_FALSE(Painted(target, {210, 30})) << "style " << style;
        // Only the pie passes through the centre.
        EXPECT_EQ(Painted(target, {110, 30}), style == 3) << "style " << style;
    }
}

TEST(EllipseTest, PointsInOneDirectionDrawNoClosingLines)
{
    TTestOwner owner;
    auto e = MakeEllipse(owner, 3, {10, 10, 110, 60}, false);
    e->SetPoints(QStringLiteral("60.60.10.10")); // both at the top middle
    TBitmap32 target(120, 70, 0);
    e->Draw(&target);
    EXPECT_FALSE(Painted(target, {60, 35})); // no line to the centre
    EXPECT_FALSE(Painted(target, {60, 60}));
}

TEST(EllipseTest, PixelsAtEdgesAndCentre)
{
    const struct {
        int Style;
        bool Fill, Outline;
        TPoint P;
        TColor32 Expected;
    } cases[] = {
        {0, true, true, {60, 35}, kBlue32}, {0, true, true, {60, 10}, kRed32},
        {0, true, true, {110, 35}, kRed32}, {0, true, true, {12, 12}, 0},
        {0, false, true, {60, 35}, 0},      {3, true, false, {40, 50}, kBlue32},
        {3, true, false, {90, 25}, 0},      {0, true, true, {60, 61}, 0},
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        auto e = MakeEllipse(owner, c.Style, {10, 10, 110, 60}, c.Fill, c.Outline);
        TBitmap32 target(120, 70, 0);
        e->Draw(&target);
        EXPECT_TRUE(Near(target.Pixel(c.P.X, c.P.Y), c.Expected))
            << std::hex << target.Pixel(c.P.X, c.P.Y) << std::dec << " style " << c.Style
            << " fill " << c.Fill << " at " << c.P.X << "," << c.P.Y;
    }
}

// Points on the ellipse of the frame (scaled about its centre), every 2 degrees.
std::vector<TPoint> AlongTheEllipse(const TRect& r, double scale)
{
    std::vector<TPoint> points;
    const TFloatPoint c = RectCentre(r);
    for (int a = 0; a < 360; a += 2) {
        const double t = a * std::numbers::pi / 180;
        points.push_back({RoundHalfEven(c.X + scale * r.Width() / 2.0 * std::cos(t)),
                          RoundHalfEven(c.Y + scale * r.Height() / 2.0 * std::sin(t))});
    }
    return points;
}

TEST(EllipseTest, BodyHitOnFilledOutlinedAndDashedFigures)
{
    const TRect frame{20, 20, 220, 120};
    const struct {
        bool Fill;
        int PenStyle;
        double Along; // where the points along the figure are taken
        bool CentreHit, AllAlongHit, SomeAlongHit;
    } cases[] = {
        {true, 0, 0.9, true, true, true},
        {false, 0, 1.0, false, true, true},
        {false, 0, 0.9, false, false, false},
        // A thick dashed outline is hit on its dashes only, and not inside.
        {false, 1, 1.0, false, false, true},
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        auto e = MakeEllipse(owner, 0, frame, c.Fill);
        e->SetOutWidth(6);
        e->SetPenStyle(c.PenStyle);
        EXPECT_EQ(e->PtInShape(120, 70), c.CentreHit) << "pen " << c.PenStyle;
        int hits = 0, total = 0;
        for (const TPoint& p : AlongTheEllipse(frame, c.Along)) {
            ++total;
            if (e->PtInShape(p.X, p.Y)) ++hits;
        }
        EXPECT_EQ(hits == total, c.AllAlongHit) << "pen " << c.PenStyle << ": " << hits;
        EXPECT_EQ(hits > 0, c.SomeAlongHit) << "pen " << c.PenStyle;
        EXPECT_FALSE(e->PtInShape(20, 20)); // the frame corner is off the figure
    }
}

TEST(EllipseTest, HitAreaFollowsMovesAndRotation)
{
    TTestOwner owner;
    auto e = MakeEllipse(owner, 0, {20, 45, 80, 55}); // a flat 60 x 10 disc around (50, 50)
    EXPECT_TRUE(e->PtInShape(30, 50));
    e->OffsetShape(0, 20);
    EXPECT_FALSE(e->PtInShape(30, 50));
    EXPECT_TRUE(e->PtInShape(30, 70));
    EXPECT_EQ(e->CurrentCursor(), crSizeAll);
    e->SetAngle(90);
    EXPECT_FALSE(e->PtInShape(30, 70));
    EXPECT_TRUE(e->PtInShape(50, 50));
}

TEST(EllipseTest, RowsKeepStyleAndArcPoints)
{
    for (int style = 0; style <= 3; ++style) {
        TTestOwner owner;
        auto e = MakeEllipse(owner, style, {10, 20, 110, 80});
        if (style > 0) DragHandle(*e, 9, -30, 10);
        TRow row;
        e->WriteToRow(row);
        TimgEllipse back(&owner, 1, nullptr);
        back.ReadFromRow(row);
        EXPECT_EQ(back.StyleId(), style);
        EXPECT_EQ(back.SRect(), e->SRect());
        EXPECT_EQ(back.GetPoints(), e->GetPoints()) << "style " << style;
        EXPECT_EQ(back.Points(), e->Points());
    }
    // A damaged row: texts that are not numbers, an empty frame.
    TTestOwner owner;
    TRow row;
    for (int i = 0; i < 27; ++i)
        row.AddItem(QString());
    row.Items(24)->SetText(QStringLiteral("2"));
    row.Items(26)->SetText(QStringLiteral("x.y.9"));
    TimgEllipse damaged(&owner, 1, nullptr);
    damaged.ReadFromRow(row);
    EXPECT_EQ(damaged.PointsCount(), 1);
    TBitmap32 target(10, 10, 0);
    damaged.Draw(&target);
    EXPECT_FALSE(damaged.PtInShape(0, 0));
}

} // namespace
