// Drawing the rectangle styles.
#include "shapes/ImageRectangle.h"
#include "shapes/VectorGraphics.h"

#include <algorithm>

namespace {

// A rounded-corner outline visiting the corners clockwise from the top-left; d holds the
// corner diameters (top-left, top-right, bottom-right, bottom-left). A corner of diameter 0
// contributes its corner point. The left side is closed with a line when closeLeft is set.
TGPPath RoundedPath(const TRect& r, const int d[4], bool closeLeft)
{
    // Each arc sweeps 90 degrees inside the d x d square of its corner, starting at 180
    // (top-left), 270, 0 and 90 degrees, so the outline runs clockwise.
    TGPPath path;
    const double L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    // A zero diameter adds a zero-length line, which keeps the sharp corner as a vertex of the
    // outline.
    if (d[0] > 0)
        path.AddArc(L, T, d[0], d[0], 180, 90);
    else
        path.AddLine(L, T, L, T);
    if (d[1] > 0)
        path.AddArc(R - d[1], T, d[1], d[1], 270, 90);
    else
        path.AddLine(R, T, R, T);
    if (d[2] > 0)
        path.AddArc(R - d[2], B - d[2], d[2], d[2], 0, 90);
    else
        path.AddLine(R, B, R, B);
    if (d[3] > 0)
        path.AddArc(L, B - d[3], d[3], d[3], 90, 90);
    else
        path.AddLine(L, B, L, B);
    // The line joins the bottom-left arc's top end (B - d[3]/2) to the top-left arc's bottom end
    // (T + d[0]/2); Draw leaves it out when those ends meet.
    if (closeLeft) path.AddLine(QPointF(L, B - d[3] / 2.0), QPointF(L, T + d[0] / 2.0));
    return path;
}

} // namespace

// Each diameter is twice the point's distance from the left edge (style 7's second point is
// measured from the right edge), kept between 0 and the shorter side. A 200 x 80 frame with the
// point 50 px in gives 100, limited to 80.
void TImgRectangle::CalcDiameters()
{
    auto limit = [this](int d) { return std::max(0, std::min(std::min(d, Width()), Height())); };
    const int L = FRect.Left, R = FRect.Right;
    FR = FR2 = 0;
    if (FStyleId == 1 && FPointsCount >= 1) {
        FR = limit(2 * (FPoints[0].X - L));
    } else if ((FStyleId == 6 || FStyleId == 7) && FPointsCount >= 2) {
        FR = limit(2 * (FPoints[0].X - L));
        FR2 = limit(2 * (FStyleId == 6 ? FPoints[1].X - L : R - FPoints[1].X));
    }
}

// The points are used in picture pixels, and style 3 mirrors them across the frame's centre lines.
// Frame (0,0,100,60) with P0 = (0,15) and P1 = (25,0) gives (0,15), (25,0), (75,0), (100,15),
// (100,45), (75,60), (25,60) and (0,45).
void TImgRectangle::BuildCheckPoints()
{
    const int L = FRect.Left, T = FRect.Top, R = FRect.Right, B = FRect.Bottom;
    FCheckPointsCount = 0;
    if (FPointsCount < 1) return;
    const TGPPoint P0 = FPoints[0];
    const TGPPoint P1 = FPointsCount >= 2 ? FPoints[1] : P0;
    const int a = P0.X - L;
    // The count is taken before the array is padded to eight entries, so only the first
    // FCheckPointsCount entries are corners.
    auto set = [this](std::initializer_list<TGPPoint> pts) {
        FCheckPoints.assign(pts);
        FCheckPointsCount = int(pts.size());
        FCheckPoints.resize(8);
    };
    switch (FStyleId) {
    case 3:
        if (FPointsCount >= 2)
            set({P0,
                 P1,
                 {L + R - P1.X, T},
                 {R, P0.Y},
                 {R, T + B - P0.Y},
                 {L + R - P1.X, B},
                 {P1.X, B},
                 {L, T + B - P0.Y}});
        break;
    // a bevels both top corners, and b (the second point's offset from the left edge) both bottom
    // ones.
    case 4: {
        const int b = P1.X - L;
        if (FPointsCount >= 2)
            set({{L, T + a},
                 {L + a, T},
                 {R - a, T},
                 {R, T + a},
                 {R, B - b},
                 {R - b, B},
                 {L + b, B},
                 {L, B - b}});
        break;
    }
    // a bevels the top-left and bottom-right corners, and c (the second point's offset from the
    // right edge) the other two.
    case 5: {
        const int c = R - P1.X;
        if (FPointsCount >= 2)
            set({{L, T + a},
                 {L + a, T},
                 {R - c, T},
                 {R, T + c},
                 {R, B - a},
                 {R - a, B},
                 {L + c, B},
                 {L, B - c}});
        break;
    }
    // Styles 8 to 11 use only the first point, with a as the inset. With width 100 and a = 20,
    // style 10's top runs from L + 20 to R - 20.
    case 8:
        set({{L, B}, {L + a, T}, {R, T}, {R - a, B}});
        break;
    case 9:
        set({{L + a, B}, {L, T}, {R - a, T}, {R, B}});
        break;
    case 10:
        set({{L, B}, {L + a, T}, {R - a, T}, {R, B}});
        break;
    case 11:
        set({{L + a, B}, {L, T}, {R, T}, {R - a, B}});
        break;
    default:
        break;
    }
}

void TImgRectangle::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    TGPGraphics g = BeginPainting(*target);
    if (!g.IsActive()) return;
    // Turning the painter about the frame centre lets every figure below be drawn in unrotated
    // frame coordinates.
    if (FAngle != 0) g.RotateAbout(RectCentre(FRect), FAngle);
    // A plain unrotated rectangle stays crisp.
    const int smoothing =
        FAntialias && (FStyleId != 0 || FAngle != 0) ? smoothAntiAlias : smoothDefault;
    g.SetSmoothingMode(smoothing);
    TGPPen pen;
    pen.Color = OutlineColor32();
    pen.Width = float(FOutWidth);
    pen.DashStyle = FPenStyle;
    const TGPBrush brush = TGPBrush::Solid(FillColor32());
    const bool edgeCovered = FIsOutline && OutlineCoversFillEdge(pen);
    // Fill first, then outline; a covered fill edge needs no smoothing.
    auto fill = [&](auto&& paint) {
        if (!FIsFill) return;
        if (edgeCovered) g.SetSmoothingMode(smoothDefault);
        paint();
        g.SetSmoothingMode(smoothing);
    };
    const double L = FRect.Left, T = FRect.Top, W = Width(), H = Height();

    CalcDiameters();
    // Styles 6 and 7 with both points take the rounded path even at zero diameters, where
    // RoundedPath uses corner points. With fewer points they fall through to the plain rectangle,
    // as style 1 does with a zero FR.
    const bool rounded =
        (FStyleId == 1 && FR > 0) || ((FStyleId == 6 || FStyleId == 7) && FPointsCount >= 2);
    if (rounded) {
        int d[4];
        if (FStyleId == 1)
            d[0] = d[1] = d[2] = d[3] = FR;
        else if (FStyleId == 6)
            d[0] = d[1] = FR, d[2] = d[3] = FR2;
        else
            d[0] = d[2] = FR, d[1] = d[3] = FR2;
        // The left side exists only when its arcs do not meet. With height 60 and FR limited to
        // 60, style 1 gets half-circle ends and no line; styles 6 and 7 compare the mean of both
        // diameters.
        const bool closeLeft = FStyleId == 1 ? FR < H : (FR + FR2) / 2.0 < H;
        const TGPPath path = RoundedPath(FRect, d, closeLeft);
        fill([&] { g.FillPath(brush, path); });
        if (FIsOutline) {
            pen.StartCap = pen.EndCap = lcRound;
            g.DrawPath(pen, path);
        }
        return;
    }
    if (FStyleId == 2) {
        fill([&] { g.FillEllipse(brush, L, T, W, H); });
        if (FIsOutline) g.DrawEllipse(pen, L, T, W, H);
        return;
    }
    BuildCheckPoints();
    if (FCheckPointsCount > 0) {
        const std::vector<QPointF> pts = ToQPoints(FCheckPoints, FCheckPointsCount);
        fill([&] { g.FillPolygon(brush, pts); });
        if (FIsOutline) g.DrawPolygon(pen, pts);
        return;
    }
    // Style 0, and the rounded styles without a radius.
    fill([&] { g.FillRectangle(brush, L, T, W, H); });
    if (FIsOutline) g.DrawRectangle(pen, L, T, W, H);
}
