// The magic brushes through the engine: one dab of each on a small picture, the spacing of
// dabs, the undo steps of strokes and runs, and the adjustment base keeping the strokes.
#include "support/EngineFixture.h"

#include "imaging/BlendModes.h"
#include "imaging/ColorFilters.h"
#include "imaging/SharpenFilters.h"
#include "kit/Blend.h"
#include "kit/Filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr int kSide = 60;

// Stripes of colour 3 pixels wide with some red, so every brush has something to change.
TBitmap32 Stripes()
{
    TBitmap32 b(kSide, kSide);
    const TColor32 colours[] = {0xFFE02010u, 0xFF20A040u, 0xFF3050D0u, 0xFFF0F0F0u};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            b.SetPixel(x, y, colours[(x / 3 + y / 5) % 4]);
    return b;
}

struct TBrushEngine {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;

    explicit TBrushEngine(TEffectMode mode, int radius = 8)
    {
        Engine = MakeBlankEngine(View, kSide, kSide);
        Engine->SrcBmp() = Stripes();
        Engine->SaveUndoFirst();
        Engine->Draw();
        Engine->SetControlMode(cmEffectDraw);
        Engine->SetEffectMode(mode);
        Engine->SetEffectDrawRadius(radius);
    }
    // A stroke through the points with the left button, then the caller's undo step.
    void Stroke(std::initializer_list<TPoint> points)
    {
        TImageDraw& e = *Engine;
        const TPoint first = *points.begin();
        e.EffectDrawPrepare({.Point = {first.X, first.Y}, .Buttons = Qt::LeftButton});
        for (const TPoint& p : points)
            e.EffectDrawDo({.Point = {p.X, p.Y}, .Buttons = Qt::LeftButton}, true);
        e.EffectDrawEnd();
        e.SaveUndo();
    }
    TColor32 At(int x, int y) const { return Engine->SrcBmp().Pixel(x, y); }
};

// What a dab lays at a pixel: the source with its alpha cut to the cone's height there,
// merged over the picture as it was.
TColor32 Dabbed(TColor32 source, TColor32 before, int peak, int radius, double d)
{
    const int cone =
        d > radius ? 0 : std::clamp(RoundHalfEven(double(peak) / radius * (radius - d)), 0, 255);
    const TColor32 a = std::min<TColor32>(source >> 24, TColor32(cone));
    return MergeReg((source & 0x00FFFFFFu) | a << 24, before);
}

TEST(EffectBrushTest, OneDabOfEachBrush)
{
    // Per brush: its strength, the copy it paints from, the picture before the dab (after
    // the brush's preparation), and its peak at radius 8.
    const TBitmap32 stripes = Stripes();
    auto copy = [&](const std::function<void(TBitmap32&)>& f) {
        TBitmap32 b = stripes;
        f(b);
        return b;
    };
    const TBitmap32 grey = copy([](TBitmap32& b) { ColorToGrayscale(b, b); });
    const TBitmap32 blurred = copy([](TBitmap32& b) { BlurBitmap(b, 5); });
    const struct {
        TEffectMode Mode;
        unsigned Value;
        TBitmap32 Source, Before;
        int Peak;
    } cases[] = {
        {emMosaic, 6, copy([](TBitmap32& b) { MosaicBitmap(b, 6, false, 0xFFFFFFFFu); }), stripes,
         255},
        {emBokeh, 5, stripes, blurred, 60},
        {emColoring, 0, stripes, grey, 100},
        {emColorize, 0x00FF00, copy([](TBitmap32& b) { ColorizeBitmap(b, 0xFF00FF00u); }), stripes,
         100},
        {emRedEye, 0, copy([](TBitmap32& b) { RemoveRedEye(b); }), stripes, 8 * 255 / 2},
    };
    for (const auto& c : cases) {
        TBrushEngine b(c.Mode);
        b.Engine->EffectDrawBegin(c.Value);
        EXPECT_EQ(b.Engine->SrcBmp().Pixel(1, 1), c.Before.Pixel(1, 1)) << c.Mode;
        b.Stroke({{30, 25}});
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double d = std::hypot(x - 30, y - 25);
                const TColor32 expected =
                    x < 22 || x >= 38 || y < 17 || y >= 33
                        ? c.Before.Pixel(x, y)
                        : Dabbed(c.Source.Pixel(x, y), c.Before.Pixel(x, y), c.Peak, 8, d);
                ASSERT_EQ(b.At(x, y), expected) << c.Mode << " at " << x << ", " << y;
            }
        // Only the square is composed again.
        EXPECT_EQ(b.Engine->Bitmap()->Pixel(30, 25), b.At(30, 25)) << c.Mode;
        b.Engine->EffectDrawOver(false);
        EXPECT_FALSE(b.Engine->EffectDrawing());
    }
}

TEST(EffectBrushTest, MosaicDabsKeepTheirSpacing)
{
    TBrushEngine b(emMosaic);
    TImageDraw& e = *b.Engine;
    e.EffectDrawBegin(10);
    e.EffectDrawDo({.Point = {20, 20}, .Buttons = Qt::LeftButton}, true);
    // Less than 2 pixels away both ways: nothing, not even at the edge only that dab reaches.
    e.EffectDrawDo({.Point = {21, 21}, .Buttons = Qt::LeftButton}, true);
    EXPECT_EQ(b.At(28, 21), Stripes().Pixel(28, 21));
    // 2 pixels away one way: a dab.
    e.EffectDrawDo({.Point = {22, 20}, .Buttons = Qt::LeftButton}, true);
    const TColor32 once = b.At(29, 20);
    EXPECT_NE(once, Stripes().Pixel(29, 20));
    // A new stroke's first dab always lands, even on the last one's place.
    e.EffectDrawEnd();
    e.EffectDrawDo({.Point = {22, 20}, .Buttons = Qt::LeftButton}, true);
    EXPECT_NE(b.At(29, 20), once);
}

TEST(EffectBrushTest, MosaicStrokesAreUndoStepsAndStayInTheAdjustmentBase)
{
    TBrushEngine b(emMosaic);
    TImageDraw& e = *b.Engine;
    const int first = e.UndoIndex();
    e.EffectDrawBegin(10);
    b.Stroke({{20, 20}, {30, 20}});
    b.Stroke({{20, 40}});
    EXPECT_EQ(e.UndoIndex(), first + 2);
    e.EffectDrawOver(false);
    const TBitmap32 mosaic = e.SrcBmp();
    EXPECT_NE(mosaic.Pixel(20, 20), Stripes().Pixel(20, 20));
    // An adjustment moved and moved back works on a base that holds the strokes.
    TAdjustAmounts amounts;
    amounts.Brightness = 40;
    e.ImageAdjust(amounts);
    e.ImageAdjust(TAdjustAmounts{});
    EXPECT_EQ(e.SrcBmp().Pixel(20, 20), mosaic.Pixel(20, 20));
    // The covered pixels come back only through the journal.
    e.Undo();
    EXPECT_EQ(e.SrcBmp().Pixel(20, 40), Stripes().Pixel(20, 40));
    EXPECT_EQ(e.SrcBmp().Pixel(20, 20), mosaic.Pixel(20, 20));
    e.Undo();
    EXPECT_EQ(e.SrcBmp().Pixel(20, 20), Stripes().Pixel(20, 20));
}

TEST(EffectBrushTest, UnpaintedBokehAndColouringLeaveNoTrace)
{
    for (TEffectMode mode : {emBokeh, emColoring}) {
        TBrushEngine b(mode);
        TImageDraw& e = *b.Engine;
        const int first = e.UndoIndex();
        e.EffectDrawBegin(4);
        if (mode == emBokeh) e.EffectDrawReBegin(9, false); // a restart is a step of its own
        EXPECT_EQ(e.UndoIndex(), first + (mode == emBokeh ? 2 : 1)) << mode;
        EXPECT_NE(e.SrcBmp().Pixel(2, 2), Stripes().Pixel(2, 2)) << mode;
        e.EffectDrawOver(false);
        EXPECT_EQ(e.UndoIndex(), first) << mode;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                ASSERT_EQ(e.SrcBmp().Pixel(x, y), Stripes().Pixel(x, y)) << mode;
        // The next step replaces the dropped ones.
        e.SetModified(true);
        e.SaveUndo();
        EXPECT_EQ(e.UndoCount(), first + 2) << mode;
    }
    // With a stroke the blur stays, and the stroke is sharp again.
    TBrushEngine b(emBokeh);
    b.Engine->EffectDrawBegin(5);
    b.Engine->SetEffectDrawRadius(20);
    b.Stroke({{30, 30}});
    b.Engine->EffectDrawOver(false);
    EXPECT_EQ(b.At(30, 30), Dabbed(
                                Stripes().Pixel(30, 30),
                                [] {
                                    TBitmap32 s = Stripes();
                                    BlurBitmap(s, 5);
                                    return s.Pixel(30, 30);
                                }(),
                                60, 20, 0));
    EXPECT_NE(b.At(2, 2), Stripes().Pixel(2, 2));
}

TEST(EffectBrushTest, HighlighterRunIsOneStepWithoutStrayMarks)
{
    TBrushEngine b(emHighlighter, 3);
    TImageDraw& e = *b.Engine;
    e.SrcBmp().Clear(0xFFFFFFFFu);
    e.SetModified(true);
    e.SetSrcBmpChanged(true);
    e.SaveUndo();
    const int first = e.UndoIndex();
    e.SetEffectDrawColor(0x00FFFF); // yellow
    e.EffectDrawBegin(0);
    b.Stroke({{5, 10}, {25, 10}});
    b.Stroke({{5, 20}});
    EXPECT_EQ(e.UndoIndex(), first); // strokes wait for the end of the run
    // Multiplied over white the stroke is the pen's colour; nothing elsewhere.
    TColor32 yellow = 0xFFFFFFFFu;
    BlendMultiply(0xFFFFFF00u, yellow, 255);
    EXPECT_EQ(b.At(15, 10), yellow);
    EXPECT_EQ(b.At(5, 20), yellow);
    EXPECT_EQ(b.At(15, 30), 0xFFFFFFFFu);
    for (int y = 38; y < 48; ++y)
        for (int x = 42; x < 52; ++x)
            ASSERT_EQ(b.At(x, y), 0xFFFFFFFFu) << x << ", " << y;
    e.EffectDrawOver(false);
    EXPECT_EQ(e.UndoIndex(), first + 1);
    e.Undo();
    EXPECT_EQ(b.At(15, 10), 0xFFFFFFFFu);
}

TEST(EffectBrushTest, WarpingRunThroughTheEngine)
{
    for (unsigned strength : {0u, 80u}) {
        TBrushEngine b(emWarping, 10);
        TImageDraw& e = *b.Engine;
        const int first = e.UndoIndex();
        e.EffectDrawBegin(strength);
        ASSERT_TRUE(e.ImgWarping());
        // From the corner inwards: the brush is clipped to the picture.
        b.Stroke({{0, 0}, {6, 6}, {12, 12}, {59, 59}});
        EXPECT_EQ(e.UndoIndex(), first);
        EXPECT_EQ(e.EffectDrawRect(), (TRect{49, 49, 69, 69}));
        e.EffectDrawOver(false);
        EXPECT_FALSE(e.ImgWarping());
        EXPECT_EQ(e.UndoIndex(), first + 1);
        bool same = true;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                same &= e.SrcBmp().Pixel(x, y) == Stripes().Pixel(x, y);
        EXPECT_EQ(same, strength == 0);
        // The adjustment base took the result.
        EXPECT_EQ(e.SrcBmp_A().Pixel(8, 8), e.SrcBmp().Pixel(8, 8));
    }
}

TEST(EffectBrushTest, NoSizeAndNoStrengthPaintSafely)
{
    for (TEffectMode mode : {emMosaic, emBokeh, emColoring, emColorize, emHighlighter, emWarping,
                             emZooming, emRedEye}) {
        TBrushEngine b(mode, 0);
        b.Engine->EffectDrawBegin(0);
        b.Engine->EffectDrawReBegin(0, false);
        b.Stroke({{0, 0}, {30, 30}, {-5, 70}});
        b.Engine->EffectDrawOver(false);
        EXPECT_FALSE(b.Engine->EffectDrawing()) << mode;
    }
}

TEST(EffectBrushTest, StartingABrushEndsTheRunningOne)
{
    TBrushEngine b(emMosaic);
    TImageDraw& e = *b.Engine;
    e.EffectDrawBegin(10);
    b.Stroke({{20, 20}});
    const TColor32 painted = b.At(20, 20);
    e.SetEffectMode(emColorize);
    e.EffectDrawBegin(0x0000FF);
    EXPECT_EQ(e.SrcBmp_A().Pixel(20, 20), painted);
    e.EffectDrawOver(false);
    EXPECT_EQ(b.At(20, 20), painted);
}

} // namespace
