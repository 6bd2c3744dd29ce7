// Handles drawn by inverting the picture under them: the free shape's tangent lines.
#include "ShapeTestSupport.h"

#include "shapes/ImageFreeShape.h"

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

} // namespace
