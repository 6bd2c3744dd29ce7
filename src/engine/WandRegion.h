#pragma once
// The magic wand's area: the pixels 4-connected to a seed whose colour matches the seed's
// within a tolerance, gathered as runs of pixels along rows (never one entry per pixel), so
// a whole large picture costs a few bytes a row.
#include "kit/Bitmap32.h"
#include "kit/Filters.h" // ColorMatch, the colour test the area uses

#include <QRegion>

// The area reached from (x, y); empty when the seed lies outside the bitmap. Rows whose runs
// are equal are joined into one band.
QRegion WandRegion(const TBitmap32& bitmap, int x, int y, int tolerance);
