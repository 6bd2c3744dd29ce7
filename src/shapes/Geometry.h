#pragma once
// Geometry shared by every object: integer points and rectangles (right and bottom
// exclusive), growable arrays of them, and the helpers the objects use for rotation, hit
// testing and frame handling. Angles are degrees; the y axis points down.
#include <cstdint>
#include <vector>

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Point of the vector drawing services; the same layout as TPoint.
struct TGPPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TGPPoint&, const TGPPoint&) = default;
};

struct TFloatPoint {
    double X = 0;
    double Y = 0;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int x, int y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

using TArrayOfPoint = std::vector<TPoint>;
using TArrayOfGPPoint = std::vector<TGPPoint>;
using TArrayOfRect = std::vector<TRect>;
using TArrayOfSingle = std::vector<float>;

// Rounds halves to the even neighbour, clamped to the int range (non-finite values give 0).
int RoundHalfEven(double v);

// Direction of the vector from (CX, CY) to (X, Y) in [0, 360), clockwise on screen from +x.
float PointDirection(int X, int Y, double CY, double CX);
// Turns P about Centre by Angle degrees, counter-clockwise on screen; Angle 0 returns P.
TPoint RotatePoint(TFloatPoint Centre, TPoint P, double Angle);
// The point at AngleDeg (clockwise on screen) and Radius from Origin.
TPoint PolarPoint(TFloatPoint Origin, double AngleDeg, double Radius);
float PointDistance(TPoint A, TPoint B);
float PointDistance(TFloatPoint A, TFloatPoint B);
// Distance from P to the segment A-B.
float SegmentDistance(TPoint A, TPoint B, TPoint P);
// Even-odd crossing test over the first Count points.
bool PtInPolygon(TPoint P, const TArrayOfGPPoint& Points, int Count);
// Bounds of the first Count points; no points give the inverted rectangle
// (2147483647, 2147483647, -2147483647, -2147483647).
TRect PointsBounds(const TArrayOfGPPoint& Points, int Count);
// (min X, min Y, max X + 1, max Y + 1).
TRect RectFromPoints(int X1, int Y1, int X2, int Y2);
TRect NormalizeRect(TRect R);
// Keeps the edges moved by a handle at least MinSize away from the opposite ones.
void ClampRectMinSize(TRect& R, int Handle, int MinSize);
// Makes the frame a square of its larger side after corner handle Handle (1 to 4) was
// dragged: the edges that handle moves give way, the opposite ones stay.
void SquareByCorner(TRect& R, int Handle);
// Half height of a W x H ellipse at horizontal offset X from its centre (0 outside it).
float EllipseHalfHeight(int W, int H, double X);
// The common part of two rectangles (empty when they do not meet).
TRect IntersectRects(const TRect& a, const TRect& b);
// The smallest rectangle holding both; an empty rectangle adds nothing.
TRect UnionRects(const TRect& a, const TRect& b);
TRect OffsetRect(const TRect& r, int dx, int dy);
// The exact centre of a frame.
TFloatPoint RectCentre(const TRect& R);
