// The magic brushes' table: mosaic, colourise, colouring, bokeh, highlighter, the zoom lens and
// warping, and red-eye.
#include "engine/MagicBrush.h"
#include "imaging/ColorFilters.h"
#include "imaging/MaskFilters.h"
#include "imaging/SharpenFilters.h"
#include "kit/Filters.h"
#include "shapes/ShapeColor.h"

#include <algorithm>

// Each call runs a linear search of a table built once as function-local statics. A mode not in
// the table gets plain, whose members all keep their defaults.
const TImageDraw::TMagicBrush& TImageDraw::MagicBrushOf(TEffectMode mode)
{
    // Warping and the zoom lens share their field; only the kind of the brush differs.
    static const auto prepareWarp = [](TImageDraw& d, unsigned value, TBrushTool kind) {
        TEffectDrawState& s = d.FEffectDraw;
        // The brush works on FSrcBmp itself, so every dab warps the picture in place.
        s.FImgWarping = std::make_unique<TImgWarping>(d.FSrcBmp, kind);
        // The brush size is the diameter, twice the effect radius, and the strength is passed as
        // the pressure percent.
        s.FImgWarping->UpdateBrush(2 * s.FEffectDrawRadius, int(value));
    };
    static const auto restrengthWarp = [](TImageDraw& d, unsigned value, bool) {
        TEffectDrawState& s = d.FEffectDraw;
        // A strength change that arrives before Prepare has built the warping object does nothing.
        if (s.FImgWarping) s.FImgWarping->UpdateBrush(2 * s.FEffectDrawRadius, int(value));
    };
    static const auto dabWarp = [](TImageDraw& d, const TPointerState& pointer) {
        TEffectDrawState& s = d.FEffectDraw;
        if (!s.FImgWarping) return;
        s.FImgWarping->MouseMove(pointer.Buttons, pointer.Point.X, pointer.Point.Y);
        // The rectangle reported is the one the last move rendered, already clipped to the
        // picture.
        d.FSrcBmpChanged = true;
        d.EffectDrawTouched(s.FImgWarping->DstClip());
    };
    // Both keep the picture and paint a recoloured copy of it back.
    static const auto prepareFromCopy = [](TImageDraw& d, unsigned value) {
        // FSrcBmp_T2 keeps the untouched picture, so each new strength recolours from it and not
        // from an already filtered copy.
        d.FSrcBmp_T2 = d.FSrcBmp;
        d.EffectDrawReBegin(value, true);
    };
    static const TMagicBrush brushes[] = {
        {.Mode = emMosaic,
         .Prepare = prepareFromCopy,
         .Restrength =
             [](TImageDraw& d, unsigned value, bool) {
                 d.FSrcBmp_T = d.FSrcBmp_T2;
                 // The mosaic size is capped at 65536.
                 MosaicBitmap(d.FSrcBmp_T, int(std::min(value, 1u << 16)), d.FCanvasTransparent,
                              d.FCanvasColor);
             },
         .Spacing = 2},
        {.Mode = emColorize,
         .Prepare = prepareFromCopy,
         .Restrength =
             [](TImageDraw& d, unsigned value, bool) {
                 d.FSrcBmp_T = d.FSrcBmp_T2;
                 // The strength here carries a colour, which is resolved in case it names a system
                 // colour.
                 ColorizeBitmap(d.FSrcBmp_T, Color32FromColor(ResolveSystemColor(TColor(value))));
             },
         .Peak = [](bool, int) { return 100; }},
        {.Mode = emColoring,
         // The picture turns grey; painting brings its colours back.
         .Prepare =
             [](TImageDraw& d, unsigned) {
                 d.FSrcBmp_T = d.FSrcBmp;
                 // The picture is greyed in place while FSrcBmp_T keeps its colours for the dabs
                 // to paint back.
                 ColorToGrayscale(d.FSrcBmp, d.FSrcBmp);
                 d.StoreBrushPreparation();
             },
         .Peak = [](bool, int) { return 100; },
         .DropsUnpaintedPreparation = true},
        {.Mode = emBokeh,
         .Prepare =
             [](TImageDraw& d, unsigned value) {
                 d.FSrcBmp_T = d.FSrcBmp;
                 d.EffectDrawReBegin(value, true);
             },
         // A new strength blurs the sharp picture again; the blur is an undo step of its own.
         .Restrength =
             [](TImageDraw& d, unsigned value, bool first) {
                 // On the first call FSrcBmp is still sharp. Later calls first restore the sharp
                 // copy from FSrcBmp_T, so blurs never stack, and each counts one more temporary
                 // undo step.
                 if (!first) {
                     d.FSrcBmp = d.FSrcBmp_T;
                     ++d.FEffectDraw.FUndoTempCount;
                 }
                 // The blur is capped at 1000.
                 BlurBitmap(d.FSrcBmp, double(std::min(value, 1000u)));
                 d.StoreBrushPreparation();
             },
         .Peak = [](bool erase, int) { return erase ? 255 : 60; },
         .DropsUnpaintedPreparation = true},
        {.Mode = emHighlighter,
         .Prepare =
             [](TImageDraw& d, unsigned) {
                 TEffectDrawState& s = d.FEffectDraw;
                 d.FSrcBmp_T2 = d.FSrcBmp;
                 // The strokes' layer, laid over the picture by multiplying.
                 d.FSrcBmp_T = TBitmap32(d.FSrcBmp.Width(), d.FSrcBmp.Height(), 0x00FFFFFFu);
                 s.FHighlightPen = std::make_unique<TImgLines>(nullptr, 0, &d.FSrcBmp_T);
                 s.FHighlightPen->SetOpacity(255);
                 s.FHighlightPen->SetCreating(true);
                 // The sentinel marks that there is no previous point yet.
                 s.FHighlightLastPoint = {kNoEffectDab, kNoEffectDab};
             },
         .Dab =
             [](TImageDraw& d, const TPointerState& pointer) {
                 d.HighlightTo(pointer.Point.X, pointer.Point.Y);
             },
         .Hover =
             [](TImageDraw& d, int x, int y) {
                 // Hovering only records the pointer as the last point and draws nothing.
                 d.FEffectDraw.FHighlightLastPoint = {x, y};
             },
         .RunIsOneStep = true},
        {.Mode = emZooming,
         .Prepare = [](TImageDraw& d, unsigned value) { prepareWarp(d, value, btZoom); },
         .Restrength = restrengthWarp,
         .Dab = dabWarp,
         .RunIsOneStep = true},
        {.Mode = emWarping,
         .Prepare = [](TImageDraw& d, unsigned value) { prepareWarp(d, value, btWarp); },
         .Restrength = restrengthWarp,
         .Dab = dabWarp,
         .RunIsOneStep = true},
        {.Mode = emRedEye,
         .Prepare =
             [](TImageDraw& d, unsigned) {
                 d.FSrcBmp_T = d.FSrcBmp;
                 RemoveRedEye(d.FSrcBmp_T);
             },
         // A flat core 6 pixels short of the rim.
         .Peak = [](bool,
                    int radius) { return radius > 6 ? radius * 255 / (radius - 6) : radius * 255; },
         .Erases = false},
    };
    static const TMagicBrush plain;
    for (const TMagicBrush& brush : brushes)
        if (brush.Mode == mode) return brush;
    return plain;
}
