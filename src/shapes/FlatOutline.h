#pragma once
// Figures flattened into whole-pixel polygons, kept by objects for hit testing by geometry.
// Each figure is tested on its own with the even-odd rule and the results are combined by
// parity, so the edges that would join one figure to the next never count: the inside of a
// ring misses, and a dashed outline is hit only on its dashes.
#include "shapes/Geometry.h"

#include <vector>

class TGPPath;

struct TFlatOutline {
    std::vector<TArrayOfGPPoint> Figures;

    bool Empty() const { return Figures.empty(); }
    bool Contains(TPoint P) const;
    // Smallest Left/Top and largest Right/Bottom over every point (the inverted rectangle of
    // PointsBounds when there are none).
    TRect Bounds() const;
};

// The figures of the path merged into one outline (flatness 0.25), points rounded.
TFlatOutline FlattenOutline(const TGPPath& path);
