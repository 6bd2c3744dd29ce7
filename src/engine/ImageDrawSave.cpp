// Saving: the sidecar and the picture in its own format, both written out whole through
// QSaveFile before the sidecar, then the picture, replaces its old version, so a failure leaves
// the files as they were and a save cut short leaves at most a sidecar that knows it; the
// in-memory form; exporting the original; the JPEG size estimate and the thumbnail of the
// original.
#include "engine/DocumentCells.h"
#include "engine/FileCommit.h"
#include "engine/ImageDraw.h"
#include "engine/SaveJob.h"
#include "engine/SidecarBlocks.h"
#include "imaging/ImageSave.h"
#include "imaging/JpegSizeEstimate.h"
#include "imaging/Thumbnails.h"
#include "kit/Blend.h"
#include "shapes/RowCells.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace DocumentCells;

namespace {

// Only these four formats get a newly encoded picture file. For any other format, PrepareSaveJob
// reads the file's current bytes instead, and FinishSave reports that the picture cannot be
// written.
bool Writable(TImageFormat format)
{
    return format == ifBmp || format == ifPng || format == ifJpg || format == ifGif;
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& error)
{
    return WriteWholeFile(path, bytes, &error);
}

// Local time to the second, in a fixed text form. AssembleSidecar stores it in the created and
// saved cells.
QString Now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Appends the value low byte first, through an unsigned cast, so 0x01020304 becomes the bytes 04
// 03 02 01 and a negative value keeps its two's-complement bits.
void AppendInt32(QByteArray& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
}

// Joins each item's integer with dots. Items 10 and 250 give "10.250", and an empty row gives an
// empty string.
QString JoinValues(const TRow& row)
{
    QStringList values;
    for (int i = 0; i < row.ItemCount(); ++i)
        values.append(QString::number(CellInt(row, i)));
    return values.join(u'.');
}

// A file that does not exist leaves both cells as empty text rather than zero.
void SetStampCells(TRow& props, int sizeCell, int checksumCell, const TFileStamp& stamp)
{
    SetCellText(props, sizeCell, stamp.Exists ? QString::number(stamp.Size) : QString());
    SetCellText(props, checksumCell, stamp.Exists ? QString::number(stamp.Checksum) : QString());
}

} // namespace

// Draw() runs first so FBitmap holds the current render. With keepAlpha the render is returned
// with its alpha as it is.
TBitmap32 TImageDraw::ComposeForSave(bool keepAlpha)
{
    Draw();
    if (keepAlpha) return *FBitmap;
    // An opaque canvas shows through transparent pixels of the picture.
    TBitmap32 flat(FBitmap->Width(), FBitmap->Height(), FCanvasColor | 0xFF000000u);
    for (int y = 0; y < flat.Height(); ++y)
        BlendLine(FBitmap->ScanLine(y), flat.ScanLine(y), flat.Width());
    return flat;
}

// Gathers the pixels the sidecar needs: the original, the working raster and one picture for each
// small-object row. Encoding into blocks happens afterwards, through pictures.Encode() or the save
// job.
TSidecarPictures TImageDraw::SidecarPictures(bool inMemory) const
{
    TSidecarPictures pictures;
    pictures.InMemory = inMemory;
    // The original: the picture file's own bytes while they are the original, else pixels.
    if (!CellText(*FDT->PropertyRow(), propOriginalFileName).isEmpty() && !FOriBmpFileMS.isEmpty())
        pictures.OriginalFile = FOriBmpFileMS;
    else
        pictures.Original = FOriBmp;
    pictures.Raster = FSrcBmp;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        const TRow& row = *FDT->Items(i);
        // Only the low seven bits of the kind cell are compared, so a higher bit set on a
        // small-object row does not hide it.
        if ((CellInt(row, colShapeKind) & 0x7F) != shSmall) continue;
        const TImgShape* shape = ShapeOfRow(&row);
        const auto kept = FRowPictures.find(CellInt(row, colShapeId));
        // A live object's own picture comes first, then the picture kept for that row's id.
        // Failing both, an empty bitmap is still added, so each small-object row gets an entry
        // tied to its row index.
        const TBitmap32* picture = shape                        ? shape->OwnPicture()
                                   : kept != FRowPictures.end() ? &kept->second
                                                                : nullptr;
        pictures.Pictures.emplace_back(i, picture ? *picture : TBitmap32());
    }
    return pictures;
}

// Byte layout: original block, raster block, each picture block, the selection XML, the table
// text, and last the table length as four bytes. Block sizes go into cells before the table is
// serialized, so the table records the sizes of everything in front of it.
QByteArray TImageDraw::AssembleSidecar(const TSidecarPictures& pictures,
                                       const QByteArray& pictureBytes)
{
    TRow& props = *FDT->PropertyRow();
    // When the original is kept as pixels, the original file name is cleared. ExportGetFilterIndex
    // and ExportOriBmpAs test that name to decide whether the file's own bytes exist.
    if (pictures.OriginalFile.isEmpty()) SetCellText(props, propOriginalFileName, QString());
    SetCellInt(props, propOriginalBlockSize, int(pictures.OriginalBlock.size()));
    SetCellInt(props, propRasterBlockSize, int(pictures.RasterBlock.size()));
    QByteArray out = pictures.OriginalBlock + pictures.RasterBlock;
    // Pictures and their encoded blocks are paired by position, up to the shorter list.
    for (std::size_t k = 0; k < pictures.Pictures.size() && k < pictures.PictureBlocks.size();
         ++k) {
        const int rowIndex = pictures.Pictures[k].first;
        // A row index past the current row count gets no size cell, and its block is not appended.
        if (rowIndex >= FDT->ItemCount()) continue;
        SetCellInt(*FDT->Items(rowIndex), colPictureBlockSize,
                   int(pictures.PictureBlocks[k].size()));
        out += pictures.PictureBlocks[k];
    }
    // The created time is written only on the first save. The saved time changes on every save.
    if (CellText(props, propCreated).isEmpty()) SetCellText(props, propCreated, Now());
    SetCellText(props, propSaved, Now());
    SetCellInt(props, propVersion, kSidecarVersion);
    SetCellText(props, propHorzGuides, JoinValues(*FGuidesRuler->HorzGuides()));
    SetCellText(props, propVertGuides, JoinValues(*FGuidesRuler->VertGuides()));
    SetCellText(props, propRuler, FGuidesRuler->RulerCellText());
    // SaveToStream passes no picture bytes, so the four stamp cells keep their old values.
    if (!pictureBytes.isEmpty()) {
        // FinishSave has just set FPictureStamp to the file now on disk, so the previous cells
        // describe the picture this save replaces.
        SetStampCells(props, propPreviousPictureSize, propPreviousPictureChecksum, FPictureStamp);
        SetStampCells(props, propPictureSize, propPictureChecksum, StampOfBytes(pictureBytes));
    }
    const QByteArray selection =
        "<Selection>" + FSelectionDT->ToString(true).toUtf8() + "</Selection>";
    SetCellInt(props, propSelectionBlockSize, int(selection.size()));
    out += selection;
    // Objects and undo state are written into their rows before the table is turned into text.
    // Otherwise the table would carry stale values.
    WriteShapesToRows();
    WriteUndoStateCells();
    const QByteArray table = FDT->ToString(true).toUtf8();
    out += table;
    AppendInt32(out, std::int32_t(table.size()));
    return out;
}

// On bad_alloc the half-filled job is replaced by one that holds only the error. FinishSave then
// returns that error and writes nothing.
std::unique_ptr<TSaveJob> TImageDraw::PrepareSave()
{
    auto job = std::make_unique<TSaveJob>();
    try {
        PrepareSaveJob(*job);
    } catch (const std::bad_alloc&) {
        job = std::make_unique<TSaveJob>();
        job->Error = QStringLiteral("not enough memory");
    }
    return job;
}

void TImageDraw::PrepareSaveJob(TSaveJob& job)
{
    // An object still being drawn is finished, and lifted selection pixels are put back, before
    // the rows and picture are read.
    if (FShapeCreating) CreateShapeOver(false);
    // A selection puts its lifted pixels back before anything is written.
    if (SelectionExists()) DeleteSelectionCropShape(true);
    WriteShapesToRows();
    job.Format = FFileType;
    job.WritePicture = Writable(FFileType);
    job.WriteSidecar = !FNotSaveDataFile && !FProfile.isEmpty();
    const TRow& props = *FDT->PropertyRow();
    bool keepAlpha = false;
    switch (FFileType) {
    case ifBmp:
        // A BMP bit depth cell that is missing or not positive means 24 bits. Alpha is kept only
        // for a transparent canvas at 32 bits.
        job.Kind = CellInt(props, propBmpBits, 24) > 0 ? CellInt(props, propBmpBits, 24) : 24;
        keepAlpha = FCanvasTransparent && job.Kind == 32;
        break;
    case ifPng:
        job.Kind = FCanvasTransparent ? -1 : 0;
        keepAlpha = FCanvasTransparent;
        break;
    case ifJpg:
        // JPEG quality is taken from the cell (default 9) and clamped to 1..10. GIF leaves Kind as
        // it is.
        job.Kind = std::clamp(CellInt(props, propJpegQuality, 9), 1, 10);
        break;
    case ifGif:
        keepAlpha = FCanvasTransparent;
        break;
    default:
        break;
    }
    if (job.WritePicture) {
        job.Picture = ComposeForSave(keepAlpha);
    } else {
        // The picture stays as it is on disk; the sidecar still records it.
        QFile file(FFileName);
        // If the file cannot be opened, PictureBytes stays empty, so AssembleSidecar writes no
        // stamp cells.
        if (file.open(QIODevice::ReadOnly)) job.PictureBytes = file.readAll();
    }
    if (job.WriteSidecar) job.Sidecar = SidecarPictures(false);
}

TSaveResult TImageDraw::FinishSave(TSaveJob& job)
{
    TSaveResult result;
    result.Error = job.Error;
    if (!job.Error.isEmpty()) return result;
    try {
        if (job.WritePicture) {
            // Bits per pixel recorded: BMP uses its Kind, PNG uses 32 or 24 by canvas
            // transparency, GIF uses 8, and anything else 24.
            const int bits = job.Format == ifBmp   ? job.Kind
                             : job.Format == ifPng ? (FCanvasTransparent ? 32 : 24)
                             : job.Format == ifGif ? 8
                                                   : 24;
            SetCellInt(*FDT->PropertyRow(), propBitsPerPixel, bits);
            FSrcBmpBitsPixelPer = bits;
        }
        // The sidecar replaces its old version first: should the picture then fail, the edits
        // are still kept, and the sidecar records the picture it was written beside (the one
        // on disk now, which this save replaces).
        std::vector<TPendingFile> files;
        // Taken before anything is committed, so the sidecar assembled next records the picture
        // that is still on disk.
        FPictureStamp = StampOfFile(FFileName);
        if (job.WriteSidecar)
            files.push_back({FProfile, AssembleSidecar(job.Sidecar, job.PictureBytes)});
        if (job.WritePicture) files.push_back({FFileName, job.PictureBytes});
        // Committed counts the files replaced in list order. With both files listed, a count of
        // one means only the sidecar was replaced.
        const TCommitResult commit = WriteFilesThenCommit(files);
        result.SidecarWritten = job.WriteSidecar && commit.Committed > 0;
        // The sidecar's stamp is taken from the bytes just written, so ChangedOnDisk does not
        // report this save as an outside change.
        if (result.SidecarWritten) FSidecarStamp = StampOfBytes(files.front().Bytes);
        if (commit.Committed < int(files.size())) {
            result.Error = commit.Error;
            return result;
        }
        // Reached only after a successful commit. For an unwritable format the sidecar may be
        // saved, but Written stays false and the document stays marked changed.
        if (!job.WritePicture) {
            result.Error = QStringLiteral("pictures of this kind cannot be written");
            return result;
        }
        FPictureStamp = StampOfBytes(job.PictureBytes);
        result.Written = true;
        FChanged = false;
        if (OnChanged) OnChanged(this);
    } catch (const std::bad_alloc&) {
        result.Written = false;
        result.Error = QStringLiteral("not enough memory");
    }
    return result;
}

// Runs the three stages in order. Encoding is skipped when preparation already failed, and
// FinishSave passes that error through.
TSaveResult TImageDraw::Save()
{
    std::unique_ptr<TSaveJob> job = PrepareSave();
    if (job->Error.isEmpty()) job->Encode();
    return FinishSave(*job);
}

void TImageDraw::SetSaveTarget(const QString& FileName, TImageFormat format)
{
    const bool elsewhere = FileName != FFileName;
    FFileName = FileName;
    // ifUnknown picks the format from the file name's extension. The sidecar path is always the
    // file name plus ".vexa".
    FFileType = format != ifUnknown ? format : GetImageFormatByExt(FileName);
    FProfile = FileName + QStringLiteral(".vexa");
    // A new target is taken as it is now: the user chose it.
    if (elsewhere) {
        FPictureStamp = StampOfFile(FileName);
        FSidecarStamp = StampOfFile(FProfile);
    }
}

// Re-reads the sidecar's stamp, so a sidecar already found removed is not reported again by
// ChangedOnDisk.
void TImageDraw::ForgetRemovedSidecar()
{
    if (!FProfile.isEmpty()) FSidecarStamp = StampOfFile(FProfile);
}

// Without a file name, both flags stay false. The sidecar is compared only while sidecars are
// being written.
TDiskChanges TImageDraw::ChangedOnDisk() const
{
    TDiskChanges changes;
    if (FFileName.isEmpty()) return changes;
    changes.Picture = StampOfFile(FFileName) != FPictureStamp;
    changes.Sidecar =
        !FNotSaveDataFile && !FProfile.isEmpty() && StampOfFile(FProfile) != FSidecarStamp;
    return changes;
}

TSaveResult TImageDraw::SaveAs(const QString& FileName, TImageFormat format)
{
    SetSaveTarget(FileName, format);
    return Save();
}

// Returns the whole sidecar in memory, with pictures encoded here, and returns an empty array on
// bad_alloc. No picture bytes are passed, so no stamp cells change.
QByteArray TImageDraw::SaveToStream()
{
    try {
        TSidecarPictures pictures = SidecarPictures(true);
        pictures.Encode();
        return AssembleSidecar(pictures, QByteArray());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool TImageDraw::ExportOriBmpAs(const QString& FileName, QString* error)
{
    TImageFormat format = GetImageFormatByExt(FileName);
    // Any extension other than BMP, PNG or JPEG is exported as GIF.
    if (format != ifBmp && format != ifPng && format != ifJpg) format = ifGif;
    const QString originalName =
        UnescapeCellText(CellText(*FDT->PropertyRow(), propOriginalFileName));
    QString reason;
    bool ok = false;
    // The stored bytes are copied only when the original's name has the same format as the target.
    // Otherwise the original's pixels are encoded.
    if (!originalName.isEmpty() && !FOriBmpFileMS.isEmpty() &&
        GetImageFormatByExt(originalName) == format) {
        // The original file's own bytes, exactly.
        ok = WriteWhole(FileName, FOriBmpFileMS, reason);
    } else {
        // JPEG uses kind 10 (the top of the quality range used in PrepareSaveJob), BMP uses 24
        // bits, and PNG or GIF use 0.
        const int kind = format == ifJpg ? 10 : format == ifBmp ? 24 : 0;
        ok = SaveBitmap32ToFile(FOriBmp, FileName, format, kind, &reason);
    }
    if (!ok && error) *error = reason;
    return ok;
}

int TImageDraw::ExportGetFilterIndex() const
{
    const QString originalName =
        UnescapeCellText(CellText(*FDT->PropertyRow(), propOriginalFileName));
    // Without the original file's own bytes, the result is 1. A JPEG original also gives 1 through
    // the default case.
    if (originalName.isEmpty() || FOriBmpFileMS.isEmpty()) return 1;
    switch (GetImageFormatByExt(originalName)) {
    case ifBmp:
        return 4;
    case ifPng:
        return 2;
    case ifGif:
        return 3;
    default:
        return 1;
    }
}

// Quality here is clamped to 1..100, a different range from the 1..10 JPEG cell used when saving.
qint64 TImageDraw::CalcJpgFileSize(int Quality)
{
    Draw();
    const TBitmap32& shown = *FBitmap;
    // The file holds the picture over white, as saving flattens it.
    return EstimateJpegFileSize(shown.Width(), shown.Height(), std::clamp(Quality, 1, 100),
                                [&shown](int y, TColor32* row) {
                                    // Each row starts as opaque white and the render is blended
                                    // over it, so transparent pixels estimate as white.
                                    std::fill(row, row + shown.Width(), 0xFFFFFFFFu);
                                    BlendLine(shown.ScanLine(y), row, shown.Width());
                                });
}

