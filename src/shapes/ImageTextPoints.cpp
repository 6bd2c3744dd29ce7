// Style points of the callouts: the built-in tables, creation, and the points computed from
// their fractions (the tail following its tip, the starburst around the centre).
#include "shapes/ImageText.h"

#include <cmath>
#include <span>

namespace {

struct TRatePoint {
    float RX, RY;
};

// A cloud point and the Bezier controls of the segment leaving it (x1, y1, x2, y2).
struct TCloudPoint {
    float RX, RY, X1, Y1, X2, Y2;
};

// Ten lobes; the last point closes the figure.
constexpr TCloudPoint kCloud2[] = {
    {0.22f, 0.22f, 0.18f, 0.05f, 0.45f, 0.0f},
    {0.45f, 0.15f, 0.5f, -0.05f, 0.7f, 0.0f},
    {0.72f, 0.18f, 0.8f, 0.15f, 0.96f, 0.2f},
    {0.85f, 0.35f, 0.96f, 0.4f, 1.05f, 0.5f},
    {0.92f, 0.6f, 0.98f, 0.75f, 0.95f, 0.9f},
    {0.76f, 0.85f, 0.75f, 0.95f, 0.65f, 1.02f},
    {0.53f, 0.88f, 0.5f, 0.95f, 0.4f, 1.06f},
    {0.3f, 0.85f, 0.23f, 0.89f, 0.13f, 0.9f},
    {0.15f, 0.72f, 0.05f, 0.75f, -0.05f, 0.5f},
    {0.08f, 0.45f, 0.0f, 0.33f, 0.15f, 0.12f},
    {0.22f, 0.22f, 0, 0, 0, 0},
};

// Eleven lobes.
constexpr TCloudPoint kCloud4[] = {
    {0.13f, 0.2f, 0.13f, 0.1f, 0.255f, 0.05f},   {0.35f, 0.1f, 0.42f, 0.0f, 0.56f, -0.03f},
    {0.625f, 0.12f, 0.72f, 0.03f, 0.89f, 0.1f},  {0.865f, 0.24f, 0.97f, 0.24f, 1.03f, 0.35f},
    {0.95f, 0.42f, 1.03f, 0.52f, 0.97f, 0.65f},  {0.85f, 0.64f, 0.86f, 0.76f, 0.78f, 0.865f},
    {0.62f, 0.78f, 0.55f, 0.9f, 0.42f, 0.97f},   {0.28f, 1.0f, 0.33f, 0.97f, 0.5f, 0.88f},
    {0.37f, 0.77f, 0.27f, 0.8f, 0.12f, 0.77f},   {0.13f, 0.65f, 0.03f, 0.63f, -0.03f, 0.53f},
    {0.04f, 0.42f, 0.02f, 0.38f, -0.03f, 0.25f}, {0.13f, 0.2f, 0, 0, 0, 0},
};

// The burst: a polygon of 24 points.
constexpr TRatePoint kBurst[] = {
    {0.05f, 0.07f}, {0.4f, 0.3f},   {0.42f, 0.12f}, {0.5f, 0.25f},  {0.7f, 0.0f},   {0.75f, 0.25f},
    {0.95f, 0.28f}, {0.78f, 0.42f}, {1.0f, 0.48f},  {0.8f, 0.53f},  {0.9f, 0.7f},   {0.77f, 0.72f},
    {0.85f, 0.85f}, {0.65f, 0.75f}, {0.6f, 0.85f},  {0.49f, 0.76f}, {0.28f, 1.0f},  {0.35f, 0.68f},
    {0.17f, 0.69f}, {0.21f, 0.56f}, {0.0f, 0.51f},  {0.12f, 0.45f}, {0.06f, 0.35f}, {0.2f, 0.33f},
};

// Tail base of the speech bubble (style 1) for each zone: P0, then P2, so the outline passes
// P0, the tip and P2 clockwise.
constexpr TRatePoint kBubbleBase[9][2] = {
    {{0, 0}, {0, 0}},         {{0.15f, 0}, {0.35f, 0}}, {{0.65f, 0}, {0.85f, 0}},
    {{1, 0.15f}, {1, 0.35f}}, {{1, 0.65f}, {1, 0.85f}}, {{0.85f, 1}, {0.65f, 1}},
    {{0.35f, 1}, {0.15f, 1}}, {{0, 0.85f}, {0, 0.65f}}, {{0, 0.35f}, {0, 0.15f}},
};

// Tail base of the elliptical bubble (style 9): x fractions of P0 and P2 for each zone; the
// points sit on the ellipse.
constexpr float kEllipseBase[9][2] = {
    {0, 0},         {0.23f, 0.33f}, {0.67f, 0.77f}, {0.85f, 0.95f}, {0.95f, 0.85f},
    {0.77f, 0.67f}, {0.33f, 0.23f}, {0.15f, 0.05f}, {0.05f, 0.15f},
};

bool UpperZone(int zone) { return zone == 1 || zone == 2 || zone == 3 || zone == 8; }

// The side of the frame a tip lies beyond, clockwise from the top edge's left half.
int TailZone(TPoint tip, const TRect& r)
{
    const TFloatPoint c = RectCentre(r);
    const float a = PointDirection(tip.X, tip.Y, c.Y, c.X);
    const float corner = PointDirection(r.Right, r.Bottom, c.Y, c.X);
    if (a < corner) return 4;
    if (a < 90) return 5;
    if (a < 180 - corner) return 6;
    if (a < 180) return 7;
    if (a < 180 + corner) return 8;
    if (a < 270) return 1;
    if (a < 360 - corner) return 2;
    return 3;
}

int ClampOrdered(int v, int lo, int hi)
{
    float f = float(v);
    TImgShape::ClampValue(f, float(hi), float(lo));
    return int(f);
}

} // namespace

int TImgText::ExpectedPointsCount() const
{
    if (FTextType == 0) return 0;
    switch (FStyleId) {
    case 1:
    case 5:
    case 9:
        return 3;
    case 2:
        return int(std::size(kCloud2));
    case 3:
        return int(std::size(kBurst));
    case 4:
        return int(std::size(kCloud4));
    case 6:
    case 7:
        return 2;
    case 11:
        return -1;
    default:
        return 1;
    }
}

void TImgText::InitPoints(bool IsDrawStyle)
{
    if (FTextType == 0) {
        ResizePointArrays(0);
        return;
    }
    if (FStyleId == 11) {
        ResizePointArrays(IsDrawStyle ? 40 : 80);
        return;
    }
    ResizePointArrays(ExpectedPointsCount());
    auto set = [this](std::initializer_list<TRatePoint> points) {
        int k = 0;
        for (const TRatePoint& p : points)
            SetRates(k++, p.RX, p.RY);
    };
    auto cloud = [this](std::span<const TCloudPoint> points) {
        for (std::size_t k = 0; k < points.size() && k < std::size_t(FPointsCount); ++k) {
            const TCloudPoint& p = points[k];
            SetRates(int(k), p.RX, p.RY);
            FPointsRate1[k] = p.X1;
            FPointsRate2[k] = p.Y1;
            FPointsRate3[k] = p.X2;
            FPointsRate4[k] = p.Y2;
        }
    };
    switch (FStyleId) {
    case 0:
        set({{0.22f, 0.2f}});
        break;
    case 1:
        set({{IsDrawStyle ? 0.8f : 0.85f, 1}, {0.55f, 1.3f}, {IsDrawStyle ? 0.6f : 0.65f, 1}});
        FPointsZone = 5;
        break;
    case 2:
        cloud(kCloud2);
        break;
    case 3:
        for (std::size_t k = 0; k < std::size(kBurst); ++k)
            SetRates(int(k), kBurst[k].RX, kBurst[k].RY);
        break;
    case 4:
        cloud(kCloud4);
        break;
    case 5:
        set({{0.75f, 0.25f}, {0, 0.13f}, {0.1f, 0.5f}});
        break;
    case 6:
        set({{0.75f, 0}, {0.7f, 0.58f}});
        break;
    case 7:
        set({{0.25f, 0}, {0.3f, 0.58f}});
        break;
    case 8:
        set({{0.2f, 1.6f}});
        break;
    case 9:
        set({{IsDrawStyle ? 0.4f : 0.33f, 1}, {0, 1.4f}, {0.23f, 1}});
        FPointsZone = 6;
        break;
    case 10:
        set({{0.75f, 0.25f}});
        break;
    default:
        // Styles this build does not know keep one point and draw their frame.
        set({{0, 0}});
        break;
    }
}

void TImgText::UpdateTailZone()
{
    if (FPointsCount < 3) return;
    const double w = Width(), h = Height();
    const float rx = FPointsRateX[1], ry = FPointsRateY[1];
    // A tip inside the bubble leaves the tail where it was: zone 0 is never stored, as a
    // bubble without a zone would lose its tail.
    if (FStyleId == 1 && rx >= 0 && rx <= 1 && ry >= 0 && ry <= 1) return;
    const TPoint tip{RoundHalfEven(w * rx) + FRect.Left, RoundHalfEven(h * ry) + FRect.Top};
    const int zone = TailZone(tip, FRect);
    if (zone == FPointsZone) return;
    FPointsZone = zone;
    if (FStyleId == 1) {
        SetRates(0, kBubbleBase[zone][0].RX, kBubbleBase[zone][0].RY);
        SetRates(2, kBubbleBase[zone][1].RX, kBubbleBase[zone][1].RY);
    } else {
        const float y = UpperZone(zone) ? 0.0f : 1.0f;
        SetRates(0, kEllipseBase[zone][0], y);
        SetRates(2, kEllipseBase[zone][1], y);
    }
}

void TImgText::RepairTailZone()
{
    const bool tailed = FTextType == 1 && (FStyleId == 1 || FStyleId == 9);
    if (!tailed || FPointsCount != 3) return;
    const TPoint base{(FPoints[0].X + FPoints[2].X) / 2, (FPoints[0].Y + FPoints[2].Y) / 2};
    const int zone = TailZone(base, FRect);
    // The bubble's tail is drawn after the corner of its zone's side: that side must be the
    // one its base lies on (zones 1 and 2 the top, 3 and 4 the right, and so on).
    const bool otherSide = FStyleId == 1 && (FPointsZone + 1) / 2 != (zone + 1) / 2;
    if (FPointsZone == 0 || otherSide) FPointsZone = zone;
}

void TImgText::CalcPoints(bool IsForceCalc)
{
    if (FTextType == 0 || IsCloud()) return;
    if (FStyleId == 11) {
        CalcAutoPoints(IsForceCalc);
        return;
    }
    if (FStyleId == 1 || FStyleId == 9) UpdateTailZone();
    const int W = Width(), H = Height();
    const bool tailBase = FPointsCount == 3 && (FStyleId == 1 || FStyleId == 9);
    for (int i = 0; i < FPointsCount; ++i) {
        const std::size_t k = std::size_t(i);
        int x = RoundHalfEven(double(W) * FPointsRateX[k]);
        int y = RoundHalfEven(double(H) * FPointsRateY[k]);
        if (tailBase && i != 1) {
            if (FStyleId == 9) {
                // The base points sit just inside the ellipse.
                const double half = EllipseHalfHeight(W, H, x - W / 2.0);
                y = UpperZone(FPointsZone) ? int(std::trunc(H / 2 - half)) + 2
                                           : int(std::trunc(H / 2 + half)) - 2;
            } else {
                // The base points keep clear of the bubble's rounded corners.
                const int d = std::min({RoundHalfEven((W + H) * 0.1), W, H});
                const int b = d / 2 + 1;
                const int z = FPointsZone;
                if (z == 1 || z == 2 || z == 5 || z == 6)
                    x = ClampOrdered(x, b, W - b);
                else
                    y = ClampOrdered(y, b, H - b);
            }
        }
        FPoints[k] = TGPPoint{x + FRect.Left, y + FRect.Top};
    }
}

void TImgText::CalcAutoPoints(bool IsForceCalc)
{
    if (FTextType != 1 || FStyleId != 11 || FPointsCount < 2) return;
    const TFloatPoint c = RectCentre(FRect);
    const double r = std::min(Width() / 2.0, Height() / 2.0);
    const double step = 360.0 / FPointsCount;
    // While point 1 is dragged it sets the angle and the depth of the spikes; otherwise the
    // burst starts at 330 degrees, a little deeper after a forced recalculation.
    const bool dragging = FCurrentCtrIndex == 10 && !FCreating && !IsForceCalc;
    double start = 330;
    double inner = RoundHalfEven(r * (IsForceCalc && !FCreating ? 0.72 : 0.82));
    if (dragging) {
        const TPoint p1{RoundHalfEven(Width() * double(FPointsRateX[1])) + FRect.Left,
                        RoundHalfEven(Height() * double(FPointsRateY[1])) + FRect.Top};
        start = PointDirection(p1.X, p1.Y, c.Y, c.X) - step;
        inner = PointDistance(c, TFloatPoint{double(p1.X), double(p1.Y)});
    }
    const double w = Width(), h = Height();
    for (int i = 0; i < FPointsCount; ++i) {
        const std::size_t k = std::size_t(i);
        const TPoint p = PolarPoint(c, start + i * step, i % 2 == 0 ? r : inner);
        FPoints[k] = TGPPoint{p.X, p.Y};
        // The dragged point keeps the fraction the mouse gave it.
        if (dragging && i == 1) continue;
        FPointsRateX[k] = w != 0 ? float((p.X - FRect.Left) / w) : 0.0f;
        FPointsRateY[k] = h != 0 ? float((p.Y - FRect.Top) / h) : 0.0f;
    }
}
