/*
 * Tests the rectangle-family object, whose style id picks a figure (plain, rounded, ellipse,
 * bevelled, parallelogram, diamond and others) shaped by style points held as fractions of the
 * frame. MakeRectangle sets the frame, style and colours, then InitPoints(false) seeds the style
 * points and CalcPoints(false) turns them into frame pixels. DragHandle edits through the
 * document's sequence: select, compute and draw the handles, hit one, Click, AdjustShape, then
 * CalcPoints. Handles 0 to 8 are the standard ones in CtrRect, and 9 onward are the style points
 * in StyleCtrRects. Several tests call Draw(nullptr), with no target, before PtInShape or R().
 */
#include "ShapeTestSupport.h"

#include "shapes/ImageRectangle.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kRed = 0x0000FF;  // outline
constexpr TColor kBlue = 0xFF0000; // fill
// The 32-bit forms put alpha in the top byte and red above blue, the reverse of TColor's order.
// Drawn pixels are compared against these.
constexpr TColor32 kRed32 = 0xFFFF0000u;
constexpr TColor32 kBlue32 = 0xFF0000FFu;

std::unique_ptr<TImgRectangle> MakeRectangle(TTestOwner& owner, int style, TRect frame,
                                             bool fill = true, bool outline = true)
{
    auto r = std::make_unique<TImgRectangle>(&owner, 1, nullptr);
    r->SetSRect(frame);
    r->SetStyleId(style);
    r->SetColor(kRed);
    r->SetFillColor(kBlue);
    r->SetIsFill(fill);
    r->SetIsOutline(outline);
    // InitPoints(false) gives the normal starting fractions and true the thumbnail ones.
    // CalcPoints must follow for Points() to hold pixels.
    r->InitPoints(false);
    r->CalcPoints(false);
    r->SetCreating(false);
    return r;
}

// Drags a handle (standard or style point) of a selected rectangle by (dx, dy) picture
// pixels, the way the document does: hit, click, adjust, recalculate.
void DragHandle(TImgRectangle& r, int handle, int dx, int dy)
{
    TBitmap32 screen(400, 400, 0);
    r.Select();
    r.CalcControlPoints();
    r.DrawControlPoint(&screen);
    // Handle numbers from 9 upward index the style-point rectangles starting at 0.
    const TRect hit =
        handle >= 9 ? r.StyleCtrRects()[std::size_t(handle - 9)] : r.CtrRect()[std::size_t(handle)];
    // A hit 3 pixels inside the handle's top-left corner must select exactly this handle before
    // the drag starts.
    ASSERT_TRUE(r.PtInControl(hit.Left + 3, hit.Top + 3));
    ASSERT_EQ(r.CurrentCtrIndex(), handle);
    r.Click();
    r.AdjustShape(0, 0, dx, dy);
    r.CalcPoints(false);
}

TEST(RectangleTest, StylePointsAtCreation)
{
    // RX and RY are the style points' fractions of width and height. For example, the rounded
    // rectangle (1) starts at 0.1 of the width, or 0.16 in a thumbnail, while styles 0 and 2 have
    // no points.
    const struct {
        int Style;
        bool Thumbnail;
        std::vector<float> RX, RY;
    } cases[] = {
        {0, false, {}, {}},
        {1, false, {0.1f}, {0}},
        {1, true, {0.16f}, {0}},
        {2, false, {}, {}},
        {3, false, {0, 0.12f}, {0.12f, 0}},
        {4, false, {0.12f, 0}, {0, 1}},
        {5, false, {0.12f, 1}, {0, 0}},
        {6, false, {0.18f, 0}, {0, 1}},
        {7, false, {0.18f, 1}, {0, 0}},
        {8, false, {0.15f}, {0}},
        {9, false, {0.15f}, {1}},
        {10, false, {0.15f}, {0}},
        {11, false, {0.15f}, {1}},
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        TImgRectangle r(&owner, 1, nullptr);
        r.SetStyleId(c.Style);
        r.InitPoints(c.Thumbnail);
        EXPECT_EQ(r.PointsCount(), int(c.RX.size())) << "style " << c.Style;
        EXPECT_EQ(r.PointsRX(), c.RX) << "style " << c.Style;
        EXPECT_EQ(r.PointsRY(), c.RY) << "style " << c.Style;
    }
}

TEST(RectangleTest, ChangingTheStyleReplacesTheStylePoints)
{
    TTestOwner owner;
    auto r = MakeRectangle(owner, 3, {0, 0, 200, 100});
    ASSERT_EQ(r->PointsCount(), 2);
    // InitPoints has to run again after a style change. The octagon's two points give way to the
    // single point of style 8 at 0.15 * 200 = 30.
    r->SetStyleId(8);
    r->InitPoints(false);
    r->CalcPoints(false);
    ASSERT_EQ(r->PointsCount(), 1);
    EXPECT_EQ(r->Points()[0], (TGPPoint{30, 0}));
}

TEST(RectangleTest, PointsTextHoldsAllXThenAllY)
{
    TTestOwner owner;
    auto r = MakeRectangle(owner, 0, {0, 0, 100, 50});
    // The text lists every X and then every Y, so "10.20" is one point (10, 20), read as the
    // fractions 10 / 100 = 0.1 and 20 / 50 = 0.4.
    r->SetPoints(QStringLiteral("10.20"));
    ASSERT_EQ(r->PointsCount(), 1);
    EXPECT_EQ(r->Points()[0], (TGPPoint{10, 20}));
    EXPECT_FLOAT_EQ(r->PointsRX()[0], 0.1f);
    EXPECT_FLOAT_EQ(r->PointsRY()[0], 0.4f);
    EXPECT_EQ(r->GetPoints(), QStringLiteral("10.20"));
    // Four numbers make two points: X values 5 and 60, then Y values 0 and 50.
    r->SetPoints(QStringLiteral("5.60.0.50"));
    ASSERT_EQ(r->PointsCount(), 2);
    EXPECT_EQ(r->Points()[1], (TGPPoint{60, 50}));
    // An empty text clears the points and is written back empty.
    r->SetPoints(QString());
    EXPECT_EQ(r->PointsCount(), 0);
    EXPECT_EQ(r->GetPoints(), QString());
}

TEST(RectangleTest, BodyHitTestByStyle)
{
    const struct {
        int Style;
        bool Fill;
        TPoint P;
        bool Hit;
    } cases[] = {
        // Plain rectangle (10, 10)-(110, 60), pen 1: filled anywhere inside, unfilled near
        // an edge (within 2 pixels).
        {0, true, {60, 35}, true},
        {0, false, {60, 35}, false},
        {0, false, {60, 12}, true},
        {0, false, {60, 13}, false},
        {0, true, {111, 35}, false},
        // Ellipse 100 x 50: the ring 0.8 < e < 1.2 for an unfilled one.
        {2, false, {60, 12}, true},
        {2, false, {60, 35}, false},
        {2, true, {60, 35}, true},
        {2, true, {11, 11}, false},
        // Parallelogram, top edge shifted right by 15: its cut-off corner misses.
        {8, true, {12, 12}, false},
        {8, true, {12, 58}, true},
        {8, true, {108, 12}, true},
        {8, false, {60, 35}, false},
        {8, false, {60, 11}, true},
        // Rounded rectangle, corner diameter 20: the frame corner is off the arc.
        {1, true, {11, 11}, false},
        {1, true, {60, 35}, true},
        {1, false, {13, 13}, true}, // on the arc: distance ~9.9 from (20, 20)
        {1, false, {60, 11}, true},
        {1, false, {60, 35}, false},
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        auto r = MakeRectangle(owner, c.Style, {10, 10, 110, 60}, c.Fill);
        // Draw with no target runs before the hit test in every case.
        r->Draw(nullptr);
        EXPECT_EQ(r->PtInShape(c.P.X, c.P.Y), c.Hit)
            << "style " << c.Style << " fill " << c.Fill << " at " << c.P.X << "," << c.P.Y;
        if (c.Hit) {
            EXPECT_EQ(r->CurrentCursor(), crSizeAll);
            EXPECT_EQ(r->CurrentCtrIndex(), -1);
        }
    }
}

TEST(RectangleTest, EllipseExamplesAtTheOrigin)
{
    TTestOwner owner;
    // For a 100 x 50 frame, e = ((x - 50) / 50)^2 + ((y - 25) / 25)^2. At (50, 2) that is (23 /
    // 25)^2 = 0.8464, inside the 0.8..1.2 ring. At the centre it is 0, which counts as a hit only
    // when filled.
    auto ring = MakeRectangle(owner, 2, {0, 0, 100, 50}, false);
    EXPECT_TRUE(ring->PtInShape(50, 2)); // e = 0.8464
    EXPECT_FALSE(ring->PtInShape(50, 25));
    auto disc = MakeRectangle(owner, 2, {0, 0, 100, 50}, true);
    EXPECT_TRUE(disc->PtInShape(50, 25));
}

TEST(RectangleTest, RotatedBodyIsHitWhereItIsDrawn)
{
    TTestOwner owner;
    auto r = MakeRectangle(owner, 0, {20, 45, 80, 55}); // a 60 x 10 bar around (50, 50)
    r->SetAngle(90);
    EXPECT_TRUE(r->PtInShape(50, 25)); // the bar now stands upright
    // (25, 50) lay on the bar before the turn, but it is now 25 from the centre across the bar's
    // 10-pixel width, so it misses.
    EXPECT_FALSE(r->PtInShape(25, 50));
}

TEST(RectangleTest, RadiusNeverExceedsHalfTheShorterSide)
{
    TTestOwner owner;
    auto r = MakeRectangle(owner, 1, {0, 0, 100, 60});
    // The radius point starts at 0.1 * 100 = 10, and dragging it 80 right would put it at 90. It
    // is held at 30, half the 60-pixel short side.
    DragHandle(*r, 9, 80, 0); // far beyond the middle
    EXPECT_EQ(r->Points()[0].X, 30);
    r->Draw(nullptr);
    EXPECT_EQ(r->R(), 60); // diameter equals the shorter side

    // Resizing scales the radius with the width but keeps the limit.
    DragHandle(*r, 8, 100, 0); // 200 x 60
    r->Draw(nullptr);
    // Widening to 200 x 60 would double the radius point, but the diameter stays capped at the
    // short side, 60.
    EXPECT_EQ(r->R(), 60);
    auto small = MakeRectangle(owner, 1, {0, 0, 100, 100}); // radius 10
    DragHandle(*small, 8, 100, 0);                          // 200 x 100
    small->Draw(nullptr);
    // A 100 x 100 rounded rectangle starts with radius point 10. Widening to 200 doubles it to 20,
    // a diameter of 40, well under the cap of 100.
    EXPECT_EQ(small->R(), 40);
}

TEST(RectangleTest, ZeroRadiusDrawsAndHitsAsAPlainRectangle)
{
    TTestOwner owner;
    auto r = MakeRectangle(owner, 1, {10, 10, 110, 60}, false);
    // Dragging the radius point 50 left from 10 stops it at 0.
    DragHandle(*r, 9, -50, 0);
    EXPECT_FLOAT_EQ(r->PointsRX()[0], 0.0f);
    TBitmap32 target(130, 80, 0);
    r->Draw(&target);
    EXPECT_EQ(r->R(), 0);
    // With zero radius the corner pixel (10, 10) is outline red and (11, 11) is a hit, just as for
    // style 0.
    EXPECT_EQ(target.Pixel(10, 10), kRed32);
    EXPECT_TRUE(r->PtInShape(11, 11));
}

TEST(RectangleTest, OctagonBevelsStayWithinHalfTheFrame)
{
    TTestOwner owner;
    auto r = MakeRectangle(owner, 3, {0, 0, 100, 50});
    // Moving 100 down from 0.12 * 50 = 6 would overshoot, so RY stops at 0.5, which is 25 pixels.
    DragHandle(*r, 9, 0, 100); // bevel height point far down
    EXPECT_FLOAT_EQ(r->PointsRY()[0], 0.5f);
    // Moving 40 left from 0.12 * 100 = 12 would reach -28, so RX stops at 0.
    DragHandle(*r, 10, -40, 0); // bevel width point left of the frame
    EXPECT_FLOAT_EQ(r->PointsRX()[1], 0.0f);
}

TEST(RectangleTest, ShiftMakesCornerDragsSquare)
{
    const struct {
        int Handle, Dx, Dy;
        TRect Expected;
    } cases[] = {
        {3, 50, -10, {0, 0, 100, 100}}, // 100 x 40 becomes 100 x 100
        {2, 30, 10, {0, -30, 80, 50}},  // 80 x 40: the top edge moves
        {4, 20, 30, {-30, 0, 50, 80}},  // 30 x 80: the left edge moves
    };
    // The moved edges show that handle 3 is bottom-right, 2 top-right and 4 bottom-left. With
    // Shift the longer side wins and the corner opposite the dragged one stays put. For handle 2,
    // 80 x 40 becomes 80 x 80, so the top moves to 50 - 80 = -30.
    for (const auto& c : cases) {
        TTestOwner owner;
        owner.Shift = true;
        auto r = MakeRectangle(owner, 0, {0, 0, 50, 50});
        DragHandle(*r, c.Handle, c.Dx, c.Dy);
        EXPECT_EQ(r->SRect(), c.Expected) << "handle " << c.Handle;
    }
}

struct TPixelCase {
    int Style;
    bool Fill, Outline;
    TPoint P;
    TColor32 Expected;
};

TEST(RectangleTest, PixelsAtEdgesAndCorners)
{
    // Frame (10, 10)-(50, 30): red 1-pixel outline, blue fill, 60 x 40 transparent target.
    const TPixelCase cases[] = {
        {0, true, true, {10, 10}, kRed32},    {0, true, true, {50, 30}, kRed32},
        {0, true, true, {30, 10}, kRed32},    {0, true, true, {50, 20}, kRed32},
        {0, true, true, {30, 20}, kBlue32},   {0, true, true, {9, 20}, 0},
        {0, true, true, {51, 20}, 0},         {0, true, true, {30, 31}, 0},
        {0, true, false, {10, 10}, kBlue32},  {0, true, false, {49, 29}, kBlue32},
        {0, true, false, {50, 20}, 0},        {0, false, true, {30, 20}, 0},
        {2, true, false, {30, 20}, kBlue32},  {2, true, false, {11, 11}, 0},
        {2, true, true, {49, 11}, 0},         {1, true, true, {10, 10}, 0},
        {1, true, true, {30, 10}, kRed32},    {1, true, true, {30, 20}, kBlue32},
        {8, true, false, {11, 11}, 0},        {8, true, false, {13, 28}, kBlue32},
        {8, true, false, {48, 11}, kBlue32},  {8, true, false, {48, 28}, 0},
        {11, true, false, {30, 12}, kBlue32}, {11, true, false, {11, 28}, 0},
        {11, true, false, {48, 28}, 0},
    };
    // With a 1-pixel outline, edges 10 and 50 are both painted, so Right and Bottom are drawn
    // inclusive. Without an outline the fill stops at (49, 29). The rounded style leaves its
    // corner (10, 10) clear.
    for (const auto& c : cases) {
        TTestOwner owner;
        auto r = MakeRectangle(owner, c.Style, {10, 10, 50, 30}, c.Fill, c.Outline);
        TBitmap32 target(60, 40, 0);
        r->Draw(&target);
        EXPECT_EQ(target.Pixel(c.P.X, c.P.Y), c.Expected)
            << "style " << c.Style << " fill " << c.Fill << " outline " << c.Outline << " at "
            << c.P.X << "," << c.P.Y;
    }
}

TEST(RectangleTest, OpacityBecomesAlpha)
{
    TTestOwner owner;
    auto r = MakeRectangle(owner, 0, {0, 0, 20, 20}, true, false);
    r->SetOpacity(128);
    TBitmap32 target(20, 20, 0);
    r->Draw(&target);
    // On a transparent target the pixel is stored with alpha 0x80 and blue still at full 0xFF, not
    // scaled by the alpha.
    EXPECT_EQ(target.Pixel(10, 10), 0x800000FFu);
}

TEST(RectangleTest, RotatedDrawingStaysWithinTheRotatedBounds)
{
    for (int style : {0, 1, 3, 9}) {
        TTestOwner owner;
        auto r = MakeRectangle(owner, style, {20, 40, 80, 60});
        r->SetAngle(30);
        TBitmap32 target(100, 100, 0);
        r->Draw(&target);
        // The turn leaves the 60 x 20 frame's area at 1200 pixels, so over 600 painted pixels
        // means most of it was drawn, even for styles that cut corners.
        const TRect b = r->RotateRect();
        int drawn = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                if (AlphaComponent(target.Pixel(x, y)) == 0) continue;
                ++drawn;
                EXPECT_TRUE(x >= b.Left - 2 && x <= b.Right + 2 && y >= b.Top - 2 &&
                            y <= b.Bottom + 2)
                    << "style " << style << " at " << x << "," << y;
            }
        EXPECT_GT(drawn, 600) << "style " << style;
        // DrawBounds must enclose the turned bounds and reach strictly past their right and
        // bottom.
        const TRect draw = r->DrawBounds();
        EXPECT_TRUE(draw.Left <= b.Left && draw.Right > b.Right && draw.Top <= b.Top &&
                    draw.Bottom > b.Bottom);
    }
    // The upright bar of a quarter turn.
    TTestOwner owner;
    auto bar = MakeRectangle(owner, 0, {20, 45, 80, 55}, true, false);
    bar->SetAngle(90);
    TBitmap32 target(100, 100, 0);
    bar->Draw(&target);
    EXPECT_EQ(target.Pixel(50, 25), kBlue32);
    EXPECT_EQ(target.Pixel(25, 50), 0u);
}

TEST(RectangleTest, DiamondHandlesFollowTheStylePoints)
{
    TTestOwner owner;
    // Here screen x = picture x * 2 + 10, and the handle positions below follow that mapping.
    owner.ScaleValue = 2;
    owner.OffsetX = 10;
    auto r = MakeRectangle(owner, 5, {0, 0, 100, 50});
    TBitmap32 screen(400, 400, 0);
    r->Select();
    r->CalcControlPoints();
    r->DrawControlPoint(&screen);
    // Point 0 at (12, 0) -> screen (34, 0); point 1 at (100, 0) -> (210, 0).
    EXPECT_EQ(r->StyleCtrRects()[0], (TRect{30, -4, 39, 5}));
    EXPECT_EQ(r->StyleCtrRects()[1], (TRect{206, -4, 215, 5}));
    EXPECT_EQ(screen.Pixel(34, 2), 0xFFFEFE00u);
    ASSERT_TRUE(r->PtInControl(34, 0));
    // A hit on the first style point reports handle 9 and the hand cursor rather than a resize
    // cursor.
    EXPECT_EQ(r->CurrentCtrIndex(), 9);
    EXPECT_EQ(r->CurrentCursor(), crHandPoint);
}

} // namespace
