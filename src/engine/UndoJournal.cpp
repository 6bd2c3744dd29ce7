/*
 * Keeps rasters as tile deltas across undo steps and finds object pictures and contents by walking
 * back through the steps. StoreRaster compares each tile of a bitmap with the newest earlier copy
 * found by FindTile and keeps only the tiles that differ. When SizePiece finds no earlier piece of
 * the same size, it keeps the whole bitmap instead. RestoreRaster rebuilds a bitmap by pasting,
 * for each tile, the newest copy at or before the wanted step. ByteSize estimates the memory held,
 * counting shared buffers once.
 */
#include "engine/UndoJournal.h"

#include "datatable/Row.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr int kTile = TUndoJournal::kTile;

// Tiles per row and per column, rounded up: a 130 x 64 raster gives 3 x 1 tiles.
struct TTileGrid {
    int Columns = 0;
    int Rows = 0;
    int Count() const { return Columns * Rows; }
};

TTileGrid GridOf(int width, int height)
{
    return TTileGrid{(width + kTile - 1) / kTile, (height + kTile - 1) / kTile};
}

// The pixel rectangle of a tile.
struct TTileArea {
    int Left, Top, Width, Height;
};

// Example: width 130, height 100, tile 4 gives 3 columns, left (4 % 3) * 64 = 64, top (4 / 3) * 64
// = 64, width min(64, 66) = 64 and height min(64, 36) = 36.
TTileArea AreaOf(int tile, int width, int height)
{
    const TTileGrid grid = GridOf(width, height);
    const int left = (tile % grid.Columns) * kTile;
    const int top = (tile / grid.Columns) * kTile;
    return TTileArea{left, top, std::min(kTile, width - left), std::min(kTile, height - top)};
}

// A tile's pixels as a piece keeps them: rows Stride pixels apart; none when the piece's
// copy of the tile is missing or of the wrong size.
struct TKeptTile {
    const TColor32* Pixels = nullptr;
    std::size_t Stride = 0;
};

// A whole piece is read in place with its own width as stride. A partial piece's tile is a packed
// buffer, accepted only at the exact size: a 64 x 36 tile needs 9216 bytes.
TKeptTile KeptTile(const TRasterPiece& piece, int tile, const TTileArea& a)
{
    if (piece.KeepsEveryTile())
        return {piece.Whole.ScanLine(a.Top) + a.Left, std::size_t(piece.Whole.Width())};
    const QByteArray* bytes = piece.Tile(tile);
    if (!bytes || std::size_t(bytes->size()) != std::size_t(a.Width) * std::size_t(a.Height) * 4)
        return {};
    return {reinterpret_cast<const TColor32*>(bytes->constData()), std::size_t(a.Width)};
}

bool TileEquals(const TBitmap32& bitmap, const TTileArea& a, const TKeptTile& kept)
{
    // A missing kept copy counts as different, so StoreRaster stores that tile.
    if (!kept.Pixels) return false;
    const std::size_t rowBytes = std::size_t(a.Width) * 4;
    for (int y = 0; y < a.Height; ++y)
        if (std::memcmp(bitmap.ScanLine(a.Top + y) + a.Left, kept.Pixels + kept.Stride * y,
                        rowBytes) != 0)
            return false;
    return true;
}

QByteArray CopyTile(const TBitmap32& bitmap, const TTileArea& a)
{
    const std::size_t rowBytes = std::size_t(a.Width) * 4;
    QByteArray tile(qsizetype(rowBytes * std::size_t(a.Height)), Qt::Uninitialized);
    char* data = tile.data();
    for (int y = 0; y < a.Height; ++y, data += rowBytes)
        std::memcpy(data, bitmap.ScanLine(a.Top + y) + a.Left, rowBytes);
    return tile;
}

void PasteTile(TBitmap32& bitmap, const TTileArea& a, const TKeptTile& kept)
{
    // With no kept copy, the bitmap's pixels in that area stay as they were.
    if (!kept.Pixels) return;
    const std::size_t rowBytes = std::size_t(a.Width) * 4;
    for (int y = 0; y < a.Height; ++y)
        std::memcpy(bitmap.ScanLine(a.Top + y) + a.Left, kept.Pixels + kept.Stride * y, rowBytes);
}

} // namespace

const QByteArray* TRasterPiece::Tile(int index) const
{
    // The binary search relies on Tiles being sorted, which StoreRaster keeps by appending tiles
    // in increasing index order.
    const auto it = std::lower_bound(Tiles.begin(), Tiles.end(), index,
                                     [](const auto& entry, int i) { return entry.first < i; });
    return it != Tiles.end() && it->first == index ? &it->second : nullptr;
}

// A step without a snapshot counts as not having the object.
bool TUndoStep::HasObject(int id) const { return Snapshot && Snapshot->IndexOfValue(0, id) >= 0; }

void TUndoJournal::DropAfter(int index)
{
    // An index below -1 is treated as -1 and drops every step. FIndex is pulled back to the last
    // kept step, or -1 when none remain.
    const std::size_t keep = std::size_t(std::max(index + 1, 0));
    if (FSteps.size() > keep) FSteps.resize(keep);
    FIndex = std::min(FIndex, int(FSteps.size()) - 1);
}

TUndoStep& TUndoJournal::Append(std::unique_ptr<TDataTable> snapshot, const QString& stateName)
{
    // Steps beyond the shown one are discarded before the new step goes at the end.
    DropAfter(FIndex);
    auto step = std::make_unique<TUndoStep>();
    step->Snapshot = std::move(snapshot);
    step->StateName = stateName;
    FSteps.push_back(std::move(step));
    FIndex = int(FSteps.size()) - 1;
    return *FSteps.back();
}

const TRasterPiece* TUndoJournal::Piece(int index, TRasterTrack track) const
{
    const TUndoStep& step = Step(index);
    return track == TRasterTrack::Raster ? step.Raster.get() : step.AdjustBase.get();
}

const TRasterPiece* TUndoJournal::SizePiece(int index, TRasterTrack track) const
{
    // An index beyond the list is clamped to the last step.
    for (int i = std::min(index, Count() - 1); i >= 0; --i)
        if (const TRasterPiece* piece = Piece(i, track)) return piece;
    return nullptr;
}

const TRasterPiece* TUndoJournal::FindTile(int index, TRasterTrack track, int tile) const
{
    // A size change keeps every tile, so the search never passes a raster of another size.
    for (int i = std::min(index, Count() - 1); i >= 0; --i)
        if (const TRasterPiece* piece = Piece(i, track))
            if (piece->KeepsEveryTile() || piece->Tile(tile)) return piece;
    return nullptr;
}

void TUndoJournal::StoreRaster(TRasterTrack track, const TBitmap32& bitmap)
{
    // Nothing is kept before the first step exists.
    if (FIndex < 0) return;
    TUndoStep& step = *FSteps[std::size_t(FIndex)];
    auto piece = std::make_unique<TRasterPiece>();
    piece->Width = bitmap.Width();
    piece->Height = bitmap.Height();
    const TRasterPiece* before = SizePiece(FIndex - 1, track);
    // A whole copy is kept when no earlier step has this track or its size differs; the piece then
    // shares the bitmap's pixels instead of holding tiles.
    const bool whole = !before || before->Width != piece->Width || before->Height != piece->Height;
    // The raster kept in the same step: equal tiles of the adjustment base share its memory.
    const TRasterPiece* sibling = track == TRasterTrack::AdjustBase ? step.Raster.get() : nullptr;
    // Sharing with the raster piece needs the same size, since tile indices depend on the grid.
    if (sibling && (sibling->Width != piece->Width || sibling->Height != piece->Height))
        sibling = nullptr;
    const int count = whole ? 0 : GridOf(piece->Width, piece->Height).Count();
    if (whole) piece->Whole.ShareFrom(bitmap);
    for (int t = 0; t < count; ++t) {
        const TTileArea area = AreaOf(t, piece->Width, piece->Height);
        const TRasterPiece* old = FindTile(FIndex - 1, track, t);
        // A tile equal to the newest earlier copy is skipped; restoring then finds that earlier
        // copy.
        if (old && TileEquals(bitmap, area, KeptTile(*old, t, area))) continue;
        const QByteArray* shared = sibling ? sibling->Tile(t) : nullptr;
        // An equal tile of this step's raster piece is stored as that same QByteArray, sharing its
        // buffer instead of making a copy.
        if (shared && TileEquals(bitmap, area, KeptTile(*sibling, t, area)))
            piece->Tiles.emplace_back(t, *shared);
        else
            piece->Tiles.emplace_back(t, CopyTile(bitmap, area));
    }
    // Assigning replaces any piece kept earlier in the same step for this track.
    if (track == TRasterTrack::Raster)
        step.Raster = std::move(piece);
    else
        step.AdjustBase = std::move(piece);
}

bool TUndoJournal::RestoreRaster(TRasterTrack track, int index, TBitmap32& bitmap,
                                 int shownStep) const
{
    if (index < 0 || index >= Count()) return false;
    const TRasterPiece* size = SizePiece(index, track);
    if (!size) return false;
    if (bitmap.Width() != size->Width || bitmap.Height() != size->Height) {
        bitmap.SetSize(size->Width, size->Height);
        // After a resize the bitmap no longer shows any step, so every tile is pasted.
        shownStep = -1;
    }
    const int count = GridOf(size->Width, size->Height).Count();
    std::vector<int> tiles;
    if (shownStep < 0 || shownStep >= Count()) {
        tiles.resize(std::size_t(count));
        for (int t = 0; t < count; ++t)
            tiles[std::size_t(t)] = t;
    } else {
        // Only tiles kept by the steps between the shown one and the wanted one can differ.
        std::set<int> changed;
        bool all = false;
        // The scan skips the lower of the two steps, in either direction: moving from 5 back to 2
        // looks at steps 3 to 5.
        for (int i = std::min(shownStep, index) + 1; i <= std::max(shownStep, index); ++i)
            if (const TRasterPiece* piece = Piece(i, track)) {
                all = all || piece->KeepsEveryTile();
                for (const auto& entry : piece->Tiles)
                    changed.insert(entry.first);
            }
        if (all)
            for (int t = 0; t < count; ++t)
                changed.insert(t);
        tiles.assign(changed.begin(), changed.end());
    }
    for (int t : tiles) {
        // Indices taken from pieces with a larger grid are skipped.
        if (t >= count) continue;
        const TTileArea area = AreaOf(t, size->Width, size->Height);
        // A tile that no step keeps is left as the bitmap has it.
        if (const TRasterPiece* piece = FindTile(index, track, t))
            PasteTile(bitmap, area, KeptTile(*piece, t, area));
    }
    return true;
}

std::shared_ptr<const TBitmap32> TUndoJournal::FindPicture(int index, int id) const
{
    for (int i = std::min(index, Count() - 1); i >= 0; --i) {
        const TUndoStep& step = Step(i);
        // The walk ends at the newest step lacking the object, so pictures kept before that gap
        // are not returned.
        if (!step.HasObject(id)) return nullptr;
        const auto it = step.Pictures.find(id);
        if (it != step.Pictures.end()) return it->second;
    }
    return nullptr;
}

std::shared_ptr<const TShapeContent> TUndoJournal::FindContent(int index, int id) const
{
    for (int i = std::min(index, Count() - 1); i >= 0; --i) {
        const TUndoStep& step = Step(i);
        if (!step.HasObject(id)) return nullptr;
        const auto it = step.Contents.find(id);
        if (it != step.Contents.end()) return it->second;
    }
    return nullptr;
}

std::size_t TUndoJournal::ByteSize() const
{
    std::size_t bytes = 0;
    // kept holds buffer addresses already counted, so a tile shared by both tracks, or a whole
    // raster shared across steps, adds its size once.
    std::set<const void*> kept;
    for (const auto& step : FSteps) {
        bytes += sizeof(TUndoStep);
        if (step->Snapshot) {
            // Cells are short texts; an estimate is enough for a budget.
            const TDataTable& t = *step->Snapshot;
            for (int r = 0; r < t.ItemCount(); ++r)
                bytes += 64 + std::size_t(t.Items(r)->ItemCount()) * 40;
            bytes += std::size_t(t.PropCount()) * 40;
        }
        for (const TRasterPiece* piece : {step->Raster.get(), step->AdjustBase.get()}) {
            if (!piece) continue;
            // Pixels shared between pieces (and with the live rasters) are counted once.
            if (piece->KeepsEveryTile() && kept.insert(piece->Whole.Bits()).second)
                bytes += std::size_t(piece->Width) * std::size_t(piece->Height) * 4;
            for (const auto& entry : piece->Tiles)
                if (kept.insert(entry.second.constData()).second)
                    bytes += std::size_t(entry.second.size());
        }
        // Pictures add 4 bytes per pixel for each entry, with no check for pictures shared between
        // steps.
        for (const auto& entry : step->Pictures)
            if (entry.second)
                bytes +=
                    std::size_t(entry.second->Width()) * std::size_t(entry.second->Height()) * 4;
        for (const auto& entry : step->Contents)
            if (entry.second) bytes += entry.second->ByteSize();
    }
    return bytes;
}

void TUndoJournal::Clear()
{
    FSteps.clear();
    // Clearing also puts the index before the first step.
    FIndex = -1;
}
