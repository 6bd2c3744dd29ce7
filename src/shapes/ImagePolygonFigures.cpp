// Generated figures of the polygon: the diamond, regular polygons and stars, built around
// the centre from the frame or from the vertex being dragged.
#include "shapes/ImagePolygon.h"

#include <cmath>

namespace {

struct TFigure {
    int Style;
    int Count;         // vertices
    double Start;      // angle of vertex 0, degrees clockwise on screen from +x
    double InnerRatio; // stars: inner radius over outer radius; 0 for regular polygons
};

constexpr TFigure kFigures[] = {
    {pfPentagon, 5, -18, 0}, {pfHexagon, 6, 0, 0},   {pfStar5, 10, 18, 0.4}, {pfStar4, 8, 0, 0.4},
    {pfStar6, 12, 0, 0.4},   {pfTriangle, 3, 30, 0}, {pfSquare, 4, 45, 0},   {pfHeptagon, 7, 36, 0},
    {pfOctagon, 8, 45, 0},   {pfStar3, 6, 30, 0.25}, {pfStar7, 14, 0, 0.4},  {pfStar8, 16, 0, 0.4},
};

const TFigure* FigureOf(int style)
{
    for (const TFigure& f : kFigures)
        if (f.Style == style) return &f;
    return nullptr;
}

TFloatPoint Exact(TPoint p) { return TFloatPoint{double(p.X), double(p.Y)}; }

double Distance(TPoint centre, TGPPoint p) { return PointDistance(centre, TPoint{p.X, p.Y}); }

} // namespace

bool TImgPolygon::Clicked() const { return FStyleId != pfDiamond && !FigureOf(FStyleId); }

void TImgPolygon::CalcPoints(bool IsForceCalc)
{
    if (FStyleId == pfDiamond) {
        GenerateDiamond();
    } else if (Generated()) {
        if (FCreating || IsForceCalc)
            GenerateFigure(true);
        else if (FAdjusting)
            GenerateFigure(false);
    }
}

void TImgPolygon::GenerateDiamond()
{
    const TRect& r = FRect;
    const int cx = r.Left + (r.Right - r.Left) / 2, cy = r.Top + (r.Bottom - r.Top) / 2;
    FPointCenter = TPoint{cx, cy};
    // Always four vertices, even where they meet: each one stands for an edge of the frame.
    FPoints = {{r.Left, cy}, {cx, r.Top}, {r.Right, cy}, {cx, r.Bottom}};
    FChanged2 = true;
}

void TImgPolygon::GenerateFigure(bool fromFrame)
{
    const TFigure* figure = FigureOf(FStyleId);
    if (!figure) return;
    const int n = figure->Count;
    const bool star = figure->InnerRatio > 0;
    const double step = 360.0 / n;
    double start = figure->Start;
    double outer = 0, inner = 0;
    if (fromFrame) {
        outer = (FRect.Right + FRect.Bottom - FRect.Left - FRect.Top) / 4;
        inner = std::round(outer * figure->InnerRatio);
    } else {
        // The dragged vertex becomes vertex 0 (or 1, an inner one of a star); every vertex of
        // one parity is alike, so the figure stays in place apart from the dragged vertex.
        const int dragged = FCurrentCtrIndex;
        if (dragged < 0 || dragged >= PointCount()) return;
        const double reach = PointDistance(FPointCenter, FPointAdjusted);
        start = PointDirection(FPointAdjusted.X, FPointAdjusted.Y, FPointCenter.Y, FPointCenter.X);
        outer = reach;
        if (star && PointCount() >= 2) {
            if (dragged % 2 != 0) {
                inner = reach;
                outer = Distance(FPointCenter, FPoints[0]);
                start -= step;
            } else {
                inner = Distance(FPointCenter, FPoints[1]);
            }
        }
    }
    // All n vertices even where rounding makes neighbours meet: the parity of a vertex's
    // number tells a star's inner vertices from its outer ones.
    FPoints.clear();
    const TFloatPoint centre = Exact(FPointCenter);
    for (int i = 0; i < n; ++i) {
        const double radius = star && i % 2 != 0 ? inner : outer;
        const TPoint p = PolarPoint(centre, start + step * i, radius);
        FPoints.push_back(TGPPoint{p.X, p.Y});
    }
    FChanged2 = true;
}

void TImgPolygon::InitPoints(bool)
{
    // A clicked figure has no vertices of its own until the user clicks them: previews and
    // style thumbnails show it by a sample of five vertices spread over the frame.
    if (!Clicked() || !FPoints.empty()) return;
    const TRect r = NormalizeRect(FRect);
    const double w = r.Width(), h = r.Height();
    constexpr double kSample[][2] = {{0, 0.7}, {0.3, 0}, {0.6, 0.45}, {1, 0.15}, {0.8, 1}};
    for (const auto& s : kSample)
        AddNewPoint(r.Left + RoundHalfEven(s[0] * w), r.Top + RoundHalfEven(s[1] * h));
}
