#pragma once
// Areas made of pixel rectangles (the selection's area): built from rectangles or polygons,
// combined, moved, hit-tested, bounded and copied through their rectangle list.
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"
#include "shapes/VectorPath.h"

#include <QRegion>

enum TRegionCombineMode { rgnAnd = 1, rgnOr = 2, rgnXor = 3, rgnDiff = 4, rgnCopy = 5 };

QRegion RegionFromRect(const TRect& r);
// The pixels inside the polygon of the first count points, by the given fill rule.
QRegion RegionFromPolygon(const TArrayOfPoint& points, int count, TGPFillMode mode = fmAlternate);
QRegion RegionFromRects(const TArrayOfRect& rects);
// a combined with b; rgnCopy gives a.
QRegion CombineRegion(const QRegion& a, const QRegion& b, int mode);
QRegion OffsetRegion(const QRegion& r, int dx, int dy);
bool PtInRegion(const QRegion& r, int x, int y);
// Bounds (right and bottom exclusive); an empty region gives the all-zero rectangle.
TRect RegionBox(const QRegion& r);
// The rectangles that make up the region, in bands from top to bottom.
TArrayOfRect RegionRects(const QRegion& r);
// The pixels of src, lying with its top-left corner at `at` in dst, go into dst where the
// region covers them (as far as both bitmaps reach).
void CopyInRegion(TBitmap32& dst, const TBitmap32& src, TPoint at, const QRegion& region);
