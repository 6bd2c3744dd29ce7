/*
 * Hit tests and bounds over figures flattened from a path's winding outline. Each figure's points
 * are rounded to whole pixels, repeated neighbours are dropped, and figures with fewer than three
 * points are skipped.
 */
#include "shapes/FlatOutline.h"

#include "shapes/VectorPath.h"

#include <algorithm>

bool TFlatOutline::Contains(TPoint P) const
{
    bool inside = false;
    // Each figure that holds P flips the result, so a point inside two overlapping figures counts
    // as outside.
    for (const TArrayOfGPPoint& figure : Figures)
        if (PtInPolygon(P, figure, int(figure.size()))) inside = !inside;
    return inside;
}

TRect TFlatOutline::Bounds() const
{
    // Starts from the inverted rectangle so the min/max fold works, and so an outline with no
    // figures returns it unchanged.
    TRect r = PointsBounds({}, 0);
    for (const TArrayOfGPPoint& figure : Figures) {
        const TRect b = PointsBounds(figure, int(figure.size()));
        r = TRect{std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right),
                  std::max(r.Bottom, b.Bottom)};
    }
    return r;
}

TFlatOutline FlattenOutline(const TGPPath& path)
{
    TFlatOutline outline;
    for (const QPolygonF& polygon : path.WindingOutline().Path().toSubpathPolygons()) {
        TArrayOfGPPoint figure;
        figure.reserve(std::size_t(polygon.size()));
        for (const QPointF& p : polygon) {
            const TGPPoint q{RoundHalfEven(p.x()), RoundHalfEven(p.y())};
            // Rounding can merge neighbouring points; the duplicates are dropped.
            if (figure.empty() || !(figure.back() == q)) figure.push_back(q);
        }
        // Closed figures repeat their first point at the end.
        if (figure.size() > 1 && figure.front() == figure.back()) figure.pop_back();
        // A figure with fewer than three points encloses no area.
        if (figure.size() >= 3) outline.Figures.push_back(std::move(figure));
    }
    return outline;
}
