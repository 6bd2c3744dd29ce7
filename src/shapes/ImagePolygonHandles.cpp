// Handles of the polygon (a square on every vertex) and dragging them.
#include "shapes/HandlePainter.h"
#include "shapes/ImagePolygon.h"

// Only a selected polygon rebuilds the list, so the nth screen point always belongs to vertex n;
// DrawControlPoint turns these points into the hit rectangles.
void TImgPolygon::CalcControlPoints()
{
    if (!FSelected) return;
    FCtrPoints.clear();
    for (const TGPPoint& p : FPoints) {
        TPoint q{p.X, p.Y};
        PointToScreen(q);
        FCtrPoints.push_back(q);
    }
}

void TImgPolygon::DrawControlPoint(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    // Cleared before any early return, so an unselected polygon or a missing target leaves no
    // handle for PtInControl to hit.
    FCtrRect.clear();
    if (!FSelected || !target || !FParent) return;
    const TBitmap32& square = FParent->HandleGlyphs().Y;
    const int w = square.Width(), h = square.Height();
    for (const TPoint& p : FCtrPoints) {
        // The glyph is centred on the vertex: a 7 by 7 glyph at (100, 50) gives the rectangle 97,
        // 47 to 104, 57.
        const int left = p.X - w / 2, top = p.Y - h / 2;
        FCtrRect.push_back(TRect{left, top, left + w, top + h});
        DrawGlyph(*target, square, left, top);
    }
}

bool TImgPolygon::PtInControl(int X, int Y)
{
    FCurrentCtrIndex = -1;
    if (!FSelected) return false;
    // The smaller count keeps rectangles drawn before the vertices changed from indexing past the
    // vertices.
    const int count = std::min(int(FCtrRect.size()), PointCount());
    for (int i = 0; i < count; ++i) {
        if (!FCtrRect[std::size_t(i)].Contains(X, Y)) continue;
        // Vertices 0 and 2 of a diamond sit on its left and right edges, 1 and 3 on its top and
        // bottom.
        if (FStyleId == pfDiamond)
            FCurrentCursor = i % 2 == 0 ? crSizeWE : crSizeNS;
        else
            FCurrentCursor = crHandPoint;
        FCurrentCtrIndex = i;
        return true;
    }
    return false;
}

void TImgPolygon::Click()
{
    TImgShape::Click();
    FAdjusting = false;
    const int i = FCurrentCtrIndex;
    if (i < 0 || i >= PointCount()) return;
    // Any other figure anchors the drag at the vertex itself.
    if (FStyleId != pfDiamond) {
        SetAnchor(FPoints[std::size_t(i)].X, FPoints[std::size_t(i)].Y);
        return;
    }
    // A diamond's vertices move the edges of its frame.
    switch (i) {
    case 0:
        FStartX = FRect.Left;
        break;
    case 1:
        FStartY = FRect.Top;
        break;
    case 2:
        FStartX = FRect.Right;
        break;
    // Index 3, the bottom vertex.
    default:
        FStartY = FRect.Bottom;
        break;
    }
}

void TImgPolygon::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    const int i = FCurrentCtrIndex;
    if (i < 0 || i >= PointCount()) return;
    if (FStyleId == pfDiamond) {
        // The frame may turn inside out during the drag; the document sets it right after.
        switch (i) {
        case 0:
            // The edge moves by the mouse offset: Left 10 dragged from x 50 to x 65 becomes 25;
            // the vertices follow from the frame in CalcPoints.
            FRect.Left = FStartX + X2 - X1;
            break;
        case 1:
            FRect.Top = FStartY + Y2 - Y1;
            break;
        case 2:
            FRect.Right = FStartX + X2 - X1;
            break;
        default:
            FRect.Bottom = FStartY + Y2 - Y1;
            break;
        }
    } else {
        FPointAdjusted = TPoint{FStartX + X2 - X1, FStartY + Y2 - Y1};
        FPoints[std::size_t(i)] = TGPPoint{FPointAdjusted.X, FPointAdjusted.Y};
        // Only a generated figure is rebuilt around its centre from FPointAdjusted; a clicked one
        // keeps just this moved vertex.
        FAdjusting = Generated();
    }
    FChanged2 = true;
    FModified2 = true;
}
