/*
 * Applies the panel's non-zero adjustments to a bitmap in place, each stage working on the pixels
 * the stage before it left.
 */
#include "imaging/AdjustPipeline.h"

#include "imaging/ColorAdjust.h"

bool TAdjustAmounts::IsZero() const
{
    return Brightness == 0 && Contrast == 0 && Hue == 0 && Saturation == 0 && BalanceRed == 0 &&
           BalanceGreen == 0 && BalanceBlue == 0;
}

void ApplyAdjustments(TBitmap32& bitmap, const TAdjustAmounts& a, TGimpColorBalance& balance)
{
    if (a.Brightness != 0) AdjustBrightness(bitmap, a.Brightness);
    if (a.Contrast != 0) AdjustContrast(bitmap, a.Contrast);
    if (a.Hue != 0 || a.Saturation != 0) AdjustHueSaturation(bitmap, a.Hue, a.Saturation);
    // The balance engine is handed the bitmap only after brightness, contrast and hue/saturation
    // have run, and all four of its settings are set again on every call before Execute.
    if (a.BalanceRed != 0 || a.BalanceGreen != 0 || a.BalanceBlue != 0) {
        balance.SetSourceBitmap(bitmap);
        balance.SetPreserveLuminosity(a.PreserveLuminosity);
        balance.SetCyanRed(a.BalanceRed);
        balance.SetMagentaGreen(a.BalanceGreen);
        balance.SetYellowBlue(a.BalanceBlue);
        balance.Execute(bitmap);
    }
}
