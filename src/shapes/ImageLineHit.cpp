// Hit test of the line body, by geometry.
#include "shapes/ImageLine.h"
#include "shapes/VectorPath.h"

#include <QByteArray>

const TFlatOutline& TImgLine::BezierOutline()
{
    // Made when first needed after a change, not on every drawing. It depends on the
    // points, the decorations and the pen, not on the frame it sets itself.
    QByteArray state;
    AppendKindDrawState(state);
    state.append(reinterpret_cast<const char*>(&FOutWidth), sizeof FOutWidth);
    state.append(reinterpret_cast<const char*>(&FPenStyle), sizeof FPenStyle);
    if (state != FPathState) {
        FPathState = std::move(state);
        FPathPoints = FlattenOutline(Figure());
    }
    return FPathPoints;
}

bool TImgLine::PtInShape(int X, int Y)
{
    const TPoint p{X, Y};
    const float t = float(FOutWidth / 2 + 1);
    auto near = [&](int a, int b) { return SegmentDistance(P(a), P(b), p) <= t; };
    bool hit = false;
    const bool level = P(1).X == P(4).X || P(1).Y == P(4).Y;
    if (FLineType == ltStraight && level) {
        hit = near(1, 4);
    } else if (FRect.Contains(X, Y)) {
        switch (FLineType) {
        case ltBezier:
            hit = BezierOutline().Contains(p);
            break;
        case ltConnector:
            hit = near(1, 2) || near(2, 3) || near(3, 4);
            break;
        case ltBent:
            hit = near(1, 3) || near(3, 4);
            break;
        default:
            hit = near(1, 4);
            break;
        }
    }
    if (hit) {
        FCurrentCursor = crSizeAll;
        FCurrentCtrIndex = -1;
    }
    return hit;
}
