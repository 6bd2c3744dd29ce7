#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ImageFreeShape.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

constexpr TColor kRed = 0x0000FF;

// Nodes placed by presses without dragging; building ends (the last node's row, which
// followed the pointer, goes) or closes on the first node.
std::unique_ptr<TImgFreeShape> Build(TTestOwner& owner, std::initializer_list<TPoint> nodes,
                                     bool closeOnFirst = false)
{
    auto shape = std::make_unique<TImgFreeShape>(&owner, 1, nullptr);
    shape->SetColor(kRed);
    shape->SetAntialias(false);
    for (TPoint p : nodes)
        shape->AddNewPoint(p.X, p.Y);
    if (closeOnFirst) {
        shape->SetFinalPointAdding(true);
        shape->AddNewPoint(0, 0); // placed on the first node whatever the point
    }
    shape->CreateOver();
    shape->SetCreating(false);
    shape->CalcRect();
    shape->CalcPointsRatio();
    return shape;
}

bool Painted(const TBitmap32& b, int x, int y) { return AlphaComponent(b.Pixel(x, y)) > 0; }

TEST(FreeShapeTest, PressesWithoutDraggingBuildStraightSegments)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    ASSERT_EQ(s->BezierCount(), 2);
    EXPECT_FALSE(s->Smooth(0));
    EXPECT_TRUE(s->Smooth(1));
    EXPECT_FALSE(s->Closed());
    EXPECT_EQ(s->SegmentPoint(0, 3), (TPoint{60, 10}));
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{60, 10}));
    EXPECT_EQ(s->SegmentPoint(1, 3), (TPoint{60, 60}));
    EXPECT_EQ(s->SRect(), (TRect{10, 10, 61, 61}));
    TBitmap32 b(80, 80, 0);
    s->Draw(&b);
    EXPECT_TRUE(Painted(b, 35, 10));
    EXPECT_TRUE(Painted(b, 60, 35));
    EXPECT_FALSE(Painted(b, 35, 35)); // open: no closing segment
}

TEST(FreeShapeTest, ASecondPressOnTheSameNodeAddsNothing)
{
    TTestOwner owner;
    TImgFreeShape s(&owner, 1, nullptr);
    s.AddNewPoint(10, 10);
    s.AddNewPoint(10, 10);
    EXPECT_EQ(s.BezierCount(), 1);
}

TEST(FreeShapeTest, PressingOnTheFirstNodeCloses)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}}, true);
    ASSERT_EQ(s->BezierCount(), 3);
    EXPECT_TRUE(s->Closed());
    EXPECT_TRUE(s->Smooth(0));
    EXPECT_EQ(s->SegmentPoint(2, 3), (TPoint{10, 10}));
    s->SetIsFill(true);
    s->SetFillColor(0xFF0000);
    TBitmap32 b(80, 80, 0);
    s->Draw(&b);
    EXPECT_TRUE(Painted(b, 50, 20));  // inside the closed triangle
    EXPECT_FALSE(Painted(b, 20, 50)); // beyond its closing segment
    EXPECT_TRUE(s->PtInShape(50, 20));
    EXPECT_FALSE(s->PtInShape(20, 50));
}

TEST(FreeShapeTest, DraggingWhileBuildingMirrorsTheHandle)
{
    TTestOwner owner;
    TImgFreeShape s(&owner, 1, nullptr);
    s.AddNewPoint(10, 10);
    s.AddNewPoint(50, 50);
    s.SetControlPoint(70, 40);
    EXPECT_EQ(s.SegmentPoint(1, 1), (TPoint{70, 40}));
    EXPECT_EQ(s.SegmentPoint(0, 2), (TPoint{30, 60})); // through (50, 50)
    EXPECT_EQ(s.SegmentPoint(0, 3), (TPoint{50, 50}));
}

TEST(FreeShapeTest, OutlineHitTestFollowsTheCurve)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    struct TCase {
        TPoint P;
        bool Hit;
    };
    const TCase cases[] = {{{35, 10}, true}, {{35, 11}, true},  {{35, 20}, false},
                           {{60, 40}, true}, {{35, 35}, false}, {{200, 200}, false}};
    for (const TCase& c : cases)
        EXPECT_EQ(s->PtInShape(c.P.X, c.P.Y), c.Hit) << c.P.X << "," << c.P.Y;
    // Neither filled nor marked as outlined, the shape still shows its outline and is hit
    // on it.
    s->SetIsOutline(false);
    EXPECT_TRUE(s->PtInShape(35, 10));
    EXPECT_FALSE(s->PtInShape(35, 20));
}

TEST(FreeShapeTest, NodeDragMovesTheNodeWithItsHandles)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    TBitmap32 screen(100, 100, 0);
    s->Select();
    s->CalcControlPoints();
    s->DrawControlPoint(&screen);
    // Node 2 (row 1's start, the corner at (60, 10)).
    ASSERT_TRUE(s->PtInControl(60, 10));
    ASSERT_EQ(s->CurrentCtrIndex(), 2);
    s->Click();
    s->AdjustShape(60, 10, 70, 0);
    s->AdjustShape(60, 10, 65, 5); // each step from the mouse-down points
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{65, 5}));
    EXPECT_EQ(s->SegmentPoint(0, 3), (TPoint{65, 5}));
    EXPECT_EQ(s->SegmentPoint(0, 0), (TPoint{10, 10}));
    // The end node of an open shape has a handle of its own (3 = 2n - 1).
    ASSERT_TRUE(s->PtInControl(60, 60));
    EXPECT_EQ(s->CurrentCtrIndex(), 3);
    // Odd entries that repeat the next row's start node have none.
    EXPECT_TRUE(s->CtrRect()[1].IsEmpty());
}

TEST(FreeShapeTest, SavedFormRoundTripsInAnyLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}}, true);
    s->SetSRect({0, 0, 3, 7}); // ratios with many decimals
    s->CalcPointsRatio();
    const QString text = s->GetPoints();
    EXPECT_FALSE(text.contains(u','));
    EXPECT_FALSE(text.contains(u'|'));
    TRow row;
    s->WriteToRow(row);
    TImgFreeShape back(&owner, 1, nullptr);
    back.ReadFromRow(row);
    EXPECT_EQ(back.GetPoints(), text);
    EXPECT_TRUE(back.Closed());
    EXPECT_EQ(back.BezierCount(), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("3.33333333333333"))) << text.toStdString();
    QLocale::setDefault(before);
}

TEST(FreeShapeTest, NodesFollowAResizedFrameOutsideNodeEditing)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    s->SetControlMode(cmResizeRotate);
    s->SetSRect({10, 10, 111, 61}); // twice as wide
    s->CalcPoints(false);
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{109, 10}));
    // A frame of no height keeps the previous ratios along it.
    s->SetSRect({10, 10, 111, 10});
    s->CalcPointsRatio();
    s->SetSRect({10, 10, 111, 61});
    s->CalcPoints(false);
    EXPECT_EQ(s->SegmentPoint(1, 3), (TPoint{109, 60}));
}

TEST(FreeShapeTest, DamagedNodeTextsNeverBreak)
{
    TTestOwner owner;
    struct TCase {
        QString Text;
        int Rows;
    };
    const TCase cases[] = {{"", 0},
                           {"#<<#", 0},
                           {"#9<9#1<2>x<y<z", 2},
                           {"#<<<<<<<<<-1#5<5<5<5<5<5<5<5", 1},
                           {"garbage>>><<<", 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TImgFreeShape s(&owner, 1, nullptr);
        s.SetPoints(c.Text);
        EXPECT_EQ(s.BezierCount(), c.Rows);
        s.SetCreating(false);
        s.CalcRect();
        s.CalcPointsRatio();
        s.SetControlMode(cmResizeRotate);
        s.CalcPoints(true);
        TBitmap32 b(20, 20, 0);
        s.Draw(&b);
        s.PtInShape(5, 5);
        s.Select();
        s.CalcControlPoints();
        s.DrawControlPoint(&b);
        s.PtInControl(5, 5);
        s.Click();
        s.AdjustShape(0, 0, 3, 3);
        s.GetPoints();
    }
}

TEST(FreeShapeTest, ASavedModeOrCurrentNodeOutOfRangeReadsAsNodeEditingAndNone)
{
    TTestOwner owner;
    const QString row = QStringLiteral("10<10<10<10<60<10<60<10<<-1<<<0<0");
    struct TCase {
        const char* Props;
        int Mode, Node;
    };
    const TCase cases[] = {{"#7<1#", cmPointDrag, 1},
                           {"#1<2#", cmResizeRotate, -1},
                           {"#4<-5#", cmSkew, -1},
                           {"#x<0#", cmPointDrag, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Props);
        TImgFreeShape s(&owner, 1, nullptr);
        s.SetPoints(QLatin1String(c.Props) + row);
        ASSERT_EQ(s.BezierCount(), 1);
        EXPECT_EQ(s.ControlMode(), c.Mode);
        EXPECT_EQ(s.SelectPointIndex(), c.Node);
    }
}

TEST(FreeShapeTest, AShapeOfFewNodesShowsTheFrameHandlesOfEveryMode)
{
    // One segment has two node entries, fewer than the frame's nine handles.
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}});
    TBitmap32 screen(100, 100, 0);
    s->Select();
    struct TCase {
        int Mode;
        std::size_t Handles;
        TPoint On; // a point on handle Index
        int Index;
    };
    // The frame (10, 10, 61, 11) turns by the handle above it and skews by those beside it.
    const TCase cases[] = {{cmPointDrag, 2, {60, 10}, 1},
                           {cmResizeRotate, 9, {36, -20}, 0},
                           {cmSkew, 9, {36, 0}, 5},
                           {cmPointDrag, 2, {60, 10}, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        s->SetControlMode(c.Mode);
        s->CalcControlPoints();
        s->DrawControlPoint(&screen);
        EXPECT_EQ(s->CtrRect().size(), c.Handles);
        EXPECT_FALSE(s->PtInControl(35, 5)); // between the handles
        EXPECT_TRUE(s->PtInControl(c.On.X, c.On.Y));
        EXPECT_EQ(s->CurrentCtrIndex(), c.Index);
    }
}

TEST(FreeShapeTest, NodesNotTakingPartInTheEditAreInvertedOutlines)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    s->SetControlMode(cmPointDrag);
    s->Select();
    s->CalcControlPoints();
    // Distinct opaque colours, so an inverted pixel cannot match by chance.
    TBitmap32 background(100, 100, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            background.SetPixel(x, y, 0xFF000040u | TColor32(x * 2) << 16 | TColor32(y * 2) << 8);
    TBitmap32 screen(100, 100, 0);
    background.DrawTo(screen, 0, 0);
    s->DrawControlPoint(&screen);
    struct TCase {
        TPoint P;
        bool Inverted;
    };
    // Around the node at (60, 10): its 7-pixel square's edge, its inside and just beyond.
    const TCase cases[] = {{{57, 7}, true},   {{63, 13}, true},  {{60, 7}, true},
                           {{57, 10}, true},  {{63, 10}, true},  {{60, 13}, true},
                           {{59, 9}, false},  {{61, 11}, false}, {{56, 10}, false},
                           {{64, 10}, false}, {{60, 6}, false},  {{60, 14}, false}};
    for (const TCase& c : cases) {
        const TColor32 under = background.Pixel(c.P.X, c.P.Y);
        EXPECT_EQ(screen.Pixel(c.P.X, c.P.Y), c.Inverted ? ~under | 0xFF000000u : under)
            << c.P.X << "," << c.P.Y;
    }
    // The outline is only drawn: the node is hit as before.
    EXPECT_TRUE(s->PtInControl(58, 8));
    EXPECT_EQ(s->CurrentCtrIndex(), 2);
}

// Nodes at (10, 10), (50, 50) and (90, 10), the middle one smooth: its outgoing handle
// dragged out to (70, 40), its incoming handle mirrored at (30, 60).
std::unique_ptr<TImgFreeShape> Curve(TTestOwner& owner)
{
    auto s = std::make_unique<TImgFreeShape>(&owner, 1, nullptr);
    s->AddNewPoint(10, 10);
    s->AddNewPoint(50, 50);
    s->SetControlPoint(70, 40);
    s->AddNewPoint(90, 10);
    s->CreateOver();
    s->SetCreating(false);
    s->CalcRect();
    return s;
}

// Shows the handles of a selected shape as the document does after a change.
void ShowHandles(TImgFreeShape& s)
{
    TBitmap32 screen(120, 120, 0);
    s.Select();
    s.CalcControlPoints();
    s.DrawControlPoint(&screen);
}

TEST(FreeShapeNodes, InsertingANodeSplitsTheSegmentInPlace)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    EXPECT_FALSE(s->PtInPath(35, 30));  // nowhere near the outline
    EXPECT_FALSE(s->PtInPath(-20, 10)); // beyond the frame grown by 10
    ASSERT_TRUE(s->PtInPath(35, 11));
    EXPECT_EQ(s->PointAdded(), (TPoint{35, 10}));
    s->AddNodePoint();
    ASSERT_EQ(s->BezierCount(), 3);
    EXPECT_EQ(s->SelectPointIndex(), 2);
    EXPECT_EQ(s->SegmentPoint(0, 3), (TPoint{35, 10}));
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{35, 10}));
    // The handles of a straight segment stay on it.
    for (int row : {0, 1})
        for (int which = 0; which < 4; ++which)
            EXPECT_EQ(s->SegmentPoint(row, which).Y, 10) << row << " " << which;
    EXPECT_EQ(s->SegmentPoint(2, 0), (TPoint{60, 10}));
    // The ratios were brought up to date: a resize moves the new node with the others.
    s->SetControlMode(cmResizeRotate);
    s->SetSRect({10, 10, 111, 61});
    s->CalcPoints(false);
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{60, 10}));
}

TEST(FreeShapeNodes, DeletingNodes)
{
    TTestOwner owner;
    struct TCase {
        const char* What;
        bool Close;
        int Node;
        int Rows;
        bool Closed;
        TPoint FirstEnd, LastEnd;
    };
    const TCase cases[] = {
        {"inner node", false, 2, 2, false, {60, 10}, {60, 60}},
        {"start of the last row", false, 4, 2, false, {35, 10}, {60, 10}},
        {"end node of an open shape", false, 5, 2, false, {35, 10}, {60, 10}},
        {"first node of a closed shape", true, 0, 3, false, {60, 60}, {10, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto s = c.Close ? Build(owner, {{10, 10}, {60, 10}, {60, 60}, {10, 60}}, true)
                         : Build(owner, {{10, 10}, {35, 10}, {60, 10}, {60, 60}});
        s->SetSelectPointIndex(c.Node);
        s->DeleteSelectPoints();
        EXPECT_EQ(s->BezierCount(), c.Rows);
        EXPECT_EQ(s->Closed(), c.Closed);
        EXPECT_EQ(s->SelectPointIndex(), -1);
        EXPECT_EQ(s->SegmentPoint(0, 3), c.FirstEnd);
        EXPECT_EQ(s->SegmentPoint(c.Rows - 1, 3), c.LastEnd);
    }
}

TEST(FreeShapeNodes, SmoothCornerAndRetract)
{
    TTestOwner owner;
    auto curve = Curve(owner);
    TImgFreeShape& s = *curve;
    s.SetSelectPointIndex(2);
    EXPECT_TRUE(s.Smooth(1));
    EXPECT_TRUE(s.SetCommonTangent(false));
    EXPECT_FALSE(s.Smooth(1));
    EXPECT_FALSE(s.SetCommonTangent(false)); // nothing left to change
    // The first node of an open shape has no incoming handle to keep in line.
    s.SetSelectPointIndex(0);
    EXPECT_FALSE(s.SetCommonTangent(true));
    s.SetSelectPointIndex(2);
    EXPECT_TRUE(s.HideTangent());
    EXPECT_EQ(s.SegmentPoint(1, 1), (TPoint{50, 50}));
    EXPECT_EQ(s.SegmentPoint(0, 2), (TPoint{50, 50}));
    EXPECT_FALSE(s.HideTangent());
}

TEST(FreeShapeNodes, DraggingASmoothNodesHandleTurnsTheOther)
{
    TTestOwner owner;
    auto curve = Curve(owner);
    TImgFreeShape& s = *curve;
    s.SetSelectPointIndex(2);
    ShowHandles(s);
    ASSERT_TRUE(s.PtInControl(70, 40));
    ASSERT_EQ(s.CurrentCtrTangIndex(), 2);
    s.Click();
    s.AdjustShape(0, 0, 0, 10);
    EXPECT_EQ(s.SegmentPoint(1, 1), (TPoint{70, 50}));
    EXPECT_EQ(s.SegmentPoint(0, 2), (TPoint{28, 50})); // in line, its own length kept
    // The previous node's outgoing handle (0) lies on that node: the node is hit, and with
    // Shift the handle.
    ShowHandles(s);
    const TRect r = s.CtrTangRects()[0];
    ASSERT_FALSE(r.IsEmpty());
    ASSERT_TRUE(s.PtInControl(r.Left + 3, r.Top + 3));
    EXPECT_EQ(s.CurrentCtrTangIndex(), -1);
    EXPECT_EQ(s.CurrentCtrIndex(), 0);
    owner.Shift = true;
    ASSERT_TRUE(s.PtInControl(r.Left + 3, r.Top + 3));
    EXPECT_EQ(s.CurrentCtrTangIndex(), 0);
    // Dragging it makes the previous node a corner.
    s.SetCommonTangent(true);
    s.Click();
    s.AdjustShape(0, 0, 5, 0);
    EXPECT_EQ(s.SegmentPoint(0, 1), (TPoint{15, 10}));
    EXPECT_FALSE(s.Smooth(0));
}

TEST(FreeShapeNodes, SelectingNodesIsStateOnlyAndSelectedNodesMoveTogether)
{
    TTestOwner owner;
    auto s = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
    s->SetChanged2(false);
    s->SetModified2(false);
    s->SetDataChanged(false);
    s->SetSelectPointIndex(2);
    s->SetSelectPointIndex(3, true); // the end node of the open shape as well
    EXPECT_EQ(owner.StateChanges, 2);
    EXPECT_FALSE(s->Changed2());
    EXPECT_FALSE(s->DataChanged());
    EXPECT_TRUE(s->NodeSelected(2));
    EXPECT_TRUE(s->NodeSelected(3));
    EXPECT_FALSE(s->NodeSelected(0));
    ShowHandles(*s);
    ASSERT_TRUE(s->PtInControl(60, 60));
    s->Click();
    s->AdjustShape(60, 60, 65, 65);
    EXPECT_EQ(s->SegmentPoint(1, 0), (TPoint{65, 15}));
    EXPECT_EQ(s->SegmentPoint(0, 3), (TPoint{65, 15}));
    EXPECT_EQ(s->SegmentPoint(1, 3), (TPoint{65, 65}));
    EXPECT_EQ(s->SegmentPoint(0, 0), (TPoint{10, 10}));
    // Clicking away clears the node selection.
    s->UnSelect();
    EXPECT_EQ(s->SelectPointIndex(), -1);
    EXPECT_FALSE(s->NodeSelected(2));
}

} // namespace

namespace {

// A diamond through the middles of the frame (10, 10, 61, 61): its nodes lie on the frame's
// edges and centre lines.
std::unique_ptr<TImgFreeShape> Diamond(TTestOwner& owner)
{
    return Build(owner, {{35, 10}, {60, 35}, {35, 60}, {10, 35}}, true);
}

TEST(FreeShapeNodes, SkewingByEachMiddleHandle)
{
    TTestOwner owner;
    struct TCase {
        int Handle;
        TPoint Drag;
        TPoint Top, Right, Bottom, Left;
    };
    // The dragged side moves by the drag, the centre line stays, the far side moves back.
    const TCase cases[] = {
        {5, {10, 0}, {45, 10}, {60, 35}, {25, 60}, {10, 35}},
        {6, {10, 0}, {25, 10}, {60, 35}, {45, 60}, {10, 35}},
        {7, {0, 10}, {35, 10}, {60, 25}, {35, 60}, {10, 45}},
        {8, {0, 10}, {35, 10}, {60, 45}, {35, 60}, {10, 25}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Handle);
        auto s = Diamond(owner);
        s->SetControlMode(cmSkew);
        ShowHandles(*s);
        const TRect r = s->CtrRect()[std::size_t(c.Handle)];
        ASSERT_TRUE(s->PtInControl(r.Left + 1, r.Top + 1));
        ASSERT_EQ(s->CurrentCtrIndex(), c.Handle);
        s->Click();
        s->AdjustShape(100, 100, 100 + c.Drag.X / 2, 100 + c.Drag.Y / 2);
        s->AdjustShape(100, 100, 100 + c.Drag.X, 100 + c.Drag.Y); // from the mouse-down points
        EXPECT_EQ(s->SegmentPoint(0, 0), c.Top);
        EXPECT_EQ(s->SegmentPoint(1, 0), c.Right);
        EXPECT_EQ(s->SegmentPoint(2, 0), c.Bottom);
        EXPECT_EQ(s->SegmentPoint(3, 0), c.Left);
        EXPECT_EQ(s->SegmentPoint(3, 3), c.Top); // the closing node follows
        // Frame and ratios follow the slanted nodes: the frame keeps them where they are.
        const QString slanted = s->GetPoints();
        s->CalcPoints(false);
        EXPECT_EQ(s->GetPoints(), slanted);
        // Skewed through its frame, the shape is taken anywhere inside it.
        EXPECT_TRUE(s->PtInShape(s->SRect().Left + 1, s->SRect().Top + 1));
    }
}

TEST(FreeShapeNodes, CtrlTurnsTheOtherHandleOfACornerAndAddsNodesToTheSelection)
{
    TTestOwner owner;
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        auto curve = Curve(owner);
        TImgFreeShape& s = *curve;
        s.SetSelectPointIndex(2);
        ASSERT_TRUE(s.SetCommonTangent(false)); // a corner
        ShowHandles(s);
        ASSERT_TRUE(s.PtInControl(70, 40));
        owner.Ctrl = ctrl;
        s.Click();
        s.AdjustShape(0, 0, 0, 10);
        EXPECT_EQ(s.SegmentPoint(1, 1), (TPoint{70, 50}));
        EXPECT_EQ(s.SegmentPoint(0, 2), ctrl ? (TPoint{28, 50}) : (TPoint{30, 60}));
        EXPECT_FALSE(s.Smooth(1)); // Ctrl turns the handle once, the node stays a corner
        // A node clicked with Ctrl joins the selected ones; without, it is selected alone.
        ShowHandles(s);
        ASSERT_TRUE(s.PtInControl(10, 10));
        s.Click();
        EXPECT_TRUE(s.NodeSelected(0));
        EXPECT_EQ(s.NodeSelected(2), ctrl);
        owner.Ctrl = false;
    }
}

TEST(FreeShapeNodes, JoiningAShapeAtEitherEnd)
{
    TTestOwner owner;
    struct TCase {
        const char* What;
        bool FromEnd;
        std::initializer_list<TPoint> Drawn;
        std::vector<TPoint> Nodes; // the joined path's nodes in order
    };
    const TCase cases[] = {
        {"after the last node",
         true,
         {{61, 61}, {90, 60}, {90, 90}},
         {{10, 10}, {60, 10}, {60, 60}, {90, 60}, {90, 90}}},
        {"ahead of the first node",
         false,
         {{11, 9}, {10, 40}, {40, 40}},
         {{40, 40}, {10, 40}, {10, 10}, {60, 10}, {60, 60}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto target = Build(owner, {{10, 10}, {60, 10}, {60, 60}});
        auto drawn = Build(owner, c.Drawn);
        if (c.FromEnd)
            target->SetAppendFromEndPoint(true);
        else
            target->SetAppendFromStartPoint(true);
        target->AppendShape(*drawn);
        ASSERT_EQ(target->BezierCount(), int(c.Nodes.size()) - 1);
        for (int i = 0; i < target->BezierCount(); ++i) {
            EXPECT_EQ(target->SegmentPoint(i, 0), c.Nodes[std::size_t(i)]) << i;
            EXPECT_EQ(target->SegmentPoint(i, 3), c.Nodes[std::size_t(i) + 1]) << i;
        }
        EXPECT_FALSE(target->AppendFromEndPoint());
        EXPECT_FALSE(target->AppendFromStartPoint());
        EXPECT_FALSE(target->Closed());
        // The ratios were brought up to date: the frame puts every point back in place.
        const QString joined = target->GetPoints();
        target->SetControlMode(cmResizeRotate);
        target->CalcPoints(false);
        target->SetControlMode(cmPointDrag);
        EXPECT_EQ(target->GetPoints(), joined);
    }
}

TEST(FreeShapeNodes, AYellowMarkerShowsWhereAPressClosesOrJoins)
{
    TTestOwner owner;
    TImgFreeShape s(&owner, 1, nullptr);
    s.SetCreating(true);
    for (const TPoint p : {TPoint{10, 10}, TPoint{60, 10}, TPoint{60, 60}})
        s.AddNewPoint(p.X, p.Y);
    TBitmap32 screen(100, 100, 0);
    auto markedAt = [&](TPoint p) {
        screen.Clear(0);
        s.DrawControlPoint(&screen);
        return screen.Pixel(p.X, p.Y) == 0xFFFFFF00u;
    };
    s.SetPointMoved({11, 11}); // on the first node: a press closes the shape
    EXPECT_TRUE(markedAt({10, 10}));
    s.SetButtonDown(true);
    EXPECT_FALSE(markedAt({10, 10}));
    s.SetButtonDown(false);
    s.SetAppending(true); // a shape to be joined never closes on itself
    EXPECT_FALSE(markedAt({10, 10}));
    s.SetAppending(false);
    s.SetPointMoved({30, 30});
    EXPECT_FALSE(markedAt({10, 10}));

    // Finished and open: the end in an append state is marked, selected or not.
    s.CreateOver();
    s.SetCreating(false);
    EXPECT_FALSE(markedAt({60, 60}));
    s.SetAppendFromEndPoint(true);
    EXPECT_TRUE(markedAt({60, 60}));
    EXPECT_FALSE(markedAt({10, 10}));
    s.SetAppendFromEndPoint(false);
    s.SetAppendFromStartPoint(true);
    EXPECT_TRUE(markedAt({10, 10}));
}

} // namespace
