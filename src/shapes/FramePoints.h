#pragma once
// Points an object keeps as fractions of its frame, so that resizing the frame moves them,
// each shown as a diamond handle (handle index 9 onwards) while the object is selected.
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"

#include <QString>

class TImgShape;

struct TFramePoints {
    TArrayOfSingle RX;       // x as a fraction of the frame width from Left
    TArrayOfSingle RY;       // y as a fraction of the frame height from Top
    TArrayOfGPPoint Points;  // picture pixels, unrotated
    TArrayOfPoint PointsA;   // rotated with the object, picture pixels
    TArrayOfPoint CtrPoints; // on screen
    TArrayOfRect CtrRects;   // hit rectangles of the handles, on screen

    int Count() const { return int(Points.size()); }
    void Resize(int count);
    // "x0.x1.y0.y1": all x values, then all y values; empty for none.
    QString Text() const;
    // Points from that text; the fractions are taken from frame (0 for an empty side).
    void SetText(const QString& S, const TRect& frame);
    void Offset(int dx, int dy);
    // Handle positions of a selected shape: rotated with it about its frame centre, then
    // mapped onto the screen.
    void CalcControlPoints(const TImgShape& shape);
    // Draws a diamond centred on each point and keeps its rectangle for hit tests.
    void DrawHandles(TBitmap32& target, const TBitmap32& diamond);
    // Number of the point whose handle holds the screen point; -1 for none.
    int HandleAt(int X, int Y) const;
};
