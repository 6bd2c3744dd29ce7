#pragma once
// A field of displacement vectors, one per cell, stored as 16.16 fixed-point numbers. The
// warping brush accumulates its strokes in one and renders through it.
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
