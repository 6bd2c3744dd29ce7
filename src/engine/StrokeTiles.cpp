#include "engine/StrokeTiles.h"

#include <algorithm>
#include <cstring>

void TStrokeTiles::Reset(int width, int height)
{
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    FColumns = (FWidth + kTile - 1) / kTile;
    const int rows = (FHeight + kTile - 1) / kTile;
    FTiles.clear();
    FTiles.resize(std::size_t(FColumns) * std::size_t(rows));
}

void TStrokeTiles::Ensure(const TRect& r, const TBitmap32* init)
{
    const TRect c = IntersectRects(r, TRect{0, 0, FWidth, FHeight});
    if (c.IsEmpty()) return;
    const bool copy = init && init->Width() == FWidth && init->Height() == FHeight;
    for (int ty = c.Top / kTile; ty <= (c.Bottom - 1) / kTile; ++ty)
        for (int tx = c.Left / kTile; tx <= (c.Right - 1) / kTile; ++tx) {
            std::unique_ptr<TColor32[]>& tile = Tile(tx * kTile, ty * kTile);
            if (tile) continue;
            tile = std::make_unique<TColor32[]>(std::size_t(kTile) * kTile); // zeroed
            if (!copy) continue;
            const int x0 = tx * kTile, y0 = ty * kTile;
            const int w = std::min(kTile, FWidth - x0), h = std::min(kTile, FHeight - y0);
            for (int y = 0; y < h; ++y)
                std::memcpy(tile.get() + std::size_t(y) * kTile, init->ScanLine(y0 + y) + x0,
                            std::size_t(w) * sizeof(TColor32));
        }
}

TColor32* TStrokeTiles::Span(int x, int y, int& count)
{
    count = std::min(kTile - x % kTile, FWidth - x);
    return Tile(x, y).get() + std::size_t(y % kTile) * kTile + std::size_t(x % kTile);
}
