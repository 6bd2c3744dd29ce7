#pragma once
// What the brush and the clone stamp share across every open picture: the brush library
// (tips with their steps), the tip and mask a stroke is laid with, and the clone source.
//
// Brush library rows: cell 8 fixed step (boolean), cell 9 the step or its divisor, cell 10
// the step addend, Data the tip's picture (black shape on white); the plain round tip has no
// picture.
#include "datatable/DataTable.h"
#include "kit/Bitmap32.h"

#include <QString>

#include <memory>

// Loads appDir + "Media/Brush.dat" once; later calls do nothing. Without the file the
// library stays empty and every tip is the round one.
void LoadBrushLibrary(const QString& appDir);
// Replaces the library (tests); null empties it.
void SetBrushLibrary(std::unique_ptr<TDataTable> library);
// The row of tip index, or null (the round tip) without a library or past its end.
const TRow* BrushTipRow(int index);
// Number of tips in the library (0 without one).
int BrushTipCount();

// Minimum distance between two dabs of a tip width pixels wide: cell 9 when cell 8 is set,
// else width div cell 9 + cell 10; never below 1 (a step of 0 or a divisor of 0 read from the
// library steps by one pixel). Without a row: width div 4 + 1.
int BrushStep(const TRow* tip, int width);
// Margin around the tip: round(width * 0.3) for tip index 1, else 0.
int BrushOffset(int tipIndex, int width);
// The tip's shape as an intensity picture (white paints, black leaves alone) of side x side:
// the row's picture inverted and resized, or without one an antialiased disc of diameter
// width centred in the square.
TBitmap32 BrushMask(const TRow* tip, int side, int width);
// alpha := intensity of the mask at the same place, for the pixels of dst that are not fully
// transparent (the kit's IntensityToAlpha sets it for every pixel).
void AlphaFromIntensity(TBitmap32& dst, const TBitmap32& mask);

// The clone stamp's source: a copy of a picture's raster and the point it is copied from.
struct TCloneSource {
    TBitmap32 Bitmap;
    int X = 0;
    int Y = 0;
};
// Null until a source is picked.
const TCloneSource* CloneSource();
void SetCloneSource(const TBitmap32& raster, int x, int y);
void ClearCloneSource();
