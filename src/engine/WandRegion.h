#pragma once
// The magic wand's area: the pixels 4-connected to a seed whose colour matches the seed's
// within a tolerance, gathered as runs of pixels along rows (never one entry per pixel), so
// a whole large picture costs a few bytes a row.
#include "kit/Bitmap32.h"

#include <QRegion>

// Colours match when equal (tolerance 0, alpha included), or when every channel difference
// and every difference between two channels' differences is at most the tolerance (alpha
// ignored).
bool ColorMatch(TColor32 a, TColor32 b, int tolerance);

// The area reached from (x, y); empty when the seed lies outside the bitmap. Rows whose runs
// are equal are joined into one band.
QRegion WandRegion(const TBitmap32& bitmap, int x, int y, int tolerance);
