// The strip of open pictures in the main window: its place under the view, its requests, and
// the thumbnails of its tiles (the current document's from the engine, the others' from
// their files on the worker).
#include "app/MainWindow.h"

#include "app/ThumbnailWorker.h"
#include "app/panels/OpenFilePreview.h"
#include "app/panels/OpenFileStrip.h"
#include "engine/ImageDraw.h"

#include <QFileInfo>

void TfrmZorozOvarav::BuildOpenFileStrip(QWidget* parent)
{
    pnlOpenFile = new TOpenFileStrip(FOpenFiles, parent);
    connect(pnlOpenFile, &TOpenFileStrip::tilePressed, this,
            [this](int index) { SwitchToDocument(index); });
    connect(pnlOpenFile, &TOpenFileStrip::closeRequested, this,
            [this](int index, bool deleteFile) { CloseDocument(index, deleteFile); });
    connect(pnlOpenFile, &TOpenFileStrip::moveRequested, this, [this](int from, int to) {
        FOpenFiles.Move(from, to);
        OpenFilesChanged();
    });
    FOpenFileThumbs = std::make_unique<TThumbnailWorker>(
        [this]() -> std::optional<TThumbJob> {
            // The first entry without a thumbnail that only its file can give.
            for (int i = 0; i < FOpenFiles.Count(); ++i) {
                TOpenFileEntry& entry = FOpenFiles.At(i);
                if (!entry.Thumb.isNull() || entry.Untitled || !entry.Stream.isEmpty() ||
                    entry.ThumbKey != 0)
                    continue;
                entry.ThumbKey = ++FLastThumbKey;
                return TThumbJob{entry.ThumbKey, entry.Path,
                                 QSize(TfrmOpenFile::kPictureWidth, TfrmOpenFile::kPictureHeight)};
            }
            return std::nullopt;
        },
        [this](const TThumbResult& result) { TakeOpenFileThumb(result); });
}

void TfrmZorozOvarav::TakeOpenFileThumb(const TThumbResult& result)
{
    for (int i = 0; i < FOpenFiles.Count(); ++i) {
        TOpenFileEntry& entry = FOpenFiles.At(i);
        // A thumbnail asked for an entry that was closed, or replaced meanwhile, is dropped.
        if (entry.ThumbKey != result.Key) continue;
        if (entry.Thumb.isNull()) entry.Thumb = result.Thumb;
        entry.TypeText =
            result.Readable ? QFileInfo(entry.Path).suffix().toUpper() : QStringLiteral("-");
        entry.FileSize = result.Readable ? QFileInfo(entry.Path).size() : -1;
        if (result.Readable) entry.PictureSize = result.PictureSize;
        ShowOpenFileChanges();
        return;
    }
}

QImage TfrmZorozOvarav::DocumentThumbnail() const
{
    if (!FImageDraw) return {};
    // The composed picture with its objects, as the view shows it.
    const QImage shown = FViewModel.Bitmap().AsQImage();
    if (shown.isNull()) return {};
    const QSize box(TfrmOpenFile::kPictureWidth, TfrmOpenFile::kPictureHeight);
    if (shown.width() <= box.width() && shown.height() <= box.height()) return shown.copy();
    // Sampled to twice the box, then smoothed: quick on a large picture, and clean.
    return shown.scaled(box * 2, Qt::KeepAspectRatio, Qt::FastTransformation)
        .scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void TfrmZorozOvarav::ShowOpenFileChanges()
{
    if (pnlOpenFile) pnlOpenFile->update();
}

void TfrmZorozOvarav::OpenFilesChanged()
{
    // Written at every change, so a crash loses nothing of the list.
    FOpenFiles.Save();
    if (TOpenFileEntry* current = FOpenFiles.Current(); current && FImageDraw)
        current->Thumb = DocumentThumbnail();
    if (pnlOpenFile) pnlOpenFile->ListChanged();
    if (FOpenFileThumbs) FOpenFileThumbs->WorkAvailable();
}
