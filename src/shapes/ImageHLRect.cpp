/*
 * Darkens the pixels inside the shape's frame toward its fill colour, channel by channel, keeping
 * alpha. DrawPrepare builds one 256-entry lookup table per colour channel from HighlightChannel,
 * and it flags whether any entry differs from the identity. Draw rebuilds the tables when the
 * opacity or the fill has changed. It then remaps every pixel in the frame clipped to the target,
 * skipping all work when the tables change nothing.
 */
#include "shapes/ImageHLRect.h"

#include "shapes/ShapeColor.h"

#include <algorithm>

// The opacity is clamped to 0–255 and scaled by 255/256. For example, d = 200, s = 0 and opacity
// 255 give c = 254 and lift = 200, so the result is 200 - 51055/256 = 1. A channel where s is 255
// never changes.
std::uint8_t HighlightChannel(std::uint8_t d, std::uint8_t s, int opacity)
{
    const int c = std::clamp(opacity, 0, 255) * 255 / 256;
    if (c == 0 || s == 255) return d;
    const int lift = d - d * s / 256;
    return std::uint8_t(d - (lift * c + 255) / 256);
}

TImgHLRect::TImgHLRect(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shHLRect;
    FControlMode = cmResizeRotate | cmPointDrag;
}

void TImgHLRect::DrawPrepare()
{
    const TColor32 fill = ShapeColor32(FFillColor, 255);
    const std::uint8_t s[3] = {RedComponent(fill), GreenComponent(fill), BlueComponent(fill)};
    FLayer.Fill = fill;
    FLayer.Opacity = FOpacity;
    FLayer.Changes = false;
    for (int ch = 0; ch < 3; ++ch) {
        for (int d = 0; d < 256; ++d) {
            const std::uint8_t v = HighlightChannel(std::uint8_t(d), s[ch], FOpacity);
            FLayer.Channels[std::size_t(ch)][std::size_t(d)] = v;
            if (v != d) FLayer.Changes = true;
        }
    }
}

void TImgHLRect::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    if (FLayer.Opacity != FOpacity || FLayer.Fill != ShapeColor32(FFillColor, 255)) DrawPrepare();
    if (!FLayer.Changes) return;
    const QRect clip = target->ClipRect();
    // QRect's right() and bottom() are inclusive, hence +1 to match TRect's exclusive edges.
    TRect area =
        IntersectRects(FRect, TRect{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    if (FParent && target == FParent->Bitmap()) area = IntersectRects(area, FParent->PaintClip());
    const auto& [red, green, blue] = FLayer.Channels;
    for (int y = area.Top; y < area.Bottom; ++y) {
        TColor32* line = target->ScanLine(y);
        for (int x = area.Left; x < area.Right; ++x) {
            const TColor32 d = line[x];
            // The alpha byte is kept as it is, and only the colour channels go through the tables.
            line[x] = (d & 0xFF000000u) | (TColor32(red[RedComponent(d)]) << 16) |
                      (TColor32(green[GreenComponent(d)]) << 8) | blue[BlueComponent(d)];
        }
    }
}

void TImgHLRect::MoveShape(int X1, int Y1, int X2, int Y2)
{
    TImgShape::MoveShape(X1, Y1, X2, Y2);
    FChanged2 = true;
}
