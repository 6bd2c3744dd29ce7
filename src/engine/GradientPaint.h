#pragma once
// Stored gradient definitions turned into a colour blend, and linear gradient painting.
#include "datatable/Row.h"
#include "kit/Bitmap32.h"

#include <QRect>

#include <vector>

// Linear gradient modes: 0 horizontal, 1 vertical, 2 forward diagonal (top-left to
// bottom-right), 3 backward diagonal (top-right to bottom-left).
enum TLinearGradientMode { lgmHorizontal, lgmVertical, lgmForwardDiagonal, lgmBackwardDiagonal };

struct TColorBlend {
    std::vector<TColor32> Colors; // ARGB
    std::vector<float> Positions; // 0..1
};

// The colour a stop's text names: a TColor number, or "ForeColor"/"BackColor" (any case)
// for the two gradient colours; black for anything else.
TColor StopColor(const QString& text, TColor fore, TColor back);

// colours: TColor numbers or "ForeColor"/"BackColor"; opacities in percent; positions 0..1.
// Stop alpha = clamp(round(opacity255 / 255 * (opacity * 255 / 100)), 0, 255), rounding
// halves to even. A stop is added in front when the first position is not the text "0" and at
// the end when the last is not "1", repeating the first and last colours.
// A stop missing its opacity counts as 100 %; one missing its position is spread evenly.
TColorBlend BuildColorBlend(const TRow& colors, const TRow& opacities, const TRow& positions,
                            TColor foreColor, TColor backColor, int opacity255);

// Fills rect of bmp with the blend along the mode's direction (blended over the pixels).
void PaintLinearGradient(TBitmap32& bmp, const QRect& rect, const TColorBlend& blend, int mode);
