#include "shapes/HandlePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void DrawGlyph(TBitmap32& target, const TBitmap32& glyph, int x, int y)
{
    if (glyph.Empty() || target.Empty()) return;
    glyph.DrawTo(target, x, y);
}

void InvertPoint(TBitmap32& target, int x, int y)
{
    if (x < 0 || y < 0 || x >= target.Width() || y >= target.Height()) return;
    target.SetPixel(x, y, ~target.Pixel(x, y) | 0xFF000000u);
}

void InvertSquareOutline(TBitmap32& target, int left, int top, int right, int bottom)
{
    // Each edge pixel once: a corner inverted twice would vanish.
    for (int x = left; x <= right; ++x) {
        InvertPoint(target, x, top);
        if (bottom != top) InvertPoint(target, x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        InvertPoint(target, left, y);
        if (right != left) InvertPoint(target, right, y);
    }
}

TStipple RedDashStipple()
{
    TStipple s;
    s.Pattern = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0, 0, 0};
    return s;
}

namespace {

void PlotStipple(TBitmap32& target, int x, int y, TStipple& stipple)
{
    if (stipple.Pattern.empty()) return;
    const TColor32 c = stipple.Pattern[stipple.Counter % stipple.Pattern.size()];
    ++stipple.Counter;
    if (c != 0) target.SetPixelS(x, y, c);
}

// Parameter range [t0, t1] of the segment a + t * d inside the bitmap (Liang-Barsky);
// false when the segment misses it.
bool ClipRange(const TBitmap32& target, TPoint a, double dx, double dy, double& t0, double& t1)
{
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X + 1.0, target.Width() - a.X + 0.0, a.Y + 1.0,
                         target.Height() - a.Y + 0.0};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

// Walks the pixels of the segment from a towards b, b left out: plot(i, x, y) for the i-th
// pixel. Only the part inside the bitmap is walked, so far-away handles cost nothing; returns
// the segment's pixel count, so a pattern can advance over the rest.
template <typename TPlot>
long long WalkSegment(const TBitmap32& target, TPoint a, TPoint b, TPlot plot)
{
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const long long steps = (long long)std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) return 0;
    double t0, t1;
    if (!ClipRange(target, a, dx, dy, t0, t1)) return steps;
    const long long first = std::max(0LL, (long long)std::floor(t0 * double(steps)));
    const long long last = std::min(steps - 1, (long long)std::ceil(t1 * double(steps)));
    for (long long i = first; i <= last; ++i) {
        const double t = double(i) / double(steps);
        plot(i, RoundHalfEven(a.X + dx * t), RoundHalfEven(a.Y + dy * t));
    }
    return steps;
}

void StippleSegment(TBitmap32& target, TPoint a, TPoint b, TStipple& stipple)
{
    const std::size_t start = stipple.Counter;
    const long long steps = WalkSegment(target, a, b, [&](long long i, int x, int y) {
        stipple.Counter = start + std::size_t(i);
        PlotStipple(target, x, y, stipple);
    });
    stipple.Counter = start + std::size_t(steps);
}

} // namespace

void DrawStippledPolyline(TBitmap32& target, const TArrayOfPoint& points, TStipple& stipple)
{
    if (points.empty()) return;
    for (std::size_t i = 1; i < points.size(); ++i)
        StippleSegment(target, points[i - 1], points[i], stipple);
    PlotStipple(target, points.back().X, points.back().Y, stipple);
}

void DrawSolidLine(TBitmap32& target, TPoint a, TPoint b, TColor32 color)
{
    TStipple solid;
    solid.Pattern = {color};
    DrawStippledPolyline(target, {a, b}, solid);
}

void InvertLine(TBitmap32& target, TPoint a, TPoint b)
{
    WalkSegment(target, a, b, [&](long long, int x, int y) { InvertPoint(target, x, y); });
}

void InvertSquare(TBitmap32& target, int left, int top, int right, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            InvertPoint(target, x, y);
}
