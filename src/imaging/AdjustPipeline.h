#pragma once
// The adjustment panel's amounts and the fixed order in which they are applied to a picture:
// brightness, contrast, hue and saturation together, then colour balance, each only when its
// amount is not 0.
#include "imaging/ColorBalance.h"
#include "kit/Bitmap32.h"

// Passed by name, so no caller can swap hue and saturation or two balance axes.
struct TAdjustAmounts {
    int Brightness = 0;   // -100..100
    int Contrast = 0;     // -100..100
    int Hue = 0;          // degrees, -180..180
    int Saturation = 0;   // -150..150
    int BalanceRed = 0;   // cyan (-) to red (+), -100..100
    int BalanceGreen = 0; // magenta (-) to green (+)
    int BalanceBlue = 0;  // yellow (-) to blue (+)
    bool PreserveLuminosity = true;

    bool operator==(const TAdjustAmounts&) const = default;
    // Every amount is 0 (the option changes nothing then).
    bool IsZero() const;
};

// Adjusts bitmap in place; balance is the document's colour-balance engine (midtones).
void ApplyAdjustments(TBitmap32& bitmap, const TAdjustAmounts& amounts, TGimpColorBalance& balance);
