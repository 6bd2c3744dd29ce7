// File commands of the main window: opening (command line, dialog, drop, other programs), a
// new blank picture, saving, and the unsaved-changes question. One document is open at a
// time: opening another replaces it.
#include "app/MainWindow.h"

#include "app/BackgroundWork.h"
#include "app/PrintCommand.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "appcore/Globals.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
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

QString UnreadableFileText()
{
    return CurrentLangIndex() == 0 ? QStringLiteral("该文件无法读取。")
                                   : QStringLiteral("The file can not be read.");
}

// The second line of the refusal: why the file could not be opened.
QString LoadFailureText(TLoadFailure reason, long long width = 0, long long height = 0)
{
    const bool zh = CurrentLangIndex() == 0;
    switch (reason) {
    case TLoadFailure::Unreadable:
        return zh ? QStringLiteral("无法打开或读取该文件。")
                  : QStringLiteral("The file could not be opened or read.");
    case TLoadFailure::NotAPicture:
        return zh ? QStringLiteral("该文件不是本程序能读取的图片。")
                  : QStringLiteral("The file is not a picture this program can read.");
    case TLoadFailure::Damaged:
        return zh ? QStringLiteral("图片文件已损坏。")
                  : QStringLiteral("The picture file is damaged.");
    case TLoadFailure::TooLarge:
        if (width <= 0 || height <= 0)
            return zh ? QStringLiteral("图片太大。") : QStringLiteral("The picture is too large.");
        return (zh ? QStringLiteral("图片太大（%1 × %2 像素）。")
                   : QStringLiteral("The picture is too large (%1 × %2 pixels)."))
            .arg(width)
            .arg(height);
    case TLoadFailure::OutOfMemory:
        return zh ? QStringLiteral("内存不足，无法打开该图片。")
                  : QStringLiteral("There is not enough memory to open the picture.");
    }
    return QString();
}

// Reads a picture file; nullptr when it cannot be read, with the reason in `why`. damaged is
// set when only part of the picture could be read.
std::unique_ptr<TBitmap32> LoadPicture(const QString& path, int& bits, bool& damaged, QString& why)
{
    try {
        bool transparent = false;
        auto picture = LoadImageToBitmap32(path, transparent, bits, &damaged);
        if (picture && !picture->Empty()) return picture;
        why = LoadFailureText(TLoadFailure::Damaged);
    } catch (const EImageLoadError& e) {
        why = LoadFailureText(e.Reason(), e.Width(), e.Height());
    } catch (const std::bad_alloc&) {
        why = LoadFailureText(TLoadFailure::OutOfMemory);
    }
    return nullptr;
}

// The kind of a file's contents, from its first bytes.
TImageFormat FormatOfContents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ifUnknown;
    const QByteArray head = file.read(64);
    return DetectImageFormat(reinterpret_cast<const std::uint8_t*>(head.constData()),
                             std::size_t(head.size()));
}

// The kind a picture is written back in: the name's kind, else the kind of its contents.
TImageFormat FormatOfFile(const QString& path)
{
    const TImageFormat byName = GetImageFormatByExt(path);
    return byName != ifUnknown ? byName : FormatOfContents(path);
}

// True when some pixel is not fully opaque: such a picture opens on a transparent canvas.
bool HasTransparentPixels(const TBitmap32& picture)
{
    // The pixels ANDed a block at a time: the loop vectorises and stops at the first block
    // holding a pixel that is not opaque.
    constexpr std::size_t kBlock = 4096;
    const TColor32* pixel = picture.Bits();
    std::size_t left = std::size_t(picture.Width()) * std::size_t(picture.Height());
    while (left > 0) {
        const std::size_t count = std::min(left, kBlock);
        TColor32 all = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < count; ++i)
            all &= pixel[i];
        if (AlphaComponent(all) != 0xFF) return true;
        pixel += count;
        left -= count;
    }
    return false;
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

void TfrmZorozOvarav::SetTitle()
{
    const QString name = FUntitled ? FFileName : QFileInfo(FFileName).fileName();
    const QString title = name + QStringLiteral(" - ") + AppTitleText();
    setWindowTitle(title);
}

QString TfrmZorozOvarav::UntitledName() const
{
    const QString base =
        LangText(Txt::Untitled) + (CurrentLangIndex() != 0 ? QStringLiteral(" ") : QString());
    // The smallest number not taken by the open document.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!FImageDraw || name != FFileName) return name;
    }
}

bool TfrmZorozOvarav::OpenImageFile(const QString& path) { return OpenDocument(path, false); }

bool TfrmZorozOvarav::NewPicture() { return OpenDocument(QString(), true); }

bool TfrmZorozOvarav::OpenDocument(const QString& path, bool untitled, const TBitmap32* pattern,
                                   const TBitmap32* picture)
{
    if (FImageDraw && !untitled && path == FFileName) return false;
    EndEffectDrawing(false);
    // The open document is replaced, so its unsaved changes are asked about first.
    if (!ConfirmCloseAll(false)) return false;

    QElapsedTimer loading;
    loading.start();
    std::unique_ptr<TBitmap32> loaded;
    int bits = -1;
    bool damaged = false;
    QString why;
    if (!untitled) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        loaded = LoadPicture(path, bits, damaged, why);
        QApplication::restoreOverrideCursor();
        if (!loaded) {
            ShowInfo(this, UnreadableFileText() + u'\n' + why);
            return false;
        }
    }
    if (!untitled) SetConfigText(ConfigCells::LastPicture, path);
    const QString name = untitled ? UntitledName() : path;

    FImageDraw.reset();
    TImageDrawSource source;
    source.Owner = &FViewModel;
    source.LanguageIndex = CurrentLangIndex();
    source.PropDT = &FToolDefaults.Properties();
    source.StyleDT = &FToolDefaults.Styles();
    if (untitled) {
        // A new picture takes the size and colour of the settings (600 x 400 white).
        int width = ConfigInt(ConfigCells::NewWidth),
            height = ConfigInt(ConfigCells::NewHeight);
        if (!PictureSizeAllowed(width, height)) {
            width = 600;
            height = 400;
        }
        source.Width = width;
        source.Height = height;
        source.Color = TColor(ConfigInt(ConfigCells::NewColor)) & 0xFFFFFF;
        const int kind = ConfigInt(ConfigCells::NewCanvasKind);
        source.Transparent = kind == 2;
        if (kind == 1) source.CanvasPattern = pattern;
        source.FromClipboard = picture != nullptr;
        source.ClipboardBitmap = picture;
    } else {
        source.ImageFile = path;
        source.PictureToAdopt = loaded.get();
        source.Bpp = bits;
        source.Transparent = HasTransparentPixels(*loaded);
    }
    try {
        FImageDraw = std::make_unique<TImageDraw>(source);
        // Edits saved before the picture was changed by another program are applied only
        // when the user wants them; so are edits whose save was cut short before the picture
        // was written, which rebuild the picture (written at the next save).
        const TSidecarState state = FImageDraw->SidecarState();
        if ((state == TSidecarState::Stale &&
             Ask(this, LangText(Txt::AskRestoreStaleEdits), false) == TAnswer::Yes) ||
            (state == TSidecarState::Interrupted &&
             Ask(this, LangText(Txt::AskRebuildInterruptedSave), false) == TAnswer::Yes)) {
            FImageDraw.reset();
            loaded = LoadPicture(path, bits, damaged, why);
            source.PictureToAdopt = loaded.get();
            source.ApplyStaleSidecar = true;
            if (loaded) FImageDraw = std::make_unique<TImageDraw>(source);
        }
    } catch (const std::bad_alloc&) {
        FImageDraw.reset();
        why = LoadFailureText(TLoadFailure::OutOfMemory);
    }
    FFileName = name;
    FUntitled = untitled;
    FFileFormat = untitled ? ifUnknown : FormatOfFile(path);
    FPictureDamaged = damaged;
    if (!FImageDraw) {
        ShowInfo(this, why.isEmpty() ? UnreadableFileText() : UnreadableFileText() + u'\n' + why);
        FFileName.clear();
        SetTitle();
        return false;
    }
    ApplySidecarSetting();
    AttachEngine();
    FImageDraw->InitBitmap();
    FImageDraw->Draw();
    if (DiagnosticMode)
        lblMsg1->setText(QLocale().toString(loading.nsecsElapsed() / 1e6, 'f', 2) +
                         QStringLiteral(" ms"));
    SetTitle();
    AfterDocumentOpened();
    // Shown over the picture, so the user sees what was read.
    if (FPictureDamaged) ShowInfo(this, LangText(Txt::PictureDamagedPartShown));
    if (FImageDraw->SidecarState() == TSidecarState::Damaged)
        ShowInfo(this, LangText(Txt::SidecarDamaged));
    if (FImageDraw->SidecarState() == TSidecarState::Newer)
        ShowInfo(this, LangText(Txt::SidecarTooNew));
    if (FImageDraw->SidecarState() == TSidecarState::TooLarge)
        ShowInfo(this, LangText(Txt::SidecarTooManyObjects));
    return true;
}

void TfrmZorozOvarav::AfterDocumentOpened()
{
    Image->SetCanvas(FImageDraw->CanvasTransparent(), FImageDraw->CanvasColor());
    Image->PictureChanged();
    // Large pictures fit the window when the settings ask; otherwise actual size.
    const QSize port = Image->AreaSize() * Image->PixelRatio();
    const TBitmap32& shown = FViewModel.Bitmap();
    if (ConfigBool(ConfigCells::FitLargePictures) &&
        (shown.Width() > port.width() || shown.Height() > port.height()))
        FitToWindow();
    else
        SetZoom(100, true);
    Image->CentreOn(QPointF(shown.Width() / 2.0, shown.Height() / 2.0));
    ShowImageInfo();
    ShowPointerStatus();
}

bool TfrmZorozOvarav::ConfirmCloseAll(bool)
{
    if (!FImageDraw || !FImageDraw->Changed()) return true;
    const QString text = LangText(Txt::AskSaveChangesTo) + QStringLiteral("\"") + FFileName +
                         QStringLiteral("\"") + LangText(Txt::QuestionMark);
    switch (Ask(this, text, true)) {
    case TAnswer::Cancel:
        return false;
    case TAnswer::Yes:
        return Save();
    case TAnswer::No:
        return true;
    }
    return false;
}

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
    if (FUntitled) return SaveAs();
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
    ShowImageInfo();
    return true;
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
    int filterIndex = transparent ? 2
                      : FFileFormat == ifPng ? 2
                      : FFileFormat == ifGif ? 3
                      : FFileFormat == ifBmp ? 4
                                             : 1;
    static const char* const extensions[] = {".jpg", ".png", ".gif", ".bmp"};
    const QString suggested = QDir(FileDialogFolder(FUntitled ? QString() : FFileName))
                                  .filePath(QFileInfo(FFileName).completeBaseName() +
                                            QLatin1String(extensions[filterIndex - 1]));
    const QString chosen = DialogHooks().SavePictureName(this, suggested, filterIndex);
    if (chosen.isEmpty()) return false;
    RememberFileDialogFolder(chosen);
    QString path = chosen;
    // A file name without any dot gets the extension of the chosen filter.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
        path +=
            QLatin1String(extensions[(filterIndex >= 1 && filterIndex <= 4) ? filterIndex - 1 : 0]);
    }
    if (!FUntitled &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(FFileName).absoluteFilePath()) {
        ShowInfo(this, LangText(Txt::FileOpenAlreadyBefore) + QStringLiteral(" \"") + path +
                           QStringLiteral("\" ") + LangText(Txt::FileOpenAlreadyAfter));
        return false;
    }
    // The name decides the kind; a name of no known kind takes the chosen filter's.
    TImageFormat format = GetImageFormatByExt(path);
    if (format == ifUnknown) format = FilterFormat(filterIndex);
    if (!Writable(format))
        return Ask(this, LangText(Txt::AskSaveAsOtherKind), false) == TAnswer::Yes && SaveAs();
    // The dialog has asked about the name it returned; a name that got its extension here
    // is asked about once now.
    if (path != chosen && QFileInfo::exists(path) &&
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
    ShowMainWindow(true);
    return OpenImageFile(QFileInfo(path).absoluteFilePath());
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
