/*
 * Keeps a grid of 16.16 fixed-point vectors stored row by row; reads outside the grid give the
 * zero vector and writes outside are ignored. Float access converts through ToFixed and
 * FixedToFloat. FloatVectorF interpolates bilinearly between cells, clamped to the grid.
 */
#include "kit/VectorMap.h"

#include <algorithm>
#include <cmath>

std::int32_t ToFixed(double v)
{
    // Scales to 1/65536 units, rounds, and clamps to the int32 range so large values saturate
    // instead of overflowing the conversion.
    const double f = std::round(v * 65536.0);
    return std::int32_t(std::clamp(f, -2147483648.0, 2147483647.0));
}

void TVectorMap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A grid with no width or no height is stored as 0 x 0, and every cell starts as the zero
    // vector.
    if (width == 0 || height == 0) width = height = 0;
    FWidth = width;
    FHeight = height;
    FVectors.assign(std::size_t(width) * std::size_t(height), TFixedVector{});
}

void TVectorMap::Clear() { std::fill(FVectors.begin(), FVectors.end(), TFixedVector{}); }

TFixedVector TVectorMap::FixedVector(int x, int y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return {};
    return FVectors[std::size_t(y) * std::size_t(FWidth) + std::size_t(x)];
}

void TVectorMap::SetFixedVector(int x, int y, TFixedVector v)
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    FVectors[std::size_t(y) * std::size_t(FWidth) + std::size_t(x)] = v;
}

TFloatVector TVectorMap::FloatVector(int x, int y) const
{
    const TFixedVector v = FixedVector(x, y);
    return {v.X * FixedToFloat, v.Y * FixedToFloat};
}

void TVectorMap::SetFloatVector(int x, int y, TFloatVector v)
{
    SetFixedVector(x, y, {ToFixed(v.X), ToFixed(v.Y)});
}

TFixedVector TVectorMap::FixedVectorX(std::int32_t x, std::int32_t y) const
{
    return BilinearFixed(x, y, FWidth, FHeight, true,
                         [this](int i, int j) { return FixedVector(i, j); });
}

TFloatVector TVectorMap::FloatVectorF(double x, double y) const
{
    // Non-finite positions return the zero vector before floor is applied to them.
    if (Empty() || !std::isfinite(x) || !std::isfinite(y)) return {};
    // Clamping makes positions outside the grid read the edge cells. At the last column x1 equals
    // x0: x = 2.25 on a width of 3 clamps to 2, so x0 = x1 = 2.
    x = std::clamp(x, 0.0, double(FWidth - 1));
    y = std::clamp(y, 0.0, double(FHeight - 1));
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const int x1 = std::min(x0 + 1, FWidth - 1), y1 = std::min(y0 + 1, FHeight - 1);
    const double fx = x - x0, fy = y - y0;
    const TFloatVector a = FloatVector(x0, y0), b = FloatVector(x1, y0);
    const TFloatVector c = FloatVector(x0, y1), d = FloatVector(x1, y1);
    auto lerp = [](double p, double q, double t) { return p + (q - p) * t; };
    return {lerp(lerp(a.X, b.X, fx), lerp(c.X, d.X, fx), fy),
            lerp(lerp(a.Y, b.Y, fx), lerp(c.Y, d.Y, fx), fy)};
}
