/*
 * Makes tiles of the stroke layer on demand and hands out row runs within one tile. Ensure must
 * have made the tiles a region covers before Span writes into them.
 */
#include "engine/StrokeTiles.h"

#include <algorithm>
#include <cstring>

void TStrokeTiles::Ensure(const TRect& r, const TBitmap32* init)
{
    const int width = Width(), height = Height();
    const TRect c = IntersectRects(r, TRect{0, 0, width, height});
    if (c.IsEmpty()) return;
    // init is copied only when its size matches the layer's; otherwise new tiles stay zeroed.
    const bool copy = init && init->Width() == width && init->Height() == height;
    // Tiles run from the clipped rectangle's first to last covered pixel: Left 70 and Right 130
    // give columns 1 and 2.
    for (int ty = c.Top / kTile; ty <= (c.Bottom - 1) / kTile; ++ty)
        for (int tx = c.Left / kTile; tx <= (c.Right - 1) / kTile; ++tx) {
            const int x0 = tx * kTile, y0 = ty * kTile;
            // Existing tiles are left as they are, so pixels already painted are not reset.
            if (FTiles.Tile(x0, y0)) continue;
            TColor32* tile = FTiles.Make(x0, y0); // zeroed
            if (!copy) continue;
            // Edge tiles copy only the part inside the picture: at width 100 the second column
            // copies 36 pixels per row.
            const int w = std::min(kTile, width - x0), h = std::min(kTile, height - y0);
            for (int y = 0; y < h; ++y)
                std::memcpy(tile + std::size_t(y) * kTile, init->ScanLine(y0 + y) + x0,
                            std::size_t(w) * sizeof(TColor32));
        }
}

TColor32* TStrokeTiles::Span(int x, int y, int& count)
{
    // count stops at the tile's edge or the picture's right edge: x 100 in a 120-wide picture
    // gives min(28, 20) = 20.
    count = std::min(kTile - x % kTile, Width() - x);
    return FTiles.Tile(x, y).get() + FTiles.Offset(x, y);
}
