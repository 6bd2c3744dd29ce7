#pragma once
// Composition of the picture view's screen buffer, one exposed rectangle at a time: the
// window background, the canvas under the picture (chequerboard or canvas colour), then the
// picture scaled with nearest-neighbour sampling from just the source pixels that land in
// the rectangle. A repaint therefore costs the size of the exposed area, not of the picture.
#include "kit/Bitmap32.h"

#include <QRect>

struct TViewPlacement {
    double Scale = 1.0;
    int OffsetX = 0; // screen position of picture pixel (0, 0)
    int OffsetY = 0;
};

struct TViewBackground {
    TColor32 FaceColor = 0xFFF0F0F0u; // outside the picture
    bool CanvasTransparent = false;   // chequerboard under the picture, else CanvasColor
    TColor32 CanvasColor = 0xFFFFFFFFu;
    int ChequerSize = 8;
};

// Screen rectangle covered by a w x h picture: round(offset + p * scale) at both ends.
QRect PictureScreenRect(const TViewPlacement& placement, int width, int height);

// Picture column (row) shown at screen x (y): floor((x - offset) / scale). May lie outside
// the picture.
int ScreenToPictureX(const TViewPlacement& placement, int x);
int ScreenToPictureY(const TViewPlacement& placement, int y);

// Screen pixels that show picture columns left..right-1 and rows top..bottom-1.
QRect PictureAreaOnScreen(const TViewPlacement& placement, int left, int top, int right,
                          int bottom);

// Recomposes exposed (clipped to the buffer) in buffer; the buffer stays opaque.
void ComposeView(TBitmap32& buffer, const QRect& exposed, const TBitmap32& picture,
                 const TViewPlacement& placement, const TViewBackground& background);
