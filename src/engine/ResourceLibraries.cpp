// Reading resource libraries and content packages into tables with pictures.
#include "engine/ResourceLibraries.h"

#include "engine/LibraryLayout.h"
#include "engine/ZlibBlock.h"
#include "imaging/ImageLoad.h"

#include <QFile>
#include <QIODevice>

#include <exception>

namespace {

// Reads the blocks of the rows one after another from the front of the file.
class TBlockReader {
public:
    // Each Take advances through the blocks in file order, so rows must be read in table order for
    // every row to get its own block.
    explicit TBlockReader(QByteArrayView blocks) : FBlocks(blocks) {}

    // The next size bytes, or false (and nothing consumed) when fewer remain.
    bool Take(qint64 size, QByteArrayView* block)
    {
        // The size is compared with the bytes remaining rather than added to FPos, so a huge size
        // from a cell cannot wrap around.
        if (size < 0 || size > FBlocks.size() - FPos) return false;
        *block = FBlocks.sliced(FPos, qsizetype(size));
        FPos += qsizetype(size);
        return true;
    }

private:
    QByteArrayView FBlocks;
    qsizetype FPos = 0;
};

// A size cell: empty is 0; anything but a whole number is damage.
bool CellSize(const TRow* row, int cell, qint64* size)
{
    // A missing cell reads as empty, which means size 0.
    const QString text =
        cell < row->ItemCount() ? row->Items(cell)->StoredText().trimmed() : QString();
    if (text.isEmpty()) {
        *size = 0;
        return true;
    }
    bool ok = false;
    *size = text.toLongLong(&ok);
    // Text such as "12a" or "-5" fails.
    return ok && *size >= 0;
}

bool CellIsEmpty(const TRow* row, int cell)
{
    // A cell past the row's end counts as empty.
    return cell >= row->ItemCount() || row->Items(cell)->StoredText().isEmpty();
}

std::unique_ptr<TBitmap32> DecodePicture(QByteArrayView bytes)
{
    if (bytes.isEmpty()) return nullptr;
    try {
        bool transparent = false;
        int depth = -1;
        // The transparency and depth results are not used here.
        auto bmp = LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     std::size_t(bytes.size()), transparent, depth);
        // An empty bitmap counts as no picture, just like a null one.
        if (bmp && bmp->Empty()) return nullptr;
        return bmp;
    } catch (const std::exception&) {
        return nullptr; // an undecodable picture leaves the row without it
    }
}

std::unique_ptr<TBitmap32> DecodeCompressed(QByteArrayView bytes, bool* damaged)
{
    // Only a failed inflate marks the row damaged. An inflated block that does not decode merely
    // leaves the row without a picture.
    const auto inflated = InflateZlib(bytes);
    if (!inflated) {
        *damaged = true;
        return nullptr;
    }
    return DecodePicture(*inflated);
}

TRowPictures& PicturesOf(TRow* row)
{
    // The row's IData holder owns the bitmaps, and the row's Data pointers refer to them. It is
    // created on first use and assumed to be a TRowPictures when already set.
    auto holder = std::static_pointer_cast<TRowPictures>(row->IData());
    if (!holder) {
        holder = std::make_shared<TRowPictures>();
        row->SetIData(holder);
    }
    return *holder;
}

void AttachData(TRow* row, std::unique_ptr<TBitmap32> bmp)
{
    // A null bitmap leaves the row and its holder untouched.
    if (!bmp) return;
    // The pointer is taken before the move, and it stays valid once the holder owns the bitmap.
    row->SetData(bmp.get());
    PicturesOf(row).Data = std::move(bmp);
}

void AttachData2(TRow* row, std::unique_ptr<TBitmap32> bmp)
{
    if (!bmp) return;
    row->SetData2(bmp.get());
    PicturesOf(row).Data2 = std::move(bmp);
}

void AttachData3(TRow* row, std::unique_ptr<TBitmap32> bmp)
{
    if (!bmp) return;
    row->SetData3(bmp.get());
    PicturesOf(row).Data3 = std::move(bmp);
}

// One row of a library: blocks per kind. False when the file is damaged at this row.
bool ReadLibraryRow(TRow* row, TBlockReader& reader, TResourceLibraryKind kind)
{
    // A nameless row takes no bytes, so the reader stays aligned with the next row's blocks.
    if (CellIsEmpty(row, LibraryCellName)) return true; // rows without a name have no blocks
    qint64 size1 = 0, size2 = 0;
    if (!CellSize(row, LibraryCellSize1, &size1)) return false;
    // Patterns have a single block, so their second size cell is never read.
    if (kind != rlPatterns && !CellSize(row, LibraryCellSize2, &size2)) return false;
    QByteArrayView block1, block2;
    if (!reader.Take(size1, &block1)) return false;
    bool damaged = false;
    switch (kind) {
    case rlEffects:
        AttachData2(row, DecodeCompressed(block1, &damaged));
        break;
    case rlPatterns:
        AttachData(row, DecodeCompressed(block1, &damaged));
        break;
    case rlBrushes:
        AttachData(row, DecodeCompressed(block1, &damaged));
        break;
    }
    // A block 1 of size 0 is never counted as damage, whatever inflating an empty block reports.
    if (size1 == 0) damaged = false; // no block 1: a row with nothing to decode
    // Block 2 is not taken for patterns, for a damaged block 1, or when its size is 0.
    if (damaged || kind == rlPatterns || size2 == 0) return !damaged;
    if (!reader.Take(size2, &block2)) return false;
    // An effect's block 2 is compressed. A brush's block 2 is a plain picture, the tip, which is
    // set to draw by blending.
    if (kind == rlEffects) {
        AttachData3(row, DecodeCompressed(block2, &damaged));
    } else {
        auto tip = DecodePicture(block2);
        if (tip) tip->SetDrawMode(dmBlend);
        AttachData2(row, std::move(tip));
    }
    return !damaged;
}

bool ReadPackageRow(TRow* row, TBlockReader& reader, TContentPackageKind kind)
{
    bool damaged = false;
    QByteArrayView block;
    qint64 size1 = 0;
    // Picture packages read both size cells before taking any bytes, and nameless rows are not
    // skipped here.
    if (kind == cpPicture) {
        qint64 size2 = 0;
        if (!CellSize(row, LibraryCellSize1, &size1) ||
            !CellSize(row, PicturePackageCellSize2, &size2) || !reader.Take(size1, &block))
            return false;
        // A size 0 block 1 is skipped, but block 2 can still follow it.
        if (size1 > 0) AttachData2(row, DecodeCompressed(block, &damaged));
        if (damaged || size2 == 0) return !damaged;
        if (!reader.Take(size2, &block)) return false;
        AttachData3(row, DecodeCompressed(block, &damaged));
        return !damaged;
    }
    if (CellIsEmpty(row, LibraryCellName)) return true;
    if (!CellSize(row, LibraryCellSize1, &size1) || !reader.Take(size1, &block)) return false;
    if (size1 == 0) return true;
    const auto inflated = InflateZlib(block);
    if (!inflated) return false;
    // An image package's picture that fails to decode is not counted as damage.
    if (kind == cpImage) {
        AttachData2(row, DecodePicture(*inflated));
        return true;
    }
    // Any other kind inflates into a whole embedded table in the same layout. Its preview is
    // copied into Data2, and the holder owns the table as Data3.
    auto embedded = std::make_unique<TDataTable>();
    const bool sound = LoadEmbeddedTable(*embedded, *inflated);
    if (const TBitmap32* preview = static_cast<TBitmap32*>(embedded->Data()))
        AttachData2(row, std::make_unique<TBitmap32>(*preview));
    row->SetData3(embedded.get());
    PicturesOf(row).Table = std::move(embedded);
    // When the embedded table is damaged, the row still keeps the table as far as it was read.
    return sound;
}

bool ReadFileBytes(const QString& fileName, QByteArray* bytes)
{
    QFile file(fileName);
    // A file larger than the limit is refused before any of it is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLibraryFileBytes) return false;
    *bytes = file.readAll();
    return true;
}

bool LoadLibraryFile(TDataTable& table, const QString& appDir, TResourceLibraryKind kind)
{
    QByteArray bytes;
    if (!ReadFileBytes(ResourceLibraryPath(appDir, kind), &bytes)) return false;
    return LoadResourceLibrary(table, bytes, kind);
}

bool LoadPackageBytes(TDataTable& table, const QByteArray& bytes, TContentPackageKind kind)
{
    TLibraryParts parts;
    // The trailer is the marker's length. Here the marker is only skipped; whether it is present
    // is not checked.
    if (!SplitLibraryBytes(bytes, ContentPackageMarker().size(), &parts)) return false;
    table.Init(parts.TableText);
    TBlockReader reader(parts.Blocks);
    // Reading stops at the first damaged row, and the rows read before it keep their pictures.
    for (int i = 0; i < table.ItemCount(); ++i)
        if (!ReadPackageRow(table.Items(i), reader, kind)) return false;
    return true;
}

} // namespace

QByteArray ContentPackageMarker() { return QByteArrayLiteral("brishka"); }

QString ResourceLibraryPath(const QString& appDir, TResourceLibraryKind kind)
{
    QString dir = appDir;
    // A separator is added only when missing. An empty appDir gives a path relative to the working
    // directory.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    switch (kind) {
    case rlEffects:
        return dir + QStringLiteral("Media/Effects.dat");
    case rlPatterns:
        return dir + QStringLiteral("Media/Pattern.dat");
    case rlBrushes:
        // Brushes fall through to Brush.dat after the switch.
        break;
    }
    return dir + QStringLiteral("Media/Brush.dat");
}

bool LoadEffectStyles(TDataTable& table, const QString& appDir)
{
    return LoadLibraryFile(table, appDir, rlEffects);
}

bool LoadPatterns(TDataTable& table, const QString& appDir)
{
    return LoadLibraryFile(table, appDir, rlPatterns);
}

bool LoadBrushTips(TDataTable& table, const QString& appDir)
{
    return LoadLibraryFile(table, appDir, rlBrushes);
}

bool LoadResourceLibrary(TDataTable& table, const QByteArray& bytes, TResourceLibraryKind kind)
{
    TLibraryParts parts;
    // Libraries have no trailer, so the byte count is their last 4 bytes.
    if (!SplitLibraryBytes(bytes, 0, &parts)) return false;
    table.Init(parts.TableText);
    TBlockReader reader(parts.Blocks);
    for (int i = 0; i < table.ItemCount(); ++i)
        if (!ReadLibraryRow(table.Items(i), reader, kind)) return false;
    return true;
}

bool LoadContentPackage(TDataTable& table, QIODevice& stream, TContentPackageKind kind)
{
    // A seekable stream is rewound to its start, while a sequential one is read from where it
    // stands.
    if (!stream.isSequential() && !stream.seek(0)) return false;
    QByteArray bytes;
    while (!stream.atEnd()) {
        // Reading in 1 MiB chunks lets the limit stop an endless stream before the whole of it is
        // held.
        const QByteArray chunk = stream.read(1 << 20);
        // An empty chunk ends the read even when atEnd is still false.
        if (chunk.isEmpty()) break;
        if (bytes.size() + chunk.size() > kMaxLibraryFileBytes) return false;
        bytes += chunk;
    }
    if (!bytes.endsWith(ContentPackageMarker())) return false;
    return LoadPackageBytes(table, bytes, kind);
}

bool LoadContentPackageFile(TDataTable& table, const QString& fileName, TContentPackageKind kind)
{
    QByteArray bytes;
    if (!ReadFileBytes(fileName, &bytes)) return false;
    return LoadPackageBytes(table, bytes, kind);
}

bool LoadEmbeddedTable(TDataTable& table, const QByteArray& bytes)
{
    TLibraryParts parts;
    if (!SplitLibraryBytes(bytes, 0, &parts)) return false;
    table.Init(parts.TableText);
    TBlockReader reader(parts.Blocks);
    QByteArrayView block;
    for (int i = 0; i < table.ItemCount(); ++i) {
        TRow* row = table.Items(i);
        const QString solid = row->ItemCount() > FrameCellSolid
                                  ? row->Items(FrameCellSolid)->StoredText()
                                  : QString();
        // Rows whose solid cell reads true take no bytes from the reader.
        if (IsTrueCellText(solid)) continue; // solid rings have no block
        qint64 size = 0;
        if (!CellSize(row, FrameCellPatternSize, &size) || !reader.Take(size, &block)) return false;
        bool damaged = false;
        if (size > 0) AttachData(row, DecodeCompressed(block, &damaged));
        if (damaged) return false;
    }
    // The preview block comes after every row's block, and its size sits in the property row.
    qint64 previewSize = 0;
    const TRow* props = table.PropertyRow();
    if (!CellSize(props, FramePropPreviewSize, &previewSize)) return false;
    if (previewSize == 0) return true;
    if (!reader.Take(previewSize, &block)) return false;
    bool damaged = false;
    auto preview = DecodeCompressed(block, &damaged);
    if (preview) {
        // The table's Data points at the preview, which the property row's holder owns.
        table.SetData(preview.get());
        auto holder = std::make_shared<TRowPictures>();
        holder->Data = std::move(preview);
        table.PropertyRow()->SetIData(holder);
    }
    return !damaged;
}
