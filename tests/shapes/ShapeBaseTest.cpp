/*
 * Checks the base object's handle behaviour and state against a TTestOwner. Handle points are
 * computed in picture coordinates (PointsA) and mapped to the screen by the owner's scale and
 * offsets (CtrPoints), then hit, dragged and turned. Handle cases follow one order: ShowHandles
 * runs Select, CalcControlPoints and DrawControlPoint; then PtInControl sets CurrentCtrIndex,
 * Click presses, and AdjustShape drags with the press point and the current point. TPlainShape
 * gives a bare base object of any kind and control mode, while RoundHandledShape builds a
 * rectangle or picture subclass. Further cases cover body moves, cursor choice, thumbnail frames,
 * colour conversion, and writing to and reading from a TRow, including damaged rows.
 */
#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ImageRectangle.h"
#include "shapes/ImageSmall.h"
#include "shapes/ShapeColor.h"

#include <gtest/gtest.h>

namespace {

// An object of any kind with only the base behaviour.
class TPlainShape : public TImgShape {
public:
    // Sets the protected kind, control mode and creation flag directly, with id 7, so a bare base
    // object behaves as a placed object of whatever kind the case asks for.
    TPlainShape(TShapeOwner* owner, TShapeType type, int controlMode = cmResizeRotate)
        : TImgShape(owner, 7, nullptr)
    {
        FShapeType = type;
        FControlMode = controlMode;
        FCreating = false;
    }
};

// A real object of a kind drawn with the base's round handles (rectangles, pictures), out of
// creation.
std::unique_ptr<TImgShape> RoundHandledShape(TShapeOwner* owner, TShapeType type)
{
    std::unique_ptr<TImgShape> shape;
    // Pictures get TImgSmall and every other kind gets TImgRectangle; the EXPECT below fails if
    // the subclass reports a different kind than the one asked for.
    if (type == shSmall)
        shape = std::make_unique<TImgSmall>(owner, 7, nullptr);
    else
        shape = std::make_unique<TImgRectangle>(owner, 7, nullptr);
    EXPECT_EQ(shape->ShapeType(), type);
    // A newly built object is still creating, as
    // ControlModeChangeIsReportedOnlyOutsideCreationAndLoading shows, so the flag is cleared to
    // get a placed object.
    shape->SetCreating(false);
    return shape;
}

// Selects the object and computes and draws its handles on a screen buffer.
void ShowHandles(TImgShape& shape, TBitmap32& screen)
{
    // Selects before computing, because an unselected object hits no handle (see
    // UnselectedObjectsHitNoHandle).
    shape.Select();
    shape.CalcControlPoints();
    shape.DrawControlPoint(&screen);
}

// Hits handle i at its screen point and presses the mouse there.
void GrabHandle(TImgShape& shape, int i)
{
    // Hits the handle at its own screen point and checks that the hit set CurrentCtrIndex to i. It
    // then presses, so a following AdjustShape drags that handle.
    const TPoint p = shape.CtrPoints()[std::size_t(i)];
    ASSERT_TRUE(shape.PtInControl(p.X, p.Y)) << "handle " << i;
    ASSERT_EQ(shape.CurrentCtrIndex(), i);
    shape.Click();
}

TEST(ShapeBaseTest, HandlesSitOnTheFrameAndMapToTheScreen)
{
    TTestOwner owner;
    owner.ScaleValue = 2;
    owner.OffsetX = 5;
    owner.OffsetY = 7;
    TPlainShape shape(&owner, shRectangle);
    shape.SetSRect({10, 20, 51, 41}); // 41 x 21: the halves round to the even 20 and 10
    shape.Select();
    shape.CalcControlPoints();
    // Handle order: 0 is the rotation handle, 30 above the top centre; 1 to 4 are the corners
    // clockwise from the top left; 5 and 6 are the top and bottom middles; 7 and 8 are the left
    // and right middles. With halves of 20 and 10 the centre is (30, 30).
    const TArrayOfPoint expected = {{30, -10}, {10, 20}, {51, 20}, {51, 41}, {10, 41},
                                    {30, 20},  {30, 41}, {10, 30}, {51, 30}};
    EXPECT_EQ(shape.PointsA(), expected);
    // Screen point = picture point times scale plus offset, so handle 1 at (10, 20) maps to
    // (10*2+5, 20*2+7) = (25, 47).
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(shape.CtrPoints()[i], (TPoint{expected[i].X * 2 + 5, expected[i].Y * 2 + 7}));
}

TEST(ShapeBaseTest, RotatedHandlesTurnAboutTheExactCentre)
{
    TTestOwner owner;
    TPlainShape shape(&owner, shRectangle);
    shape.SetSRect({0, 0, 100, 50});
    shape.SetAngle(90);
    shape.Select();
    // The centre is (50, 25). Turned by 90, the rotation handle's offset (0, -55) becomes (-55,
    // 0), giving (-5, 25), and corner 1's offset (-50, -25) becomes (-25, 50), giving (25, 75).
    shape.CalcControlPoints();
    EXPECT_EQ(shape.PointsA()[0], (TPoint{-5, 25})); // the rotation handle moves left
    EXPECT_EQ(shape.PointsA()[1], (TPoint{25, 75}));
    // The 100 x 50 frame turned a quarter becomes 50 x 100 about the same centre, so x runs 25 to
    // 75 and y runs -25 to 75.
    EXPECT_EQ(shape.RotateRect(), (TRect{25, -25, 75, 75}));
}

TEST(ShapeBaseTest, HandleCursorsFollowTheRotation)
{
    // At 0 the corner cursors alternate NWSE and NESW and the middles point along their axis. At
    // 90 the axes swap, 45 and -45 turn the top middle diagonal, and 180 leaves handle 1 with its
    // cursor from 0.
    const struct {
        float Angle;
        int Handle;
        TCursor Cursor;
    } cases[] = {
        {0, 0, crRotate},    {0, 1, crSizeNWSE},   {0, 2, crSizeNESW},   {0, 3, crSizeNWSE},
        {0, 5, crSizeNS},    {0, 7, crSizeWE},     {90, 5, crSizeWE},    {90, 7, crSizeNS},
        {45, 5, crSizeNWSE}, {-45, 5, crSizeNESW}, {180, 1, crSizeNWSE}, {90, 1, crSizeNESW},
    };
    for (const auto& c : cases) {
        TTestOwner owner(400, 400);
        // A 400-pixel screen with an offset of 150 keeps every turned handle on screen, including
        // the one 30 above the frame.
        owner.OffsetX = owner.OffsetY = 150;
        const std::unique_ptr<TImgShape> made = RoundHandledShape(&owner, shRectangle);
        TImgShape& shape = *made;
        shape.SetSRect({0, 0, 100, 100});
        shape.SetAngle(c.Angle);
        TBitmap32 screen(400, 400, 0);
        ShowHandles(shape, screen);
        const TPoint p = shape.CtrPoints()[std::size_t(c.Handle)];
        ASSERT_TRUE(shape.PtInControl(p.X, p.Y));
        EXPECT_EQ(shape.CurrentCursor(), c.Cursor) << "angle " << c.Angle << " handle " << c.Handle;
    }
}

TEST(ShapeBaseTest, AnyNonZeroAngleTakesTheRotatedCursorRule)
{
    // Skew mode: the unrotated rule gives handle 5 the west-east cursor, the rotated rule
    // (round(270 - 0.0001 + 180) mod 180 = 90, sector 4) the north-south one.
    for (float angle : {0.0f, 0.0001f}) {
        TTestOwner owner(300, 300);
        owner.OffsetX = owner.OffsetY = 100;
        TPlainShape shape(&owner, shFreeShape, cmSkew);
        shape.SetSRect({0, 0, 100, 100});
        shape.SetAngle(angle);
        TBitmap32 screen(300, 300, 0);
        ShowHandles(shape, screen);
        // Its width equals the owner's 15 x 7 AH glyph, and the hit point (7, 3) inside it is that
        // glyph's middle.
        const TRect arrow = shape.CtrRect()[5]; // the arrow above the top edge
        EXPECT_EQ(arrow.Width(), 15);
        ASSERT_TRUE(shape.PtInControl(arrow.Left + 7, arrow.Top + 3));
        EXPECT_EQ(shape.CurrentCtrIndex(), 5);
        EXPECT_EQ(shape.CurrentCursor(), angle == 0 ? crSizeWE : crSizeNS) << angle;
    }
}

TEST(ShapeBaseTest, UnselectedObjectsHitNoHandle)
{
    TTestOwner owner;
    TPlainShape shape(&owner, shRectangle);
    shape.SetSRect({10, 10, 60, 60});
    TBitmap32 screen(200, 200, 0);
    ShowHandles(shape, screen);
    // An index left set before unselecting must be cleared by the failed hit; (10, 10) is corner
    // 1's own point, so only the unselected state makes it miss.
    shape.SetCurrentCtrIndex(3);
    shape.UnSelect();
    EXPECT_FALSE(shape.PtInControl(10, 10));
    EXPECT_EQ(shape.CurrentCtrIndex(), -1);
}

TEST(ShapeBaseTest, ClickOutsideHandlesResetsTheAnchorAndSelects)
{
    TTestOwner owner;
    TPlainShape shape(&owner, shRectangle);
    shape.SetSRect({10, 10, 60, 60});
    shape.SetStartX(3);
    shape.SetStartY(4);
    // (35, 35) is the frame's centre, away from every handle, so the click takes the no-handle
    // path.
    ASSERT_FALSE(shape.PtInControl(35, 35));
    shape.Click();
    EXPECT_EQ(shape.StartX(), kAnchorNotSet);
    EXPECT_EQ(shape.StartY(), kAnchorNotSet);
    EXPECT_EQ(shape.StartRect(), shape.SRect());
    EXPECT_TRUE(shape.Selected());
    // TTestOwner appends the id on every selected report without dropping duplicates, so these
    // checks would see 7 twice if the second click reported again.
    EXPECT_EQ(owner.SelectedIds, std::vector<int>{7});
    shape.Click(); // selecting twice lists the id once
    EXPECT_EQ(owner.SelectedIds, std::vector<int>{7});
}

TEST(ShapeBaseTest, CornerDragStopsAtTheMinimumSize)
{
    for (int minSize : {1, 5}) {
        TTestOwner owner;
        const std::unique_ptr<TImgShape> made = RoundHandledShape(&owner, shRectangle);
        TImgShape& shape = *made;
        shape.SetSRect({10, 10, 50, 50});
        shape.SetMinSize(minSize);
        TBitmap32 screen(200, 200, 0);
        ShowHandles(shape, screen);
        // Handle 1 is the top-left corner; dragging it from (10, 10) to (100, 100) carries it past
        // the opposite corner at (50, 50).
        GrabHandle(shape, 1);
        shape.AdjustShape(10, 10, 100, 100);
        // The dragged corner stops minSize short of the fixed one: for 5 the frame ends as 45, 45,
        // 50, 50.
        EXPECT_EQ(shape.SRect(), (TRect{50 - minSize, 50 - minSize, 50, 50}));
    }
}

TEST(ShapeBaseTest, EdgeHandlesMoveOnlyTheirEdge)
{
    const struct {
        int Handle;
        TRect Expected;
    } cases[] = {{5, {10, 5, 50, 50}},
                 {6, {10, 10, 50, 45}},
                 {7, {5, 10, 50, 50}},
                 {8, {10, 10, 45, 50}},
                 {2, {10, 5, 45, 50}}};
    // Dragging by (-5, -5) moves only the grabbed handle's edges. The top middle lifts the top to
    // 5, the bottom middle pulls the bottom to 45, and the left and right middles move their side.
    // Corner 2, the top right, moves both top and right.
    for (const auto& c : cases) {
        TTestOwner owner;
        const std::unique_ptr<TImgShape> made = RoundHandledShape(&owner, shRectangle);
        TImgShape& shape = *made;
        shape.SetSRect({10, 10, 50, 50});
        TBitmap32 screen(200, 200, 0);
        ShowHandles(shape, screen);
        GrabHandle(shape, c.Handle);
        shape.AdjustShape(0, 0, -5, -5);
        EXPECT_EQ(shape.SRect(), c.Expected) << "handle " << c.Handle;
    }
}

TEST(ShapeBaseTest, AspectIsKeptForFixedCropFramesAndShiftedPictures)
{
    const struct {
        TShapeType Type;
        float CropRate;
        bool Shift;
        TRect Expected;
    } cases[] = {
        {shCrop, 2.0f, false, {0, 0, 140, 70}},  // the crop frame's fixed ratio
        {shCrop, -1.0f, false, {0, 0, 140, 60}}, // free crop frame
        {shSmall, -1.0f, true, {0, 0, 140, 70}}, // picture with Shift: its own 2:1
        {shSmall, -1.0f, false, {0, 0, 140, 60}},
        {shRectangle, 2.0f, true, {0, 0, 140, 60}}, // other kinds never lock here
    };
    for (const auto& c : cases) {
        TTestOwner owner;
        // The owner's CropFixedRate and PressSht return these fields; 2 fixes a 2:1 crop frame and
        // -1 leaves it free.
        owner.CropRate = c.CropRate;
        owner.Shift = c.Shift;
        TPlainShape shape(&owner, c.Type);
        shape.SetSRect({0, 0, 100, 50});
        TBitmap32 screen(200, 200, 0);
        ShowHandles(shape, screen);
        GrabHandle(shape, 3);
        shape.AdjustShape(100, 50, 140, 60);
        EXPECT_EQ(shape.SRect(), c.Expected) << "kind " << c.Type << " shift " << c.Shift;
    }
}

TEST(ShapeBaseTest, RotationHandleAngleFromThePointerDirection)
{
    const struct {
        int X, Y;
        float Angle;
    } cases[] = {{50, -40, 0}, {150, 25, 270}, {-50, 25, 90}, {50, 100, 180}, {100, -25, -45}};
    for (const auto& c : cases) {
        TTestOwner owner;
        TPlainShape shape(&owner, shRectangle);
        shape.SetSRect({0, 0, 100, 50});
        shape.RotateByHandle(c.X, c.Y);
        EXPECT_NEAR(shape.Angle(), c.Angle, 1e-4) << c.X << "," << c.Y;
    }
}

TEST(ShapeBaseTest, BodyDragMovesByTheDisplacementSinceThePreviousCall)
{
    TTestOwner owner;
    TImgRectangle shape(&owner, 1, nullptr);
    shape.SetSRect({10, 10, 20, 20});
    shape.SetStyleId(1);
    // The points are built before the move so Points()[0] can be compared afterwards.
    shape.InitPoints(false);
    shape.CalcPoints(false);
    const TGPPoint point = shape.Points()[0];
    shape.ResetStart();
    // After ResetStart, the first call moves by (5, 5) from (100, 100). The second moves only by
    // the further (3, 1), for a total of (8, 6).
    shape.MoveShape(100, 100, 105, 105);
    shape.MoveShape(100, 100, 108, 106);
    EXPECT_EQ(shape.SRect(), (TRect{18, 16, 28, 26}));
    EXPECT_EQ(shape.Points()[0], (TGPPoint{point.X + 8, point.Y + 6}));
    // OffsetShape shifts by a fixed amount, so (-8, -6) undoes the drag exactly, for both the
    // frame and the points.
    shape.OffsetShape(-8, -6);
    EXPECT_EQ(shape.SRect(), (TRect{10, 10, 20, 20}));
    EXPECT_EQ(shape.Points()[0], point);
}

// A shape with square handles (the highlight rectangle draws its handles this way).
TEST(ShapeBaseTest, SquareHandlesSitOutsideAndMiddlesNeedRoom)
{
    const struct {
        TRect Frame;
        bool TopBottomMiddles, SideMiddles;
    } cases[] = {{{20, 20, 80, 80}, true, true},
                 {{20, 20, 40, 80}, false, true},
                 {{20, 20, 80, 40}, true, false},
                 {{20, 20, 41, 41}, true, true}};
    // A frame 20 wide drops the top and bottom middles and one 20 high drops the side middles,
    // while 21 in both directions keeps all four.
    for (const auto& c : cases) {
        TTestOwner owner;
        TPlainShape shape(&owner, shHLRect);
        shape.SetSRect(c.Frame);
        TBitmap32 screen(200, 200, 0);
        ShowHandles(shape, screen);
        const TArrayOfRect& r = shape.CtrRect();
        const TRect& f = c.Frame;
        // Corner squares are 7 pixels and lie just outside the frame, touching it only at the
        // corner; the rotation handle is absent for this kind.
        EXPECT_EQ(r[1], (TRect{f.Left - 7, f.Top - 7, f.Left, f.Top}));
        EXPECT_EQ(r[3], (TRect{f.Right, f.Bottom, f.Right + 7, f.Bottom + 7}));
        EXPECT_TRUE(r[0].IsEmpty());
        EXPECT_EQ(!r[5].IsEmpty(), c.TopBottomMiddles);
        EXPECT_EQ(!r[6].IsEmpty(), c.TopBottomMiddles);
        EXPECT_EQ(!r[7].IsEmpty(), c.SideMiddles);
        EXPECT_EQ(!r[8].IsEmpty(), c.SideMiddles);
        // The yellow square is drawn at the top-left corner handle.
        EXPECT_EQ(screen.Pixel(f.Left - 4, f.Top - 4), 0xFFFFFF00u);
    }
}

TEST(ShapeBaseTest, RoundHandlesAreCentredAndPicturesHaveNoEdgeHandles)
{
    for (TShapeType type : {shRectangle, shSmall}) {
        TTestOwner owner;
        const std::unique_ptr<TImgShape> made = RoundHandledShape(&owner, type);
        TImgShape& shape = *made;
        shape.SetSRect({40, 60, 100, 120});
        TBitmap32 screen(200, 200, 0);
        ShowHandles(shape, screen);
        const TArrayOfRect& r = shape.CtrRect();
        // Round handles are centred on their points. The rotation point is the top centre (70, 60)
        // raised by 30, with 3 pixels each side of (70, 30); the bottom-right corner is centred on
        // (100, 120).
        EXPECT_EQ(r[0], (TRect{67, 27, 73, 33}));
        EXPECT_EQ(r[3], (TRect{97, 117, 103, 123}));
        // Pictures have no edge middles; rectangles have all four.
        for (std::size_t i = 5; i <= 8; ++i)
            EXPECT_EQ(r[i].IsEmpty(), type == shSmall) << "handle " << i;
        // The owner's glyph colours differ by one step, so these pixels identify the G2 glyph
        // (0xFF00FE00) and the Y2 glyph (0xFFFFFFFE).
        EXPECT_EQ(screen.Pixel(70, 30), 0xFF00FE00u);   // green rotation disc
        EXPECT_EQ(screen.Pixel(100, 120), 0xFFFFFFFEu); // white corner disc
    }
}

TEST(ShapeBaseTest, ControlModeChangeIsReportedOnlyOutsideCreationAndLoading)
{
    TTestOwner owner;
    TImgRectangle shape(&owner, 1, nullptr); // created: still creating
    // The change is stored while creating but not reported; setting 1 again below reports nothing,
    // which shows the value was kept.
    shape.SetControlMode(1);
    EXPECT_EQ(owner.StateChanges, 0);
    shape.SetCreating(false);
    shape.SetControlMode(1); // same value
    EXPECT_EQ(owner.StateChanges, 0);
    // Only a real change of a placed object is reported, and it is reported once.
    shape.SetControlMode(3);
    EXPECT_EQ(owner.StateChanges, 1);
}

TEST(ShapeBaseTest, ThumbnailFrameShowsHoverBeforeCurrent)
{
    const struct {
        int SelectMode;
        TColor32 Corner;
    } cases[] = {{0, 0xFFFFFFFFu}, {1, 0xFFFF0000u}, {2, 0xFF000080u}, {3, 0xFFFF0000u}};
    for (const auto& c : cases) {
        TBitmap32 thumb(40, 30, 0);
        // With no owner and id 0, the object draws into the thumbnail bitmap passed here.
        TImgRectangle shape(nullptr, 0, &thumb);
        shape.SetSRect({8, 8, 32, 22});
        shape.SetSelectMode(c.SelectMode);
        shape.StartDraw(0xFFFFFF);
        EXPECT_EQ(thumb.Pixel(0, 0), c.Corner) << "select mode " << c.SelectMode;
        EXPECT_EQ(thumb.Pixel(39, 29), c.Corner) << "select mode " << c.SelectMode;
        // (8, 15) lies on the object's left edge, which is expected black under every mode.
        EXPECT_EQ(thumb.Pixel(8, 15), 0xFF000000u); // the object itself
    }
}

TEST(ShapeBaseTest, ColoursTakeTheOpacityAsAlpha)
{
    // TColor keeps red in its low byte and the result is ARGB: 0x0000FF at opacity 128 becomes
    // alpha 0x80 over 0xFF0000.
    EXPECT_EQ(ShapeColor32(0x0000FF, 128), 0x80FF0000u);
    // Opacity is clamped to 0..255: 300 gives full alpha and -5 gives none, while TColor blue
    // 0xFF0000 becomes ARGB 0x0000FF.
    EXPECT_EQ(ShapeColor32(0xFF0000, 300), 0xFF0000FFu);
    EXPECT_EQ(ShapeColor32(0x00FF00, -5), 0x0000FF00u);
    // System colour 15 (button face) resolves to a colour of the classic scheme.
    EXPECT_EQ(ShapeColor32(0x8000000Fu, 255), Color32FromColor(0xC8D0D4));
}

TEST(ShapeBaseTest, RowRoundTripKeepsTheStateAndRoundsTheAngle)
{
    TTestOwner owner;
    TImgRectangle written(&owner, 12, nullptr);
    written.SetSRect({10, 20, 110, 70});
    written.SetStyleId(3);
    written.InitPoints(false);
    written.CalcPoints(false);
    // 12.3456 is expected to be written with three decimals as 12.346 and read back at that value.
    written.SetAngle(12.3456f);
    written.SetColor(0x0000FF);
    written.SetFillColor(0x8000000Fu); // a system colour survives as its code
    written.SetOpacity(200);
    written.SetShadow(3);
    written.SetOutWidth(4);
    written.SetIsFill(true);
    written.SetIsOutline(false);
    written.SetPenStyle(2);
    written.SetFixed(true);
    written.SetHided(true);
    TRow row;
    // The row starts with three columns; writing is expected to keep 131 in column 1 and the name
    // in column 2 while filling later columns.
    row.Init(QStringLiteral("0,131,name"));
    written.WriteToRow(row);
    EXPECT_EQ(row.Text(19), QStringLiteral("12.346"));
    EXPECT_EQ(row.Value(1), 131); // high bits of the kind column are kept
    EXPECT_EQ(row.Text(2), QStringLiteral("name"));
    EXPECT_EQ(row.Text(26), QStringLiteral("10.22.26.20"));

    TImgRectangle read(&owner, 12, nullptr);
    read.ReadFromRow(row);
    EXPECT_EQ(read.SRect(), written.SRect());
    EXPECT_FLOAT_EQ(read.Angle(), 12.346f);
    EXPECT_EQ(read.StyleId(), 3);
    EXPECT_EQ(read.Color(), 0x0000FFu);
    EXPECT_EQ(read.FillColor(), 0x8000000Fu);
    EXPECT_EQ(read.Opacity(), 200);
    EXPECT_EQ(read.Shadow(), 3);
    EXPECT_EQ(read.OutWidth(), 4);
    EXPECT_TRUE(read.IsFill());
    EXPECT_FALSE(read.IsOutline());
    EXPECT_EQ(read.PenStyle(), 2);
    EXPECT_TRUE(read.Fixed());
    EXPECT_TRUE(read.Hided());
    EXPECT_EQ(read.Points(), written.Points());
    // The read object comes back placed: not creating, not loading and not selected.
    EXPECT_FALSE(read.Creating());
    EXPECT_FALSE(read.Loading());
    EXPECT_FALSE(read.Selected());
}

TEST(ShapeBaseTest, DamagedRowsReadAsDefaultsAndBoundedValues)
{
    TRow row;
    row.Init(QStringLiteral("1,3,,x,,,,,,,-2147483648,-99999999,2147483647,99999999,red,,"
                            "abc,,2000000000,nan,yes,,,,7,,1.2.3"));
    TTestOwner owner;
    TImgRectangle shape(&owner, 1, nullptr);
    shape.ReadFromRow(row);
    // The four extreme coordinates are expected clamped to plus or minus 1 << 24, that is
    // 16777216.
    EXPECT_EQ(shape.SRect(), (TRect{-(1 << 24), -(1 << 24), 1 << 24, 1 << 24}));
    EXPECT_EQ(shape.Color(), 0u);
    EXPECT_EQ(shape.Opacity(), 0);
    EXPECT_LE(shape.OutWidth(), 4096);
    EXPECT_FLOAT_EQ(shape.Angle(), 0.0f);
    EXPECT_FALSE(shape.Fixed());
    EXPECT_EQ(shape.PointsCount(), 1); // "1.2.3": one x and one y, the odd value dropped
    // Everything still draws and hit-tests without trouble.
    TBitmap32 target(50, 50, 0);
    shape.Draw(&target);
    // The hit result is ignored; the case passes if drawing and hit-testing the clamped object
    // complete.
    shape.PtInShape(0, 0);
}

} // namespace
