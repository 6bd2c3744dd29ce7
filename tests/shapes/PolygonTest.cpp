/*
 * Tests the polygon object: figures generated from a frame (regular polygons, stars, a diamond),
 * figures built from clicked points, vertex dragging, drawing, hit tests, and writing to and
 * reading from a row. MakePolygon follows the document's creation sequence: style and colours,
 * DragCreate over the frame, CalcPoints(true), SetCreating(false), then CalcRect. DragVertex
 * follows its editing sequence: select, compute and draw the handles, hit one, Click, AdjustShape,
 * then CalcPoints(false) and CalcRect. Radius and Direction measure a vertex against PointCenter,
 * so generated figures can be checked within a rounding tolerance.
 */
#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ImagePolygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// TColor keeps red in the low byte, so this value is red and 0xFF0000 is blue.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// A polygon of the figure dragged out over frame, as the document creates it.
std::unique_ptr<TImgPolygon> MakePolygon(TTestOwner& owner, int figure, TRect frame,
                                         bool fill = false)
{
    auto polygon = std::make_unique<TImgPolygon>(&owner, 1, nullptr);
    polygon->SetStyleId(figure);
    polygon->SetColor(kRed);
    polygon->SetFillColor(kBlue);
    polygon->SetIsFill(fill);
    polygon->SetAntialias(false);
    // The drag ends on the frame's last inside pixel (Right - 1, Bottom - 1), while the frame
    // itself is passed whole.
    polygon->DragCreate(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1, frame, false);
    // CalcPoints(true) builds the vertices of a generated figure. Clicked figures get none at this
    // point, as the previews test shows.
    polygon->CalcPoints(true);
    polygon->SetCreating(false);
    // CalcRect then fits the frame to the vertices' bounds, which the triangle test checks.
    polygon->CalcRect();
    return polygon;
}

double Radius(const TImgPolygon& p, int i) { return PointDistance(p.PointCenter(), p.Point(i)); }

double Direction(const TImgPolygon& p, int i)
{
    const TPoint v = p.Point(i), c = p.PointCenter();
    return PointDirection(v.X, v.Y, c.Y, c.X);
}

// Selects the polygon, shows its handles and drags vertex i by (dx, dy) as the document does.
void DragVertex(TImgPolygon& polygon, int i, int dx, int dy)
{
    TBitmap32 screen(300, 300, 0);
    polygon.Select();
    polygon.CalcControlPoints();
    polygon.DrawControlPoint(&screen);
    // Vertex handles are numbered like the vertices, so the index has to be a handle that exists.
    ASSERT_LT(std::size_t(i), polygon.CtrRect().size());
    const TRect r = polygon.CtrRect()[std::size_t(i)];
    // The handle is hit 3 pixels inside its top-left corner, and exactly this vertex must then
    // become the current handle.
    ASSERT_TRUE(polygon.PtInControl(r.Left + 3, r.Top + 3)) << "vertex " << i;
    ASSERT_EQ(polygon.CurrentCtrIndex(), i);
    polygon.Click();
    // The drag is given as a move from (0, 0) to (dx, dy).
    polygon.AdjustShape(0, 0, dx, dy);
    polygon.CalcPoints(false);
    polygon.CalcRect();
}

// Every target here starts fully transparent (0), so any alpha at all means the pixel was painted.
bool Painted(const TBitmap32& b, int x, int y) { return AlphaComponent(b.Pixel(x, y)) > 0; }

TEST(PolygonTest, GeneratedFiguresForEveryCountAndRatio)
{
    struct TCase {
        int Figure;
        int Count;
        double Start;      // direction of vertex 0
        double InnerRatio; // 1 for regular polygons
    };
    // Count is the number of vertices, so an n-point star has 2n. Even vertices lie at radius 50
    // and odd ones at 50 * ratio: 20 for ratio 0.4, and 12.5 rounded to 13 for the three-point
    // star.
    const TCase cases[] = {
        {pfTriangle, 3, 30, 1}, {pfSquare, 4, 45, 1},   {pfPentagon, 5, 342, 1},
        {pfHexagon, 6, 0, 1},   {pfHeptagon, 7, 36, 1}, {pfOctagon, 8, 45, 1},
        {pfStar3, 6, 30, 0.25}, {pfStar4, 8, 0, 0.4},   {pfStar5, 10, 18, 0.4},
        {pfStar6, 12, 0, 0.4},  {pfStar7, 14, 0, 0.4},  {pfStar8, 16, 0, 0.4},
    };
    TTestOwner owner;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Figure);
        // A 100 x 100 frame: radius 50 about (50, 50).
        auto p = MakePolygon(owner, c.Figure, {0, 0, 100, 100});
        ASSERT_EQ(p->PointCount(), c.Count);
        EXPECT_EQ(p->PointCenter(), (TPoint{50, 50}));
        // Vertices are whole pixels, so the direction may be off by a degree and the radius by
        // 0.75 pixel.
        EXPECT_NEAR(Direction(*p, 0), c.Start, 1.0);
        for (int i = 0; i < c.Count; ++i) {
            const double r = i % 2 != 0 ? std::round(50 * c.InnerRatio) : 50;
            EXPECT_NEAR(Radius(*p, i), r, 0.75) << "vertex " << i;
        }
    }
}

TEST(PolygonTest, TrianglePointsStraightUp)
{
    TTestOwner owner;
    auto p = MakePolygon(owner, pfTriangle, {0, 0, 100, 100});
    // Radius 50 about (50, 50): x = 50 ± 50 * cos 30, about 93.3 and 6.7, and y = 50 + 50 * sin 30
    // = 75. The apex sits at y = 50 - 50 = 0.
    EXPECT_EQ(p->Point(0), (TPoint{93, 75}));
    EXPECT_EQ(p->Point(1), (TPoint{7, 75}));
    EXPECT_EQ(p->Point(2), (TPoint{50, 0}));
    // The frame becomes the bounds of the vertices.
    EXPECT_EQ(p->SRect(), (TRect{7, 0, 93, 75}));
}

TEST(PolygonTest, DiamondThroughTheMidpointsKeepsItsFrame)
{
    TTestOwner owner;
    // The diamond's vertices are the midpoints of the sides of the frame (10..50) x (20..40), so
    // their bounds are the frame itself.
    auto p = MakePolygon(owner, pfDiamond, {10, 20, 50, 40});
    ASSERT_EQ(p->PointCount(), 4);
    EXPECT_EQ(p->Point(0), (TPoint{10, 30}));
    EXPECT_EQ(p->Point(1), (TPoint{30, 20}));
    EXPECT_EQ(p->Point(2), (TPoint{50, 30}));
    EXPECT_EQ(p->Point(3), (TPoint{30, 40}));
    EXPECT_EQ(p->SRect(), (TRect{10, 20, 50, 40}));
    // Its left vertex dragged past the right one turns the frame inside out until the
    // document sets it right.
    DragVertex(*p, 0, 60, 0);
    // Vertex 0 moves by 60 from (10, 30) to (70, 30), and the frame's left edge follows it to 70
    // while the right edge stays at 50.
    EXPECT_EQ(p->SRect().Left, 70);
    EXPECT_EQ(p->Point(0), (TPoint{70, 30}));
    EXPECT_EQ(NormalizeRect(p->SRect()), (TRect{50, 20, 70, 40}));
}

TEST(PolygonTest, ClickedPointsSkipRepeats)
{
    TTestOwner owner;
    TImgPolygon p(&owner, 1, nullptr);
    // Only a point equal to the last one is skipped, so the second (10, 10) is dropped and the
    // fourth is kept.
    p.AddNewPoint(10, 10);
    p.AddNewPoint(10, 10);
    p.AddNewPoint(40, 10);
    p.AddNewPoint(10, 10); // not a repeat of the last one
    EXPECT_EQ(p.PointCount(), 3);
    // Clicked vertices stay as they are whatever CalcPoints is asked.
    p.CalcPoints(true);
    EXPECT_EQ(p.PointCount(), 3);
}

TEST(PolygonTest, ClickedFiguresShowASampleInPreviews)
{
    TTestOwner owner;
    for (int figure : {int(pfClicked), int(pfPolyline)}) {
        auto p = MakePolygon(owner, figure, {0, 0, 100, 50});
        // A clicked figure dragged out over a frame has no vertices until a preview asks for them.
        EXPECT_EQ(p->PointCount(), 0);
        // InitPoints(true) supplies five sample vertices whose bounds fill the whole 100 x 50
        // frame.
        p->InitPoints(true);
        EXPECT_EQ(p->PointCount(), 5);
        p->CalcRect();
        EXPECT_EQ(p->SRect(), (TRect{0, 0, 100, 50}));
        p->InitPoints(true); // vertices already there stay
        EXPECT_EQ(p->PointCount(), 5);
    }
    // Generated figures keep theirs.
    auto star = MakePolygon(owner, pfStar5, {0, 0, 100, 100});
    // The vertices are compared as their text form from before and after.
    const QString before = star->GetPoints();
    star->InitPoints(true);
    EXPECT_EQ(star->GetPoints(), before);
}

TEST(PolygonTest, DraggingAStarVertex)
{
    TTestOwner owner;
    auto p = MakePolygon(owner, pfStar5, {0, 0, 200, 200});
    ASSERT_EQ(p->PointCount(), 10);
    std::vector<TPoint> outer;
    for (int i = 0; i < 10; i += 2)
        outer.push_back(p->Point(i));
    // Vertex 3 (an inner one) dragged outward: the inner radius grows, the outer points
    // stay where they were.
    const TPoint v3 = p->Point(3);
    // The drag is the unit vector from the centre (100, 100) to vertex 3, scaled to 20 pixels and
    // rounded half to even, so it points straight outward.
    const double dx = v3.X - 100.0, dy = v3.Y - 100.0, len = std::hypot(dx, dy);
    const int mx = RoundHalfEven(dx / len * 20), my = RoundHalfEven(dy / len * 20);
    DragVertex(*p, 3, mx, my);
    ASSERT_EQ(p->PointCount(), 10);
    // The inner radius of a 200 x 200 five-point star is 100 * 0.4 = 40, and 20 pixels outward
    // makes it 60. Every odd (inner) vertex follows the dragged one.
    EXPECT_NEAR(Radius(*p, 1), 60, 1.0);
    for (int i = 1; i < 10; i += 2)
        EXPECT_NEAR(Radius(*p, i), Radius(*p, 1), 1.0);
    for (int i = 0; i < 10; i += 2) {
        bool kept = false;
        for (const TPoint& o : outer)
            kept = kept || PointDistance(o, p->Point(i)) <= 2.5f;
        EXPECT_TRUE(kept) << "outer vertex " << i;
    }
}

TEST(PolygonTest, DraggingAHexagonVertexTurnsAndScalesIt)
{
    TTestOwner owner;
    auto p = MakePolygon(owner, pfHexagon, {0, 0, 100, 100});
    ASSERT_EQ(p->Point(0), (TPoint{100, 50}));
    DragVertex(*p, 0, 0, 50); // to (100, 100): 45 degrees, radius about 70.7
    ASSERT_EQ(p->PointCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(Radius(*p, i), 70.7, 1.0);
    // The whole regular figure turns and scales, and the dragged vertex lands exactly on the
    // pointer.
    EXPECT_EQ(p->Point(0), (TPoint{100, 100}));
    // A clicked polygon's vertex just moves.
    TImgPolygon c(&owner, 2, nullptr);
    c.AddNewPoint(10, 10);
    c.AddNewPoint(60, 10);
    c.AddNewPoint(30, 50);
    c.SetCreating(false);
    c.CalcRect();
    DragVertex(c, 2, 5, 10);
    EXPECT_EQ(c.Point(2), (TPoint{35, 60}));
    EXPECT_EQ(c.Point(0), (TPoint{10, 10}));
    // After vertex 2 reaches (35, 60), the frame is the vertices' bounds: x 10..60 and y 10..60.
    EXPECT_EQ(c.SRect(), (TRect{10, 10, 60, 60}));
}

TEST(PolygonTest, DrawingFilledOutlinedAndOpen)
{
    struct TCase {
        int Figure;
        bool Fill;
        TPoint Painted;
        TPoint Clear;
    };
    // The clicked triangle (10,10) (60,10) (10,60); its closing edge is the left side.
    const TCase cases[] = {
        {pfClicked, false, {10, 35}, {20, 20}},  // outline only: the inside is clear
        {pfClicked, true, {20, 20}, {50, 50}},   // filled inside, clear beyond the hypotenuse
        {pfPolyline, false, {30, 10}, {10, 35}}, // open: no closing edge
    };
    TTestOwner owner;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Figure);
        TImgPolygon p(&owner, 1, nullptr);
        p.SetStyleId(c.Figure);
        p.SetColor(kRed);
        p.SetIsFill(c.Fill);
        p.SetAntialias(false);
        for (TPoint v : {TPoint{10, 10}, TPoint{60, 10}, TPoint{10, 60}})
            p.AddNewPoint(v.X, v.Y);
        p.SetCreating(false);
        p.CalcRect();
        TBitmap32 b(80, 80, 0);
        // Antialiasing is off, so edge pixels are exact and each probe point is either painted or
        // clear.
        p.Draw(&b);
        EXPECT_TRUE(Painted(b, c.Painted.X, c.Painted.Y));
        EXPECT_FALSE(Painted(b, c.Clear.X, c.Clear.Y));
    }
}

TEST(PolygonTest, RubberBandWhileClicking)
{
    TTestOwner owner;
    TImgPolygon p(&owner, 1, nullptr);
    p.SetColor(kRed);
    p.SetIsFill(true);
    p.SetAntialias(false);
    p.AddNewPoint(10, 10);
    p.AddNewPoint(60, 10);
    // The pointer at (60, 60) extends the open outline from the last vertex (60, 10), so (60, 40)
    // on that segment is painted even though fill is on.
    p.SetPointMoved({60, 60});
    TBitmap32 b(80, 80, 0);
    p.Draw(&b);
    EXPECT_TRUE(Painted(b, 60, 40));  // on to the pointer
    EXPECT_FALSE(Painted(b, 35, 35)); // not closed, not filled
    EXPECT_FALSE(Painted(b, 50, 20));
}

TEST(PolygonTest, HitTests)
{
    TTestOwner owner;
    struct TCase {
        int Figure;
        bool Fill;
        TPoint P;
        bool Hit;
    };
    const TCase cases[] = {
        {pfClicked, true, {20, 20}, true},     {pfClicked, true, {50, 50}, false},
        {pfClicked, false, {20, 20}, false},   {pfClicked, false, {36, 35}, true},
        {pfPolyline, false, {36, 35}, true},   {pfPolyline, false, {11, 40}, false},
        {pfClicked, false, {200, 200}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Figure << " " << c.P.X << "," << c.P.Y);
        TImgPolygon p(&owner, 1, nullptr);
        p.SetStyleId(c.Figure);
        p.SetIsFill(c.Fill);
        // With outline width 2, (36, 35) counts as on the hypotenuse x + y = 70, being 1 / sqrt 2,
        // about 0.7, away. (11, 40) is one pixel from the closing edge x = 10, which a polyline
        // does not have.
        p.SetOutWidth(2);
        for (TPoint v : {TPoint{10, 10}, TPoint{60, 10}, TPoint{10, 60}})
            p.AddNewPoint(v.X, v.Y);
        p.SetCreating(false);
        p.CalcRect();
        EXPECT_EQ(p.PtInShape(c.P.X, c.P.Y), c.Hit);
        if (c.Hit) {
            // A hit on the body leaves no handle selected.
            EXPECT_EQ(p.CurrentCtrIndex(), -1);
        }
    }
    // An empty polygon is never hit.
    TImgPolygon empty(&owner, 2, nullptr);
    EXPECT_FALSE(empty.PtInShape(0, 0));
}

TEST(PolygonTest, RowWrittenAndReadBack)
{
    TTestOwner owner;
    auto star = MakePolygon(owner, pfStar5, {0, 0, 100, 100}, true);
    // The star is dragged first, so the round trip is checked on vertices that no longer match the
    // generated figure.
    DragVertex(*star, 2, 7, -3);
    TRow row;
    star->WriteToRow(row);
    TImgPolygon back(&owner, 1, nullptr);
    back.ReadFromRow(row);
    EXPECT_EQ(back.StyleId(), pfStar5);
    EXPECT_EQ(back.GetPoints(), star->GetPoints());
    EXPECT_EQ(back.SRect(), star->SRect());
    // Once read back, the polygon is finished and no longer being created.
    EXPECT_FALSE(back.Creating());
    // The centre comes back as the middle of the vertices, so a restored star turns about
    // the same point.
    EXPECT_LE(PointDistance(back.PointCenter(), star->PointCenter()), 1.0f);
    TRow again;
    back.WriteToRow(again);
    // Writing the restored polygon again gives the same points column, so the text form is stable
    // across round trips.
    EXPECT_EQ(again.Text(PolygonColumns::colPoints), row.Text(PolygonColumns::colPoints));
}

TEST(PolygonTest, DamagedPointTextNeverBreaks)
{
    TTestOwner owner;
    struct TCase {
        QString Text;
        int Count;
    };
    // Going by the expected counts: a lone number makes no vertex, three numbers make one, four
    // fields of letters make two, and two numbers far beyond int range make one.
    const TCase cases[] = {
        {"", 0}, {"5", 0}, {"1.2.3", 1}, {"a.b.c.d", 2}, {"99999999999.-99999999999", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TImgPolygon p(&owner, 1, nullptr);
        // Each damaged text is then run through drawing, hit tests, handles, a drag and
        // recalculation. The test passes if none of these steps crash.
        p.SetPoints(c.Text);
        EXPECT_EQ(p.PointCount(), c.Count);
        p.SetCreating(false);
        p.CalcRect();
        TBitmap32 b(20, 20, 0);
        p.Draw(&b);
        p.PtInShape(1, 1);
        p.Select();
        p.CalcControlPoints();
        p.DrawControlPoint(&b);
        p.PtInControl(1, 1);
        p.AdjustShape(0, 0, 5, 5);
        p.CalcPoints(false);
    }
    // A style id beyond the table keeps its vertices as clicked ones.
    TImgPolygon odd(&owner, 1, nullptr);
    odd.SetStyleId(99);
    odd.SetPoints("1.5.9.1.5.9");
    odd.SetCreating(false);
    odd.CalcPoints(true);
    // For the unknown style 99, CalcPoints(true) leaves the six numbers untouched.
    EXPECT_EQ(odd.GetPoints(), "1.5.9.1.5.9");
}

} // namespace
