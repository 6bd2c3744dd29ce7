// One dab of each paint tool. Every dab is clipped to the raster; the raster before the stroke
// and the stroke's layer take only the tiles a dab touches.
//
//   pencil, opacity 255:  the square := tool colour
//   pencil, opacity < 255: the square := BlendReg(tool colour, raster before the stroke), so
//                          dabs of one stroke never build up over each other
//   eraser:               the square := transparent white
//   brush, stamp:         layer := MergeRegEx(tip, layer, flow alpha);
//                         raster := MergeRegEx(layer, raster before the stroke, opacity),
//                         so paint builds up by flow but never beyond the stroke's opacity
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "kit/Blend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor32 kErased = 0x00FFFFFFu;

bool CloserThan(int x0, int y0, int x1, int y1, int step)
{
    if (x0 == kNoProcessPoint) return false;
    return std::hypot(double(x1) - x0, double(y1) - y0) < step;
}

} // namespace

void TImageDraw::ProcessBitmapDo(int X, int Y)
{
    TPaintStroke& s = FPaint;
    if (!s.Active) return;
    const int w = std::max(FProcessWidth, 1);
    const TRect square{X, Y, X + w, Y + w};
    switch (FProcessMode) {
    case pbmPencil:
        if (s.FProcessOpacity >= 255) {
            FSrcBmp.FillRectS(X, Y, X + w, Y + w, s.FProcessFillColor);
        } else {
            const TRect c = IntersectRects(square, TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
            s.Before.Ensure(c, &FSrcBmp);
            for (int y = c.Top; y < c.Bottom; ++y) {
                TColor32* dst = FSrcBmp.ScanLine(y);
                for (int x = c.Left; x < c.Right;) {
                    int n = 0;
                    const TColor32* before = s.Before.Span(x, y, n);
                    n = std::min(n, c.Right - x);
                    for (int i = 0; i < n; ++i)
                        dst[x + i] = BlendReg(s.FProcessFillColor, before[i]);
                    x += n;
                }
            }
        }
        MarkStroke(square);
        break;
    case pbmEraser:
        FSrcBmp.FillRectS(X, Y, X + w, Y + w, kErased);
        MarkStroke(square);
        break;
    case pbmBrush:
        if (CloserThan(s.FProcessLastX, s.FProcessLastY, X, Y, s.FProcessStep)) return;
        LayBrushTip(X - s.FProcessBrushOffset, Y - s.FProcessBrushOffset);
        s.FProcessLastX = X;
        s.FProcessLastY = Y;
        break;
    case pbmStamp:
        if (!CloneSource()) return; // no source picked: the stamp does nothing
        if (CloserThan(s.FProcessLastX, s.FProcessLastY, X, Y, s.FProcessStep)) return;
        StampDab(X, Y);
        s.FProcessLastX = X;
        s.FProcessLastY = Y;
        break;
    }
}

void TImageDraw::StampDab(int X, int Y)
{
    TPaintStroke& s = FPaint;
    const TCloneSource& clone = *CloneSource();
    TBitmap32& tip = s.FProcessBrush;
    const int w = std::max(FProcessWidth, 1), off = s.FProcessBrushOffset;
    // The source moves with the stroke: the first dab since the source was picked reads at
    // the source point.
    const int sx = X + clone.X - s.FProcessStartX - w / 2 - off;
    const int sy = Y + clone.Y - s.FProcessStartY - w / 2 - off;
    tip.Clear(0); // outside the source reads as transparent
    const TRect from = IntersectRects(TRect{sx, sy, sx + tip.Width(), sy + tip.Height()},
                                      TRect{0, 0, clone.Bitmap.Width(), clone.Bitmap.Height()});
    for (int y = from.Top; y < from.Bottom; ++y)
        std::copy_n(clone.Bitmap.ScanLine(y) + from.Left, from.Width(),
                    tip.ScanLine(y - sy) + (from.Left - sx));
    AlphaFromIntensity(tip, s.FProcessBrushMask);
    LayBrushTip(X - off, Y - off);
}

void TImageDraw::LayBrushTip(int x, int y)
{
    TPaintStroke& s = FPaint;
    const TBitmap32& tip = s.FProcessBrush;
    const TRect c = IntersectRects(TRect{x, y, x + tip.Width(), y + tip.Height()},
                                   TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
    if (c.IsEmpty()) return;
    s.Before.Ensure(c, &FSrcBmp);
    s.Layer.Ensure(c, nullptr);
    const std::uint32_t flow = std::uint32_t(RoundHalfEven(s.FProcessBrushFlow * 2.55));
    const std::uint32_t opacity = std::uint32_t(s.FProcessOpacity);
    for (int py = c.Top; py < c.Bottom; ++py) {
        const TColor32* tipRow = tip.ScanLine(py - y);
        TColor32* dst = FSrcBmp.ScanLine(py);
        for (int px = c.Left; px < c.Right;) {
            int n = 0, m = 0;
            TColor32* layer = s.Layer.Span(px, py, n);
            const TColor32* before = s.Before.Span(px, py, m);
            n = std::min(n, c.Right - px);
            for (int i = 0; i < n; ++i) {
                layer[i] = MergeRegEx(tipRow[px - x + i], layer[i], flow);
                dst[px + i] = MergeRegEx(layer[i], before[i], opacity);
            }
            px += n;
        }
    }
    MarkStroke(c);
}
