// Saving: the sidecar first, then the picture in its own format, each through QSaveFile so a
// failure leaves the files as they were; the in-memory form; exporting the original; the
// JPEG size estimate and the thumbnail of the original.
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/SidecarBlocks.h"
#include "imaging/ImageSave.h"
#include "imaging/Thumbnails.h"
#include "kit/Blend.h"
#include "shapes/RowCells.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zlib.h>

using namespace DocumentCells;

namespace {

bool Writable(TImageFormat format)
{
    return format == ifBmp || format == ifPng || format == ifJpg || format == ifGif;
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& error)
{
    return WriteWholeFile(path, bytes, &error);
}

QString Now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void AppendInt32(QByteArray& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
}

QString JoinValues(const TRow& row)
{
    QStringList values;
    for (int i = 0; i < row.ItemCount(); ++i)
        values.append(QString::number(CellInt(row, i)));
    return values.join(u'.');
}

quint32 Checksum(const QByteArray& bytes)
{
    return quint32(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), std::size_t(bytes.size())));
}

} // namespace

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

QByteArray TImageDraw::BuildSidecar(bool inMemory, const QByteArray& pictureBytes)
{
    TRow& props = *FDT->PropertyRow();
    QByteArray out;
    // The original: the picture file's own bytes while they are the original, else pixels.
    QByteArray block;
    if (!CellText(props, propOriginalFileName).isEmpty() && !FOriBmpFileMS.isEmpty()) {
        block = FOriBmpFileMS;
    } else {
        SetCellText(props, propOriginalFileName, QString());
        block = inMemory ? EncodeBmp32(FOriBmp) : DeflateBmp32(FOriBmp);
    }
    SetCellInt(props, propOriginalBlockSize, int(block.size()));
    out += block;
    block = inMemory ? EncodeBmp32(FSrcBmp) : DeflateBmp32(FSrcBmp);
    SetCellInt(props, propRasterBlockSize, int(block.size()));
    out += block;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow& row = *FDT->Items(i);
        if ((CellInt(row, colShapeKind) & 0x7F) != shSmall) continue;
        const TImgShape* shape = ShapeOfRow(&row);
        const auto kept = FRowPictures.find(CellInt(row, colShapeId));
        const TBitmap32* picture = shape                        ? shape->OwnPicture()
                                   : kept != FRowPictures.end() ? &kept->second
                                                                : nullptr;
        block = picture ? DeflateBmp32(*picture) : QByteArray();
        SetCellInt(row, colPictureBlockSize, int(block.size()));
        out += block;
    }
    if (CellText(props, propCreated).isEmpty()) SetCellText(props, propCreated, Now());
    SetCellText(props, propSaved, Now());
    SetCellInt(props, propVersion, kSidecarVersion);
    SetCellText(props, propHorzGuides, JoinValues(*FHorzGuidesRow));
    SetCellText(props, propVertGuides, JoinValues(*FVertGuidesRow));
    SetCellText(props, propRuler, RulerCellText());
    if (!pictureBytes.isEmpty()) {
        SetCellText(props, propPictureSize, QString::number(pictureBytes.size()));
        SetCellText(props, propPictureChecksum, QString::number(Checksum(pictureBytes)));
    }
    block = "<Selection>" + FSelectionDT->ToString(true).toUtf8() + "</Selection>";
    SetCellInt(props, propSelectionBlockSize, int(block.size()));
    out += block;
    WriteShapesToRows();
    WriteUndoStateCells();
    const QByteArray table = FDT->ToString(true).toUtf8();
    out += table;
    AppendInt32(out, std::int32_t(table.size()));
    return out;
}

TSaveResult TImageDraw::Save()
{
    TSaveResult result;
    try {
        if (FShapeCreating) CreateShapeOver(false);
        // A selection puts its lifted pixels back before anything is written.
        if (SelectionExists()) DeleteSelectionCropShape(true);
        TRow& props = *FDT->PropertyRow();
        const bool writable = Writable(FFileType);
        int bits = 24;
        int kind = 0;
        bool keepAlpha = false;
        switch (FFileType) {
        case ifBmp:
            bits = CellInt(props, propBmpBits, 24);
            if (bits <= 0) bits = 24;
            kind = bits;
            keepAlpha = FCanvasTransparent && bits == 32;
            break;
        case ifPng:
            bits = FCanvasTransparent ? 32 : 24;
            kind = FCanvasTransparent ? -1 : 0;
            keepAlpha = FCanvasTransparent;
            break;
        case ifJpg:
            kind = std::clamp(CellInt(props, propJpegQuality, 9), 1, 10);
            break;
        case ifGif:
            bits = 8;
            keepAlpha = FCanvasTransparent;
            break;
        default:
            break;
        }
        QByteArray picture;
        if (writable) {
            if (!EncodeBitmap32(ComposeForSave(keepAlpha), FFileType, kind, picture, &result.Error))
                return result;
            SetCellInt(props, propBitsPerPixel, bits);
            FSrcBmpBitsPixelPer = bits;
        } else {
            // The picture stays as it is on disk; the sidecar still records it.
            QFile file(FFileName);
            if (file.open(QIODevice::ReadOnly)) picture = file.readAll();
        }
        if (!FNotSaveDataFile && !FProfile.isEmpty()) {
            if (!WriteWhole(FProfile, BuildSidecar(false, picture), result.Error)) return result;
            result.SidecarWritten = true;
        }
        if (!writable) {
            result.Error = QStringLiteral("pictures of this kind cannot be written");
            return result;
        }
        if (!WriteWhole(FFileName, picture, result.Error)) return result;
        result.Written = true;
        FChanged = false;
        if (OnChanged) OnChanged(this);
    } catch (const std::bad_alloc&) {
        result.Written = false;
        result.Error = QStringLiteral("not enough memory");
    }
    return result;
}

TSaveResult TImageDraw::SaveAs(const QString& FileName, TImageFormat format)
{
    FFileName = FileName;
    FFileType = format != ifUnknown ? format : GetImageFormatByExt(FileName);
    FProfile = FileName + QStringLiteral(".vexa");
    return Save();
}

QByteArray TImageDraw::SaveToStream()
{
    try {
        return BuildSidecar(true, QByteArray());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool TImageDraw::ExportOriBmpAs(const QString& FileName, QString* error)
{
    TImageFormat format = GetImageFormatByExt(FileName);
    if (format != ifBmp && format != ifPng && format != ifJpg) format = ifGif;
    const QString originalName =
        UnescapeCellText(CellText(*FDT->PropertyRow(), propOriginalFileName));
    QString reason;
    bool ok = false;
    if (!originalName.isEmpty() && !FOriBmpFileMS.isEmpty() &&
        GetImageFormatByExt(originalName) == format) {
        // The original file's own bytes, exactly.
        ok = WriteWhole(FileName, FOriBmpFileMS, reason);
    } else {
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

qint64 TImageDraw::CalcJpgFileSize(int Quality)
{
    Draw();
    TBitmap32 flat(FBitmap->Width(), FBitmap->Height(), 0xFFFFFFFFu);
    for (int y = 0; y < flat.Height(); ++y)
        BlendLine(FBitmap->ScanLine(y), flat.ScanLine(y), flat.Width());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!SaveBmpAsJpgToStream(flat, std::clamp(Quality, 0, 100), buffer)) return 0;
    return buffer.size();
}

void TImageDraw::MakeThumbOfOriBmp(int ThumbWidth, int ThumbHeight)
{
    if (!FOriBmpThumbChanged) return;
    MakeThumbOfBitmap(FOriBmp, FOriBmpThumb, ThumbWidth, ThumbHeight);
    FOriBmpThumbChanged = false;
}
