/*
 * Converts between pixel sizes and the display units and sets up a spin box for a unit; every
 * conversion goes through PixelsPerUnit.
 */
#include "dialogs/SizeUnits.h"
#include "lang/Texts.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

double PixelsPerUnit(int unit, int whole)
{
    switch (unit) {
    case suInches:
        return 72.0;
    case suMillimetres:
        return 2.8346;
    case suPercent:
        // A whole of 800 pixels gives 8 pixels per percent; a whole below 1 counts as 1, so the
        // factor is never zero.
        return std::max(whole, 1) / 100.0;
    default:
        return 1.0;
    }
}

int UnitToPixels(double value, int unit, int whole)
{
    // Halves to the even neighbour, as every rounding of the program.
    return int(std::nearbyint(value * PixelsPerUnit(unit, whole)));
}

double PixelsToUnit(int pixels, int unit, int whole) { return pixels / PixelsPerUnit(unit, whole); }

void ShowInUnit(QDoubleSpinBox& box, int pixels, int unit, int whole)
{
    // Blocks the box's signals while its decimals, range and value change.
    const QSignalBlocker quiet(&box);
    const int decimals = unit == suInches ? 3 : unit == suPixels ? 0 : 2;
    box.setDecimals(decimals);
    const double step = std::pow(10.0, -decimals);
    // The minimum is one pixel in the unit, but never below the smallest step the decimals show.
    box.setRange(std::max(PixelsToUnit(1, unit, whole), step),
                 PixelsToUnit(kMaxDialogPictureSide, unit, whole));
    box.setValue(PixelsToUnit(pixels, unit, whole));
}

TLangId SizeUnitText(TSizeUnit unit)
{
    static constexpr TLangId kTexts[] = {Txt::Pixels, Txt::Inches, Txt::Millimetres, Txt::Percent};
    return unit >= suPixels && unit <= suPercent ? kTexts[unit] : TLangId{};
}
