#pragma once
// Puts a row of source pixels onto a destination row the way the source bitmap is drawn:
// dmOpaque copies, dmBlend combines (cmBlend or cmMerge) with the master alpha, dmCustom
// calls OnPixelCombine for every pixel, dmTransparent copies all but the pixels of the
// transparent colour (OuterColor, alpha ignored). Every drawing path ends here.
#include "kit/Bitmap32.h"

void CombineRowByDrawMode(const TBitmap32& source, const TColor32* src, TColor32* dst, int count);
