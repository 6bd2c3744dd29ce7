// A callout following a turn or mirror of the whole picture: the frame moves and stays
// readable, the tail keeps pointing at what it pointed at.
#include "shapes/ImageText.h"

#include <cmath>

int TImgText::TailTipIndex() const
{
    if (FTextType != 1) return -1;
    if ((FStyleId == 1 || FStyleId == 9) && FPointsCount == 3) return 1;
    if (FStyleId == 8 && FPointsCount == 1) return 0;
    return -1;
}

bool TImgText::CarryPoints(const TPointPlace& place)
{
    const int k = TailTipIndex();
    if (k < 0) return false;
    const TGPPoint& p = FPoints[std::size_t(k)];
    const TPoint tip = RotatePoint(RectCentre(FRect), TPoint{p.X, p.Y}, FAngle);
    // A mirror turns the frame's tilt the other way; a turn leaves it as it was.
    const TFloatPoint o = place(TFloatPoint{0, 0});
    const TFloatPoint ex = place(TFloatPoint{1, 0});
    const TFloatPoint ey = place(TFloatPoint{0, 1});
    const bool mirrored = (ex.X - o.X) * (ey.Y - o.Y) - (ex.Y - o.Y) * (ey.X - o.X) < 0;
    CarryFrame(place);
    if (mirrored) {
        const float a = std::fmod(-FAngle, 360.0f);
        FAngle = a < 0 ? a + 360.0f : a;
    }
    // The tip is placed as if its handle were dragged there, so the tail takes the side
    // and base a drag would give it.
    const TFloatPoint to = place(TFloatPoint{double(tip.X), double(tip.Y)});
    const int startX = FStartX, startY = FStartY;
    SetAnchor(RoundHalfEven(to.X), RoundHalfEven(to.Y));
    DragStylePoint(k, 0, 0, 0, 0);
    SetAnchor(startX, startY);
    CalcPoints(false);
    FChanged2 = true;
    FModified2 = true;
    return true;
}
