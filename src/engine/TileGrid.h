#pragma once
// A picture-sized grid of 64 x 64 tiles that come into being only when made, so what it
// holds costs what was written, not the size of the picture.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <class T> class TTileGrid {
public:
    static constexpr int kTile = 64;

    // An empty grid over width x height cells (every tile freed).
    void Reset(int width, int height)
    {
        FWidth = std::max(width, 0);
        FHeight = std::max(height, 0);
        FColumns = (FWidth + kTile - 1) / kTile;
        const int rows = (FHeight + kTile - 1) / kTile;
        FTiles.clear();
        FTiles.resize(std::size_t(FColumns) * std::size_t(rows));
    }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // The tile holding cell (x, y) of the grid; null until made.
    std::unique_ptr<T[]>& Tile(int x, int y) { return FTiles[Index(x, y)]; }
    const T* Tile(int x, int y) const { return FTiles[Index(x, y)].get(); }
    // Makes the tile holding cell (x, y), zeroed, when it does not exist yet.
    T* Make(int x, int y)
    {
        std::unique_ptr<T[]>& tile = Tile(x, y);
        if (!tile) tile = std::make_unique<T[]>(std::size_t(kTile) * kTile);
        return tile.get();
    }
    // Where cell (x, y) lies inside its tile.
    static std::size_t Offset(int x, int y)
    {
        return std::size_t(y % kTile) * kTile + std::size_t(x % kTile);
    }
    // Tiles made so far.
    int TileCount() const
    {
        return int(
            std::count_if(FTiles.begin(), FTiles.end(), [](const auto& t) { return bool(t); }));
    }

private:
    std::size_t Index(int x, int y) const
    {
        return std::size_t(y / kTile) * std::size_t(FColumns) + std::size_t(x / kTile);
    }

    int FWidth = 0;
    int FHeight = 0;
    int FColumns = 0;
    std::vector<std::unique_ptr<T[]>> FTiles;
};
