// Handles of the text object: the standard nine plus a diamond per draggable style point;
// dragging the points within each callout's limits, and the body hit test.
#include "shapes/HandlePainter.h"
#include "shapes/ImageText.h"

#include <algorithm>

// Only callouts have style-point handles. The clouds and the polygon burst (styles 2, 3, 4) have
// none, and style 11 has one on point 1.
bool TImgText::HasPointHandle(int k) const
{
    if (FTextType != 1 || k < 0 || k >= FPointsCount) return false;
    if (FStyleId == 2 || FStyleId == 3 || FStyleId == 4) return false;
    // The starburst is shaped by its point 1 alone.
    return FStyleId != 11 || k == 1;
}

void TImgText::CalcControlPoints()
{
    TImgShape::CalcControlPoints();
    if (!FSelected) return;
    const TFloatPoint c = RectCentre(FRect);
    for (std::size_t i = 0; i < std::size_t(FPointsCount); ++i) {
        // Rotated picture positions are kept in FStylePointsA, where Click reads its drag anchor.
        // A screen copy is kept for hit rects.
        FStylePointsA[i] = RotatePoint(c, TPoint{FPoints[i].X, FPoints[i].Y}, FAngle);
        FStyleCtrPoints[i] = FStylePointsA[i];
        PointToScreen(FStyleCtrPoints[i]);
    }
}

void TImgText::DrawControlPoint(TBitmap32* ToBitmap)
{
    TImgShape::DrawControlPoint(ToBitmap);
    TBitmap32* target = Target(ToBitmap);
    if (!FSelected || !target || !FParent) return;
    // The hit rects are filled while drawing, so PtInControl only finds style handles after this
    // has run.
    const TBitmap32& diamond = FParent->HandleGlyphs().Y3;
    const int w = diamond.Width(), h = diamond.Height();
    for (int k = 0; k < FPointsCount; ++k) {
        TRect& hit = FCtrRects[std::size_t(k)];
        if (!HasPointHandle(k)) {
            // A cleared rect keeps a stale handle from being hit.
            hit = TRect{};
            continue;
        }
        const TPoint p = FStyleCtrPoints[std::size_t(k)];
        // Centred on the point. Example: glyph width 9 spans p.X - 4 to p.X + 5.
        hit = {p.X - w / 2, p.Y - h / 2, p.X - w / 2 + w, p.Y - h / 2 + h};
        DrawGlyph(*target, diamond, hit.Left, hit.Top);
    }
}

bool TImgText::PtInControl(int X, int Y)
{
    FCurrentCtrIndex = -1;
    if (!FSelected) return false;
    for (int k = 0; k < FPointsCount; ++k) {
        if (HasPointHandle(k) && FCtrRects[std::size_t(k)].Contains(X, Y)) {
            FCurrentCursor = crHandPoint;
            // Style handles are numbered after the nine standard ones; Click and AdjustShape
            // subtract 9 to recover the point.
            FCurrentCtrIndex = 9 + k;
            return true;
        }
    }
    return TImgShape::PtInControl(X, Y);
}

void TImgText::Click()
{
    TImgShape::Click();
    const int k = FCurrentCtrIndex - 9;
    if (k >= 0 && k < FPointsCount)
        SetAnchor(FStylePointsA[std::size_t(k)].X, FStylePointsA[std::size_t(k)].Y);
}

void TImgText::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    TImgShape::AdjustShape(X1, Y1, X2, Y2);
    const int k = FCurrentCtrIndex - 9;
    if (HasPointHandle(k)) DragStylePoint(k, X1, Y1, X2, Y2);
}

void TImgText::DragStylePoint(int k, int X1, int Y1, int X2, int Y2)
{
    const double w = Width(), h = Height();
    if (w == 0 || h == 0) return;
    // Adds the mouse delta to the anchor, then turns the result back to the unrotated frame.
    // Example: L 100, W 200, n.X 150 gives rx 0.25.
    const TPoint moved{FStartX + X2 - X1, FStartY + Y2 - Y1};
    const TPoint n = RotatePoint(RectCentre(FRect), moved, -FAngle);
    float rx = float((n.X - FRect.Left) / w);
    float ry = float((n.Y - FRect.Top) / h);
    const std::size_t i = std::size_t(k);
    float& RX = FPointsRateX[i];
    float& RY = FPointsRateY[i];
    // A tail base slides along its edge, keeping 0.05 from the other base point and clear of
    // the corners (lo..hi while it stays on its side of the other point).
    auto slide = [&](float& rate, float next, float other, float lo, float hi) {
        // Keeps the base on its own side of the other base point. Example: other 0.35 and rate
        // 0.15 limit next to lo..0.30.
        if (rate >= other)
            ClampValue(next, hi, other + 0.05f);
        else
            ClampValue(next, other - 0.05f, lo);
        rate = next;
    };
    switch (FStyleId) {
    case 0:
        ClampValue(rx, 1, 0);
        ClampValue(ry, 1, 0);
        RX = rx, RY = ry;
        break;
    case 1:
    case 9: {
        if (k == 1) {
            RX = rx, RY = ry;
            break;
        }
        const std::size_t o = k == 0 ? 2 : 0;
        const float lo = FStyleId == 1 ? 0.13f : 0.05f, hi = FStyleId == 1 ? 0.87f : 0.95f;
        // A style 1 base strictly inside 0..1 in x lies on the top or bottom edge and slides in x;
        // otherwise it slides in y. Style 9 always slides in x.
        if (FStyleId == 9 || (RX > 0 && RX < 1))
            slide(RX, rx, FPointsRateX[o], lo, hi);
        else
            slide(RY, ry, FPointsRateY[o], lo, hi);
        break;
    }
    case 5:
        if (k == 0) {
            // P0 stays in the upper half, right of P2. P1 is pinned to the left edge. P2 sits on
            // the midline, left of P0.
            ClampValue(rx, 0.95f, FPointsRateX[2]);
            ClampValue(ry, 0.5f, 0);
            RX = rx, RY = ry;
        } else if (k == 1) {
            ClampValue(ry, 0.5f, 0);
            RX = 0, RY = ry;
        } else {
            ClampValue(rx, FPointsRateX[0], 0);
            RX = rx, RY = 0.5f;
        }
        break;
    case 6:
    case 7: {
        const bool right = FStyleId == 6;
        if (k == 0) {
            // Point 0 is pinned to the top edge, in the half of the width on the style's side.
            ClampValue(rx, right ? 1.0f : 0.5f, right ? 0.5f : 0.0f);
            RX = rx, RY = 0;
        } else {
            ClampValue(rx, right ? 0.85f : 0.5f, right ? 0.5f : 0.15f);
            ClampValue(ry, 0.7f, 0.5f);
            RX = rx, RY = ry;
        }
        break;
    }
    case 10:
        ClampValue(rx, 0.95f, 0.5f);
        ClampValue(ry, 0.5f, 0);
        RX = rx, RY = ry;
        break;
    case 11: {
        // The spikes' inner ends stay inside the outer ring.
        const TFloatPoint c = RectCentre(FRect);
        const double r = std::min(w / 2, h / 2);
        // A drag outside the circle of radius min(w, h) / 2 is ignored, leaving the rates
        // unchanged.
        if (PointDistance(c, TFloatPoint{double(n.X), double(n.Y)}) < r) RX = rx, RY = ry;
        break;
    }
    default:
        RX = rx, RY = ry;
        break;
    }
    FChanged2 = true;
}

bool TImgText::PtInShape(int X, int Y)
{
    TPoint p{X, Y};
    // Tested in the unrotated frame. A tailed bubble also counts its tail triangle, so the tip can
    // be grabbed to move the shape.
    if (FAngle != 0) p = RotatePoint(RectCentre(FRect), p, -FAngle);
    bool hit = FRect.Contains(p.X, p.Y);
    const bool tailed = FTextType == 1 && (FStyleId == 1 || FStyleId == 9) && FPointsCount >= 3;
    if (!hit && tailed) hit = PtInPolygon(p, FPoints, 3);
    if (hit) {
        FCurrentCursor = crSizeAll;
        FCurrentCtrIndex = -1;
    }
    return hit;
}
