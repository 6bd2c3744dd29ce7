#pragma once
// Sizes shown in pixels, inches, millimetres or percent of a whole (the picture's own side),
// and the edit boxes that show them. A size in pixels is round(value x pixels per unit).
#include "lang/LangId.h"

class QDoubleSpinBox;

enum TSizeUnit { suPixels = 0, suInches = 1, suMillimetres = 2, suPercent = 3 };
// The unit's name in a list of units.
TLangId SizeUnitText(TSizeUnit unit);

// The largest picture side and area the dialogs accept.
constexpr int kMaxDialogPictureSide = 30000;
constexpr long long kMaxPictureArea = 30000000;

// The dialogs accept a picture of this size (at least 1 x 1, within the largest side and area).
constexpr bool DialogPictureSizeAllowed(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= kMaxDialogPictureSide &&
           height <= kMaxDialogPictureSide && width * height <= kMaxPictureArea;
}

// Pixels of one unit; whole is the 100 % size in pixels (used by suPercent only).
double PixelsPerUnit(int unit, int whole);
int UnitToPixels(double value, int unit, int whole);
double PixelsToUnit(int pixels, int unit, int whole);

// Gives box the range and decimals of the unit (1 to 30,000 pixels) and shows pixels in it.
void ShowInUnit(QDoubleSpinBox& box, int pixels, int unit, int whole);
