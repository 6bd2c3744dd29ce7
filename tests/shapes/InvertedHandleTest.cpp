// Handles drawn by inverting the picture under them: the free shape's tangent lines and the
// node lasso's nodes.
#include "ShapeTestSupport.h"

#include "shapes/ImageFreeShape.h"
#include "shapes/ImgSelection.h"

#include <gtest/gtest.h>

namespace {

// Distinct opaque colours, so an inverted pixel cannot match by chance.
TBitmap32 Background()
{
    TBitmap32 b(100, 100, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            b.SetPixel(x, y, 0xFF000040u | TColor32(x * 2) << 16 | TColor32(y * 2) << 8);
    return b;
}

struct TPixelCase {
    TPoint P;
    bool Inverted;
};

void ExpectPixels(const TBitmap32& screen, const TBitmap32& background,
                  std::initializer_list<TPixelCase> cases)
{
    for (const TPixelCase& c : cases) {
        const TColor32 under = background.Pixel(c.P.X, c.P.Y);
        EXPECT_EQ(screen.Pixel(c.P.X, c.P.Y), c.Inverted ? ~under | 0xFF000000u : under)
            << c.P.X << "," << c.P.Y;
    }
}

TEST(InvertedHandle, TangentLinesInvertThePictureUnderThem)
{
    // Nodes at (10, 10), (50, 50) and (90, 10); the middle one's handles at (70, 40) and,
    // mirrored, (30, 60).
    TTestOwner owner;
    TImgFreeShape s(&owner, 1, nullptr);
    s.AddNewPoint(10, 10);
    s.AddNewPoint(50, 50);
    s.SetControlPoint(70, 40);
    s.AddNewPoint(90, 10);
    s.CreateOver();
    s.SetCreating(false);
    s.CalcRect();
    s.Select();
    s.SetSelectPointIndex(2);
    s.CalcControlPoints();
    const TBitmap32 background = Background();
    TBitmap32 screen(100, 100, 0);
    background.DrawTo(screen, 0, 0);
    s.DrawControlPoint(&screen);
    // Halfway along each line, and a pixel off it on either side.
    ExpectPixels(screen, background,
                 {{{40, 55}, true},
                  {{60, 45}, true},
                  {{40, 53}, false},
                  {{40, 57}, false},
                  {{60, 43}, false},
                  {{60, 47}, false}});
    // The handles are hit as before.
    EXPECT_TRUE(s.PtInControl(70, 40));
    EXPECT_EQ(s.CurrentCtrTangIndex(), 2);
}

TEST(InvertedHandle, NodeLassoNodesAreInvertedSquares)
{
    TTestOwner owner;
    owner.OffsetX = 20;
    owner.OffsetY = 20;
    TImgSelection selection(&owner, 1, nullptr);
    selection.SetStyleId(skNodeLasso);
    for (const TPoint p : {TPoint{0, 0}, TPoint{40, 0}, TPoint{40, 40}, TPoint{0, 40}})
        selection.AddNewPoint(p.X, p.Y);
    ASSERT_TRUE(selection.CreateRegion(false, {0, 0, 60, 60}));
    selection.SetCreating(false);
    ASSERT_EQ(selection.NodePoints().front(), (TPoint{40, 0}));
    const TBitmap32 background = Background();
    TBitmap32 screen(100, 100, 0);
    background.DrawTo(screen, 0, 0);
    selection.DrawControlPoint(&screen);
    // The node (40, 0) is at (60, 20) on screen: its square runs from (57, 17) to (62, 22).
    ExpectPixels(screen, background,
                 {{{57, 17}, true},
                  {{62, 17}, true},
                  {{62, 22}, true},
                  {{60, 19}, true},
                  {{57, 20}, true},
                  {{56, 17}, false},
                  {{63, 17}, false},
                  {{60, 16}, false},
                  {{62, 23}, false},
                  {{63, 20}, false}});
    EXPECT_TRUE(selection.PtInControl(58, 18));
}

} // namespace
