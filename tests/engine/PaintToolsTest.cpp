// Strokes of the pencil, eraser, brush and clone stamp on small pictures: dabs at known
// points, Shift constraints, clipping, one undo step per stroke and partial recomposition.
#include "support/EngineFixture.h"

#include "engine/BrushTips.h"
#include "kit/Blend.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kRed = 0x0000FF; // TColor: blue in the high byte
constexpr TColor32 kRed32 = 0xFFFF0000u;
constexpr TColor32 kWhite32 = 0xFFFFFFFFu;

// The left button held at (x, y).
TPointerState LeftAt(int x, int y, bool shift = false)
{
    return {.Point = {x, y}, .Buttons = Qt::LeftButton, .Shift = shift};
}

struct TPaintEngine {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;

    TPaintEngine(int w = 40, int h = 40, TProcessBitmapMode mode = pbmPencil, int width = 3)
    {
        Engine = MakeBlankEngine(View, w, h);
        Engine->Draw();
        Engine->TakeViewChanges();
        Engine->SetProcessMode(mode);
        Engine->SetProcessWidth(width);
    }
    // A stroke through the dab corners: press at the first, moves to the others, release.
    void Stroke(std::initializer_list<TPoint> points, int opacity = 255, int tip = -1,
                bool shift = false)
    {
        TImageDraw& e = *Engine;
        const TPoint first = *points.begin();
        e.ProcessBitmapBegin(
            {.X = first.X, .Y = first.Y, .Opacity = opacity, .FillColor = kRed, .StyleIndex = tip});
        e.ProcessBitmap(LeftAt(first.X, first.Y, shift), false, first.X, first.Y);
        for (auto p = points.begin() + 1; p != points.end(); ++p)
            e.ProcessBitmap(LeftAt(p->X, p->Y, shift), true, p->X, p->Y);
        e.ProcessBitmapEnd();
    }
    TColor32 At(int x, int y) const { return Engine->SrcBmp().Pixel(x, y); }
    // Pixels of the raster that differ from white.
    TRect Painted() const
    {
        TRect r;
        const TBitmap32& b = Engine->SrcBmp();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.Pixel(x, y) != kWhite32) r = UnionRects(r, TRect{x, y, x + 1, y + 1});
        return r;
    }
};

TEST(PaintToolsTest, PencilAndEraserDabSquares)
{
    const struct {
        TProcessBitmapMode Mode;
        int Opacity;
        TColor32 Inside;
    } cases[] = {
        {pbmPencil, 255, kRed32},     {pbmPencil, 128, BlendReg(0x80FF0000u, kWhite32)},
        {pbmPencil, 0, kWhite32},     {pbmEraser, 255, 0x00FFFFFFu},
        {pbmEraser, 10, 0x00FFFFFFu}, // the eraser clears whatever the opacity
    };
    for (const auto& c : cases) {
        TPaintEngine p(40, 40, c.Mode, 3);
        p.Stroke({{5, 6}}, c.Opacity);
        EXPECT_EQ(p.At(5, 6), c.Inside);
        EXPECT_EQ(p.At(7, 8), c.Inside);
        EXPECT_EQ(p.At(8, 8), kWhite32);
        EXPECT_EQ(p.At(4, 6), kWhite32);
    }
}

TEST(PaintToolsTest, PencilDabsOfOneStrokeNeverBuildUp)
{
    TPaintEngine p;
    // Along and back over the same pixels within one stroke.
    p.Stroke({{5, 5}, {15, 5}, {5, 5}, {15, 5}}, 128);
    const TColor32 once = BlendReg(0x80FF0000u, kWhite32);
    for (int x = 5; x < 18; ++x)
        EXPECT_EQ(p.At(x, 6), once) << x;
    EXPECT_EQ(p.Painted(), (TRect{5, 5, 18, 8}));
}

TEST(PaintToolsTest, SegmentsDabEveryPixelStep)
{
    TPaintEngine p(40, 40, pbmPencil, 1);
    p.Stroke({{2, 2}, {12, 7}});
    // |dy| < |dx|: every x with y = round(dy / dx * (x - x0)) + y0.
    for (int x = 2; x <= 12; ++x)
        EXPECT_EQ(p.At(x, RoundHalfEven(0.5 * (x - 2)) + 2), kRed32) << x;
    TPaintEngine q(40, 40, pbmPencil, 1);
    q.Stroke({{3, 20}, {5, 30}});
    for (int y = 20; y <= 30; ++y)
        EXPECT_EQ(q.At(RoundHalfEven((y - 20) / 5.0) + 3, y), kRed32) << y;
}

TEST(PaintToolsTest, ShiftConstraints)
{
    const struct {
        const char* Name;
        std::vector<TPoint> Moves;
        TRect Painted;
    } cases[] = {
        {"3-pixel jitter paints only the press", {{22, 20}, {20, 22}, {18, 20}}, {20, 20, 21, 21}},
        {"30 degrees: horizontal", {{30, 26}}, {20, 20, 31, 21}},
        {"60 degrees: vertical", {{26, 30}}, {20, 20, 21, 31}},
        {"once decided the direction holds", {{30, 21}, {25, 35}}, {20, 20, 31, 21}},
    };
    for (const auto& c : cases) {
        TPaintEngine p(40, 40, pbmPencil, 1);
        TImageDraw& e = *p.Engine;
        e.ProcessBitmapBegin({.X = 20, .Y = 20, .Opacity = 255, .FillColor = kRed});
        e.ProcessBitmap(LeftAt(20, 20, true), false, 20, 20);
        for (const TPoint& m : c.Moves)
            e.ProcessBitmap(LeftAt(m.X, m.Y, true), true, m.X, m.Y);
        e.ProcessBitmapEnd();
        EXPECT_EQ(p.Painted(), c.Painted) << c.Name;
    }
}

TEST(PaintToolsTest, ShiftPressDrawsOnFromTheLastStroke)
{
    TPaintEngine p(40, 40, pbmPencil, 1);
    p.Stroke({{5, 5}, {10, 5}});
    p.Stroke({{10, 15}}, 255, -1, true);
    for (int y = 5; y <= 15; ++y)
        EXPECT_EQ(p.At(10, y), kRed32) << y;
    // After a reset the next Shift-press starts afresh.
    p.Engine->ResetProcessPoint();
    p.Stroke({{30, 30}}, 255, -1, true);
    EXPECT_EQ(p.At(20, 20), kWhite32);
    EXPECT_EQ(p.At(30, 30), kRed32);
}

TEST(PaintToolsTest, DabsAreClippedToThePicture)
{
    TPaintEngine p(20, 20, pbmPencil, 5);
    p.Stroke({{-2, -3}, {18, 17}, {100, 100}, {-50, 5}});
    EXPECT_EQ(p.At(0, 0), kRed32);
    EXPECT_EQ(p.At(19, 19), kRed32);
    TPaintEngine brush(20, 20, pbmBrush, 9);
    brush.Stroke({{-4, -4}, {15, 15}});
    EXPECT_EQ(brush.At(0, 0), kRed32); // the round tip's centre lies on the picture
}

TEST(PaintToolsTest, RoundBrushTip)
{
    SetBrushLibrary(nullptr); // no library: every tip is the round one
    const struct {
        int Flow, Opacity;
    } cases[] = {{100, 255}, {100, 128}, {40, 255}};
    for (const auto& c : cases) {
        TPaintEngine p(40, 40, pbmBrush, 9);
        p.Engine->SetProcessBrushFlow(c.Flow);
        p.Stroke({{10, 10}}, c.Opacity, 3);
        // The disc's middle is fully covered: layer = colour at the flow's alpha, laid over
        // the picture at the stroke's opacity.
        const std::uint32_t flow = std::uint32_t(RoundHalfEven(c.Flow * 2.55));
        const TColor32 layer = MergeRegEx(kRed32, 0, flow);
        EXPECT_EQ(p.At(14, 14), MergeRegEx(layer, kWhite32, std::uint32_t(c.Opacity)))
            << c.Flow << " " << c.Opacity;
        // The square's corners lie outside the disc.
        EXPECT_EQ(p.At(10, 10), kWhite32);
        EXPECT_EQ(p.Painted(), (TRect{10, 10, 19, 19}));
    }
}

TEST(PaintToolsTest, BrushBuildsUpByFlowButNotBeyondItsOpacity)
{
    SetBrushLibrary(nullptr);
    TPaintEngine p(60, 20, pbmBrush, 9);
    p.Engine->SetProcessBrushFlow(30);
    p.Engine->SrcBmp().Clear(0); // transparent: the stroke's own alpha shows
    p.Stroke({{5, 5}, {45, 5}, {5, 5}, {45, 5}}, 100);
    unsigned most = 0;
    for (int x = 0; x < 60; ++x)
        most = std::max(most, p.At(x, 9) >> 24);
    EXPECT_LE(most, 100u);
    EXPECT_GT(most, 90u);
    // A single dab would give [100 * 77] = 30.
    EXPECT_GT(p.At(25, 9) >> 24, 60u);
}

TEST(PaintToolsTest, BrushSteps)
{
    auto row = [](bool fixed, int step, int add) {
        auto r = std::make_unique<TRow>();
        for (int i = 0; i < 11; ++i)
            r->AddItem(QString());
        r->Items(8)->SetAsBool(fixed);
        r->Items(9)->SetValue(step);
        r->Items(10)->SetValue(add);
        return r;
    };
    const struct {
        bool Fixed;
        int Step, Add, Width, Want;
    } cases[] = {
        {true, 40, 0, 20, 40}, {true, 0, 0, 20, 1},  {false, 4, 1, 20, 6},
        {false, 0, 0, 20, 1},  {false, 0, 3, 20, 3}, {false, 30, 0, 20, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrushStep(row(c.Fixed, c.Step, c.Add).get(), c.Width), c.Want)
            << c.Fixed << " " << c.Step << " " << c.Add;
    EXPECT_EQ(BrushStep(nullptr, 20), 6);
    EXPECT_EQ(BrushOffset(1, 20), 6);
    EXPECT_EQ(BrushOffset(2, 20), 0);
}

TEST(PaintToolsTest, TipIndexPastTheLibraryIsTheRoundTip)
{
    auto library = std::make_unique<TDataTable>();
    library->AddItem(QStringList{});
    SetBrushLibrary(std::move(library));
    EXPECT_NE(BrushTipRow(0), nullptr);
    EXPECT_EQ(BrushTipRow(1), nullptr);
    EXPECT_EQ(BrushTipRow(-1), nullptr);
    TPaintEngine p(40, 40, pbmBrush, 9);
    p.Stroke({{10, 10}}, 255, 7);
    EXPECT_EQ(p.At(14, 14), kRed32);
    SetBrushLibrary(nullptr);
}

TEST(PaintToolsTest, CloneStamp)
{
    SetBrushLibrary(nullptr);
    ClearCloneSource();
    TPaintEngine none(40, 40, pbmStamp, 5);
    none.Stroke({{10, 10}, {20, 10}});
    EXPECT_TRUE(none.Painted().IsEmpty()); // no source: nothing

    // The source: a blue square around (30, 30) on a copy of the picture.
    TBitmap32 source(40, 40, kWhite32);
    source.FillRectS(26, 26, 35, 35, 0xFF0000FFu);
    SetCloneSource(source, 30, 30);
    TPaintEngine p(40, 40, pbmStamp, 5);
    p.Engine->ResetProcessStart();
    // Dab centred on (10, 10): its top-left corner is (8, 8).
    p.Stroke({{8, 8}});
    EXPECT_EQ(p.At(10, 10), 0xFF0000FFu);
    EXPECT_EQ(p.Painted(), (TRect{8, 8, 13, 13}));

    // Near the source's edge: outside it reads as transparent and leaves the picture alone.
    SetCloneSource(source, 0, 0);
    TPaintEngine edge(40, 40, pbmStamp, 5);
    edge.Engine->SrcBmp().Clear(0xFF00FF00u);
    edge.Engine->ResetProcessStart();
    edge.Stroke({{18, 18}});
    EXPECT_EQ(edge.At(20, 20), kWhite32);
    EXPECT_EQ(edge.At(18, 20), 0xFF00FF00u);
    ClearCloneSource();
}

TEST(PaintToolsTest, OneUndoStepPerStroke)
{
    TPaintEngine p;
    TImageDraw& e = *p.Engine;
    e.SaveUndoFirst();
    p.Stroke({{5, 5}, {30, 30}});
    e.SaveUndo();
    EXPECT_EQ(e.UndoCount(), 2);
    p.Stroke({{5, 30}, {30, 5}});
    e.SaveUndo();
    EXPECT_EQ(e.UndoCount(), 3);
    e.Undo();
    EXPECT_EQ(p.At(6, 31), kWhite32);
    EXPECT_EQ(p.At(6, 6), kRed32);
    e.Undo();
    EXPECT_TRUE(p.Painted().IsEmpty());
    EXPECT_EQ(e.SrcBmp_A().Pixel(6, 6), kWhite32);
    e.Redo();
    EXPECT_EQ(p.At(6, 6), kRed32);
    EXPECT_EQ(e.SrcBmp_A().Pixel(6, 6), kRed32);
}

TEST(PaintToolsTest, DabsRecomposeOnlyWhatTheyTouched)
{
    TPaintEngine p(200, 200, pbmPencil, 4);
    TImageDraw& e = *p.Engine;
    e.ProcessBitmapBegin({.X = 50, .Y = 60, .Opacity = 255, .FillColor = kRed});
    e.ProcessBitmap(LeftAt(50, 60), false, 50, 60);
    EXPECT_EQ(e.TakeViewChanges().Picture, (TRect{50, 60, 54, 64}));
    e.ProcessBitmap(LeftAt(52, 60), true, 52, 60);
    EXPECT_EQ(e.TakeViewChanges().Picture, (TRect{50, 60, 56, 64}));
    EXPECT_EQ(e.Bitmap()->Pixel(55, 63), kRed32);
    // Hovering with the button up paints nothing.
    e.ProcessBitmap({.Point = {100, 100}}, true, 100, 100);
    EXPECT_TRUE(e.TakeViewChanges().Picture.IsEmpty());
    e.ProcessBitmapEnd();
    EXPECT_EQ(e.SrcBmp_A().Pixel(55, 63), kRed32);
}

} // namespace
