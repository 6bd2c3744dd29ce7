// The background figures of the text object: text boxes and callouts as paths, in picture
// pixels before rotation.
#include "shapes/ImageText.h"

#include <cmath>

namespace {

QPointF At(const TGPPoint& p) { return QPointF(p.X, p.Y); }

// The point dist pixels from a toward b (a itself when they meet).
QPointF PointToward(QPointF a, QPointF b, double dist)
{
    // Each coordinate is rounded half-even. Example: a = (0,0), b = (10,0), dist 3 gives (3,0).
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (len == 0) return a;
    return QPointF(RoundHalfEven(a.x() + (b.x() - a.x()) * dist / len),
                   RoundHalfEven(a.y() + (b.y() - a.y()) * dist / len));
}

TGPPath Polygon(std::initializer_list<QPointF> points)
{
    TGPPath path;
    path.AddPolygon(std::vector<QPointF>(points));
    return path;
}

TGPPath Ellipse(double x, double y, double w, double h)
{
    TGPPath path;
    path.AddEllipse(x, y, w, h);
    return path;
}

} // namespace

// Traces a rounded rectangle clockwise from the top-left corner. Each corner is a 90-degree arc in
// the d by d square at that corner, or a zero-length line at the sharp corner when d is 0. After
// the corner that starts the tail's side, the tail P0, P1, P2 is spliced in so the outline runs
// out to the tip and back. Winding fill keeps a tail that crosses the body filled.
TGPPath TImgText::BubblePath(int d, bool tail) const
{
    TGPPath path(fmWinding);
    const double L = FRect.Left, T = FRect.Top, R = FRect.Right, B = FRect.Bottom;
    // Zone 0 matches none of the tailIn pairs, so no tail is added without three points or when
    // tail is false.
    const int zone = tail && FPointsCount >= 3 ? FPointsZone : 0;
    auto corner = [&](double x, double y, QPointF sharp, double startAngle) {
        if (d > 0)
            path.AddArc(x, y, d, d, startAngle, 90);
        else
            path.AddLine(sharp, sharp);
    };
    auto tailIn = [&](int zoneA, int zoneB) {
        if (zone != zoneA && zone != zoneB) return;
        path.AddLine(At(FPoints[0]), At(FPoints[1]));
        path.AddLine(At(FPoints[1]), At(FPoints[2]));
    };
    corner(L, T, {L, T}, 180);
    tailIn(1, 2);
    corner(R - d, T, {R, T}, 270);
    tailIn(3, 4);
    corner(R - d, B - d, {R, B}, 0);
    tailIn(5, 6);
    corner(L, B - d, {L, B}, 90);
    tailIn(7, 8);
    // The closing left edge runs up to the top-left arc. It starts from P2 when the tail sits on
    // the left side, otherwise from the bottom-left arc. It is skipped once d reaches the height.
    if (d < B - T) {
        const double from = zone == 7 || zone == 8 ? FPoints[2].Y : B - d / 2.0;
        path.AddLine(QPointF(L, from), QPointF(L, T + d / 2.0));
    }
    path.CloseFigure();
    return path;
}

void TImgText::AddTextBoxFigure(TFigure& figure) const
{
    const double L = FRect.Left, T = FRect.Top, R = FRect.Right, B = FRect.Bottom;
    const int W = Width(), H = Height();
    switch (FStyleId) {
    case 1:
        // Corner diameter is 15% of W + H, capped by both sides. Example: W 200, H 100 gives 45.
        figure.push_back({BubblePath(std::min({RoundHalfEven((W + H) * 0.15), W, H}), false)});
        break;
    case 2:
        figure.push_back({Ellipse(L, T, W, H)});
        break;
    case 3:
        figure.push_back(
            {Polygon({{L + W / 2.0, T}, {R, T + H / 2.0}, {L + W / 2.0, B}, {L, T + H / 2.0}})});
        break;
    case 4: {
        // Integer division: W = 203 cuts 40 pixels off each corner horizontally.
        const int a = W / 5, b = H / 4;
        figure.push_back({Polygon({{L + a, T},
                                   {R - a, T},
                                   {R, T + b},
                                   {R, B - b},
                                   {R - a, B},
                                   {L + a, B},
                                   {L, B - b},
                                   {L, T + b}})});
        break;
    }
    case 5: {
        const int a = W / 5;
        figure.push_back({Polygon(
            {{L, T + H / 2.0}, {L + a, T}, {R - a, T}, {R, T + H / 2.0}, {R - a, B}, {L + a, B}})});
        break;
    }
    default:
        figure.push_back({Polygon({{L, T}, {R, T}, {R, B}, {L, B}})});
        break;
    }
}

void TImgText::AddCalloutFigure(TFigure& figure, bool merged) const
{
    const double L = FRect.Left, T = FRect.Top, R = FRect.Right, B = FRect.Bottom;
    const int W = Width(), H = Height();
    const int expected = ExpectedPointsCount();
    // Too few points draw just the frame. Style 11 expects -1, which skips the count check.
    if (FPointsCount < 1 || (expected >= 0 && FPointsCount < expected)) {
        figure.push_back({Polygon({{L, T}, {R, T}, {R, B}, {L, B}})});
        return;
    }
    const QPointF P0 = At(FPoints[0]);
    const QPointF P1 = FPointsCount > 1 ? At(FPoints[1]) : P0;
    const QPointF P2 = FPointsCount > 2 ? At(FPoints[2]) : P0;
    // Merging turns overlapping subpaths into one outline; BuildFigure asks for it when drawing,
    // not when measuring bounds.
    auto mergedIf = [merged](TGPPath path) { return merged ? path.WindingOutline() : path; };
    switch (FStyleId) {
    case 0: {
        // The frame with its top-left corner cut through P0, plus an unfilled fold line from the
        // cut edge to P0.
        figure.push_back({Polygon({{L, P0.y()}, {P0.x(), T}, {R, T}, {R, B}, {L, B}})});
        TGPPath fold;
        fold.AddLines({{L, P0.y()}, P0, {P0.x(), T}});
        figure.push_back({fold, false});
        break;
    }
    case 1:
        figure.push_back({BubblePath(std::min({RoundHalfEven((W + H) * 0.1), W, H}), true)});
        break;
    case 2:
    case 4: {
        // Lobes drawn from the fractions, so they stay smooth at any size.
        auto at = [&](float rx, float ry) { return QPointF(L + W * rx, T + H * ry); };
        TGPPath cloud;
        // Segment i runs to point i + 1; the tables repeat the first point last, closing the ring.
        for (std::size_t i = 0; i + 1 < std::size_t(FPointsCount); ++i)
            cloud.AddBezier(
                at(FPointsRateX[i], FPointsRateY[i]), at(FPointsRate1[i], FPointsRate2[i]),
                at(FPointsRate3[i], FPointsRate4[i]), at(FPointsRateX[i + 1], FPointsRateY[i + 1]));
        cloud.CloseFigure();
        figure.push_back({cloud});
        break;
    }
    case 3:
    case 11: {
        TGPPath burst;
        burst.AddPolygon(FPoints, FPointsCount);
        figure.push_back({burst});
        break;
    }
    case 5:
        // The lower points reflect the upper ones about the horizontal midline. Example: T 0, B
        // 100, P0.y 25 gives 75.
        figure.push_back({Polygon({P0,
                                   {P0.x(), T},
                                   {R, T + H / 2},
                                   {P0.x(), B},
                                   {P0.x(), B + T - P0.y()},
                                   {L, B + T - P1.y()},
                                   P2,
                                   P1})});
        break;
    case 6:
    case 7: {
        // The shaft leaves the top at P0 and curves round to the head, whose base is at P1.
        const bool right = FStyleId == 6;
        // Style 7 mirrors style 6 by using 1 - rate for its x fractions.
        auto x = [&](double rate) { return L + RoundHalfEven(rate * W); };
        auto y = [&](double rate) { return T + RoundHalfEven(rate * H); };
        const QPointF a0 = P1, a1{P1.x(), y(0.45)}, a2{right ? R : L, y(0.725)}, a3{P1.x(), B},
                      a4{P1.x(), T + H + a1.y() - P1.y()};
        const QPointF a5{x(right ? -0.2 : 1.2), y(0.85)}, a6{x(right ? -0.25 : 1.25), y(0.05)},
            a7{x(right ? 0.1 : 0.9), y(0.25)}, a8{x(right ? 0.4 : 0.6), y(0.55)};
        TGPPath arrow;
        arrow.AddLines({a0, a1, a2, a3, a4});
        arrow.AddBezier(a4, a5, a6, P0);
        arrow.AddBezier(P0, a7, a8, a0);
        arrow.CloseFigure();
        figure.push_back({mergedIf(arrow)});
        break;
    }
    case 8: {
        // The thought bubble and two small bubbles trailing toward P0.
        const TFloatPoint c = RectCentre(FRect);
        const QPointF centre(c.X, c.Y);
        const double d = std::hypot(P0.x() - c.X, P0.y() - c.Y);
        // The larger trailing bubble sits a third of the way from P0 to the centre. Example: a
        // distance of 90 puts it 30 from P0.
        const QPointF mid = PointToward(P0, centre, RoundHalfEven(d / 3));
        figure.push_back({Ellipse(L, T, W, H)});
        auto around = [](QPointF p, int w, int h) {
            return Ellipse(p.x() - w / 2.0, p.y() - h / 2.0, w, h);
        };
        figure.push_back({around(P0, W / 6, H / 6)});
        figure.push_back({around(mid, W / 3, H / 3)});
        break;
    }
    case 9: {
        // Winding fill joins the tail triangle to the ellipse.
        TGPPath bubble(fmWinding);
        bubble.AddEllipse(L, T, W, H);
        bubble.AddPolygon({P0, P1, P2});
        figure.push_back({mergedIf(bubble)});
        break;
    }
    case 10: {
        // x2 and y2 reflect P0 through the frame centre. Example: L 0, R 200, P0.x 150 gives x2
        // 50. The polygon is therefore symmetric both ways.
        const double x2 = L + R - P0.x(), y2 = B + T - P0.y();
        figure.push_back({Polygon({P0,
                                   {P0.x(), T},
                                   {R, T + H / 2},
                                   {P0.x(), B},
                                   {P0.x(), y2},
                                   {x2, y2},
                                   {x2, B},
                                   {L, T + H / 2},
                                   {x2, T},
                                   {x2, P0.y()}})});
        break;
    }
    default:
        figure.push_back({Polygon({{L, T}, {R, T}, {R, B}, {L, B}})});
        break;
    }
}

TImgText::TFigure TImgText::BuildFigure(bool merged) const
{
    TFigure figure;
    // Text type 0 is a text box, which ignores merged; any other type is treated as a callout.
    if (FTextType == 0)
        AddTextBoxFigure(figure);
    else
        AddCalloutFigure(figure, merged);
    return figure;
}
