/*
 * Implements affine and displacement-field transformations and draws a bitmap through either. Each
 * transformation maps source to destination with Transform and back with ReverseTransform. Drawing
 * uses only the reverse direction, sampling the source at the point that lands on each destination
 * pixel centre. Transform finds the destination area from GetTransformedBounds and reduces the
 * affine case to a per-pixel linear formula. Render then samples and combines the covered pixels
 * in 64-column bands.
 */
#include "kit/Transformations.h"

#include "kit/DrawModeRow.h"
#include "kit/Resamplers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Returned by ReverseTransform when no source point exists. Render's range test rejects it because
// every comparison with NaN is false.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

QRectF BoundsOf(const QPointF (&p)[4])
{
    double l = p[0].x(), r = l, t = p[0].y(), b = t;
    for (const QPointF& q : p) {
        l = std::min(l, q.x());
        r = std::max(r, q.x());
        t = std::min(t, q.y());
        b = std::max(b, q.y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

} // namespace

QRectF TTransformation::GetTransformedBounds(const QRectF& r) const
{
    // For an affine map the image of a rectangle is a parallelogram, so the bounds of its four
    // corners contain all of it.
    const QPointF corners[4] = {Transform(r.topLeft()), Transform(r.topRight()),
                                Transform(r.bottomRight()), Transform(r.bottomLeft())};
    return BoundsOf(corners);
}

// ---- affine ----

void TAffineTransformation::Clear()
{
    // Identity: columns 0 and 1 are the linear part, and column 2 is the translation.
    FMatrix[0][0] = 1, FMatrix[0][1] = 0;
    FMatrix[1][0] = 0, FMatrix[1][1] = 1;
    FMatrix[2][0] = 0, FMatrix[2][1] = 0;
}

void TAffineTransformation::Apply(const double op[3][2])
{
    double m[3][2];
    // Computes op times the current matrix. Each column of the current matrix is run through op's
    // linear part, and op's translation is added only to the translation column, so the new map
    // applies the old one first and then op.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 2; ++row)
            m[col][row] = op[0][row] * FMatrix[col][0] + op[1][row] * FMatrix[col][1] +
                          (col == 2 ? op[2][row] : 0.0);
    // The result goes to a temporary first because every entry reads the old FMatrix.
    std::copy(&m[0][0], &m[0][0] + 6, &FMatrix[0][0]);
}

void TAffineTransformation::Translate(double dx, double dy)
{
    // Adding to the translation alone is the same as applying a shift after everything before it.
    FMatrix[2][0] += dx;
    FMatrix[2][1] += dy;
}

void TAffineTransformation::Rotate(double alpha)
{
    const double rad = alpha * std::numbers::pi / 180.0;
    double s = std::sin(rad), c = std::cos(rad);
    // Quarter turns exactly, so that pixels land exactly on pixels.
    const double quarter = alpha / 90.0;
    if (quarter == std::round(quarter)) {
        // The double fmod maps any whole number of quarter turns, negative included, to 0..3.
        // Example: alpha = -90 gives quarter = -1 and k = 3, so c = 0 and s = -1 exactly, where
        // cos would give a tiny nonzero value.
        const int k = int(std::fmod(std::fmod(quarter, 4.0) + 4.0, 4.0));
        const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        c = cs[k][0];
        s = cs[k][1];
    }
    // Counter-clockwise on screen: x' = c x + s y, y' = -s x + c y.
    const double op[3][2] = {{c, -s}, {s, c}, {0, 0}};
    Apply(op);
}

void TAffineTransformation::Rotate(double cx, double cy, double alpha)
{
    // Moves the centre to the origin, turns, then moves it back; each step applies after the last,
    // so (cx, cy) stays fixed.
    Translate(-cx, -cy);
    Rotate(alpha);
    Translate(cx, cy);
}

void TAffineTransformation::Scale(double sx, double sy)
{
    const double op[3][2] = {{sx, 0}, {0, sy}, {0, 0}};
    Apply(op);
}

void TAffineTransformation::Skew(double fx, double fy)
{
    const double op[3][2] = {{1, fy}, {fx, 1}, {0, 0}};
    Apply(op);
}

bool TAffineTransformation::Invertible() const
{
    // Determinant of the linear part. Tiny, infinite or NaN values count as singular, which also
    // keeps ReverseTransform from dividing by them.
    const double det = FMatrix[0][0] * FMatrix[1][1] - FMatrix[1][0] * FMatrix[0][1];
    return std::isfinite(det) && std::abs(det) > 1e-12;
}

QPointF TAffineTransformation::Transform(QPointF p) const
{
    return {FMatrix[0][0] * p.x() + FMatrix[1][0] * p.y() + FMatrix[2][0],
            FMatrix[0][1] * p.x() + FMatrix[1][1] * p.y() + FMatrix[2][1]};
}

QPointF TAffineTransformation::ReverseTransform(QPointF p) const
{
    if (!Invertible()) return {NaN, NaN};
    const double det = FMatrix[0][0] * FMatrix[1][1] - FMatrix[1][0] * FMatrix[0][1];
    const double x = p.x() - FMatrix[2][0];
    const double y = p.y() - FMatrix[2][1];
    // Inverse of the 2x2 part, applied after removing the translation. Example: Scale(2) then
    // Translate(10, 0) maps (3, 1) to (16, 2), and reversing gives ((16 - 10) / 2, 2 / 2) = (3,
    // 1).
    return {(FMatrix[1][1] * x - FMatrix[1][0] * y) / det,
            (-FMatrix[0][1] * x + FMatrix[0][0] * y) / det};
}

// ---- remap ----

QRectF TRemapTransformation::EffectiveMappingRect() const
{
    return FMappingRect.isEmpty() ? SrcRect() : FMappingRect;
}

QPointF TRemapTransformation::MapToSource(QPointF p) const
{
    const QRectF m = EffectiveMappingRect();
    const QRectF s = SrcRect();
    // Scale from the mapping rect to the source rect; an empty axis falls back to 1 so there is no
    // division by zero.
    const double kx = m.width() > 0 ? s.width() / m.width() : 1.0;
    const double ky = m.height() > 0 ? s.height() / m.height() : 1.0;
    return {s.left() + (p.x() - m.left()) * kx, s.top() + (p.y() - m.top()) * ky};
}

QPointF TRemapTransformation::Displacement(QPointF p) const
{
    if (FVectorMap.Empty()) return {0, 0};
    const QRectF m = EffectiveMappingRect();
    if (m.width() <= 0 || m.height() <= 0) return {0, 0};
    // Cell i is centred on the middle of the i-th of Width() equal columns of the rect.
    const double cx = (p.x() - m.left()) * FVectorMap.Width() / m.width() - 0.5;
    const double cy = (p.y() - m.top()) * FVectorMap.Height() / m.height() - 0.5;
    const TFloatVector v = FVectorMap.FloatVectorF(cx, cy);
    return {v.X, v.Y};
}

QPointF TRemapTransformation::ReverseTransform(QPointF p) const
{
    // The field is sampled at the destination point p, not at the source point.
    return MapToSource(p) + Displacement(p);
}

QPointF TRemapTransformation::Transform(QPointF q) const
{
    const QRectF m = EffectiveMappingRect();
    const QRectF s = SrcRect();
    // These scale factors are the inverse of MapToSource's, with the same fallback to 1 for empty
    // rects.
    const double kx = s.width() > 0 && m.width() > 0 ? m.width() / s.width() : 1.0;
    const double ky = s.height() > 0 && m.height() > 0 ? m.height() / s.height() : 1.0;
    auto fromSource = [&](QPointF src) {
        return QPointF(m.left() + (src.x() - s.left()) * kx, m.top() + (src.y() - s.top()) * ky);
    };
    QPointF p = fromSource(q);
    // Runs eight fixed-point steps with no convergence test. For a constant field v, the first
    // step already gives p = S^-1(q - v).
    for (int step = 0; step < 8; ++step)
        p = fromSource(q - Displacement(p));
    return p;
}

QRectF TRemapTransformation::GetTransformedBounds(const QRectF&) const
{
    return EffectiveMappingRect();
}

// ---- drawing through a transformation ----

namespace {

// Renders dst pixels of `area` from src; reverse(x, y) gives the source point of the
// destination point (x, y).
template <typename Reverse>
void Render(TBitmap32& dst, const TBitmap32& src, const QRect& area, const QRectF& srcRect,
            Reverse reverse)
{
    const TPixelAccessMode mode = src.PixelAccessMode();
    const bool nearest = src.Resampler() == rkNearest;
    const bool softEdge = mode == pamTransparentEdge;
    // Under pamTransparentEdge the accepted source area grows by one pixel each way, so the blend
    // with transparent outside pixels draws the faded edge.
    const QRectF valid = softEdge ? srcRect.adjusted(-1, -1, 1, 1) : srcRect;
    const double vl = valid.left(), vt = valid.top(), vr = valid.right(), vb = valid.bottom();
    // Bands of columns keep the source reads of neighbouring rows close together when the
    // transformation turns the picture.
    constexpr int kBand = 64;
    std::vector<TColor32> row(std::size_t(std::min(area.width(), kBand)));
    std::vector<char> inside(row.size());
    for (int x0 = area.left(); x0 <= area.right(); x0 += kBand) {
        const int n = std::min(kBand, area.right() + 1 - x0);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int i = 0; i < n; ++i) {
                // Samples at the destination pixel centre. Subtracting 0.5 below converts the
                // continuous source point into the resamplers' pixel-index units, where pixel i is
                // centred on i.
                const QPointF s = reverse(x0 + i + 0.5, y + 0.5);
                // Half-open test against the rect's right and bottom edges; NaN points fail every
                // comparison and stay uncovered.
                const bool in = s.x() >= vl && s.x() < vr && s.y() >= vt && s.y() < vb;
                inside[std::size_t(i)] = in;
                if (in) {
                    const std::int64_t x256 = ToFixed8(s.x() - 0.5);
                    const std::int64_t y256 = ToFixed8(s.y() - 0.5);
                    row[std::size_t(i)] = nearest ? SampleNearestFixed(src, x256, y256, mode)
                                                  : SampleLinearFixed(src, x256, y256, mode);
                }
            }
            // Combine each run of covered pixels; uncovered ones stay as they are.
            TColor32* drow = dst.ScanLine(y) + x0;
            for (int i = 0; i < n;) {
                if (!inside[std::size_t(i)]) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < n && inside[std::size_t(j)])
                    ++j;
                // Each run is combined in one call, at the same offset i in both buffers.
                CombineRowByDrawMode(src, row.data() + i, drow + i, j - i);
                i = j;
            }
        }
    }
}

QRect OutsideRect(const QRectF& r)
{
    const double limit = 1e9;
    // Written as a negated test so that NaN bounds also take the huge rectangle, which the clip
    // rects then cut down.
    if (!(r.left() > -limit && r.top() > -limit && r.right() < limit && r.bottom() < limit))
        return QRect(QPoint(-1000000000, -1000000000), QPoint(1000000000, 1000000000));
    // Integer pixels touched by the bounds: a span of [2.3, 5.0] gives columns 2 to 4, since
    // ceil(5.0) - 1 = 4.
    return QRect(QPoint(int(std::floor(r.left())), int(std::floor(r.top()))),
                 QPoint(int(std::ceil(r.right())) - 1, int(std::ceil(r.bottom())) - 1));
}

} // namespace

void Transform(TBitmap32& dst, const TBitmap32& src, const TTransformation& transformation)
{
    // Uses the destination's own clip rect as dstClip.
    Transform(dst, src, transformation, dst.ClipRect());
}

void Transform(TBitmap32& dst, const TBitmap32& src, const TTransformation& transformation,
               const QRect& dstClip)
{
    // Drawing a bitmap onto itself renders from a separate TBitmap32 constructed from src rather
    // than from the bitmap being written.
    if (&dst == &src) {
        const TBitmap32 copy(src);
        Transform(dst, copy, transformation, dstClip);
        return;
    }
    // The transformation's source rectangle, clipped to the bitmap.
    const QRectF srcRect = transformation.SrcRect().intersected(QRectF(src.BoundsRect()));
    if (src.Empty() || srcRect.isEmpty()) return;
    const bool softEdge = src.PixelAccessMode() == pamTransparentEdge;
    const QRectF covered =
        transformation.GetTransformedBounds(softEdge ? srcRect.adjusted(-1, -1, 1, 1) : srcRect);
    // Destination work area: the pixels the transformed source may cover, cut to dstClip and to
    // dst's clip rect.
    const QRect area = OutsideRect(covered).intersected(dstClip).intersected(dst.ClipRect());
    if (area.isEmpty()) return;
    if (auto affine = dynamic_cast<const TAffineTransformation*>(&transformation)) {
        // A singular matrix draws nothing.
        if (!affine->Invertible()) return;
        // Reverse mapping as one matrix, evaluated directly per pixel.
        const QPointF o = affine->ReverseTransform(QPointF(0, 0));
        const QPointF ex = affine->ReverseTransform(QPointF(1, 0)) - o;
        const QPointF ey = affine->ReverseTransform(QPointF(0, 1)) - o;
        Render(dst, src, area, srcRect, [&](double x, double y) {
            return QPointF(o.x() + ex.x() * x + ey.x() * y, o.y() + ex.y() * x + ey.y() * y);
        });
        return;
    }
    Render(dst, src, area, srcRect,
           [&](double x, double y) { return transformation.ReverseTransform(QPointF(x, y)); });
}
