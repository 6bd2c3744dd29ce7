/*
 * Thin wrappers over QRegion for selection areas, converting between TRect, whose right and bottom
 * edges are exclusive, and QRect. The builders return an empty region for degenerate input.
 * CombineRegion maps the mode numbers onto Qt's set operations. CopyInRegion walks the region's
 * rectangle list and copies source rows into the destination, clipped to both bitmaps.
 */
#include "shapes/RegionOps.h"

#include <QPolygon>

#include <algorithm>

namespace {

TRect FromQRect(const QRect& r)
{
    // QRect's right() is inclusive, so the exclusive edge is built from the width. For example,
    // left 2 with width 3 gives 5.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

QRegion RegionFromRect(const TRect& r)
{
    // Normalising first lets a rect with swapped edges still give its area.
    const TRect n = NormalizeRect(r);
    if (n.IsEmpty()) return QRegion();
    return QRegion(n.Left, n.Top, n.Width(), n.Height());
}

QRegion RegionFromPolygon(const TArrayOfPoint& points, int count, TGPFillMode mode)
{
    QPolygon polygon;
    for (int i = 0; i < count && i < int(points.size()); ++i)
        polygon << QPoint(points[std::size_t(i)].X, points[std::size_t(i)].Y);
    // Fewer than three points enclose no area.
    if (polygon.size() < 3) return QRegion();
    return QRegion(polygon, mode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

QRegion RegionFromRects(const TArrayOfRect& rects)
{
    QRegion region;
    for (const TRect& r : rects)
        region += RegionFromRect(r);
    return region;
}

QRegion CombineRegion(const QRegion& a, const QRegion& b, int mode)
{
    switch (mode) {
    case rgnAnd:
        return a.intersected(b);
    case rgnOr:
        return a.united(b);
    case rgnXor:
        return a.xored(b);
    case rgnDiff:
        return a.subtracted(b);
    // rgnCopy and any unknown mode return a unchanged.
    default:
        return a;
    }
}

QRegion OffsetRegion(const QRegion& r, int dx, int dy) { return r.translated(dx, dy); }

bool PtInRegion(const QRegion& r, int x, int y) { return r.contains(QPoint(x, y)); }

TRect RegionBox(const QRegion& r)
{
    if (r.isEmpty()) return TRect{};
    return FromQRect(r.boundingRect());
}

TArrayOfRect RegionRects(const QRegion& r)
{
    TArrayOfRect rects;
    for (const QRect& q : r)
        rects.push_back(FromQRect(q));
    return rects;
}

void CopyInRegion(TBitmap32& dst, const TBitmap32& src, TPoint at, const QRegion& region)
{
    // Source pixels land only where src, placed at `at`, overlaps dst.
    const TRect cover = IntersectRects(TRect{at.X, at.Y, at.X + src.Width(), at.Y + src.Height()},
                                       TRect{0, 0, dst.Width(), dst.Height()});
    for (const TRect& r : RegionRects(region)) {
        const TRect part = IntersectRects(r, cover);
        // Destination row y reads source row y - at.Y. For example, with at.Y 5, row 7 reads
        // source row 2.
        for (int y = part.Top; y < part.Bottom; ++y)
            std::copy_n(src.ScanLine(y - at.Y) + (part.Left - at.X), part.Width(),
                        dst.ScanLine(y) + part.Left);
    }
}
