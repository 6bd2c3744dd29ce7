#pragma once
// A picture-sized layer of one stroke that holds only the 64 x 64 tiles the stroke touched,
// so a stroke costs what it paints, not the size of the picture. Tiles come into being as a
// copy of the same pixels of another bitmap (the raster before the stroke) or transparent
// (the stroke's own layer).
#include "engine/TileGrid.h"
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"

class TStrokeTiles {
public:
    static constexpr int kTile = TTileGrid<TColor32>::kTile;

    // An empty layer over a width x height picture (every tile freed).
    void Reset(int width, int height) { FTiles.Reset(width, height); }
    // Frees every tile.
    void Clear() { Reset(0, 0); }
    int Width() const { return FTiles.Width(); }
    int Height() const { return FTiles.Height(); }

    // Makes the tiles over r (clipped to the picture) exist: new ones copy the same pixels of
    // init (of the picture's size), or are transparent when init is null.
    void Ensure(const TRect& r, const TBitmap32* init);
    // The run of row y from x to the end of its tile, whose tile must exist; count gets its
    // length.
    TColor32* Span(int x, int y, int& count);

private:
    TTileGrid<TColor32> FTiles;
};
