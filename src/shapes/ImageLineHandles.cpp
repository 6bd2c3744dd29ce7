// Handles of the line (squares on its points) and dragging them.
#include "shapes/HandlePainter.h"
#include "shapes/ImageLine.h"

#include <cstdlib>

// The connector hides handle 3 because its handle 2 drags the whole middle segment. The bent line
// hides handle 2, since P2 plays no part in drawing it.
bool TImgLine::HandleShown(int Index) const
{
    switch (FLineType) {
    case ltBezier:
        return true;
    case ltConnector:
        return Index != 3;
    case ltBent:
        return Index != 2;
    default:
        return Index == 1 || Index == 4;
    }
}

// Returns the screen point of a handle. For the connector's handle 2, it returns the middle of P2
// and P3; for example, (10,0) and (10,20) give (10,10).
TPoint TImgLine::HandlePoint(int Index) const
{
    const TPoint& p = FLineCtrPoints[std::size_t(Index - 1)];
    if (FLineType != ltConnector || Index != 2) return p;
    // The connector's middle segment is dragged by its middle.
    const TPoint& q = FLineCtrPoints[2];
    return TPoint{(p.X + q.X) / 2, (p.Y + q.Y) / 2};
}

void TImgLine::CalcControlPoints()
{
    // Refreshed only while the shape is selected; each point is converted to screen pixels.
    if (!FSelected) return;
    FLineCtrPoints = FPoints;
    for (TPoint& p : FLineCtrPoints)
        PointToScreen(p);
}

void TImgLine::DrawControlPoint(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!FSelected || !target || !FParent) return;
    const TBitmap32& square = FParent->HandleGlyphs().Y;
    // All rectangles are cleared first, so hidden handles left over from an earlier line type
    // cannot be hit. Each visible handle gets a 7-by-7 square around its point.
    for (TRect& r : FCtrRect)
        r = TRect{};
    for (int i = 1; i <= 4; ++i) {
        if (!HandleShown(i)) continue;
        const TPoint p = HandlePoint(i);
        FCtrRect[std::size_t(i)] = TRect{p.X - 3, p.Y - 3, p.X + 4, p.Y + 4};
        DrawGlyph(*target, square, p.X - 3, p.Y - 3);
    }
}

bool TImgLine::PtInControl(int X, int Y)
{
    // Reset before testing, so a miss leaves no handle chosen.
    FCurrentCtrIndex = -1;
    if (!FSelected) return false;
    for (int i = 1; i <= 4; ++i) {
        if (!HandleShown(i) || !FCtrRect[std::size_t(i)].Contains(X, Y)) continue;
        // A vertical middle segment (equal X) gets the sideways cursor, matching how AdjustShape
        // moves it.
        if (FLineType == ltConnector && i == 2)
            FCurrentCursor = P(2).X == P(3).X ? crSizeWE : crSizeNS;
        else
            FCurrentCursor = crHandPoint;
        FCurrentCtrIndex = i;
        return true;
    }
    return false;
}

void TImgLine::Click()
{
    TImgShape::Click();
    const int i = FCurrentCtrIndex;
    // Anchors at the grabbed point's position on the picture, not on the screen.
    if (i >= 1 && i <= 4) SetAnchor(P(i).X, P(i).Y);
}

void TImgLine::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    const int i = FCurrentCtrIndex;
    if (i < 1 || i > 4) return;
    // The grabbed point's start position plus the mouse movement.
    const TPoint moved{X2 - X1 + FStartX, Y2 - Y1 + FStartY};
    if (FLineType == ltConnector && i == 2) {
        // A vertical middle segment moves sideways, a horizontal one up and down.
        if (P(2).X == P(3).X)
            P(2).X = P(3).X = moved.X;
        else
            P(2).Y = P(3).Y = moved.Y;
    } else {
        P(i) = moved;
        const bool shift = FParent && FParent->PressSht();
        // With Shift held, an end snaps level with its neighbour: the other end for a straight
        // line, P3 for a bent one. For example, P4 dragged to (10,3) with P1 at (0,0) becomes
        // (10,0).
        if (shift && (i == 1 || i == 4) && (FLineType == ltStraight || FLineType == ltBent)) {
            const TPoint r = FLineType == ltStraight ? P(5 - i) : P(3);
            if (std::abs(P(i).Y - r.Y) < std::abs(P(i).X - r.X))
                P(i).Y = r.Y;
            else
                P(i).X = r.X;
        }
    }
    FChanged2 = true;
    FModified2 = true;
}
