// Hit test of the rectangle body, by geometry.
#include "shapes/ImageRectangle.h"

#include <cmath>

// True when the point lies within reach of any of the four frame sides.
bool TImgRectangle::HitEdges(int X, int Y, float reach) const
{
    const int L = FRect.Left, T = FRect.Top, R = FRect.Right, B = FRect.Bottom;
    const TPoint p{X, Y};
    return SegmentDistance({L, T}, {R, T}, p) <= reach ||
           SegmentDistance({R, T}, {R, B}, p) <= reach ||
           SegmentDistance({R, B}, {L, B}, p) <= reach ||
           SegmentDistance({L, B}, {L, T}, p) <= reach;
}

// Each corner circle has half the drawn diameter and a centre inset by that radius. A point is
// tested against a corner's circle only when it lies inside that corner's r x r box, and the first
// such corner decides.
bool TImgRectangle::HitRounded(int X, int Y) const
{
    const double L = FRect.Left, T = FRect.Top, R = FRect.Right, B = FRect.Bottom;
    double radius[4]; // top-left, top-right, bottom-right, bottom-left
    if (FStyleId == 1)
        radius[0] = radius[1] = radius[2] = radius[3] = FR / 2.0;
    else if (FStyleId == 6)
        radius[0] = radius[1] = FR / 2.0, radius[2] = radius[3] = FR2 / 2.0;
    else
        radius[0] = radius[2] = FR / 2.0, radius[1] = radius[3] = FR2 / 2.0;
    const double cx[4] = {L + radius[0], R - radius[1], R - radius[2], L + radius[3]};
    const double cy[4] = {T + radius[0], T + radius[1], B - radius[2], B - radius[3]};
    // This is half the pen width, rounded down, plus one. With FOutWidth 4 and r = 10, an unfilled
    // corner hits at distances 7 to 13.
    const double w2 = FOutWidth / 2 + 1;
    for (int i = 0; i < 4; ++i) {
        const double r = radius[i];
        if (r <= 0) continue;
        const bool left = i == 0 || i == 3, top = i == 0 || i == 1;
        const bool inX = left ? (X >= L && X < L + r) : (X >= R - r && X < R);
        const bool inY = top ? (Y >= T && Y < T + r) : (Y >= B - r && Y < B);
        if (!inX || !inY) continue;
        const double d = std::hypot(X - cx[i], Y - cy[i]);
        return FIsFill ? d <= r + w2 : (d >= r - w2 && d <= r + w2);
    }
    // A point outside every corner box hits when filled, since PtInShape has already checked the
    // grown frame; otherwise it hits only near a side.
    return FIsFill || HitEdges(X, Y, float(FOutWidth + 1));
}

bool TImgRectangle::PtInShape(int X, int Y)
{
    TPoint p{X, Y};
    // The tests run on the unrotated frame, so the point is turned back by the angle.
    if (FAngle != 0) p = RotatePoint(RectCentre(FRect), p, -FAngle);
    bool hit = false;
    if (FStyleId == 2) {
        const double w = Width(), h = Height();
        if (w > 0 && h > 0) {
            const TFloatPoint c = RectCentre(FRect);
            const double e =
                (p.X - c.X) * (p.X - c.X) / (w * w / 4) + (p.Y - c.Y) * (p.Y - c.Y) / (h * h / 4);
            // e is 1 on the ellipse: for a 100 x 50 frame centred at (50,25), the point (100,25)
            // gives 1. A filled ellipse hits below 1.2, an outline only between 0.8 and 1.2.
            hit = e < 1.2 && (FIsFill || e > 0.8);
        }
    } else {
        const int grow = FOutWidth / 2;
        const TRect outer{FRect.Left - grow, FRect.Top - grow, FRect.Right + grow,
                          FRect.Bottom + grow};
        if (outer.Contains(p.X, p.Y)) {
            // The diameters and corners are recomputed here, since the frame may have changed
            // since the last draw.
            CalcDiameters();
            BuildCheckPoints();
            if (FStyleId == 1 || FStyleId == 6 || FStyleId == 7) {
                hit = HitRounded(p.X, p.Y);
            } else if (FCheckPointsCount > 0) {
                if (FIsFill) {
                    hit = PtInPolygon(p, FCheckPoints, FCheckPointsCount);
                } else {
                    const float reach = float(FOutWidth / 2 + 1);
                    for (int i = 0; i < FCheckPointsCount && !hit; ++i) {
                        const TGPPoint a = FCheckPoints[std::size_t(i)];
                        // The modulo closes the polygon with the edge from the last corner to the
                        // first.
                        const TGPPoint b = FCheckPoints[std::size_t((i + 1) % FCheckPointsCount)];
                        hit = SegmentDistance({a.X, a.Y}, {b.X, b.Y}, p) <= reach;
                    }
                }
            } else {
                hit = FIsFill || HitEdges(p.X, p.Y, float(FOutWidth + 1));
            }
        }
    }
    // A body hit shows the move cursor and clears any handle index.
    if (hit) {
        FCurrentCursor = crSizeAll;
        FCurrentCtrIndex = -1;
    }
    return hit;
}
