#pragma once
// The undo journal of one open picture: a list of steps, each a copy of the document table
// with the pieces that changed in that step (working raster, adjustment base, object
// pictures, object contents). It belongs to the window's list of open pictures, so it
// outlives the engine while the picture stays open, and it is never written to the sidecar.
//
// Rasters are kept in 64 x 64 tiles: a step keeps only the tiles that differ from the step
// before, so the journal grows with the size of each change, not with the picture. Restoring
// looks backwards for the newest copy of each tile. A step that keeps a whole raster (the
// first one, or one after a size change) shares the raster's pixels instead, so the picture
// as opened costs no second copy until it is edited.
#include "datatable/DataTable.h"
#include "kit/Bitmap32.h"
#include "shapes/ImgShape.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// The tiles of one raster that a step keeps.
struct TRasterPiece {
    int Width = 0;
    int Height = 0;
    // The whole raster, its pixels shared with the bitmap it was taken from; empty when the
    // step keeps only some tiles.
    TBitmap32 Whole;
    // Tile index (row-major over the tile grid) and its pixels, sorted by index. Tiles are
    // implicitly shared: equal tiles of the raster and the adjustment base share memory.
    std::vector<std::pair<int, QByteArray>> Tiles;
    bool KeepsEveryTile() const { return !Whole.Empty(); }
    const QByteArray* Tile(int index) const;
};

struct TUndoStep {
    std::unique_ptr<TDataTable> Snapshot;
    QString StateName;
    std::unique_ptr<TRasterPiece> Raster;
    std::unique_ptr<TRasterPiece> AdjustBase;
    // By object id.
    std::map<int, std::shared_ptr<const TBitmap32>> Pictures;
    std::map<int, std::shared_ptr<const TShapeContent>> Contents;
    // The object's row exists in this step's snapshot.
    bool HasObject(int id) const;
};

enum class TRasterTrack { Raster, AdjustBase };

class TUndoJournal {
public:
    static constexpr int kTile = 64;

    int Count() const { return int(FSteps.size()); }
    // The step the document shows; -1 before the first.
    int Index() const { return FIndex; }
    void SetIndex(int index) { FIndex = index; }
    const TUndoStep& Step(int index) const { return *FSteps[std::size_t(index)]; }

    // Drops every step after index.
    void DropAfter(int index);
    // Appends a step after Index() (dropping the steps beyond it) and makes it current.
    TUndoStep& Append(std::unique_ptr<TDataTable> snapshot, const QString& stateName);
    // Keeps in the current step the tiles of `bitmap` that differ from the track's raster at
    // the step before (all of them when there is none or its size differs).
    void StoreRaster(TRasterTrack track, const TBitmap32& bitmap);
    // Makes `bitmap` the track's raster at step index. When `shownStep` >= 0 the bitmap
    // already shows that step's raster and only the tiles changed in between are copied.
    // False when no step up to index keeps that raster.
    bool RestoreRaster(TRasterTrack track, int index, TBitmap32& bitmap, int shownStep) const;
    // The newest picture or content of the object at or before index, stopping where the
    // object did not exist.
    std::shared_ptr<const TBitmap32> FindPicture(int index, int id) const;
    std::shared_ptr<const TShapeContent> FindContent(int index, int id) const;

    // Memory the journal holds: snapshots, tiles (shared tiles once) and pieces.
    std::size_t ByteSize() const;
    void Clear();

private:
    const TRasterPiece* Piece(int index, TRasterTrack track) const;
    // The newest piece of the track at or before index that defines the raster's size.
    const TRasterPiece* SizePiece(int index, TRasterTrack track) const;
    // The newest piece at or before index that keeps the tile.
    const TRasterPiece* FindTile(int index, TRasterTrack track, int tile) const;

    std::vector<std::unique_ptr<TUndoStep>> FSteps;
    int FIndex = -1;
};
