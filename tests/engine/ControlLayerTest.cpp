#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor32 kGrey = 0xFF808080u;
constexpr TColor32 kInvertedGrey = 0xFF7F7F7Fu;

// A view of 200 x 150 showing the engine's picture at the given scale and offset.
struct TScreen {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;
    TBitmap32 Buffer;

    TScreen(int width, int height, float scale, int offsetX, int offsetY)
    {
        View.SetViewportSize(200, 150);
        Engine = MakeBlankEngine(View, width, height, 0x808080);
        View.SetScale(scale);
        View.SetOffsets(offsetX, offsetY);
        Engine->SetScale(scale);
        Engine->Draw();
    }
    void Paint() { View.PaintTo(Buffer, kGrey); }
};

TEST(ControlLayerTest, CanvasHandlesSurroundThePictureAndMiddlesNeedRoom)
{
    const struct {
        int W, H;
        bool TopBottom, Sides;
    } cases[] = {
        {50, 40, true, true}, {10, 40, false, true}, {50, 10, true, false}, {11, 11, true, true}};
    for (const auto& c : cases) {
        TScreen screen(c.W, c.H, 2.0f, 30, 20);
        screen.Paint();
        const auto& r = screen.Engine->CanvasDrag().CanvasCtrRect();
        const int x1 = 30 + 2 * c.W, y1 = 20 + 2 * c.H;
        EXPECT_EQ(r[1], (TRect{24, 14, 30, 20}));
        EXPECT_EQ(r[2], (TRect{x1, 14, x1 + 6, 20}));
        EXPECT_EQ(r[3], (TRect{x1, y1, x1 + 6, y1 + 6}));
        EXPECT_EQ(r[4], (TRect{24, y1, 30, y1 + 6}));
        EXPECT_EQ(!r[5].IsEmpty(), c.TopBottom) << c.W << "x" << c.H;
        EXPECT_EQ(!r[6].IsEmpty(), c.TopBottom) << c.W << "x" << c.H;
        EXPECT_EQ(!r[7].IsEmpty(), c.Sides) << c.W << "x" << c.H;
        EXPECT_EQ(!r[8].IsEmpty(), c.Sides) << c.W << "x" << c.H;
        // The white square with its black border.
        EXPECT_EQ(screen.Buffer.Pixel(26, 16), 0xFFFFFFFFu);
        EXPECT_EQ(screen.Buffer.Pixel(24, 14), 0xFF000000u);
        EXPECT_EQ(screen.Buffer.Pixel(23, 13), kGrey);
    }
}

TEST(ControlLayerTest, SelectedObjectsShowHandlesAtTheirScreenPositions)
{
    TScreen screen(60, 40, 2.0f, 10, 5);
    TRectangleRow row;
    row.Frame = {10, 10, 30, 20};
    screen.Engine->DT()->AddItem(RectangleRowText(row));
    screen.Engine->BuildShapesFromRows();
    TImgShape* shape = TImageDraw::ShapeOfRow(screen.Engine->DT()->Items(0));
    screen.Paint();
    const TBitmap32 unselected = screen.Buffer;
    shape->Select();
    EXPECT_EQ(screen.Engine->SelectedIds()->ItemCount(), 1);
    EXPECT_EQ(screen.Engine->SelectedIds()->Value(0), 1);
    screen.Paint();
    // Corner (10, 10) is at screen (30, 25): the white disc is centred there.
    EXPECT_EQ(shape->CtrRect()[1], (TRect{27, 22, 33, 28}));
    EXPECT_EQ(screen.Buffer.Pixel(30, 25), 0xFFFFFFFFu);
    EXPECT_NE(unselected.Pixel(30, 25), 0xFFFFFFFFu);
    // The rotation handle 30 picture pixels above the top edge's middle: (20, -20).
    EXPECT_EQ(shape->CtrRect()[0], (TRect{47, -38, 53, -32}));

    // No handles while a new plain object is being dragged out.
    screen.Engine->SetCurrentShape(shape);
    screen.Engine->SetShapeCreating(true);
    screen.Paint();
    EXPECT_EQ(screen.Buffer.Pixel(30, 25), unselected.Pixel(30, 25));
    shape->UnSelect();
    EXPECT_EQ(screen.Engine->SelectedIds()->ItemCount(), 0);
}

TEST(ControlLayerTest, ChangingTheControlModeRepaintsTheLayer)
{
    TScreen screen(20, 20, 1.0f, 0, 0);
    int changes = 0;
    screen.Engine->TakeViewChanges();
    screen.Engine->OnViewChanged = [&](TImageDraw*) { ++changes; };
    screen.Engine->SetControlMode(cmObject); // unchanged
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(screen.Engine->TakeViewChanges().Empty());
    screen.Engine->SetControlMode(cmProcess);
    EXPECT_EQ(changes, 1);
    const TViewChanges changed = screen.Engine->TakeViewChanges();
    EXPECT_EQ(IntersectRects(changed.Controls, TRect{0, 0, 20, 20}), (TRect{0, 0, 20, 20}));
    EXPECT_EQ(screen.Engine->ControlMode(), cmProcess);
}

int CountInverted(const TBitmap32& buffer, const TBitmap32& before)
{
    int n = 0;
    for (int y = 0; y < buffer.Height(); ++y)
        for (int x = 0; x < buffer.Width(); ++x)
            n += buffer.Pixel(x, y) != before.Pixel(x, y);
    return n;
}

TEST(ControlLayerTest, BrushCursorInvertsThePixelsUnderIt)
{
    // A grey picture filling the view, so the cursor shows as inverted grey.
    TImgView32 view;
    view.SetViewportSize(100, 100);
    auto engine = MakeBlankEngine(view, 100, 100, 0x808080);
    engine->Draw();
    TBitmap32 before;
    engine->SetControlMode(cmObject);
    view.PaintTo(before);

    engine->SetControlMode(cmProcess);
    engine->PointerChanged({.Point = {50, 50}});
    TBitmap32 buffer;

    // Pencil of width 1: a dot and four markers 6 pixels away.
    engine->SetProcessMode(pbmPencil);
    engine->SetProcessWidth(1);
    view.PaintTo(buffer);
    EXPECT_EQ(CountInverted(buffer, before), 5);
    for (auto [x, y] : {std::pair{50, 50}, {44, 50}, {56, 50}, {50, 44}, {50, 56}})
        EXPECT_EQ(buffer.Pixel(x, y), kInvertedGrey) << x << "," << y;

    // Pencil of width 10: a square outline; brush: a circle inside the same box.
    engine->SetProcessWidth(10);
    view.PaintTo(buffer);
    EXPECT_EQ(buffer.Pixel(45, 45), kInvertedGrey);
    EXPECT_EQ(buffer.Pixel(50, 45), kInvertedGrey);
    EXPECT_EQ(buffer.Pixel(50, 50), 0xFF808080u);
    engine->SetProcessMode(pbmBrush);
    view.PaintTo(buffer);
    EXPECT_EQ(buffer.Pixel(45, 45), 0xFF808080u);
    EXPECT_EQ(buffer.Pixel(50, 45), kInvertedGrey);

    // Picking the clone source: a 19-pixel circle with a cross.
    engine->SetProcessMode(pbmStamp);
    engine->PointerChanged({.Point = {50, 50}, .Alt = true});
    view.PaintTo(buffer);
    EXPECT_EQ(buffer.Pixel(50, 50), kInvertedGrey);
    EXPECT_EQ(buffer.Pixel(59, 50), kInvertedGrey);
    EXPECT_EQ(buffer.Pixel(45, 45), 0xFF808080u);
}

TEST(ControlLayerTest, CanvasResizeShowsTheNewSize)
{
    TScreen screen(50, 40, 1.0f, 20, 20);
    screen.Paint();
    const TBitmap32 before = screen.Buffer;
    // The bottom-right handle (its glyph just outside the picture's corner at (70, 60)).
    const TPointerState held{.Point = {50, 40}, .Buttons = Qt::LeftButton};
    EXPECT_EQ(screen.Engine->GetShapeCursor(held, 71, 61, 51, 41), crSizeNWSE);
    ASSERT_EQ(screen.Engine->CanvasDrag().CanvasCtrIndex(), 3);
    screen.Engine->CanvasDrag().DragCanvasHandle(held, {30, -10}, {30, -10});
    screen.Paint();
    // The yellow size box in the middle of the view, 14 pixels high.
    auto yellowRows = [](const TBitmap32& b) {
        int top = -1, bottom = -1;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.Pixel(x, y) == 0xFFFFFF00u) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        return std::pair{top, bottom};
    };
    EXPECT_EQ(yellowRows(screen.Buffer), (std::pair{68, 81}));
    EXPECT_EQ(yellowRows(before), (std::pair{-1, -1}));
    // The dotted focus rectangle of the new 80 x 30 canvas: every other pixel inverted.
    EXPECT_NE(screen.Buffer.Pixel(20, 20), before.Pixel(20, 20));
    EXPECT_EQ(screen.Buffer.Pixel(21, 20), before.Pixel(21, 20));
    EXPECT_NE(screen.Buffer.Pixel(98, 49), before.Pixel(98, 49));
    EXPECT_NE(screen.Buffer.Pixel(99, 22), before.Pixel(99, 22));
    // Without the mouse button nothing but the handles is shown.
    screen.Engine->PointerChanged({.Point = {80, 30}});
    screen.Paint();
    EXPECT_EQ(yellowRows(screen.Buffer), (std::pair{-1, -1}));
}

TEST(ControlLayerTest, EffectRectangleColourDependsOnTheEffect)
{
    const struct {
        TEffectMode Mode;
        TColor32 Expected;
    } cases[] = {{emBokeh, 0xFFFFFFFFu}, {emHighlighter, 0xFF00FF00u}, {emMosaic, 0xFFFF0000u}};
    for (const auto& c : cases) {
        TScreen screen(100, 100, 1.0f, 0, 0);
        screen.Engine->SetControlMode(cmEffectDraw);
        screen.Engine->SetEffectMode(c.Mode);
        screen.Engine->SetEffectDrawColor(0x00FF00);
        screen.Engine->SetEffectDrawRect({20, 20, 60, 50});
        screen.Paint();
        EXPECT_EQ(screen.Buffer.Pixel(40, 20), c.Expected) << c.Mode;
        EXPECT_EQ(screen.Buffer.Pixel(40, 35), 0xFF808080u) << c.Mode; // picture inside
    }
}

} // namespace
