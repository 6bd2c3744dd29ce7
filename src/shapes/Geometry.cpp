/*
 * Integer geometry helpers. They round half to even with clamping, measure directions in degrees
 * clockwise on a y-down screen, and rotate by subtracting the angle from a point's direction. Hit
 * tests use point-to-segment distance and an even-odd crossing test. The frame helpers treat
 * rectangles as right and bottom exclusive and identify each handle by the edges it moves.
 */
#include "shapes/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

} // namespace

int RoundHalfEven(double v)
{
    // Works exactly like the view's screen rounding: NaN and infinity give 0, and the clamp keeps
    // the conversion to int defined.
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -2147483648.0, 2147483647.0);
    return int(std::nearbyint(v));
}

float PointDirection(int X, int Y, double CY, double CX)
{
    // A vertical vector points down (90) when Y is below the centre and up (270) otherwise. A
    // point on the centre gives 90.
    if (X == CX) return Y >= CY ? 90.0f : 270.0f;
    // atan only gives -90 to 90. The right half takes negative angles up to 360, and the left half
    // adds 180; for example, (-1, -1) gives 45 + 180 = 225.
    const double a = std::atan((Y - CY) / (X - CX)) / kDegToRad;
    if (X >= CX) return float(Y >= CY ? a : a + 360.0);
    return float(a + 180.0);
}

TPoint RotatePoint(TFloatPoint Centre, TPoint P, double Angle)
{
    if (Angle == 0) return P;
    const double r = std::hypot(P.X - Centre.X, P.Y - Centre.Y);
    // Subtracting the angle turns the point counter-clockwise on screen. The radius is kept, and
    // the result is rounded.
    const double d = (PointDirection(P.X, P.Y, Centre.Y, Centre.X) - Angle) * kDegToRad;
    return TPoint{RoundHalfEven(std::cos(d) * r + Centre.X),
                  RoundHalfEven(std::sin(d) * r + Centre.Y)};
}

TPoint PolarPoint(TFloatPoint Origin, double AngleDeg, double Radius)
{
    const double a = AngleDeg * kDegToRad;
    return TPoint{RoundHalfEven(std::cos(a) * Radius + Origin.X),
                  RoundHalfEven(std::sin(a) * Radius + Origin.Y)};
}

float PointDistance(TPoint A, TPoint B)
{
    return float(std::hypot(double(A.X) - B.X, double(A.Y) - B.Y));
}

float PointDistance(TFloatPoint A, TFloatPoint B)
{
    return float(std::hypot(A.X - B.X, A.Y - B.Y));
}

float SegmentDistance(TPoint A, TPoint B, TPoint P)
{
    double fx, fy;
    // Axis-parallel segments take their foot directly, without dividing. A segment whose two ends
    // are the same point also lands here.
    if (A.X == B.X) {
        fx = A.X;
        fy = P.Y;
    } else if (A.Y == B.Y) {
        fx = P.X;
        fy = A.Y;
    } else {
        // Foot of the perpendicular from P onto the line through A and B.
        const double dx = double(B.X) - A.X, dy = double(B.Y) - A.Y;
        const double t = ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / (dx * dx + dy * dy);
        fx = A.X + t * dx;
        fy = A.Y + t * dy;
    }
    const bool inside = fx >= std::min(A.X, B.X) && fx <= std::max(A.X, B.X) &&
                        fy >= std::min(A.Y, B.Y) && fy <= std::max(A.Y, B.Y);
    // A foot beyond the segment falls back to the nearer end: for A (0,0), B (10,0) and P (15,3),
    // the foot (15,0) lies outside, so the result is |BP|, about 5.83.
    if (inside) return float(std::hypot(P.X - fx, P.Y - fy));
    return std::min(PointDistance(A, P), PointDistance(B, P));
}

bool PtInPolygon(TPoint P, const TArrayOfGPPoint& Points, int Count)
{
    Count = std::min<int>(Count, int(Points.size()));
    if (Count <= 0) return false;
    bool inside = false;
    int prev = Count - 1;
    for (int cur = 0; cur < Count; prev = cur++) {
        const TGPPoint& c = Points[std::size_t(cur)];
        const TGPPoint& p = Points[std::size_t(prev)];
        // Only edges that cross the horizontal line through P count. The half-open test counts a
        // vertex lying on that line once, and it keeps p.Y and c.Y different for the division
        // below.
        if ((P.Y >= c.Y) == (P.Y >= p.Y)) continue;
        const double q = (double(p.X) - c.X) * (double(P.Y) - c.Y) / (double(p.Y) - c.Y);
        // q is the edge's x at P's height, measured from c.X and rounded. P counts as a crossing
        // only when it lies strictly to the left of it.
        if (double(P.X) - c.X < RoundHalfEven(q)) inside = !inside;
    }
    return inside;
}

TRect PointsBounds(const TArrayOfGPPoint& Points, int Count)
{
    TRect r{2147483647, 2147483647, -2147483647, -2147483647};
    Count = std::min<int>(Count, int(Points.size()));
    for (int i = 0; i < Count; ++i) {
        const TGPPoint& p = Points[std::size_t(i)];
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

TRect RectFromPoints(int X1, int Y1, int X2, int Y2)
{
    // The + 1 puts both corner pixels inside the exclusive rectangle: (5,5) and (2,8) give (2, 5,
    // 6, 9).
    return TRect{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1};
}

TRect NormalizeRect(TRect R)
{
    if (R.Left > R.Right) std::swap(R.Left, R.Right);
    if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
    return R;
}

void ClampRectMinSize(TRect& R, int Handle, int MinSize)
{
    // Handles 1 to 4 are the corners from top-left going clockwise, 5 and 6 are the top and
    // bottom, and 7 and 8 are the left and right. Any other number changes nothing.
    if (Handle == 1 || Handle == 4 || Handle == 7) R.Left = std::min(R.Left, R.Right - MinSize);
    if (Handle == 1 || Handle == 2 || Handle == 5) R.Top = std::min(R.Top, R.Bottom - MinSize);
    if (Handle == 2 || Handle == 3 || Handle == 8) R.Right = std::max(R.Right, R.Left + MinSize);
    if (Handle == 3 || Handle == 4 || Handle == 6) R.Bottom = std::max(R.Bottom, R.Top + MinSize);
}

void SquareByCorner(TRect& R, int Handle)
{
    if (Handle < 1 || Handle > 4) return;
    const int w = R.Width(), h = R.Height();
    // Handle 3 on (0, 0, 30, 20): the width is larger, so Bottom becomes 0 + 30.
    if (w > h) {
        if (Handle == 1 || Handle == 2)
            R.Top = R.Bottom - w;
        else
            R.Bottom = R.Top + w;
    } else {
        if (Handle == 1 || Handle == 4)
            R.Left = R.Right - h;
        else
            R.Right = R.Left + h;
    }
}

float EllipseHalfHeight(int W, int H, double X)
{
    // W = 10, H = 6, X = 3: a = 5, v = 0.64, which gives 0.8 * 3 = 2.4. W 0 returns early so there
    // is no division by zero.
    if (W == 0) return 0;
    const double a = W / 2.0;
    const double v = 1.0 - X * X / (a * a);
    return v <= 0 ? 0.0f : float(std::sqrt(v) * H / 2.0);
}

TFloatPoint RectCentre(const TRect& R)
{
    return TFloatPoint{R.Left + R.Width() / 2.0, R.Top + R.Height() / 2.0};
}

TRect IntersectRects(const TRect& a, const TRect& b)
{
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    // Rectangles that do not meet give the all-zero rectangle, not an inverted one.
    return r.IsEmpty() ? TRect{} : r;
}

TRect UnionRects(const TRect& a, const TRect& b)
{
    // An empty side is ignored even if its corners lie far away.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

TRect OffsetRect(const TRect& r, int dx, int dy)
{
    return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
