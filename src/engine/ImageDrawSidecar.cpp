// Opening a document kept in a sidecar or in memory: the stored tables and pictures replace
// the new document made from the picture, but only when they were read whole.
#include "engine/AdjustCells.h"
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/SidecarReader.h"
#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "shapes/ImageText.h"
#include "shapes/RowCells.h"

#include <QFile>
#include <QFileInfo>

using namespace DocumentCells;

namespace {

// Sidecars hold a few full pictures; far beyond that a file is not one of ours.
constexpr qint64 kMaxSidecarBytes = qint64(6) << 30;

// True when the two cells record the file of this stamp.
bool RecordsFile(const TRow& props, int sizeCell, int checksumCell, const TFileStamp& stamp)
{
    return stamp.Exists && CellText(props, sizeCell) == QString::number(stamp.Size) &&
           CellText(props, checksumCell) == QString::number(stamp.Checksum);
}

} // namespace

void TImageDraw::OpenStoredDocument(const TImageDrawSource& source)
{
    const bool hasFile = !source.ImageFile.isEmpty() && QFileInfo(source.ImageFile).isFile();
    TReadDocument document;
    if (ReadDocumentBytes(*source.Document, true, document) != TDocumentReadResult::Read) {
        // A damaged stash falls back to the picture itself.
        if (hasFile)
            OpenPictureFile(source);
        else
            OpenBlankCanvas(source);
        return;
    }
    if (hasFile) {
        FFileType = GetImageFormatByExt(source.ImageFile);
        FProfile = source.ImageFile + QStringLiteral(".vexa");
        FPictureStamp = StampOfFile(source.ImageFile);
        FSidecarStamp = StampOfFile(FProfile);
    }
    if (!document.OriginalFileBytes.isEmpty()) {
        bool transparent = false;
        int depth = -1;
        try {
            const QByteArray& bytes = document.OriginalFileBytes;
            auto original = LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              std::size_t(bytes.size()), transparent, depth);
            if (original) document.Original = std::move(*original);
        } catch (const EImageLoadError&) {
            document.Original = document.Raster;
        }
        FOriBmpFileMS = document.OriginalFileBytes;
    }
    ApplyReadDocument(document);
    FChanged = true;
}

void TImageDraw::ReadSidecar(const TImageDrawSource& source)
{
    // Whatever becomes of it, a sidecar that was not applied is never written over.
    FSidecarState = TSidecarState::Damaged;
    FNotSaveDataFile = true;
    QFile file(FProfile);
    if (file.size() > kMaxSidecarBytes || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    FSidecarStamp = StampOfBytes(bytes);
    TReadDocument document;
    const TDocumentReadResult result = ReadDocumentBytes(bytes, false, document);
    if (result == TDocumentReadResult::Newer) FSidecarState = TSidecarState::Newer;
    if (result == TDocumentReadResult::TooLarge) FSidecarState = TSidecarState::TooLarge;
    if (result != TDocumentReadResult::Read) return;

    // A picture changed by another program since the sidecar was written opens as it is now,
    // unless the caller asks for the sidecar anyway. So does the picture a save replaced when
    // that save was cut short after the sidecar: applying the sidecar then rebuilds the
    // picture, and the document differs from the file until it is saved.
    const TRow& props = *document.Table->PropertyRow();
    bool rebuilt = false;
    if (!CellText(props, propPictureSize).isEmpty() && FPictureStamp.Exists &&
        !RecordsFile(props, propPictureSize, propPictureChecksum, FPictureStamp)) {
        const bool interrupted =
            RecordsFile(props, propPreviousPictureSize, propPreviousPictureChecksum, FPictureStamp);
        if (!source.ApplyStaleSidecar) {
            FSidecarState = interrupted ? TSidecarState::Interrupted : TSidecarState::Stale;
            return;
        }
        rebuilt = interrupted;
    }
    if (!document.OriginalFileBytes.isEmpty()) {
        // The original is most often the picture file as it is: already decoded.
        if (document.OriginalFileBytes == FOriBmpFileMS) {
            document.Original = std::move(FSrcBmp);
        } else {
            bool transparent = false;
            int depth = -1;
            try {
                const QByteArray& original = document.OriginalFileBytes;
                auto decoded =
                    LoadImageFromData(reinterpret_cast<const std::uint8_t*>(original.data()),
                                      std::size_t(original.size()), transparent, depth);
                if (!decoded) return;
                document.Original = std::move(*decoded);
            } catch (const EImageLoadError&) {
                return;
            }
        }
        FOriBmpFileMS = document.OriginalFileBytes;
    } else {
        FOriBmpFileMS.clear();
    }
    ApplyReadDocument(document);
    FSidecarState = TSidecarState::Applied;
    FNotSaveDataFile = false;
    if (rebuilt) FChanged = true;
}

void TImageDraw::ApplyReadDocument(TReadDocument& document)
{
    FreeShapes();
    FDT = std::move(document.Table);
    if (FDT->PropCount() < kPropCount) FDT->SetPropCount(kPropCount);
    FSelectionDT = std::move(document.Selections);
    FSrcBmp = std::move(document.Raster);
    FOriBmp = std::move(document.Original);
    FOriBmpThumbChanged = true;
    BuildShapesFromRows();
    if (document.Version < kSidecarVersion) UpgradeTextPoints();
    FRowPictures.clear();
    for (auto& [rowIndex, picture] : document.Pictures) {
        TRow* row = FDT->Items(rowIndex);
        if (TImgShape* shape = ShapeOfRow(row))
            shape->SetOwnPicture(picture);
        else
            FRowPictures[CellInt(*row, colShapeId)] = std::move(picture);
    }
    // A selection is never kept between sessions: its region is not stored.
    for (int i = FDT->ItemCount() - 1; i >= 0; --i)
        if ((CellInt(*FDT->Items(i), colShapeKind) & 0x7F) == shSelection) DeleteRowAt(i);
    SetAdjustAmounts(ReadAdjustCells(*FDT->PropertyRow()));
}

void TImageDraw::UpgradeTextPoints()
{
    // Before version 13 callouts kept their points relative to the frame. The row is
    // written again at once, so rebuilding from it (undo) finds the points as they are now.
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        auto* text = dynamic_cast<TImgText*>(ShapeOfRow(row));
        if (!text) continue;
        text->UpgradePoints();
        text->WriteToRow(*row);
    }
}
