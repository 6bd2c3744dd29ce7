#pragma once
// Drawn frames: bands of up to three colours around a picture, in ten shapes (plain, three
// bands, rounded or cut corners, a photo-paper bottom, film bands, a round or elliptic
// window, rounded diagonal corners), with the picture showing through a hole in the frame.
#include "kit/Bitmap32.h"
#include "kit/Color32.h"

#include <QPoint>

// Widths (pixels, or percent for the hole's rounding and window size) and colours, outer to
// inner, by name: which ones a shape reads is in DrawnFrame.
struct TDrawnFrame {
    int Width1 = 0;
    TColor Color1 = 0;
    int Width2 = 0;
    TColor Color2 = 0;
    int Width3 = 0;
    TColor Color3 = 0;
};

// The picture framed in shape 1..10; at receives where the picture lies in the result.
// Negative widths count as 0; a shape outside 1..10, or a frame beyond the picture limits,
// gives the picture itself at (0, 0).
TBitmap32 DrawnFrame(const TBitmap32& picture, int shape, const TDrawnFrame& frame, QPoint& at);
