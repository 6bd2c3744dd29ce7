/*
 * Reads a document's sidecar bytes, or its in-memory form, backwards from the trailing length. The
 * document table at the end gives the version and the size of every block. The selection block
 * must sit just before it, and the picture blocks must add up exactly to where the selection
 * begins. The object pictures' declared pixels are totalled from their headers before anything is
 * inflated. Then the original, the raster and each object picture are decoded in file order. A
 * later failure can leave some pixels already in out, so only Read means out is whole.
 */
#include "engine/SidecarReader.h"

#include "engine/DocumentCells.h"
#include "engine/SidecarBlocks.h"
#include "imaging/PictureLimits.h"
#include "shapes/EngineTypes.h"
#include "shapes/RowCells.h"

#include <QStringDecoder>

using namespace DocumentCells;

namespace {

const QByteArray kSelectionOpen = QByteArrayLiteral("<Selection>");
const QByteArray kSelectionClose = QByteArrayLiteral("</Selection>");

// Returns false for missing text or when Init throws anything. On false the caller returns
// Damaged, and the table it owns is dropped with it.
bool ParseTable(const std::optional<QString>& text, TDataTable& table)
{
    if (!text) return false;
    try {
        table.Init(*text);
        return true;
    } catch (...) {
        return false;
    }
}

// A row is a picture row when its kind cell, masked to its low seven bits, equals shSmall, so
// higher bits of that cell are ignored here.
bool IsPictureRow(const TRow& row) { return (CellInt(row, colShapeKind) & 0x7F) == shSmall; }

} // namespace

// Integer halving: a limit of 101 pixels gives a budget of 50.
std::uint64_t DocumentObjectPixelBudget() { return std::uint64_t(PicturePixelLimit()) / 2; }

std::optional<QString> DecodeTableText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // When this Qt build has no GB18030 codec, isValid is false and text that is not valid UTF-8
    // is refused.
    QStringDecoder older("GB18030");
    if (older.isValid()) {
        text = older.decode(bytes);
        if (!older.hasError()) return text;
    }
    return std::nullopt;
}

TDocumentReadResult ReadDocumentBytes(QByteArrayView data, bool inMemory, TReadDocument& out)
{
    constexpr auto damaged = TDocumentReadResult::Damaged;
    const qsizetype size = data.size();
    if (size < 4) return damaged;
    const auto* end = reinterpret_cast<const unsigned char*>(data.data()) + size;
    // The last four bytes are read little-endian into a signed value, so bytes 10 00 00 00 give 16
    // and a set top bit gives a negative length.
    const qint64 tableLength =
        qint64(std::int32_t(std::uint32_t(end[-4]) | std::uint32_t(end[-3]) << 8 |
                            std::uint32_t(end[-2]) << 16 | std::uint32_t(end[-1]) << 24));
    // The length must leave room for the four length bytes: a 20-byte input allows at most 16.
    if (tableLength <= 0 || tableLength > size - 4) return damaged;
    const qsizetype tableStart = size - 4 - qsizetype(tableLength);
    auto table = std::make_unique<TDataTable>();
    if (!ParseTable(DecodeTableText(data.sliced(tableStart, qsizetype(tableLength))), *table))
        return damaged;
    const TRow& props = *table->PropertyRow();
    const int version = CellInt(props, propVersion);
    // A version above the reader's is reported as Newer before anything else is checked, so a
    // newer file is not taken for a damaged one.
    if (version > kSidecarVersion) return TDocumentReadResult::Newer;
    if (version < kOldestSidecarVersion) return damaged;

    // The selection table sits just before the document table.
    const qint64 selectionSize = CellInt(props, propSelectionBlockSize);
    // Keeping selectionSize within tableStart keeps selectionStart from going negative.
    if (selectionSize < 0 || selectionSize > tableStart) return damaged;
    const qsizetype selectionStart = tableStart - qsizetype(selectionSize);
    auto selections = std::make_unique<TDataTable>();
    if (selectionSize > 0) {
        const QByteArrayView block = data.sliced(selectionStart, qsizetype(selectionSize));
        // The size check keeps the two tags from overlapping, so the inner slice length below is
        // never negative.
        if (!block.startsWith(kSelectionOpen) || !block.endsWith(kSelectionClose) ||
            block.size() < kSelectionOpen.size() + kSelectionClose.size())
            return damaged;
        const QByteArrayView text = block.sliced(
            kSelectionOpen.size(), block.size() - kSelectionOpen.size() - kSelectionClose.size());
        if (!ParseTable(DecodeTableText(text), *selections)) return damaged;
    }

    // The blocks from the start meet without gaps and end where the selection begins.
    const qint64 originalSize = version >= 11 ? CellInt(props, propOriginalBlockSize) : 0;
    const qint64 rasterSize = CellInt(props, propRasterBlockSize);
    // Version 11 and later must record a non-empty original block. Earlier versions have none,
    // which makes the raster the first block.
    if (originalSize < 0 || (version >= 11 && originalSize == 0) || rasterSize <= 0) return damaged;
    std::vector<std::pair<int, qint64>> pictureSizes;
    qint64 total = originalSize + rasterSize;
    for (int i = 0; i < table->ItemCount(); ++i) {
        const TRow& row = *table->Items(i);
        if (!IsPictureRow(row)) continue;
        // A picture row without a picture has no block.
        const qint64 blockSize = CellInt(row, colPictureBlockSize);
        if (blockSize < 0) return damaged;
        if (blockSize == 0) continue;
        pictureSizes.emplace_back(i, blockSize);
        total += blockSize;
    }
    // Example: original 100, raster 400 and pictures of 50 and 30 sum to 580, which must equal
    // selectionStart exactly. Any gap or overlap refuses the file.
    if (total != selectionStart) return damaged;

    // The objects' pixels (compressed in both forms) are counted from their headers before
    // any block is inflated.
    std::uint64_t objectPixels = 0;
    // Picture blocks follow the original and the raster in row order, the same order take() reads
    // them in later.
    qsizetype pictureAt = qsizetype(originalSize + rasterSize);
    for (const auto& [row, blockSize] : pictureSizes) {
        const std::uint64_t pixels =
            DeclaredBmp32Pixels(data.sliced(pictureAt, qsizetype(blockSize)), true);
        if (pixels == 0) return damaged;
        objectPixels += pixels;
        // The budget is checked after each header, so many small pictures stop the read as soon as
        // their sum passes it.
        if (objectPixels > DocumentObjectPixelBudget()) return TDocumentReadResult::TooLarge;
        pictureAt += qsizetype(blockSize);
    }

    qsizetype at = 0;
    // Slices consecutive blocks from the start. Their lengths were already shown to end at
    // selectionStart, so every slice stays in range.
    auto take = [&](qint64 length) {
        const QByteArrayView block = data.sliced(at, qsizetype(length));
        at += qsizetype(length);
        return block;
    };
    const QByteArrayView originalBlock = take(originalSize);
    const QByteArrayView rasterBlock = take(rasterSize);
    // The in-memory raster is plain BMP; in files it is zlib-compressed.
    if (inMemory ? !DecodeBmp32(rasterBlock, out.Raster) : !InflateBmp32(rasterBlock, out.Raster))
        return damaged;
    if (originalSize > 0) {
        // A non-empty original file name means the block holds the picture file's own bytes, which
        // are kept undecoded.
        if (!CellText(props, propOriginalFileName).isEmpty()) {
            out.OriginalFileBytes = originalBlock.toByteArray();
        } else {
            const bool ok = inMemory ? DecodeBmp32(originalBlock, out.Original)
                                     : InflateBmp32(originalBlock, out.Original);
            if (!ok) return damaged;
            // Older files could keep an original of another size than the raster.
            if (version == 11 && (out.Original.Width() != out.Raster.Width() ||
                                  out.Original.Height() != out.Raster.Height()))
                out.Original = out.Raster;
        }
    } else {
        // Without an original block the original is set from the raster.
        out.Original = out.Raster;
    }
    for (const auto& [row, blockSize] : pictureSizes) {
        TBitmap32 picture;
        // Object pictures are inflated in both forms, matching how their headers were counted
        // above.
        if (!InflateBmp32(take(blockSize), picture)) return damaged;
        out.Pictures.emplace_back(row, std::move(picture));
    }
    // The tables go into out only after every block has decoded.
    out.Table = std::move(table);
    out.Selections = std::move(selections);
    out.Version = version;
    return TDocumentReadResult::Read;
}
