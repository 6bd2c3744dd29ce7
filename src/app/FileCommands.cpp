// File commands of the main window: saving, printing, and pictures from other programs and
// drops. Opening, switching and closing documents are in OpenFiles.cpp.
#include "app/MainWindow.h"

#include "app/BackgroundWork.h"
#include "app/PictureFileLoad.h"
#include "app/PrintCommand.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "appcore/CallerNotice.h"
#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"
#include "dialogs/DialogExec.h"
#include "dialogs/JpgOptionForm.h"
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/SaveJob.h"
#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/PictureLimits.h"
#include "lang/Texts.h"
#include "shapes/RowCells.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <new>

namespace {

// Extensions (with the dot, in this letter case) that dropping opens.
const QString DropExtensions =
    QStringLiteral("*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.ico;*.wmf;*.emf;");

// "<name> (2).<ext>" beside the picture, or the first higher number that names no picture
// and no sidecar yet.
QString FreeCopyName(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate =
            info.dir().filePath(info.completeBaseName() + QStringLiteral(" (%1)").arg(n) + suffix);
        if (!QFileInfo::exists(candidate) &&
            !QFileInfo::exists(candidate + QStringLiteral(".vexa")))
            return candidate;
    }
}

bool Writable(TImageFormat format)
{
    return format == ifBmp || format == ifPng || format == ifJpg || format == ifGif;
}

TImageFormat FilterFormat(int filterIndex)
{
    switch (filterIndex) {
    case 2:
        return ifPng;
    case 3:
        return ifGif;
    case 4:
        return ifBmp;
    default:
        return ifJpg;
    }
}

} // namespace

bool TfrmZorozOvarav::ChooseJpegQuality()
{
    TRow& props = *FImageDraw->DT()->PropertyRow();
    if (ConfigBool(ConfigCells::HideJpegOptions)) {
        SetCellInt(props, DocumentCells::propJpegQuality, 9);
        return true;
    }
    if (CellBool(props, DocumentCells::propSaveWithoutAsking)) return true;
    TImageDraw& engine = *FImageDraw;
    TfrmJpgOption dialog([&engine](int quality) { return engine.CalcJpgFileSize(quality); },
                         CellInt(props, DocumentCells::propJpegQuality), this);
    if (ExecDialog(dialog) != QDialog::Accepted) return false;
    SetCellInt(props, DocumentCells::propJpegQuality, dialog.QualityKind());
    SetCellBool(props, DocumentCells::propSaveWithoutAsking, dialog.SameOnNext());
    return true;
}

bool TfrmZorozOvarav::WritePicture(const QString& path, TImageFormat format, int bmpBits)
{
    if (format == ifJpg && !ChooseJpegQuality()) return false;
    SetCellInt(*FImageDraw->DT()->PropertyRow(), 22, bmpBits);

    // The picture and the sidecar with every object go through the engine; encoding a large
    // picture takes a while, so it runs beside the window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Hot keys, open requests and quit signals still arrive while the picture is encoded: they
    // wait until the engine is done with this save.
    FSaving = true;
    const auto saved = qScopeGuard([this] { FSaving = false; });
    FImageDraw->SetSaveTarget(path, format);
    std::unique_ptr<TSaveJob> job = FImageDraw->PrepareSave();
    if (job->Error.isEmpty())
        RunWhileResponsive(this, LangText(Txt::SavingPicture), [&job] { job->Encode(); });
    const TSaveResult result = FImageDraw->FinishSave(*job);
    QApplication::restoreOverrideCursor();
    if (!result.Written) {
        // The document stays changed, and the user is told why.
        ShowInfo(this, result.Error.isEmpty() ? LangText(Txt::SaveFailed)
                                              : LangText(Txt::SaveFailed) + u'\n' + result.Error);
        return false;
    }
    if (ConfigBool(ConfigCells::NoSidecar)) OfferToTrashOldSidecar(path);
    return true;
}

bool TfrmZorozOvarav::Save()
{
    if (!FImageDraw) return false;
    EndEffectDrawing(false);
    // A new picture, or one whose file vanished while another was edited, needs a name.
    if (FUntitled || (FOpenFiles.Current() && FOpenFiles.Current()->MustSaveAs)) return SaveAs();
    // The file already holds the picture as it is: writing it again would only encode it
    // once more (and lose quality again for a JPEG).
    if (!FImageDraw->Changed()) return true;
    if (!Writable(FFileFormat))
        return Ask(this, LangText(Txt::AskSaveAsOtherKind), false) == TAnswer::Yes && SaveAs();
    if (FPictureDamaged) {
        // The file may still hold more than could be read: replace it only when asked to.
        switch (Ask(this, LangText(Txt::AskReplaceDamagedPicture), true, true)) {
        case TAnswer::Yes:
            break;
        case TAnswer::No:
            return SaveAs();
        case TAnswer::Cancel:
            return false;
        }
    }
    // A BMP keeps the picture's depth when known.
    const int bits = FImageDraw->SrcBmpBitsPixelPer() > 0 ? FImageDraw->SrcBmpBitsPixelPer() : 24;
    // Another program wrote the picture or its edits since this document read or last wrote
    // them: this version is kept as a copy beside them, written over them, or not saved.
    if (FImageDraw->ChangedOnDisk().Any()) {
        switch (Ask(this, LangText(Txt::AskKeepCopyOfChanged).arg(QFileInfo(FFileName).fileName()),
                    true)) {
        case TAnswer::Yes: {
            const QString copy = FreeCopyName(FFileName);
            if (!WritePicture(copy, FFileFormat, bits)) return false;
            TakeSavedName(copy);
            return true;
        }
        case TAnswer::No:
            break;
        case TAnswer::Cancel:
            return false;
        }
    }
    if (!WritePicture(FFileName, FFileFormat, bits)) return false;
    FPictureDamaged = false;
    if (TOpenFileEntry* current = FOpenFiles.Current()) current->Damaged = false;
    ShowImageInfo();
    PictureSaved();
    return true;
}

void TfrmZorozOvarav::PictureSaved()
{
    if (TOpenFileEntry* current = FOpenFiles.Current()) {
        current->Changed = FImageDraw->Changed();
        current->MustSaveAs = false;
        current->TypeText = QFileInfo(FFileName).suffix().toUpper();
        current->FileSize = QFileInfo(FFileName).size();
    }
    OpenFilesChanged();
    if (TOpenFileEntry* current = FOpenFiles.Current(); current && !current->CallerTag.isEmpty())
        NotifyCaller(current->CallerTag, WM_PICTURESAVED, FFileName);
    if (OnPictureSaved) OnPictureSaved(FFileName);
}

void TfrmZorozOvarav::PrintCurrentPicture()
{
    if (!FImageDraw || MouseBusy()) return;
    EndEffectDrawing(false);
    const bool withoutObjects = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    PrintPicture(*FImageDraw, this, withoutObjects);
}

bool TfrmZorozOvarav::SaveAs()
{
    if (!FImageDraw) return false;
    EndEffectDrawing(false);
    // The dialog offers the picture's own kind, and PNG for a picture with transparency
    // (JPEG would lose it); a new picture is offered as JPEG.
    const bool transparent =
        FImageDraw->CanvasTransparent() || HasTransparentPixels(FImageDraw->SrcBmp());
    int filterIndex = transparent            ? 2
                      : FFileFormat == ifPng ? 2
                      : FFileFormat == ifGif ? 3
                      : FFileFormat == ifBmp ? 4
                                             : 1;
    const QString suggested = QDir(FileDialogFolder(FUntitled ? QString() : FFileName))
                                  .filePath(QFileInfo(FFileName).completeBaseName() +
                                            FilterExtension(filterIndex));
    const QString chosen = DialogHooks().SavePictureName(this, suggested, filterIndex);
    if (chosen.isEmpty()) return false;
    RememberFileDialogFolder(chosen);
    const QString path = WithFilterExtension(chosen, filterIndex);
    if (RefuseOpenTarget(path)) return false;
    // The name decides the kind; a name of no known kind takes the chosen filter's.
    TImageFormat format = GetImageFormatByExt(path);
    if (format == ifUnknown) format = FilterFormat(filterIndex);
    if (!Writable(format))
        return Ask(this, LangText(Txt::AskSaveAsOtherKind), false) == TAnswer::Yes && SaveAs();
    // The dialog does not ask about an existing file: asked here, once, whatever the name.
    if (QFileInfo::exists(path) &&
        Ask(this, LangText(Txt::AskReplaceFile), false, true) != TAnswer::Yes)
        return false;
    // A new BMP has 24 bits per pixel, or 32 to keep a transparent canvas.
    const int bmpBits = FImageDraw->CanvasTransparent() ? 32 : 24;
    if (!WritePicture(path, format, bmpBits)) return false;
    FUntitled = false;
    FFileFormat = format;
    TakeSavedName(path);
    return true;
}

void TfrmZorozOvarav::TakeSavedName(const QString& path)
{
    FFileName = path;
    if (TOpenFileEntry* current = FOpenFiles.Current()) {
        current->Path = path;
        current->Untitled = false;
        current->Damaged = false;
    }
    PictureSaved();
    FPictureDamaged = false;
    SetTitle();
    ShowImageInfo();
    SetConfigText(ConfigCells::LastPicture, path);
}

bool IsAcceptablePicturePath(const QString& path)
{
    // Another program may only hand over an existing regular file holding a picture.
    return !path.isEmpty() && QFileInfo(path).isFile() && FormatOfContents(path) != ifUnknown;
}

bool TfrmZorozOvarav::OpenExternalPicture(qint64 callerId, const QString& path)
{
    if (!IsAcceptablePicturePath(path)) return false;
    FCalledAppId = callerId;
    return OpenPictureForCaller(path, CallerTagOfId(callerId), false);
}

bool TfrmZorozOvarav::OpenPictureForCaller(const QString& path, const QString& callerTag, bool wait)
{
    if (!IsAcceptablePicturePath(path)) return false;
    ShowMainWindow(true);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Opening the current picture again does nothing, and still takes the caller.
    if (!OpenImageFile(absolute) &&
        FOpenFiles.IndexOf(absolute, false) != FOpenFiles.CurrentIndex())
        return false;
    TOpenFileEntry* entry = FOpenFiles.Current();
    if (!entry || callerTag.isEmpty()) return entry != nullptr;
    // A second waiting caller of one picture takes the place of the first, which is told.
    if (entry->CallerWaits && entry->CallerTag != callerTag)
        NotifyCaller(entry->CallerTag, ChannelPictureClosed, entry->Path);
    entry->CallerTag = callerTag;
    entry->CallerWaits = wait;
    return true;
}

bool TfrmZorozOvarav::OpenDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Camera files are named "PHOTO.JPG": the extension's letter case does not matter.
        const QString suffix = QFileInfo(path).suffix();
        if (!suffix.isEmpty() &&
            DropExtensions.contains(QStringLiteral("*.") + suffix + QLatin1Char(';'),
                                    Qt::CaseInsensitive))
            return OpenImageFile(path);
    }
    ShowInfo(this, LangText(Txt::DropOnlyPictures));
    return false;
}

namespace {

// The local files of a drop, with their whole paths; other URLs are left out.
QStringList DroppedLocalFiles(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    return paths;
}

} // namespace

void TfrmZorozOvarav::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedLocalFiles(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmZorozOvarav::dropEvent(QDropEvent* event)
{
    const QStringList paths = DroppedLocalFiles(*event->mimeData());
    event->acceptProposedAction();
    // Opened once the drop has returned: the program the files came from waits for the drop,
    // and must not wait for a question or a message box of ours.
    QTimer::singleShot(0, this, [this, paths] { OpenDroppedFiles(paths); });
}
