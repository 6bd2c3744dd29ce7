/*
 * Checks TImgView32, which maps picture coordinates to screen coordinates through one offset and
 * scale, paints the scaled bitmap into a buffer and then calls its positioned layers in the order
 * they were added. The cases trace the mapping both ways, the painted pixels at the picture's
 * edges, hiding and removing layers, and layers that either keep screen coordinates or follow the
 * mapping.
 */
#include "kit/ViewModel.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewModelTest, PictureToScreenRoundsHalvesToEven)
{
    // Each row maps P on both axes as Offset + P * Scale, with halves rounded to even: 0.5 + 1
    // gives 1.5, which becomes 2, and 0.25 * 10 gives 2.5, which also becomes 2.
    const struct {
        double Offset, Scale, P;
        int Screen;
    } cases[] = {
        {0.5, 1, 0, 0}, {0.5, 1, 1, 2},   {0, 1.5, 1, 2},   {0, 1.5, 3, 4},
        {10, 2, 7, 24}, {-3.5, 1, 0, -4}, {0, 0.25, 10, 2}, {0, 0.25, 6, 2},
    };
    for (const auto& c : cases) {
        TImgView32 view;
        view.SetOffsets(c.Offset, c.Offset);
        view.SetScale(c.Scale);
        EXPECT_EQ(view.BitmapToScreenX(c.P), c.Screen) << c.Offset << " " << c.Scale << " " << c.P;
        EXPECT_EQ(view.BitmapToScreenY(c.P), c.Screen);
    }
    TImgView32 view;
    view.SetScale(0); // ignored: the scale stays usable
    view.SetScale(-1);
    EXPECT_EQ(view.Scale(), 1.0);
    view.SetOffsets(20, 30);
    view.SetScale(4);
    // The inverse mapping: (28 - 20) / 4 = 2 and (34 - 30) / 4 = 1.
    EXPECT_EQ(view.ScreenToBitmap(28, 34), QPointF(2, 1));
}

TEST(ViewModelTest, PaintComposesTheScaledBitmapThenLayersInOrder)
{
    TImgView32 view;
    view.Bitmap().SetSize(2, 2);
    view.Bitmap().Clear(0xFF00FF00u);
    view.Bitmap().SetPixel(1, 1, 0xFFFF0000u);
    view.SetViewportSize(20, 20);
    view.SetOffsets(4, 6);
    // At scale 3 from offset (4, 6), picture column 0 covers screen x 4..6 and column 1 covers
    // 7..9. Rows cover y 6..8 and 9..11, so (10, 12) is background.
    view.SetScale(3);
    std::vector<int> order;
    TPositionedLayer* first = view.AddPositionedLayer();
    TPositionedLayer* second = view.AddPositionedLayer();
    first->OnPaint = [&](TPositionedLayer&, TBitmap32& b) {
        order.push_back(1);
        b.SetPixel(0, 0, 0xFF123456u);
    };
    second->OnPaint = [&](TPositionedLayer&, TBitmap32& b) {
        order.push_back(2);
        b.SetPixel(0, 0, 0xFF654321u);
    };
    TBitmap32 buffer;
    view.PaintTo(buffer, 0xFF808080u);
    EXPECT_EQ(buffer.Width(), 20);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(buffer.Pixel(0, 0), 0xFF654321u);
    EXPECT_EQ(buffer.Pixel(3, 6), 0xFF808080u); // left of the picture
    EXPECT_EQ(buffer.Pixel(4, 6), 0xFF00FF00u); // picture pixel (0, 0), 3 x 3 on screen
    EXPECT_EQ(buffer.Pixel(6, 8), 0xFF00FF00u);
    EXPECT_EQ(buffer.Pixel(7, 9), 0xFFFF0000u); // picture pixel (1, 1)
    EXPECT_EQ(buffer.Pixel(9, 11), 0xFFFF0000u);
    EXPECT_EQ(buffer.Pixel(10, 12), 0xFF808080u);

    // Hidden layers do not paint; changes are reported per layer.
    int changes = 0;
    // Only changes reported for the second layer are counted.
    view.OnLayerChanged = [&](TPositionedLayer& layer) { changes += &layer == second; };
    second->SetVisible(false);
    EXPECT_EQ(changes, 1);
    order.clear();
    view.PaintTo(buffer);
    EXPECT_EQ(order, (std::vector<int>{1}));
    view.RemoveLayer(first);
    EXPECT_EQ(view.LayerCount(), 1);
}

TEST(ViewModelTest, ScaledLayersFollowTheMapping)
{
    TImgView32 view;
    view.SetOffsets(10, 20);
    view.SetScale(2);
    TPositionedLayer* layer = view.AddPositionedLayer();
    layer->SetLocation({1, 2, 5, 6});
    EXPECT_EQ(layer->ScreenRect(), QRect(QPoint(1, 2), QPoint(4, 5)));
    layer->SetScaled(true);
    // Scaled, each corner goes through the mapping: 10 + 1 * 2 = 12, and 20 + 6 * 2 = 32, whose
    // last inclusive pixel is 31.
    EXPECT_EQ(layer->ScreenRect(), QRect(QPoint(12, 24), QPoint(19, 31)));
}

} // namespace
