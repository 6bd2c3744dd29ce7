/*
 * Tests the four-point line shape with its arrow heads and dots: the outline and end-table
 * helpers, where each line type places its inner points, handle drags with and without Shift,
 * drawn pixels, hit testing by type and pen style, moving, and the row round trip. MakeLine builds
 * a finished line by drag-creation. DragHandle repeats the document's order of select, compute
 * handles, draw them, hit, click, adjust and recompute points.
 */
#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ArrowHeads.h"
#include "shapes/ImageLine.h"
#include "shapes/VectorPath.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kRed = 0x0000FF;

// Creates by a drag from P1 to P4 with its bounding rectangle, then ends creation. Pen 1 and
// triangle heads are used unless given, and every line is red and of kind shArrow.
std::unique_ptr<TImgLine> MakeLine(TTestOwner& owner, int lineType, int endType, TPoint p1,
                                   TPoint p4, int width = 1, int arrowType = atTriangle)
{
    auto line = std::make_unique<TImgLine>(&owner, 1, nullptr, shArrow);
    line->SetColor(kRed);
    line->SetOutWidth(width);
    line->SetLineType(lineType);
    line->SetEndType(endType);
    line->SetArrowType(arrowType);
    line->DragCreate(p1.X, p1.Y, p4.X, p4.Y, RectFromPoints(p1.X, p1.Y, p4.X, p4.Y), false);
    line->SetCreating(false);
    return line;
}

// Selects the line, shows its handles and drags handle i by (dx, dy), as the document does.
void DragHandle(TImgLine& line, int i, int dx, int dy)
{
    TBitmap32 screen(300, 300, 0);
    line.Select();
    line.CalcControlPoints();
    line.DrawControlPoint(&screen);
    const TRect r = line.CtrRect()[std::size_t(i)];
    // An ASSERT in a void helper only leaves the helper. The calling test goes on, so a missed
    // handle shows as a failure here followed by the caller's own checks.
    ASSERT_TRUE(line.PtInControl(r.Left + 3, r.Top + 3)) << "handle " << i;
    ASSERT_EQ(line.CurrentCtrIndex(), i);
    line.Click();
    // The drag is passed as a move from (0, 0) to (dx, dy), then the points are recomputed from
    // the adjusted handle.
    line.AdjustShape(0, 0, dx, dy);
    line.CalcPoints(false);
}

// Any alpha above zero counts, so antialiased edge pixels are painted too.
bool Painted(const TBitmap32& b, int x, int y) { return AlphaComponent(b.Pixel(x, y)) > 0; }

TEST(LineTest, PointTowardNeverOvershoots)
{
    // The result lies the given distance back from the second point toward the first and stops at
    // the first: 4 back from (10, 0) is (6, 0), and 25 back is (0, 0).
    EXPECT_EQ(PointToward({0, 0}, {10, 0}, 4), QPointF(6, 0));
    EXPECT_EQ(PointToward({0, 0}, {10, 0}, 10), QPointF(0, 0));
    EXPECT_EQ(PointToward({0, 0}, {10, 0}, 25), QPointF(0, 0));
    EXPECT_EQ(PointToward({5, 5}, {5, 5}, -3), QPointF(5, 5)); // no length: no direction
}

TEST(LineTest, HeadOutlines)
{
    // Triangle raised to 9: 9 long, 9 wide.
    const std::vector<QPointF> t = ArrowHead({0, 0}, {20, 0}, 4);
    // Worked: the triangle's base lies at x = 20 - 9 = 11. The notched head's base is at 20 - 15 =
    // 5 and its notch at 20 - 8 = 12.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1], QPointF(20, 0));
    EXPECT_NEAR(t[0].x(), 11, 1e-9);
    EXPECT_NEAR(std::abs(t[0].y() - t[2].y()), 9, 1e-9);
    // Notched, pen 3: 15 long, its notch round(7.5) = 8 behind the tip.
    const std::vector<QPointF> n = ArrowHeadNotched({0, 0}, {20, 0}, 15);
    ASSERT_EQ(n.size(), 4u);
    EXPECT_NEAR(n[0].x(), 5, 1e-9);
    EXPECT_NEAR(n[3].x(), 12, 1e-9);
    EXPECT_NEAR(n[3].y(), 0, 1e-9);
    // Open: corner, tip, corner, foot, inner tip (2w behind the tip), foot; both arms about
    // equally thick.
    const std::vector<QPointF> o = ArrowHeadOpen({0, 0}, {40, 0}, 6, 15);
    ASSERT_EQ(o.size(), 6u);
    EXPECT_EQ(o[4], QPointF(34, 0));
    EXPECT_NEAR(o[3].y(), -o[5].y(), 1e-9);
    EXPECT_NEAR(QLineF(o[2], o[3]).length(), QLineF(o[0], o[5]).length(), 1e-9);
}

TEST(LineTest, EndTypesByLineType)
{
    // The same end type means different ends per line type. End 3 puts heads at both ends of type
    // 0 but a head and a start dot on type 1, end 4 does the reverse, and on type 2 end 3 adds
    // nothing at either end.
    const struct {
        int LineType, EndType;
        bool Nothing, HeadStart, HeadEnd, HeadMiddle, DotStart, DotEnd;
    } cases[] = {
        {0, 0, false, false, false, false, false, false},
        {0, 3, false, true, true, false, false, false},
        {0, 4, false, false, true, false, true, false},
        {0, 8, false, false, false, true, true, true},
        {1, 1, true, false, false, false, false, false},
        {1, 3, false, false, true, false, true, false},
        {1, 4, false, true, true, false, false, false},
        {1, 7, true, false, false, false, false, false},
        {2, 0, false, false, true, false, false, false},
        {2, 3, false, false, false, false, false, false},
        {3, 1, false, false, true, false, true, false},
        {3, 5, false, false, false, false, true, true},
        {3, 6, true, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const TLineEnds e = LineEndsOf(c.LineType, c.EndType);
        EXPECT_EQ(e.Nothing, c.Nothing) << c.LineType << "/" << c.EndType;
        EXPECT_EQ(e.HeadStart, c.HeadStart) << c.LineType << "/" << c.EndType;
        EXPECT_EQ(e.HeadEnd, c.HeadEnd) << c.LineType << "/" << c.EndType;
        EXPECT_EQ(e.HeadMiddle, c.HeadMiddle) << c.LineType << "/" << c.EndType;
        EXPECT_EQ(e.DotStart, c.DotStart) << c.LineType << "/" << c.EndType;
        EXPECT_EQ(e.DotEnd, c.DotEnd) << c.LineType << "/" << c.EndType;
    }
}

TEST(LineTest, InnerPointsAndFrameByLineType)
{
    // Type 0 puts P2 and P3 at a quarter and three quarters of the way, and type 3 puts P3 at the
    // midpoint. Type 2 runs its middle segment across the longer side, so 100 wide by 40 tall
    // gives a vertical middle at x = 50. Frames end one past the extreme points.
    const struct {
        int LineType;
        TPoint P1, P4, P2, P3;
        TRect Frame;
    } cases[] = {
        {0, {0, 0}, {100, 0}, {25, 0}, {75, 0}, {0, 0, 101, 1}},
        {3, {0, 0}, {100, 0}, {25, 0}, {50, 0}, {0, 0, 101, 1}},
        {2, {0, 0}, {100, 40}, {50, 0}, {50, 40}, {0, 0, 101, 41}},
        {2, {0, 0}, {40, 100}, {0, 50}, {40, 50}, {0, 0, 41, 101}},
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        auto line = MakeLine(owner, c.LineType, 0, c.P1, c.P4);
        EXPECT_EQ(line->Point(2), c.P2) << "type " << c.LineType;
        EXPECT_EQ(line->Point(3), c.P3) << "type " << c.LineType;
        EXPECT_EQ(line->SRect(), c.Frame) << "type " << c.LineType;
    }
    // A curve's frame holds its drawn outline: the curve bulges beyond its end points.
    TTestOwner owner;
    auto curve = MakeLine(owner, ltBezier, 0, {10, 50}, {110, 50}, 3);
    curve->SetPoint(2, {30, 10});
    curve->SetPoint(3, {90, 10});
    curve->CalcRect();
    // Worked: this cubic's midpoint y is (50 + 3 * 10 + 3 * 10 + 50) / 8 = 20, below its control
    // points at y = 10. The frame's Left of 9 lies one pixel outside the first end point because
    // the pen's width is counted.
    EXPECT_EQ(curve->SRect().Left, 9);
    EXPECT_LT(curve->SRect().Top, 22); // the curve's top is at y = 20
    EXPECT_GE(curve->SRect().Top, 18);
}

TEST(LineTest, CurvesAndBendsKeepTheirInnerPointsUnlessForced)
{
    TTestOwner owner;
    auto curve = MakeLine(owner, ltBezier, 0, {0, 0}, {100, 0});
    curve->SetPoint(2, {20, 40});
    DragHandle(*curve, 4, 0, 20);
    EXPECT_EQ(curve->Point(2), (TPoint{20, 40}));
    // A new line type places them anew.
    EXPECT_TRUE(curve->SetKindProperty(QStringLiteral("LineType"), ltBent));
    // After the drag P4 is at (100, 20), so the bent line's P3 goes to the midpoint of (0,
    // 0)-(100, 20).
    EXPECT_EQ(curve->Point(3), (TPoint{50, 10}));
}

TEST(LineTest, ConnectorMiddleKeepsItsOffsetUntilAnEndMoves)
{
    TTestOwner owner;
    // Wider than tall, so the middle segment is vertical at x = (10 + 110) / 2 = 60, and its
    // handle sits at its centre (60, 30). Handle 3 is not shown for this type.
    auto c = MakeLine(owner, ltConnector, 0, {10, 10}, {110, 50});
    // Vertical middle segment at x = 60: its middle handle moves it sideways.
    c->Select();
    c->CalcControlPoints();
    TBitmap32 screen(300, 300, 0);
    c->DrawControlPoint(&screen);
    EXPECT_TRUE(c->CtrRect()[3].IsEmpty());
    ASSERT_TRUE(c->PtInControl(60, 30));
    EXPECT_EQ(c->CurrentCursor(), crSizeWE);
    DragHandle(*c, 2, 25, 7);
    // Only the sideways part of the drag counts: both middle points move to x = 85 and keep their
    // y.
    EXPECT_EQ(c->Point(2), (TPoint{85, 10}));
    EXPECT_EQ(c->Point(3), (TPoint{85, 50}));
    DragHandle(*c, 4, 0, 10); // an end moves: the middle is centred again
    // P4 goes to (110, 60), the middle returns to x = 60, and its lower point follows to y = 60.
    EXPECT_EQ(c->Point(2), (TPoint{60, 10}));
    EXPECT_EQ(c->Point(3), (TPoint{60, 60}));
}

TEST(LineTest, ShiftKeepsDraggedEndsLevel)
{
    TTestOwner owner;
    owner.Shift = true;
    auto line = MakeLine(owner, ltStraight, 0, {0, 0}, {100, 10});
    DragHandle(*line, 4, 0, 20); // to (100, 30): 30 < 100, so horizontal
    EXPECT_EQ(line->Point(4), (TPoint{100, 0}));
    auto bent = MakeLine(owner, ltBent, 0, {0, 0}, {100, 0}); // P3 at (50, 0)
    DragHandle(*bent, 1, 40, 60);                             // to (40, 60): vertical
    // The offset from P3 = (50, 0) is (-10, 60), mostly vertical, so x is set to P3's 50.
    EXPECT_EQ(bent->Point(1), (TPoint{50, 60}));
}

TEST(LineTest, PixelsAtTipsHeadsAndDots)
{
    // Lines along y = 20 from x = 10 to x = 60, pen 3 unless said otherwise.
    const struct {
        int EndType, ArrowType, Width;
        TPoint P;
        bool Drawn;
    } cases[] = {
        {2, atTriangle, 3, {60, 20}, true},  // the tip
        {2, atTriangle, 3, {62, 20}, false}, // nothing beyond it
        {2, atTriangle, 3, {50, 24}, true},  // near the base of the triangle (12 long)
        {2, atNotched, 3, {46, 23}, false},  // the notch
        {2, atNotched, 3, {48, 25}, true},   // a barb
        {2, atOpen, 3, {47, 22}, false},     // inside the V
        {2, atOpen, 3, {50, 24}, true},      // an arm
        {3, atTriangle, 3, {10, 20}, true},  // the tip at the start
        {0, atTriangle, 3, {60, 23}, false}, // a plain line has no head
        {6, atTriangle, 3, {31, 24}, true},  // head in the middle, tip at x = 41
        {6, atTriangle, 3, {60, 23}, false},
        {1, atTriangle, 4, {10, 23}, true}, // dot of 8 at the start
        {1, atTriangle, 4, {10, 25}, false},
        {5, atTriangle, 1, {60, 22}, true}, // dot of 5 at the end
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        auto line =
            MakeLine(owner, ltStraight, c.EndType, {10, 20}, {60, 20}, c.Width, c.ArrowType);
        TBitmap32 target(80, 40, 0);
        line->Draw(&target);
        EXPECT_EQ(Painted(target, c.P.X, c.P.Y), c.Drawn)
            << "end " << c.EndType << " arrow " << c.ArrowType << " at " << c.P.X << "," << c.P.Y;
    }
}

TEST(LineTest, DotSizesFollowThePenWidth)
{
    const struct {
        // The dot is four wider than the pen (1 gives 5, 4 gives 8). Its top is 20 minus half the
        // diameter rounded up: 17 for 5 and 6, 16 for 7 and 8.
        int Width, Diameter, Top;
    } cases[] = {{1, 5, 17}, {2, 6, 17}, {3, 7, 16}, {4, 8, 16}};
    for (const auto& c : cases) {
        TTestOwner owner;
        auto line = MakeLine(owner, ltStraight, 1, {10, 20}, {60, 20}, c.Width);
        const QRectF box = line->Figure().Path().boundingRect();
        EXPECT_DOUBLE_EQ(box.height(), c.Diameter) << "width " << c.Width;
        EXPECT_DOUBLE_EQ(box.top(), c.Top) << "width " << c.Width;
    }
    // A thin arrow's head is 9 wide at least and ends at the tip.
    TTestOwner owner;
    auto arrow = MakeLine(owner, ltStraight, 2, {10, 20}, {60, 20}, 1);
    const QRectF head = arrow->Figure().Path().boundingRect();
    // Pen 1 alone would not reach 9, the least head width also seen in HeadOutlines.
    EXPECT_NEAR(head.height(), 9, 1e-6);
    EXPECT_NEAR(head.right(), 60, 1e-6);
}

TEST(LineTest, ACurveWithEndTypeOneDrawsNothing)
{
    TTestOwner owner;
    auto curve = MakeLine(owner, ltBezier, 1, {10, 10}, {60, 30}, 3);
    TBitmap32 target(80, 40, 0);
    curve->Draw(&target);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_FALSE(Painted(target, x, y));
    // Nothing is hit on its body either, not only nothing drawn.
    EXPECT_FALSE(curve->PtInShape(35, 20));
}

TEST(LineTest, BodyHitByLineType)
{
    // For pen 3 the reach is 3 div 2 + 1 = 2, so y = 22 hits and 23 does not.
    const struct {
        int LineType, Width, PenStyle;
        TPoint P1, P4, P;
        bool Hit;
    } cases[] = {
        // Level lines are hit within w div 2 + 1 anywhere, even outside their frame.
        {0, 3, 0, {10, 20}, {60, 20}, {30, 22}, true},
        {0, 3, 0, {10, 20}, {60, 20}, {30, 23}, false},
        // A nearly level thick line only inside its frame, one pixel taller than its ends.
        {0, 5, 0, {10, 20}, {60, 21}, {30, 21}, true},
        {0, 5, 0, {10, 20}, {60, 21}, {30, 22}, false},
        {0, 1, 0, {10, 10}, {60, 60}, {35, 36}, true},
        {0, 1, 0, {10, 10}, {60, 60}, {35, 40}, false},
        // Connector (10, 10)-(60, 10)-(60, 50)-(110, 50).
        {2, 1, 0, {10, 10}, {110, 50}, {61, 30}, true},
        {2, 1, 0, {10, 10}, {110, 50}, {30, 30}, false},
        // Bent line (10, 10)-(60, 35)-(110, 60), straight at creation.
        {3, 1, 0, {10, 10}, {110, 60}, {85, 48}, true},
        {3, 1, 0, {10, 10}, {110, 60}, {85, 40}, false},
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        // Connectors get end type 3, which on type 2 adds no head or dot by the end table, so only
        // the body can be hit.
        auto line = MakeLine(owner, c.LineType, c.LineType == 2 ? 3 : 0, c.P1, c.P4, c.Width);
        line->SetPenStyle(c.PenStyle);
        EXPECT_EQ(line->PtInShape(c.P.X, c.P.Y), c.Hit)
            << "type " << c.LineType << " at " << c.P.X << "," << c.P.Y;
    }
}

TEST(LineTest, DashedCurveIsHitOnItsDashesOnly)
{
    // The control points lie on y = 50, so the curve is straight along it. Solid, all 180 x
    // positions hit; dashed, only those on dashes. Six pixels off the line misses at pen 4 in both
    // styles.
    for (int penStyle : {0, 1}) {
        TTestOwner owner;
        auto curve = MakeLine(owner, ltBezier, 0, {10, 50}, {210, 50}, 4);
        curve->SetPoint(2, {70, 50});
        curve->SetPoint(3, {150, 50});
        curve->SetPenStyle(penStyle);
        curve->CalcRect();
        int hits = 0;
        for (int x = 20; x < 200; ++x)
            if (curve->PtInShape(x, 50)) ++hits;
        if (penStyle == 0)
            EXPECT_EQ(hits, 180);
        else
            EXPECT_TRUE(hits > 90 && hits < 170) << hits; // dashes 12 long, gaps 4
        EXPECT_FALSE(curve->PtInShape(100, 56));
    }
}

TEST(LineTest, MovingMovesEveryPointAndTheFrame)
{
    TTestOwner owner;
    auto line = MakeLine(owner, ltConnector, 0, {10, 10}, {110, 50});
    ASSERT_TRUE(line->PtInShape(60, 30));
    line->Click();
    line->MoveShape(60, 30, 65, 33);
    // Worked: the move from (60, 30) to (65, 33) adds (5, 3), so P4 goes to (115, 53) and the
    // frame ends one past it at 116 and 54.
    EXPECT_EQ(line->Point(1), (TPoint{15, 13}));
    EXPECT_EQ(line->Point(3), (TPoint{65, 53}));
    EXPECT_EQ(line->SRect(), (TRect{15, 13, 116, 54}));
    line->MoveShape(60, 30, 70, 30); // the anchor followed the mouse
    // After the first move the anchor is (65, 33), so this call moves by (5, -3) and takes P4 to
    // (120, 50).
    EXPECT_EQ(line->Point(4), (TPoint{120, 50}));
}

TEST(LineTest, RowsKeepEveryStyle)
{
    for (int lineType = 0; lineType <= 3; ++lineType) {
        for (int endType = 0; endType <= 8; ++endType) {
            TTestOwner owner;
            // Every line type meets every end type, arrow types cycle 0 to 2, and an inner point
            // at a negative y checks that signed coordinates survive the row.
            auto line = MakeLine(owner, lineType, endType, {10, 20}, {90, 70}, 2, endType % 3);
            line->SetPoint(2, {30, -5});
            TRow row;
            line->WriteToRow(row);
            TImgLine back(&owner, 1, nullptr, shArrow);
            back.ReadFromRow(row);
            for (int i = 1; i <= 4; ++i)
                EXPECT_EQ(back.Point(i), line->Point(i)) << lineType << "/" << endType;
            EXPECT_EQ(back.LineType(), lineType);
            EXPECT_EQ(back.EndType(), endType);
            EXPECT_EQ(back.ArrowType(), endType % 3);
            EXPECT_EQ(back.SRect(), line->SRect());
        }
    }
    // Out-of-range types from a damaged row are brought into range.
    TTestOwner owner;
    TRow row;
    // Thirty-six empty cells, three of them set to an out-of-range type, a negative type and a
    // number beyond int. The result is then drawn and framed, with no expectation beyond
    // completing.
    for (int i = 0; i < 36; ++i)
        row.AddItem(QString());
    row.Items(9)->SetText(QStringLiteral("7"));
    row.Items(35)->SetText(QStringLiteral("-4"));
    row.Items(25)->SetText(QStringLiteral("99999999999"));
    TImgLine damaged(&owner, 1, nullptr, shLine);
    damaged.ReadFromRow(row);
    EXPECT_EQ(damaged.ArrowType(), atOpen);
    EXPECT_EQ(damaged.LineType(), ltStraight);
    TBitmap32 target(10, 10, 0);
    damaged.Draw(&target);
    damaged.CalcRect();
}

} // namespace
