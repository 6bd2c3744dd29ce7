// The magic brushes: each prepares copies of the picture when it starts (a mosaic, a blur,
// the colours or the grey, a colourised or red-eye-free copy, a highlighter layer, or the
// warping field) and every dab paints the copy into the picture through a round soft mask.
#include "engine/MagicBrush.h"
#include "imaging/BlendModes.h"
#include "imaging/ColorFilters.h"
#include "imaging/MaskFilters.h"
#include "imaging/SharpenFilters.h"
#include "kit/Blend.h"
#include "kit/Filters.h"
#include "shapes/ShapeColor.h"

#include <algorithm>
#include <cstdlib>

void TImageDraw::EffectDrawBegin(unsigned Value)
{
    // A brush still running is finished first, keeping its strokes.
    if (FEffectDraw.FEffectDrawing) EffectDrawOver(false);
    TEffectDrawState& s = FEffectDraw;
    s.FEffectDrawing = true;
    if (const auto prepare = MagicBrushOf(FEffectMode).Prepare) prepare(*this, Value);
    s.FEffectDrawDone = false;
    s.FEffectDrawLastX = s.FEffectDrawLastY = kNoEffectDab;
    s.FUndoTempCount = 0;
    s.Touched = TRect{};
}

void TImageDraw::EffectDrawReBegin(unsigned Value, bool bFirstBegin)
{
    TEffectDrawState& s = FEffectDraw;
    if (!s.FEffectDrawing) return;
    if (const auto restrength = MagicBrushOf(FEffectMode).Restrength)
        restrength(*this, Value, bFirstBegin);
}

void TImageDraw::StoreBrushPreparation()
{
    FSrcBmp_T2 = FSrcBmp;
    FSrcBmpChanged = true;
    SetChanged(true);
    Draw();
    SaveUndo();
}

void TImageDraw::EffectDrawPrepare(const TPointerState& pointer)
{
    FPointer = pointer;
    if (FEffectDraw.FImgWarping)
        FEffectDraw.FImgWarping->MouseDown(pointer.Buttons, pointer.Point.X, pointer.Point.Y);
}

void TImageDraw::EffectDrawDo(const TPointerState& pointer, bool IsDo)
{
    FPointer = pointer;
    const int X = pointer.Point.X, Y = pointer.Point.Y;
    TEffectDrawState& s = FEffectDraw;
    const int r = s.FEffectDrawRadius;
    FEffectDrawRect = TRect{X - r, Y - r, X + r, Y + r};
    const TMagicBrush& brush = MagicBrushOf(FEffectMode);
    if (!IsDo || !s.FEffectDrawing) {
        if (brush.Hover) brush.Hover(*this, X, Y);
        ControlsChanged();
        return;
    }
    if (brush.Dab) {
        brush.Dab(*this, pointer);
    } else {
        const int spacing = brush.Spacing;
        if (s.FEffectDrawLastX != kNoEffectDab && std::abs(X - s.FEffectDrawLastX) < spacing &&
            std::abs(Y - s.FEffectDrawLastY) < spacing)
            return;
        s.FEffectDrawLastX = X;
        s.FEffectDrawLastY = Y;
        EffectDab();
    }
    SetChanged(true);
    // Their strokes build one undo step for the whole run (EffectDrawOver).
    if (brush.RunIsOneStep) FModified = false;
    ControlsChanged();
}

void TImageDraw::EffectDab()
{
    const TEffectDrawState& s = FEffectDraw;
    const TMagicBrush& brush = MagicBrushOf(FEffectMode);
    const bool erase = s.FEffectDrawErase && brush.Erases;
    const TBitmap32& source = erase ? FSrcBmp_T2 : FSrcBmp_T;
    const TRect square = FEffectDrawRect;
    const TRect area = IntersectRects(square, TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
    if (area.IsEmpty() || source.Width() != FSrcBmp.Width() || source.Height() != FSrcBmp.Height())
        return;
    TBitmap32 piece(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        std::copy_n(source.ScanLine(area.Top + y) + area.Left, area.Width(), piece.ScanLine(y));
    BrushMask(piece, square.Left, square.Top, square.Width(),
              brush.Peak ? brush.Peak(erase, s.FEffectDrawRadius) : 255);
    for (int y = 0; y < area.Height(); ++y)
        MergeLine(piece.ScanLine(y), FSrcBmp.ScanLine(area.Top + y) + area.Left, area.Width());
    FSrcBmpChanged = true;
    EffectDrawTouched(area);
}

void TImageDraw::HighlightTo(int X, int Y)
{
    TEffectDrawState& s = FEffectDraw;
    if (!s.FHighlightPen) return;
    TImgLines& pen = *s.FHighlightPen;
    const int r = s.FEffectDrawRadius;
    pen.AddNewPoint(X, Y);
    pen.SetOutWidth(2 * r);
    pen.SetColor(FEffectDrawColor);
    pen.SetStyleId(s.FEffectDrawStyle);
    pen.Draw(&FSrcBmp_T);
    // A press starts from its own point, never from where an earlier stroke ended.
    const TPoint last =
        s.FHighlightLastPoint.X == kNoEffectDab ? TPoint{X, Y} : s.FHighlightLastPoint;
    s.FHighlightLastPoint = {X, Y};
    // The segment's box grown by the pen's reach (a slanted nib reaches 1.5 widths).
    const int reach = 3 * r + 2;
    const TRect area =
        IntersectRects(TRect{std::min(last.X, X) - reach, std::min(last.Y, Y) - reach,
                             std::max(last.X, X) + reach + 1, std::max(last.Y, Y) + reach + 1},
                       TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
    if (area.IsEmpty()) return;
    // The picture as it was, with the strokes' layer multiplied over it.
    for (int y = area.Top; y < area.Bottom; ++y) {
        const TColor32* layer = FSrcBmp_T.ScanLine(y);
        const TColor32* before = FSrcBmp_T2.ScanLine(y);
        TColor32* line = FSrcBmp.ScanLine(y);
        for (int x = area.Left; x < area.Right; ++x) {
            line[x] = before[x];
            BlendMultiply(layer[x], line[x], 255);
        }
    }
    FSrcBmpChanged = true;
    EffectDrawTouched(area);
}

void TImageDraw::EffectDrawTouched(const TRect& area)
{
    if (area.IsEmpty()) return;
    FEffectDraw.Touched = UnionRects(FEffectDraw.Touched, area);
    // Only what the dab changed is composed again: a dab costs what it covers.
    DrawPixels(area);
}

void TImageDraw::EffectDrawEnd()
{
    TEffectDrawState& s = FEffectDraw;
    if (!s.FEffectDrawing) return;
    s.FEffectDrawDone = true;
    s.FEffectDrawLastX = s.FEffectDrawLastY = kNoEffectDab;
    s.FHighlightLastPoint = {kNoEffectDab, kNoEffectDab};
    // The strokes stay painted on the layer; the next stroke is a new line.
    if (s.FHighlightPen) s.FHighlightPen->ClearPoints();
    // The adjustment base takes the stroke, so a later adjustment keeps it.
    if (!s.Touched.IsEmpty() && !MagicBrushOf(FEffectMode).RunIsOneStep)
        RefreshAdjustBase(s.Touched);
    s.Touched = TRect{};
}

void TImageDraw::EffectDrawOver(bool IsUndo)
{
    TEffectDrawState& s = FEffectDraw;
    if (!s.FEffectDrawing) return;
    if (!IsUndo) {
        if (s.FEffectDrawDone) {
            SrcBmpToSrcBmp_A();
            if (MagicBrushOf(FEffectMode).RunIsOneStep) {
                SetChanged(true);
                SaveUndo();
            }
        } else if (MagicBrushOf(FEffectMode).DropsUnpaintedPreparation) {
            // Nothing painted: the picture as it was, and the preparation's steps dropped
            // (the next step stored replaces them).
            FSrcBmp = FSrcBmp_T;
            DropUndoSteps(s.FUndoTempCount + 1);
            Draw();
        }
    }
    s.FHighlightPen.reset();
    s.FImgWarping.reset();
    FSrcBmp_T = TBitmap32();
    FSrcBmp_T2 = TBitmap32();
    s.FEffectDrawing = false;
    s.Touched = TRect{};
    FEffectDrawRect = TRect{};
}
