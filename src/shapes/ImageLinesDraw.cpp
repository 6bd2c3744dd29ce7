// Drawing and hit testing of the pencil stroke. The calligraphy nibs are pens transformed by
// a matrix; Qt pens have no transform, so the nib (the pen's circle through the matrix, an
// ellipse) is swept along the stroke: every segment adds the convex hull of the nib at its
// two ends, and the hulls are filled together with the winding rule.
#include "shapes/ImageLines.h"
#include "shapes/VectorGraphics.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kNibCorners = 16;

// The nib of pen style 2 or 3 for a pen w wide: the circle of diameter w through the pen
// matrix (m11, m12, m21, m22), a point (x, y) going to (x m11 + y m21, x m12 + y m22).
std::array<QPointF, kNibCorners> Nib(int style, double w)
{
    const double m11 = style == 2 ? 1 : 0.5, m12 = style == 2 ? 1 : 0;
    const double m21 = style == 2 ? -0.5 : -1, m22 = style == 2 ? 0 : 1;
    std::array<QPointF, kNibCorners> nib;
    for (int i = 0; i < kNibCorners; ++i) {
        const double a = 2 * M_PI * i / kNibCorners;
        const double x = std::cos(a) * w / 2, y = std::sin(a) * w / 2;
        nib[std::size_t(i)] = QPointF(x * m11 + y * m21, x * m12 + y * m22);
    }
    return nib;
}

double Cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Convex hull (monotone chain), always of the same turning direction, so hulls filled with
// the winding rule cover their union once.
std::vector<QPointF> Hull(std::vector<QPointF> p)
{
    std::sort(p.begin(), p.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    std::vector<QPointF> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

TGPPath NibSweep(const std::vector<QPointF>& line, int style, double w)
{
    const std::array<QPointF, kNibCorners> nib = Nib(style, w);
    TGPPath figure(fmWinding);
    std::vector<QPointF> both;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        both.clear();
        for (const QPointF& n : nib) {
            both.push_back(line[i] + n);
            both.push_back(line[i + 1] + n);
        }
        figure.AddPolygon(Hull(both));
    }
    return figure;
}

// The drawn line: the points, or the cardinal spline through them flattened.
std::vector<QPointF> Flattened(const std::vector<QPointF>& points)
{
    QPainterPath curve(points.front());
    const std::vector<QPointF> b = CardinalSplineToBeziers(points, 0.5);
    for (std::size_t i = 1; i + 2 < b.size(); i += 3)
        curve.cubicTo(b[i], b[i + 1], b[i + 2]);
    const QList<QPolygonF> polys = curve.toSubpathPolygons();
    if (polys.isEmpty()) return points;
    return std::vector<QPointF>(polys.front().begin(), polys.front().end());
}

} // namespace

int TImgLines::PenReach() const
{
    // A calligraphy nib reaches up to 1.5 pen widths from the point; smoothing adds a pixel
    // and a spline may swing a little beyond its points.
    const int w = std::clamp(FOutWidth, 0, 1 << 20);
    return w + w / 2 + 4;
}

TRect TImgLines::DrawBounds() const
{
    if (FPointsCount <= 0) return TRect{};
    TRect r = PointsBounds(FPoints, FPointsCount);
    // An editable stroke turned by its handle draws about its frame's centre.
    if (FAngle != 0 && !FCreating) r = UnionRects(r, RotateRect());
    const int m = PenReach();
    return TRect{r.Left - m, r.Top - m, r.Right + m + 1, r.Bottom + m + 1};
}

void TImgLines::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    const bool nib = FStyleId == 2 || FStyleId == 3;
    if (FPointsCount < (nib ? 2 : 1)) return;
    TGPGraphics g = BeginPainting(*target);
    if (!g.IsActive()) return;
    if (FAngle != 0 && !FCreating) g.RotateAbout(RectCentre(FRect), FAngle);
    g.SetSmoothingMode(FAntialias ? smoothAntiAlias : smoothDefault);
    const TGPBrush brush = TGPBrush::Solid(OutlineColor32());
    const int w = FOutWidth;

    if (FPointsCount == 1) {
        const TGPPoint p = FPoints[0];
        const double left = p.X - w / 2, top = p.Y - w / 2;
        if (FStyleId == 0 && w > 1) {
            g.FillEllipse(brush, left, top, w, w);
        } else {
            g.SetSmoothingMode(smoothDefault);
            g.FillRectangle(brush, left, top, std::max(w, 1), std::max(w, 1));
        }
    } else {
        std::vector<QPointF> line = ToQPoints(FPoints, FPointsCount);
        const bool smooth = FDebounce && !FCreating;
        if (nib) {
            g.FillOutline(brush, NibSweep(smooth ? Flattened(line) : line, FStyleId, w));
        } else {
            TGPPen pen;
            pen.Color = OutlineColor32();
            pen.Width = float(w);
            pen.LineJoin = ljRound;
            pen.StartCap = pen.EndCap = FStyleId == 0 ? lcRound : lcFlat;
            if (smooth)
                g.DrawCurve(pen, line);
            else
                g.DrawLines(pen, line);
        }
    }
    if (FThumbnail && FStyleId <= 1) {
        // The style thumbnail's marker of the pen's end.
        g.ResetWorld();
        if (FStyleId == 0) {
            g.FillEllipse(brush, 44, 40, 5, 5);
        } else {
            g.SetSmoothingMode(smoothDefault);
            g.FillRectangle(brush, 44, 40, 5, 5);
        }
    }
}

bool TImgLines::PtInShape(int X, int Y)
{
    const int t = FOutWidth / 2 + 1;
    const TPoint p{X, Y};
    bool hit = false;
    if (FPointsCount <= 0) {
        hit = false;
    } else if (FPointsCount == 1 && FStyleId <= 1) {
        hit = PointDistance(TPoint{FPoints[0].X, FPoints[0].Y}, p) <= t;
    } else if (FRect.Width() == 0 || FRect.Height() == 0) {
        hit = SegmentDistance(TPoint{FRect.Left, FRect.Top}, TPoint{FRect.Right, FRect.Bottom},
                              p) <= t;
    } else if (FRect.Contains(X, Y)) {
        for (int i = 0; i + 1 < FPointsCount && !hit; ++i) {
            const TGPPoint a = FPoints[std::size_t(i)], b = FPoints[std::size_t(i + 1)];
            hit = SegmentDistance(TPoint{a.X, a.Y}, TPoint{b.X, b.Y}, p) <= t;
        }
    }
    if (hit) {
        FCurrentCtrIndex = -1;
        FCurrentCursor = crSizeAll;
    }
    return hit;
}
