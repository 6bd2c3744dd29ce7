#pragma once
// A field of displacement vectors, one per cell, stored as 16.16 fixed-point numbers. The
// warping brush accumulates its strokes in one and renders through it.
#include <algorithm>
#include <cstdint>
#include <vector>

struct TFixedVector {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TFixedVector&, const TFixedVector&) = default;
};

struct TFloatVector {
    double X = 0;
    double Y = 0;
};

constexpr std::int32_t FixedOne = 65536;
constexpr double FixedToFloat = 1.0 / 65536.0;

// v in 16.16 fixed point, rounded to nearest and held to the int32 range.
std::int32_t ToFixed(double v);

// a + (b - a) * w / 65536 for w in 0..65535, rounded to nearest or rounded down.
constexpr std::int32_t LerpFixed(std::int32_t a, std::int32_t b, std::int64_t w, bool nearest)
{
    const std::int64_t d = (std::int64_t(b) - a) * w;
    return std::int32_t(a + ((d + (nearest ? 32768 : 0)) >> 16));
}

// Bilinear interpolation at the 16.16 cell position (x, y) over a width x height grid whose
// cell (i, j) is at(i, j), each blend rounded as LerpFixed's `nearest` says. Positions beyond
// the grid take the nearest edge cells; an empty grid reads zero.
template <class CellAt>
TFixedVector BilinearFixed(std::int64_t x, std::int64_t y, int width, int height, bool nearest,
                           const CellAt& at)
{
    if (width <= 0 || height <= 0) return {};
    auto split = [](std::int64_t p, int size, int& i0, int& i1, std::int64_t& w) {
        const std::int64_t q = std::clamp<std::int64_t>(p, 0, std::int64_t(size - 1) << 16);
        i0 = int(q >> 16);
        i1 = std::min(i0 + 1, size - 1);
        w = q & 0xFFFF;
    };
    int x0, x1, y0, y1;
    std::int64_t wx, wy;
    split(x, width, x0, x1, wx);
    split(y, height, y0, y1, wy);
    const TFixedVector a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
    auto lerp = [nearest](std::int32_t p, std::int32_t q, std::int64_t w) {
        return LerpFixed(p, q, w, nearest);
    };
    return {lerp(lerp(a.X, b.X, wx), lerp(c.X, d.X, wx), wy),
            lerp(lerp(a.Y, b.Y, wx), lerp(c.Y, d.Y, wx), wy)};
}

class TVectorMap {
public:
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    // Resizes; every vector becomes zero. Negative sizes count as 0.
    void SetSize(int width, int height);
    void Clear();

    TFixedVector* Vectors() { return FVectors.data(); }
    const TFixedVector* Vectors() const { return FVectors.data(); }

    // Cell access; cells outside the map read zero and ignore writes.
    TFixedVector FixedVector(int x, int y) const;
    void SetFixedVector(int x, int y, TFixedVector v);
    TFloatVector FloatVector(int x, int y) const;
    void SetFloatVector(int x, int y, TFloatVector v);

    // Bilinear interpolation between cells at a 16.16 fixed-point cell position; positions
    // beyond the map take the nearest edge cells.
    TFixedVector FixedVectorX(std::int32_t x, std::int32_t y) const;
    // The same at a real cell position.
    TFloatVector FloatVectorF(double x, double y) const;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<TFixedVector> FVectors;
};
