// Building the selection's region: the area of each tool, combining strokes, selecting the
// whole picture or inverting, the node lasso's outline, the region as text and the edge
// pixels kept for smoothing.
#include "shapes/ImgSelection.h"

#include "shapes/RegionOps.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Modes for RefreshAliasPoints. kNew and kUnion keep the corner pixels of the changed area.
// kDifference keeps the pixels beside the cut's corners that are still selected.
constexpr int kNew = 0, kUnion = 1, kDifference = 2;

using TPointSet = std::set<std::pair<int, int>>;

// The corner pixels of every rectangle of the region.
TPointSet CornerPixels(const QRegion& region)
{
    // The set merges corners that touching rectangles share and keeps them sorted. right() and
    // bottom() of a QRect are inclusive, so each corner is a pixel inside its rectangle.
    TPointSet corners;
    for (const QRect& r : region) {
        const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
        corners.insert({l, t});
        corners.insert({l, b});
        corners.insert({rr, t});
        corners.insert({rr, b});
    }
    return corners;
}

// Sample offset of pixel k of n from the centre: half-pixel steps for an even count; for an
// odd count the middle pixel at 0 and the others spaced so the ends reach n / 2.
double SampleOffset(int k, int n)
{
    // For n = 4, k = 0..3 gives -1.5, -0.5, 0.5 and 1.5. For n = 5, half is 2 and the step is
    // 1.25, so k = 0..4 gives -2.5, -1.25, 0, 1.25 and 2.5. For n = 1 the result is 0, which
    // avoids dividing by half = 0.
    if (n % 2 == 0) return k - n / 2.0 + 0.5;
    const int half = n / 2;
    if (half == 0) return 0;
    return (k - half) * ((n / 2.0) / half);
}

// The outer columns are sampled slightly inside so the ellipse's ends stay thin.
double EdgeTolerance(int k, int w)
{
    const bool outer = k == 0 || k == w - 1;
    // A column counts as inside when the ellipse's half height minus this tolerance still reaches
    // the row's offset. A positive tolerance therefore shortens the outer columns.
    if (w % 2 == 1) return outer ? 0.15 : 0;
    if (outer) return 0.1;
    return k == 1 || k == w - 2 ? 0.02 : 0;
}

double Direction(TPoint from, TPoint to)
{
    // Gives degrees in (-180, 180], measured with y growing downward as in picture pixels.
    return std::atan2(double(to.Y - from.Y), double(to.X - from.X)) * 180.0 / M_PI;
}

double AngleBetween(double a, double b)
{
    // Gives the smaller angle between two directions, from 0 to 180. For a = 170 and b = -170, d
    // is 340, so the result is 20.
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

} // namespace

// Scans each row and turns every unbroken span of inside columns into a one-pixel-high rectangle.
// The rectangle is offset by the normalised frame's top-left. A frame with no width or height
// gives an empty region.
QRegion EllipseMaskRegion(const TRect& frame)
{
    const TRect r = NormalizeRect(frame);
    const int w = r.Width(), h = r.Height();
    QRegion region;
    if (w <= 0 || h <= 0) return region;
    std::vector<QRect> runs;
    for (int j = 0; j < h; ++j) {
        const double b = std::abs(SampleOffset(j, h));
        int start = -1;
        // k runs up to w and treats column w as outside. A span that reaches the last column is
        // then closed and stored.
        for (int k = 0; k <= w; ++k) {
            const bool in =
                k < w && EllipseHalfHeight(w, h, SampleOffset(k, w)) - EdgeTolerance(k, w) >= b;
            if (in && start < 0) start = k;
            if (!in && start >= 0) {
                runs.emplace_back(r.Left + start, r.Top + j, k - start, 1);
                start = -1;
            }
        }
    }
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

QRegion StrokeRegion(const TSelectionStroke& s, const TRect& picture)
{
    const int count = int(s.Points.size());
    switch (s.Kind) {
    case skRectangle:
        return RegionFromRect(s.Frame);
    case skEllipse:
        return EllipseMaskRegion(s.Frame);
    case skPolygonLasso:
    case skLasso:
    case skNodeLasso:
        // The winding fill keeps the areas where a lasso crosses itself selected.
        return RegionFromPolygon(s.Points, count, fmWinding);
    case skWand:
        return s.WandArea;
    case skRow:
        // Until a point has been moved over, the row and column tools select nothing. Once set,
        // the row covers the picture's full width at Moved.Y.
        if (s.Moved.X == kAnchorNotSet) return QRegion();
        return RegionFromRect(TRect{picture.Left, s.Moved.Y, picture.Right, s.Moved.Y + 1});
    case skColumn:
        if (s.Moved.X == kAnchorNotSet) return QRegion();
        return RegionFromRect(TRect{s.Moved.X, picture.Top, s.Moved.X + 1, picture.Bottom});
    default:
        return QRegion();
    }
}

// Writes four numbers per rectangle, Left, Top, Right and Bottom, and joins them all with dots.
// Two rectangles give eight numbers.
QString RegionString(const QRegion& region)
{
    QStringList numbers;
    for (const TRect& r : RegionRects(region))
        numbers << QString::number(r.Left) << QString::number(r.Top) << QString::number(r.Right)
                << QString::number(r.Bottom);
    return numbers.join(u'.');
}

QRegion RegionFromString(const QString& text)
{
    // Dropping empty parts stops a doubled dot from shifting the groups of four.
    const QStringList parts = text.split(u'.', Qt::SkipEmptyParts);
    std::vector<QRect> rects;
    for (int i = 0; i + 3 < parts.size(); i += 4) {
        int v[4];
        bool ok = true;
        for (int k = 0; k < 4 && ok; ++k)
            v[k] = parts[i + k].toInt(&ok);
        // A group with any non-integer is skipped whole. Leftover numbers fewer than four are
        // ignored.
        if (!ok) continue;
        // Normalising accepts swapped corners. Empty rectangles are dropped, and += merges any
        // overlap.
        const TRect r = NormalizeRect(TRect{v[0], v[1], v[2], v[3]});
        if (!r.IsEmpty()) rects.emplace_back(r.Left, r.Top, r.Width(), r.Height());
    }
    QRegion region;
    for (const QRect& r : rects)
        region += r;
    return region;
}

TImgSelection::TImgSelection(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shSelection;
    FControlMode = cmPointDrag;
    FStroke.Points.reserve(2);
}

void TImgSelection::AddNewPoint(int X, int Y)
{
    const TPoint p{X, Y};
    // Repeated mouse events on the same pixel add no zero-length edge.
    if (!FStroke.Points.empty() && FStroke.Points.back() == p) return;
    FStroke.Points.push_back(p);
}

void TImgSelection::DeleteLastPoint()
{
    // The first point always stays.
    if (FStroke.Points.size() > 1) FStroke.Points.pop_back();
}

void TImgSelection::SetPointMoved(int X, int Y) { FStroke.Moved = TPoint{X, Y}; }

void TImgSelection::SetWandArea(QRegion area) { FStroke.WandArea = std::move(area); }

TRect TImgSelection::RegionRect() const { return RegionBox(FRegion); }

// Replaces the region and recomputes the frame and the rectangle list. It sets DataChanged so that
// the region is kept as content beside the row.
void TImgSelection::SetRegion(QRegion region)
{
    FRegion = std::move(region);
    CalcRect();
    CalcRegionRects();
    FDataChanged = true;
    FChanged2 = FModified2 = true;
}

// The current style decides the stroke kind. Only the rectangle and ellipse tools take their frame
// from FRect.
bool TImgSelection::CreateRegion(bool IsAntialiasing, const TRect& picture)
{
    FStroke.Kind = FStyleId;
    if (FStyleId == skRectangle || FStyleId == skEllipse) FStroke.Frame = FRect;
    QRegion region = StrokeRegion(FStroke, picture);
    // A region whose bounding box has zero width counts as empty. FRegion is cleared, and the
    // frame and change flags are left as they were.
    if (RegionBox(region).Width() == 0) {
        FRegion = QRegion();
        return false;
    }
    FAliasPoints.clear();
    SetRegion(std::move(region));
    // A node lasso's region is rebuilt from the thinned nodes, not from the raw stroke. Thinning
    // can make it empty, and then the result is false.
    if (FStyleId == skNodeLasso) {
        FNodeAntialiasing = IsAntialiasing;
        DeriveNodes();
        RegionFromNodes();
        if (FRegion.isEmpty()) return false;
    } else {
        RefreshAliasPoints(FRegion, kNew, IsAntialiasing);
    }
    return true;
}

bool TImgSelection::CreateRegionFromRects(bool IsAntialiasing, const TArrayOfRect& rects)
{
    QRegion region = RegionFromRects(rects);
    // On an empty result the current region and its alias points are left untouched.
    if (RegionBox(region).Width() == 0) return false;
    FAliasPoints.clear();
    SetRegion(std::move(region));
    RefreshAliasPoints(FRegion, kNew, IsAntialiasing);
    return true;
}

void TImgSelection::CombineRegion(bool IsAntialiasing, bool expanding,
                                  const TSelectionStroke& stroke, const TRect& picture)
{
    const QRegion area = StrokeRegion(stroke, picture);
    // A stroke with no area changes nothing.
    if (area.isEmpty()) return;
    const QRegion combined = expanding ? FRegion.united(area) : FRegion.subtracted(area);
    // A cut that takes everything leaves the selection as it was.
    if (combined.isEmpty()) return;
    SetRegion(combined);
    RefreshAliasPoints(area, expanding ? kUnion : kDifference, IsAntialiasing);
    // Only a cut can leave lifted pixels outside the region, so only a cut clips them.
    if (!expanding && HasLiftedPixels()) ClipLiftedToRegion();
}

bool TImgSelection::CombineRegionAuto(bool IsAntialiasing, bool all, const TRect& picture)
{
    FAliasPoints.clear();
    const QRegion whole = RegionFromRect(picture);
    // With all false, this inverts the selection within the picture. Inverting a selection that
    // covers the whole picture gives an empty region, and the result is false.
    const QRegion region = all ? whole : whole.subtracted(FRegion);
    if (region.isEmpty()) return false;
    SetRegion(region);
    if (!all) RefreshAliasPoints(FRegion, kNew, IsAntialiasing);
    return true;
}

void TImgSelection::RefreshAliasPoints(const QRegion& changed, int mode, bool IsAntialiasing)
{
    if (IsAntialiasing) {
        // With antialiasing, a cut contributes the 4-neighbours of its corners that are still
        // selected, because those pixels now lie on the edge.
        for (const auto& [x, y] : CornerPixels(changed)) {
            if (mode != kDifference) {
                FAliasPoints.push_back({x, y});
                continue;
            }
            for (const TPoint n : {TPoint{x - 1, y}, TPoint{x + 1, y}, TPoint{x, y - 1},
                                   TPoint{x, y + 1}})
                if (FRegion.contains(QPoint(n.X, n.Y))) FAliasPoints.push_back(n);
        }
    } else if (mode != kDifference) {
        // Without antialiasing, new and united areas leave the list as it is. A cut only filters
        // it below.
        return;
    }
    // The filter keeps points that are still selected and, with antialiasing, still a corner of
    // the whole region. Duplicates go, and the order is kept. For example, a corner filled in by a
    // union is no longer a region corner, so it is dropped.
    const TPointSet corners = IsAntialiasing ? CornerPixels(FRegion) : TPointSet{};
    TPointSet seen;
    TArrayOfPoint kept;
    for (const TPoint& p : FAliasPoints) {
        if (!FRegion.contains(QPoint(p.X, p.Y))) continue;
        if (IsAntialiasing && !corners.count({p.X, p.Y})) continue;
        if (seen.insert({p.X, p.Y}).second) kept.push_back(p);
    }
    FAliasPoints = std::move(kept);
}

void TImgSelection::DeriveNodes()
{
    const TPointSet corners = CornerPixels(FRegion);
    TArrayOfPoint candidates;
    // Stroke points that are selected corner pixels of the region are left out of the candidates.
    for (const TPoint& p : FStroke.Points)
        if (!(corners.count({p.X, p.Y}) && FRegion.contains(QPoint(p.X, p.Y))))
            candidates.push_back(p);
    FNodePoints.clear();
    const int n = int(candidates.size());
    if (n == 0) return;
    FNodePoints.push_back(candidates[0]);
    for (int i = 1; i < n; ++i) {
        const TPoint p = candidates[std::size_t(i)];
        const TPoint last = FNodePoints.back();
        const float d = PointDistance(last, p);
        // Candidates closer than 3 to the last kept node are skipped.
        if (d < 3) continue;
        const TPoint next = i + 1 < n ? candidates[std::size_t(i + 1)] : candidates[0];
        // A short step that continues almost straight toward the next candidate is also dropped;
        // for the last candidate, that is the first. From last (0,0), p (5,0) with next (10,1):
        // the distance is 5, the directions are 0 and about 5.7 degrees, and their difference is
        // under 10, so p is skipped.
        if (d < 10 && AngleBetween(Direction(last, p), Direction(last, next)) < 10) continue;
        FNodePoints.push_back(p);
    }
}

void TImgSelection::RegionFromNodes()
{
    QRegion region = RegionFromPolygon(FNodePoints, int(FNodePoints.size()), fmWinding);
    // The region is stored even when empty. The alias points are then rebuilt from scratch with
    // the antialiasing flag from creation.
    if (RegionBox(region).Width() == 0) region = QRegion();
    SetRegion(std::move(region));
    FAliasPoints.clear();
    RefreshAliasPoints(FRegion, kNew, FNodeAntialiasing);
}

void TImgSelection::AddNodePoint(int X, int Y)
{
    const int n = int(FNodePoints.size());
    // With fewer than two nodes there is no edge to insert into.
    if (n < 2) return;
    const TPoint p{X, Y};
    float best = 100000;
    int after = n - 1;
    // Checks every edge, including the closing edge from the last node back to the first. The
    // strict < keeps the earliest edge when distances tie. The new node goes right after that
    // edge's start.
    for (int i = 0; i < n; ++i) {
        const float d = SegmentDistance(FNodePoints[std::size_t(i)],
                                        FNodePoints[std::size_t((i + 1) % n)], p);
        if (d < best) {
            best = d;
            after = i;
        }
    }
    FNodePoints.insert(FNodePoints.begin() + after + 1, p);
    RegionFromNodes();
}
