// The magic brushes: each prepares copies of the picture when it starts (a mosaic, a blur,
// the colours or the grey, a colourised or red-eye-free copy, a highlighter layer, or the
// warping field) and every dab paints the copy into the picture through a round soft mask.
#include "engine/ImageDraw.h"
#include "imaging/BlendModes.h"
#include "imaging/ColorFilters.h"
#include "imaging/MaskFilters.h"
#include "imaging/SharpenFilters.h"
#include "kit/Blend.h"
#include "kit/Filters.h"
#include "shapes/ShapeColor.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsWarpTool(TEffectMode mode) { return mode == emWarping || mode == emZooming; }

// Tools whose whole run is one undo step (their strokes build on one another).
bool RunIsOneStep(TEffectMode mode) { return mode == emHighlighter || IsWarpTool(mode); }

// Peak of the brush's cone; the red-eye brush has a flat core 6 pixels short of its rim.
int DabPeak(TEffectMode mode, bool erase, int radius)
{
    switch (mode) {
    case emBokeh:
        return erase ? 255 : 60;
    case emColoring:
    case emColorize:
        return 100;
    case emRedEye:
        return radius > 6 ? radius * 255 / (radius - 6) : radius * 255;
    default:
        return 255;
    }
}

} // namespace

void TImageDraw::EffectDrawBegin(unsigned Value)
{
    // A brush still running is finished first, keeping its strokes.
    if (FEffectDraw.FEffectDrawing) EffectDrawOver(false);
    TEffectDrawState& s = FEffectDraw;
    s.FEffectDrawing = true;
    switch (FEffectMode) {
    case emMosaic:
    case emColorize:
        FSrcBmp_T2 = FSrcBmp;
        EffectDrawReBegin(Value, true);
        break;
    case emBokeh:
        FSrcBmp_T = FSrcBmp;
        EffectDrawReBegin(Value, true);
        break;
    case emColoring:
        // The picture turns grey; painting brings its colours back.
        FSrcBmp_T = FSrcBmp;
        ColorToGrayscale(FSrcBmp, FSrcBmp);
        StoreBrushPreparation();
        break;
    case emHighlighter:
        FSrcBmp_T2 = FSrcBmp;
        // The strokes' layer, laid over the picture by multiplying.
        FSrcBmp_T = TBitmap32(FSrcBmp.Width(), FSrcBmp.Height(), 0x00FFFFFFu);
        s.FHighlightPen = std::make_unique<TImgLines>(nullptr, 0, &FSrcBmp_T);
        s.FHighlightPen->SetOpacity(255);
        s.FHighlightPen->SetCreating(true);
        s.FHighlightLastPoint = {kNoEffectDab, kNoEffectDab};
        break;
    case emWarping:
    case emZooming:
        s.FImgWarping =
            std::make_unique<TImgWarping>(FSrcBmp, FEffectMode == emWarping ? btWarp : btZoom);
        s.FImgWarping->UpdateBrush(2 * s.FEffectDrawRadius, int(Value));
        break;
    case emRedEye:
        FSrcBmp_T = FSrcBmp;
        RemoveRedEye(FSrcBmp_T);
        break;
    default:
        break;
    }
    s.FEffectDrawDone = false;
    s.FEffectDrawLastX = s.FEffectDrawLastY = kNoEffectDab;
    s.FUndoTempCount = 0;
    s.Touched = TRect{};
}

void TImageDraw::EffectDrawReBegin(unsigned Value, bool bFirstBegin)
{
    TEffectDrawState& s = FEffectDraw;
    if (!s.FEffectDrawing) return;
    switch (FEffectMode) {
    case emMosaic:
        FSrcBmp_T = FSrcBmp_T2;
        MosaicBitmap(FSrcBmp_T, int(std::min(Value, 1u << 16)), FCanvasTransparent, FCanvasColor);
        break;
    case emBokeh:
        // A new strength blurs the sharp picture again; the blur is an undo step of its own.
        if (!bFirstBegin) {
            FSrcBmp = FSrcBmp_T;
            ++s.FUndoTempCount;
        }
        BlurBitmap(FSrcBmp, double(std::min(Value, 1000u)));
        StoreBrushPreparation();
        break;
    case emColorize:
        FSrcBmp_T = FSrcBmp_T2;
        ColorizeBitmap(FSrcBmp_T, Color32FromColor(ResolveSystemColor(TColor(Value))));
        break;
    case emWarping:
    case emZooming:
        if (s.FImgWarping) s.FImgWarping->UpdateBrush(2 * s.FEffectDrawRadius, int(Value));
        break;
    default:
        break;
    }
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
    if (!IsDo || !s.FEffectDrawing) {
        if (FEffectMode == emHighlighter) s.FHighlightLastPoint = {X, Y};
        ControlsChanged();
        return;
    }
    if (FEffectMode == emHighlighter) {
        HighlightTo(X, Y);
    } else if (s.FImgWarping) {
        s.FImgWarping->MouseMove(pointer.Buttons, X, Y);
        FSrcBmpChanged = true;
        EffectDrawTouched(s.FImgWarping->DstClip());
    } else {
        // Dabs closer than the spacing to the last one (both ways) add nothing.
        const int spacing = FEffectMode == emMosaic ? 2 : 4;
        if (s.FEffectDrawLastX != kNoEffectDab && std::abs(X - s.FEffectDrawLastX) < spacing &&
            std::abs(Y - s.FEffectDrawLastY) < spacing)
            return;
        s.FEffectDrawLastX = X;
        s.FEffectDrawLastY = Y;
        EffectDab();
    }
    SetChanged(true);
    // Their strokes build one undo step for the whole run (EffectDrawOver).
    if (RunIsOneStep(FEffectMode)) FModified = false;
    ControlsChanged();
}

void TImageDraw::EffectDab()
{
    const TEffectDrawState& s = FEffectDraw;
    const bool erase = s.FEffectDrawErase && FEffectMode != emRedEye;
    const TBitmap32& source = erase ? FSrcBmp_T2 : FSrcBmp_T;
    const TRect square = FEffectDrawRect;
    const TRect area = IntersectRects(square, TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
    if (area.IsEmpty() || source.Width() != FSrcBmp.Width() || source.Height() != FSrcBmp.Height())
        return;
    TBitmap32 piece(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        std::copy_n(source.ScanLine(area.Top + y) + area.Left, area.Width(), piece.ScanLine(y));
    BrushMask(piece, square.Left, square.Top, square.Width(),
              DabPeak(FEffectMode, erase, s.FEffectDrawRadius));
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
    if (!s.Touched.IsEmpty() && !RunIsOneStep(FEffectMode)) RefreshAdjustBase(s.Touched);
    s.Touched = TRect{};
}

void TImageDraw::EffectDrawOver(bool IsUndo)
{
    TEffectDrawState& s = FEffectDraw;
    if (!s.FEffectDrawing) return;
    if (!IsUndo) {
        if (s.FEffectDrawDone) {
            SrcBmpToSrcBmp_A();
            if (RunIsOneStep(FEffectMode)) {
                SetChanged(true);
                SaveUndo();
            }
        } else if (FEffectMode == emBokeh || FEffectMode == emColoring) {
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
