// Drawing the text object: its figure, then its text, both opaque.
#include "shapes/ImageText.h"
#include "shapes/ShapeColor.h"
#include "shapes/VectorGraphics.h"

#include <algorithm>
#include <cmath>

// Returns the box the text is laid out in, before any padding. A folded callout (style 0) uses the
// strip from P0's y down to the bottom; if it has no point, it falls back to the whole frame.
// Style 4 uses the top 92% of the height. Styles 6 and 7 use the lower 55%: for example, H = 100
// puts the box at T + 45 with height 55.
TImgText::TLayoutRect TImgText::TextLayoutRect() const
{
    const double L = FRect.Left, T = FRect.Top, W = Width(), H = Height();
    if (FTextType == 1) {
        switch (FStyleId) {
        case 0:
            // Below the fold.
            if (FPointsCount >= 1)
                return {L, double(FPoints[0].Y), W, double(FRect.Bottom - FPoints[0].Y)};
            break;
        case 4:
            return {L, T, W, 0.92 * H};
        case 6:
            return {L + 0.25 * W, T + 0.45 * H, 0.75 * W, 0.55 * H};
        case 7:
            return {L, T + 0.45 * H, 0.75 * W, 0.55 * H};
        default:
            break;
        }
    }
    return {L, T, W, H};
}

void TImgText::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    TGPGraphics g = BeginPainting(*target);
    if (!g.IsActive()) return;
    // The figure paths and the layout box are in unrotated picture pixels, so the whole drawing is
    // turned about the frame centre here rather than point by point.
    if (FAngle != 0) g.RotateAbout(RectCentre(FRect), FAngle);
    // A plain unrotated frame stays crisp.
    g.SetSmoothingMode(FAntialias && (FStyleId != 0 || FAngle != 0) ? smoothAntiAlias
                                                                    : smoothDefault);
    if (FIsFill || FIsOutline) {
        TGPPen pen;
        pen.Color = ShapeColor32(FColor, 255);
        pen.Width = float(FOutWidth);
        pen.DashStyle = FPenStyle;
        const TGPBrush brush = TGPBrush::Solid(ShapeColor32(FFillColor, 255));
        // Merged figures give one outline where subpaths overlap. A part whose Fill is false, such
        // as the fold line, is only stroked.
        for (const TFigurePart& part : BuildFigure(true)) {
            if (FIsFill && part.Fill) g.FillPath(brush, part.Path);
            if (FIsOutline) g.DrawPath(pen, part.Path);
        }
    }

    TLayoutRect box = TextLayoutRect();
    if (FTextType == 1) {
        // A callout's text keeps clear of its outline: half the pen inside, and some air.
        const double pad = std::min({std::max(FOutWidth, 0) / 2.0 + 4.0, box.W / 4, box.H / 4});
        box = {box.X + pad, box.Y + pad, box.W - 2 * pad, box.H - 2 * pad};
    }
    // The negated comparisons also reject NaN sizes, not only zero or negative ones.
    if (FText.isEmpty() || !(box.W > 0) || !(box.H > 0)) return;
    const int style = (FFontBold ? fsBold : 0) | (FFontItalic ? fsItalic : 0) |
                      (FFontUnderline ? fsUnderline : 0);
    g.SetTextRenderingHint(trAntiAlias);
    g.DrawString(FText, TGPFont{FFontName, double(FFontSize), style},
                 QRectF(box.X, box.Y, box.W, box.H), TGPStringFormat{FAlignment, FLayout, true},
                 TGPBrush::Solid(ShapeColor32(FFontColor, 255)));
}

// The area drawing may touch, in picture pixels after rotation. It starts from the frame and grows
// by each unmerged part's control-point rect, which contains its curves.
TRect TImgText::DrawBounds() const
{
    // The figure may reach beyond the frame: a tail tip, a trailing bubble, a curved shaft.
    QRectF box(FRect.Left, FRect.Top, Width(), Height());
    for (const TFigurePart& part : BuildFigure(false))
        box = box.united(part.Path.Path().controlPointRect());
    TRect r{int(std::floor(box.left())), int(std::floor(box.top())), int(std::ceil(box.right())),
            int(std::ceil(box.bottom()))};
    if (FAngle != 0) {
        const TFloatPoint c = RectCentre(FRect);
        const TPoint corners[4] = {
            {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
        // Starts inverted so the first rotated corner sets all four edges.
        TRect turned{2147483647, 2147483647, -2147483647, -2147483647};
        for (const TPoint& corner : corners) {
            const TPoint q = RotatePoint(c, corner, FAngle);
            turned = {std::min(turned.Left, q.X), std::min(turned.Top, q.Y),
                      std::max(turned.Right, q.X), std::max(turned.Bottom, q.Y)};
        }
        // The result is the upright box around the four turned corners, so it can be larger than
        // the turned figure itself.
        r = turned;
    }
    // Outlines straddle the figure, more at miter corners; smoothing adds a pixel.
    const int margin = std::clamp(FOutWidth, 0, 1 << 20) * 5 + 2;
    return TRect{r.Left - margin, r.Top - margin, r.Right + margin + 1, r.Bottom + margin + 1};
}
