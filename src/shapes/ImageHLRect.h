#pragma once
// TImgHLRect: the highlighter box. It darkens the picture under its frame by multiplying it
// with the fill colour, like a marker pen; angle, outline and pen are not used. Its pixels
// depend on what lies beneath, so it is always drawn over the picture, never kept apart.
#include "shapes/ImgShape.h"

#include <array>
#include <cstdint>

// The multiplied layer: what the highlighter makes of each channel value beneath it.
// With master alpha m (the opacity) and the opaque fill, c = m * 255 div 256; when c is 0
// nothing changes, otherwise a channel d under the fill channel s becomes
//   d - ceil((d - d * s div 256) * c / 256)
// except that a channel of 255 (white) leaves d as it is: a white highlighter changes nothing.
struct THighlightLayer {
    std::array<std::array<std::uint8_t, 256>, 3> Channels{}; // red, green, blue
    bool Changes = false; // false when the layer leaves every pixel unchanged
    TColor32 Fill = 0;
    int Opacity = -1;
};

// One channel of the rule above.
std::uint8_t HighlightChannel(std::uint8_t d, std::uint8_t s, int opacity);

class TImgHLRect : public TImgShape {
public:
    TImgHLRect(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    // Multiplies the part of the target under the frame; prepares the layer first when the
    // fill colour or the opacity changed.
    void Draw(TBitmap32* ToBitmap) override;
    void MoveShape(int X1, int Y1, int X2, int Y2) override;
    TRect DrawBounds() const override { return FRect; }
    bool DrawsOnItsOwn() const override { return false; }

    // Builds the multiplied layer for the current fill colour and opacity.
    void DrawPrepare();
    const THighlightLayer& Layer() const { return FLayer; }

private:
    THighlightLayer FLayer;
};
