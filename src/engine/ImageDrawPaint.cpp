// Strokes of the paint tools: beginning and ending a stroke, the segments the mouse draws
// (with Shift: straight on from the last stroke, or held horizontal or vertical), and showing
// what a stroke changed. The dabs themselves are in ImageDrawPaintDabs.cpp.
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "kit/Filters.h"
#include "shapes/ShapeColor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// With Shift held, a drag keeps its direction once the pointer is this far from the press.
constexpr int kDirectionDistance = 5;

} // namespace

void TImageDraw::SetProcessBrushFlow(int flow)
{
    FPaint.FProcessBrushFlow = std::clamp(flow, 0, 100);
}

void TImageDraw::ProcessBitmapBegin(const TProcessBitmapBeginArgs& args)
{
    TPaintStroke& s = FPaint;
    if (s.FProcessStartX == kNoProcessPoint) {
        s.FProcessStartX = args.X;
        s.FProcessStartY = args.Y;
    }
    s.FProcessStyleIndex = args.StyleIndex;
    s.FProcessOpacity = std::clamp(args.Opacity, 0, 255);
    s.FProcessFillColor = (Color32FromColor(ResolveSystemColor(args.FillColor)) & 0x00FFFFFFu) |
                          (TColor32(s.FProcessOpacity) << 24);
    // The raster before the stroke and the stroke's layer keep only the tiles it touches.
    s.Before.Reset(FSrcBmp.Width(), FSrcBmp.Height());
    s.Layer.Reset(FSrcBmp.Width(), FSrcBmp.Height());
    s.Touched = s.Unshown = TRect{};
    s.Active = true;
    if (FProcessMode == pbmBrush || FProcessMode == pbmStamp) PrepareBrushTip();
}

void TImageDraw::PrepareBrushTip()
{
    TPaintStroke& s = FPaint;
    const int width = std::max(FProcessWidth, 1);
    const TRow* tip = BrushTipRow(s.FProcessStyleIndex);
    s.FProcessStep = BrushStep(tip, width);
    s.FProcessLastX = s.FProcessLastY = kNoProcessPoint;
    s.FProcessBrushOffset = tip ? BrushOffset(s.FProcessStyleIndex, width) : 0;
    const int side = width + 2 * s.FProcessBrushOffset;
    s.FProcessBrushMask = BrushMask(tip, side, width);
    s.FProcessBrush.SetSize(side, side);
    if (FProcessMode == pbmBrush) {
        // The tool colour shaped by the mask.
        s.FProcessBrush.Clear(s.FProcessFillColor | 0xFF000000u);
        IntensityToAlpha(s.FProcessBrush, s.FProcessBrushMask);
    }
}

void TImageDraw::ProcessBitmap(const TPointerState& pointer, bool IsMove, int X, int Y)
{
    FPointer = pointer;
    TPaintStroke& s = FPaint;
    // The cursor moved: from where it was painted to where the pointer is.
    ControlsChanged(UnionRects(FBrushCursorShown, BrushCursorArea()));
    if (!IsMove) {
        s.FProcessDownX = X;
        s.FProcessDownY = Y;
        s.FProcessDirection = 0;
        // Shift-press after a stroke: a straight line on from where it ended.
        if (!FPointer.Shift || s.FProcessX == kNoProcessPoint) {
            s.FProcessX = X;
            s.FProcessY = Y;
        }
    } else if (FPointer.LeftDown() && FPointer.Shift && s.FProcessDirection == 0) {
        const int dx = X - s.FProcessDownX, dy = Y - s.FProcessDownY;
        if (std::hypot(dx, dy) < kDirectionDistance) return;
        const float angle = PointDirection(X, Y, s.FProcessDownY, s.FProcessDownX);
        const bool horizontal = angle > 315 || angle < 45 || (angle > 135 && angle < 225);
        s.FProcessDirection = horizontal ? 1 : 2;
    }
    const int w = std::max(FProcessWidth, 1);
    const bool onPicture = X + w > 0 && Y + w > 0 && X < FSrcBmp.Width() && Y < FSrcBmp.Height();
    if (!FPointer.LeftDown() || !s.Active || !onPicture) return;
    if (IsMove && FPointer.Shift && s.FProcessDirection != 0) {
        if (s.FProcessDirection == 1)
            Y = s.FProcessDownY;
        else
            X = s.FProcessDownX;
        s.FProcessX = s.FProcessDownX;
        s.FProcessY = s.FProcessDownY;
    }
    ProcessBitmapByLine(X, Y);
    SetChanged(true);
    ShowStroke();
}

void TImageDraw::PointerChanged(const TPointerState& pointer) { FPointer = pointer; }

void TImageDraw::PointerLeft()
{
    // Out of sight: the brush cursor is painted nowhere.
    constexpr int kOutOfSight = -100000;
    FPointer.Point = {kOutOfSight, kOutOfSight};
    if (FControlMode == cmProcess) ControlsChanged(FBrushCursorShown);
    FBrushCursorShown = TRect{};
}

void TImageDraw::ProcessBitmapByLine(int X, int Y)
{
    TPaintStroke& s = FPaint;
    if (s.FProcessX == kNoProcessPoint) {
        s.FProcessX = X;
        s.FProcessY = Y;
    }
    const int x0 = s.FProcessX, y0 = s.FProcessY;
    const int dx = X - x0, dy = Y - y0;
    const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    if (dx == 0) {
        for (int y = y0;; y += sy) {
            ProcessBitmapDo(x0, y);
            if (y == Y) break;
        }
    } else if (std::abs(dy) < std::abs(dx)) {
        const double slope = double(dy) / dx;
        for (int x = x0;; x += sx) {
            ProcessBitmapDo(x, RoundHalfEven(slope * (x - x0)) + y0);
            if (x == X) break;
        }
    } else {
        const double slope = double(dy) / dx;
        for (int y = y0;; y += sy) {
            ProcessBitmapDo(RoundHalfEven((y - y0) / slope) + x0, y);
            if (y == Y) break;
        }
    }
    s.FProcessX = X;
    s.FProcessY = Y;
}

void TImageDraw::ProcessBitmapEnd()
{
    TPaintStroke& s = FPaint;
    if (!s.Active) return;
    ShowStroke();
    // The cursor shows again over the finished stroke.
    ControlsChanged(UnionRects(FBrushCursorShown, BrushCursorArea()));
    if (!s.Touched.IsEmpty()) RefreshAdjustBase(s.Touched);
    s.Active = false;
    s.FProcessBrush = TBitmap32();
    s.FProcessBrushMask = TBitmap32();
    s.Before.Clear();
    s.Layer.Clear();
    s.Touched = s.Unshown = TRect{};
}

void TImageDraw::MarkStroke(const TRect& r)
{
    const TRect c = IntersectRects(r, TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
    if (c.IsEmpty()) return;
    FPaint.Touched = UnionRects(FPaint.Touched, c);
    FPaint.Unshown = UnionRects(FPaint.Unshown, c);
    FSrcBmpChanged = true;
}

void TImageDraw::ShowStroke()
{
    if (FPaint.Unshown.IsEmpty()) return;
    DrawPixels(FPaint.Unshown);
    FPaint.Unshown = TRect{};
}

void TImageDraw::RefreshAdjustBase(const TRect& area)
{
    // With no adjustment in force the base equals the raster outside what changed: only
    // that part is copied.
    if (!AdjustAmounts().IsZero() || FSrcBmp_A.Width() != FSrcBmp.Width() ||
        FSrcBmp_A.Height() != FSrcBmp.Height()) {
        SrcBmpToSrcBmp_A();
        return;
    }
    const TRect r = IntersectRects(area, TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
    for (int y = r.Top; y < r.Bottom; ++y)
        std::copy_n(FSrcBmp.ScanLine(y) + r.Left, r.Width(), FSrcBmp_A.ScanLine(y) + r.Left);
    FSrcBmp_AChanged = true;
    FAdjust.PreserveLuminosity = true;
    if (OnSrcBmp_AChanged) OnSrcBmp_AChanged(this);
}
