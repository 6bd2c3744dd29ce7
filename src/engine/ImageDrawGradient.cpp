// The gradient tool: a multi-stop gradient from the press point S to the release point E over
// the whole picture, and the line the control layer shows while it is dragged.
//
// Every mode gives each pixel centre p a parameter t in 0..1 and the colour of the stops at
// t (straight ARGB, linear between neighbouring stops, the end colours beyond them), laid
// over the pixel with the merge rule. With d = |E - S| and u the unit vector S->E:
//   0 linear:    t = clamp(dot(p - S, u) / d)
//   3 reflected: t = clamp(|dot(p - S, u)| / d)       (mirrored about S)
//   1 radial:    t = clamp(|p - S| / d)
//   4 square:    t = clamp(max(|a|, |b|) * sqrt(2) / d), a and b the coordinates of p - S
//                along the sides of the square whose corner points from S towards E
//   2:           nothing (the picture is still marked changed)
// This is what the path and linear gradient brushes of the blend give: the paddings and the
// stops compressed into the first d pixels of a larger brush keep the end colours beyond.
#include "engine/ImageDraw.h"
#include "engine/InvertingPen.h"
#include "imaging/ParallelRanges.h"
#include "kit/Blend.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Colour of the stops at t (positions ascending; unsorted ones are taken in order).
TColor32 StopColor(const TColorBlend& stops, double t)
{
    const std::size_t n = std::min(stops.Colors.size(), stops.Positions.size());
    if (n == 0) return 0;
    if (t <= stops.Positions[0]) return stops.Colors[0];
    for (std::size_t i = 1; i < n; ++i) {
        const double p0 = stops.Positions[i - 1], p1 = stops.Positions[i];
        if (t > p1) continue;
        if (p1 <= p0) return stops.Colors[i];
        const double w = (t - p0) / (p1 - p0);
        const TColor32 a = stops.Colors[i - 1], b = stops.Colors[i];
        TColor32 c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
            c |= TColor32(std::clamp(RoundHalfEven(va + (vb - va) * w), 0, 255)) << shift;
        }
        return c;
    }
    return stops.Colors[n - 1];
}

} // namespace

void TImageDraw::WriteBackGradient(TImgSelection& selection, const TBitmap32& work)
{
    const QRegion& region = selection.Region();
    if (selection.HasLiftedPixels()) {
        // Lifted pixels inside the region or not fully transparent take the gradient.
        TBitmap32 lifted = selection.SelBitmap();
        const TPoint o = selection.SelBitmapOrigin();
        for (int y = 0; y < lifted.Height(); ++y)
            for (int x = 0; x < lifted.Width(); ++x) {
                const int px = o.X + x, py = o.Y + y;
                if (px < 0 || py < 0 || px >= work.Width() || py >= work.Height()) continue;
                if (region.contains(QPoint(px, py)) || (lifted.Pixel(x, y) >> 24) != 0)
                    lifted.SetPixel(x, y, work.Pixel(px, py));
            }
        selection.SetLifted(std::move(lifted), o);
        selection.SetDataChanged(true);
        return;
    }
    CopyInRegion(FSrcBmp, work, TPoint{}, region);
}

void TImageDraw::SetGradientStart(int X, int Y)
{
    FGradientStartX = X;
    FGradientStartY = Y;
}

void TImageDraw::GradientDrag(const TPointerState& pointer)
{
    FPointer = pointer;
    ControlsChanged();
}

void TImageDraw::GradientDo(const TPointerState& pointer, int Mode, const TColorBlend& Stops)
{
    FPointer = pointer;
    const double sx = FGradientStartX, sy = FGradientStartY;
    const double dx = FPointer.Point.X - sx, dy = FPointer.Point.Y - sy;
    const double d = std::hypot(dx, dy);
    // A press and release at one point gives no direction and no length: nothing to draw.
    if (FGradientStartX == kNoProcessPoint || d < 1 || FSrcBmp.Empty()) return;
    const bool draws = Mode == 0 || Mode == 1 || Mode == 3 || Mode == 4;
    if (draws && !Stops.Colors.empty()) {
        const double ux = dx / d, uy = dy / d;
        // The square's sides run at 45 degrees to S->E.
        const double ax = (ux - uy) / std::sqrt(2.0), ay = (ux + uy) / std::sqrt(2.0);
        auto parameter = [&](double px, double py) {
            const double vx = px - sx, vy = py - sy;
            double t;
            switch (Mode) {
            case 0:
                t = (vx * ux + vy * uy) / d;
                break;
            case 3:
                t = std::fabs(vx * ux + vy * uy) / d;
                break;
            case 1:
                t = std::hypot(vx, vy) / d;
                break;
            default: {
                const double a = vx * ax + vy * ay, b = -vx * ay + vy * ax;
                t = std::max(std::fabs(a), std::fabs(b)) * std::sqrt(2.0) / d;
                break;
            }
            }
            return std::clamp(t, 0.0, 1.0);
        };
        TImgSelection* selection = Selection();
        // With a selection the gradient goes over a copy showing the lifted pixels at their
        // place, and only the selection takes it.
        TBitmap32 work;
        if (selection) {
            work = FSrcBmp;
            if (selection->HasLiftedPixels())
                selection->SelBitmap().DrawTo(work, selection->SelBitmapOrigin().X,
                                              selection->SelBitmapOrigin().Y);
        }
        TBitmap32& b = selection ? work : FSrcBmp;
        // With a selection only the pixels of its area and its lifted pixels are kept.
        TRect area{0, 0, b.Width(), b.Height()};
        if (selection) {
            TRect reach = selection->RegionRect();
            if (selection->HasLiftedPixels()) {
                const TPoint o = selection->SelBitmapOrigin();
                const TBitmap32& lifted = selection->SelBitmap();
                reach =
                    UnionRects(reach, TRect{o.X, o.Y, o.X + lifted.Width(), o.Y + lifted.Height()});
            }
            area = IntersectRects(area, reach);
        }
        // Rows are written on several threads: the pixels are made the raster's own first.
        TColor32* const pixels = b.Bits();
        const std::size_t stride = std::size_t(b.Width());
        RunRangesInParallel(area.Height(), 0, [&](int begin, int end) {
            for (int y = area.Top + begin; y < area.Top + end; ++y) {
                TColor32* row = pixels + std::size_t(y) * stride;
                for (int x = area.Left; x < area.Right; ++x)
                    row[x] = MergeReg(StopColor(Stops, parameter(x, y)), row[x]);
            }
        });
        if (selection) WriteBackGradient(*selection, work);
    }
    FSrcBmpChanged = true;
    SrcBmpToSrcBmp_A();
    SetChanged(true);
    Draw();
}

void TImageDraw::PaintGradientLine(TBitmap32& buffer)
{
    if (FGradientStartX == kNoProcessPoint) return;
    auto screen = [this](int x, int y) {
        return QPointF(RoundHalfEven(x * double(FScale)) + OffsetHorz(),
                       RoundHalfEven(y * double(FScale)) + OffsetVert());
    };
    const QPointF s = screen(FGradientStartX, FGradientStartY);
    QPainterPath path;
    path.moveTo(s - QPointF(6, 0));
    path.lineTo(s + QPointF(6, 0));
    path.moveTo(s - QPointF(0, 6));
    path.lineTo(s + QPointF(0, 6));
    path.moveTo(s);
    path.lineTo(screen(FPointer.Point.X, FPointer.Point.Y));
    InvertStroke(buffer, path);
}
