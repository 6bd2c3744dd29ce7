// The documents of the main window: opening one as a new entry of the strip, leaving it for
// another (its edit state kept in its entry), coming back, closing and deleting, and the
// unsaved-changes question over one or all of them.
#include "app/MainWindow.h"

#include "app/PictureFileLoad.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "app/panels/OpenFileStrip.h"
#include "appcore/CallerNotice.h"
#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"
#include "appcore/Trash.h"
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "imaging/PictureLimits.h"
#include "lang/Texts.h"
#include "shapes/RowCells.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include <cmath>
#include <new>

namespace {

// The wait cursor while a document is read or built.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

void TfrmZorozOvarav::SetTitle()
{
    const QString name = FUntitled ? FFileName : QFileInfo(FFileName).fileName();
    setWindowTitle(name + QStringLiteral(" - ") + AppTitleText());
}

QString TfrmZorozOvarav::UntitledName() const
{
    return FOpenFiles.FreeUntitledName(LangText(Txt::Untitled) +
                                       (CurrentLangIndex() != 0 ? QStringLiteral(" ") : QString()));
}

bool TfrmZorozOvarav::OpenImageFile(const QString& path) { return OpenDocument(path, false); }

bool TfrmZorozOvarav::NewPicture() { return OpenDocument(QString(), true); }

bool TfrmZorozOvarav::OpenDocument(const QString& path, bool untitled, const TBitmap32* pattern,
                                   const TBitmap32* picture)
{
    if (!untitled) {
        // A picture already in the strip (also under another name) is switched to.
        const int existing = FOpenFiles.IndexOf(path, false);
        if (existing >= 0) {
            if (existing == FOpenFiles.CurrentIndex() && FImageDraw) return false;
            return SwitchToDocument(existing);
        }
    }
    if (MouseBusy()) return false;
    EndEffectDrawing(false);

    std::unique_ptr<TBitmap32> loaded;
    int bits = -1;
    bool damaged = false;
    if (!untitled) {
        QString why;
        {
            TWaitCursor wait;
            loaded = LoadPicture(path, bits, damaged, why);
        }
        if (!loaded) {
            ShowInfo(this, UnreadableFileText() + u'\n' + why);
            return false;
        }
    }
    if (!StashDocument()) return false;
    if (!untitled) SetConfigText(ConfigCells::LastPicture, path);

    const int previous = FOpenFiles.CurrentIndex();
    FOpenFiles.AddOnTop(untitled ? UntitledName() : path, untitled);
    if (OpenEntry(0, std::move(loaded), bits, damaged, pattern, picture)) return true;
    FOpenFiles.Remove(0);
    if (previous >= 0 && !FImageDraw)
        OpenEntry(previous, nullptr, -1, false, nullptr, nullptr);
    else
        FOpenFiles.SetCurrentIndex(previous);
    OpenFilesChanged();
    return false;
}

bool TfrmZorozOvarav::OpenEntry(int index, std::unique_ptr<TBitmap32> loaded, int bits,
                                bool damaged, const TBitmap32* pattern, const TBitmap32* picture)
{
    TOpenFileEntry& entry = FOpenFiles.At(index);
    const bool fromStream = !entry.Stream.isEmpty();
    const bool fileThere = !entry.Untitled && QFileInfo(entry.Path).isFile();
    TWaitCursor wait;
    QElapsedTimer loading;
    loading.start();
    QString why;
    // A changed document left to its file and journal whose file can no longer be read is
    // rebuilt from the journal alone, on a blank canvas: every edit comes back, only the
    // original picture is gone, and the next save asks for a name.
    bool fromJournalAlone = false;
    const bool journalHolds = entry.Changed && entry.Undo && entry.Undo->Count() >= 2;
    // A file another program rewrote since the document was left is no base for its journal.
    const QFileInfo file(entry.Path);
    const bool fileRewritten = !entry.Untitled && !fromStream && journalHolds &&
                               entry.LeftFileSize >= 0 && fileThere &&
                               (file.size() != entry.LeftFileSize ||
                                file.lastModified() != entry.LeftFileTime);
    if (fileRewritten) {
        fromJournalAlone = true;
    } else if (!entry.Untitled && !fromStream && !loaded) {
        loaded = LoadPicture(entry.Path, bits, damaged, why);
        fromJournalAlone = !loaded && journalHolds;
        if (!loaded && !fromJournalAlone) {
            ShowInfo(this, UnreadableFileText() + u'\n' + why);
            return false;
        }
    }

    FImageDraw.reset();
    TImageDrawSource source;
    source.Owner = &FViewModel;
    source.LanguageIndex = CurrentLangIndex();
    source.PropDT = &FToolDefaults.Properties();
    source.StyleDT = &FToolDefaults.Styles();
    if (fromStream) {
        // Its picture file may have vanished meanwhile: the stream holds the whole document.
        source.Document = &entry.Stream;
        if (fileThere) source.ImageFile = entry.Path;
        if (!entry.Untitled && !fileThere) entry.MustSaveAs = true;
    } else if (entry.Untitled || fromJournalAlone) {
        // A new picture takes the size and colour of the settings (600 x 400 white).
        int width = ConfigInt(ConfigCells::NewWidth), height = ConfigInt(ConfigCells::NewHeight);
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
        source.ImageFile = entry.Path;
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
        if (!fromStream && !entry.Untitled && !fromJournalAlone &&
            ((state == TSidecarState::Stale &&
              Ask(this, LangText(Txt::AskRestoreStaleEdits), false) == TAnswer::Yes) ||
             (state == TSidecarState::Interrupted &&
              Ask(this, LangText(Txt::AskRebuildInterruptedSave), false) == TAnswer::Yes))) {
            FImageDraw.reset();
            loaded = LoadPicture(entry.Path, bits, damaged, why);
            source.PictureToAdopt = loaded.get();
            source.ApplyStaleSidecar = true;
            if (loaded) FImageDraw = std::make_unique<TImageDraw>(source);
        }
    } catch (const std::bad_alloc&) {
        FImageDraw.reset();
        why = OutOfMemoryText();
    }
    if (!FImageDraw) {
        ShowInfo(this, why.isEmpty() ? UnreadableFileText() : UnreadableFileText() + u'\n' + why);
        return false;
    }
    FOpenFiles.SetCurrentIndex(index);
    FFileName = entry.Path;
    FUntitled = entry.Untitled;
    if (fromJournalAlone) entry.MustSaveAs = true;
    FFileFormat = entry.Untitled ? ifUnknown
                  : fileThere    ? FormatOfFile(entry.Path)
                                 : GetImageFormatByExt(entry.Path);
    // A damaged picture stays so when its document comes back: the entry keeps the flag.
    FPictureDamaged = damaged || entry.Damaged;
    entry.Damaged = FPictureDamaged;
    ApplySidecarSetting();
    if (entry.JpegKind >= 1 && entry.JpegKind <= 10) {
        TRow& props = *FImageDraw->DT()->PropertyRow();
        SetCellInt(props, DocumentCells::propJpegQuality, entry.JpegKind);
        SetCellBool(props, DocumentCells::propSaveWithoutAsking, entry.JpegKeep);
    }
    AttachEngine();
    // The document read back from memory or rebuilt from its journal is as changed as it was
    // when it was left.
    if (fromStream || entry.Changed) FImageDraw->SetChangedFlag(entry.Changed || entry.MustSaveAs);
    entry.Changed = FImageDraw->Changed();
    // The engine holds the document now.
    entry.Stream.clear();
    entry.PictureSize = QSize(FImageDraw->SrcBmp().Width(), FImageDraw->SrcBmp().Height());
    if (fileThere) {
        entry.TypeText = QFileInfo(entry.Path).suffix().toUpper();
        entry.FileSize = QFileInfo(entry.Path).size();
    }
    FImageDraw->InitBitmap();
    FImageDraw->Draw();
    if (DiagnosticMode)
        lblMsg1->setText(QLocale().toString(loading.nsecsElapsed() / 1e6, 'f', 2) +
                         QStringLiteral(" ms"));
    SetTitle();
    AfterDocumentOpened(entry);
    RefreshCommands();
    OpenFilesChanged();
    if (fileRewritten)
        ShowInfo(this, LangText(Txt::PictureRewrittenWhileAway).arg(QFileInfo(entry.Path).fileName()));
    if (fromStream || entry.Changed) return true;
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

void TfrmZorozOvarav::AfterDocumentOpened(const TOpenFileEntry& entry)
{
    Image->SetCanvas(FImageDraw->CanvasTransparent(), FImageDraw->CanvasColor());
    Image->PictureChanged();
    const TBitmap32& shown = FViewModel.Bitmap();
    if (entry.Zoom > 0) {
        // Back where the document was left.
        SetZoom(int(std::lround(entry.Zoom * 100)), true);
        Image->CentreOn(entry.Centre);
        SetTool(entry.Tool >= shCrop && entry.Tool <= shCloneStamp ? TShapeType(entry.Tool)
                                                                   : shArrow);
    } else {
        // Large pictures fit the window when the settings ask; otherwise actual size.
        const QSize port = Image->AreaSize() * Image->PixelRatio();
        if (ConfigBool(ConfigCells::FitLargePictures) &&
            (shown.Width() > port.width() || shown.Height() > port.height()))
            FitToWindow();
        else
            SetZoom(100, true);
        Image->CentreOn(QPointF(shown.Width() / 2.0, shown.Height() / 2.0));
    }
    ShowImageInfo();
    ShowPointerStatus();
}

bool TfrmZorozOvarav::StashDocument()
{
    TOpenFileEntry* entry = FOpenFiles.Current();
    if (!FImageDraw || !entry) return true;
    EndEffectDrawing(false);
    entry->Changed = FImageDraw->Changed();
    entry->Thumb = DocumentThumbnail();
    entry->LeftFileSize = -1;
    // A changed document whose file is as it was read and whose journal holds every edit
    // comes back from the two: reading the file again is quicker than keeping the whole
    // document in memory and reading that.
    const TSidecarState sidecar = FImageDraw->SidecarState();
    const bool journalGivesItBack =
        entry->Changed && !entry->Untitled && !entry->MustSaveAs && !entry->OriginalReplaced &&
        !FPictureDamaged && entry->Undo && entry->Undo->Count() >= 2 &&
        (sidecar == TSidecarState::None || sidecar == TSidecarState::Applied) &&
        QFileInfo(entry->Path).isFile() && !FImageDraw->ChangedOnDisk().Any();
    if (journalGivesItBack) {
        entry->Stream.clear();
        const QFileInfo file(entry->Path);
        entry->LeftFileSize = file.size();
        entry->LeftFileTime = file.lastModified();
    } else if (entry->Changed || entry->Untitled || entry->MustSaveAs) {
        // Nothing else keeps these edits, or the picture of a new document.
        QByteArray stream = FImageDraw->SaveToStream();
        if (stream.isEmpty()) {
            ShowInfo(this, OutOfMemoryText());
            return false;
        }
        entry->Stream = std::move(stream);
    } else {
        entry->Stream.clear();
        // An unchanged document without history is read from its file again: nothing of its
        // pictures stays in memory.
        if (entry->Undo && entry->Undo->Count() < 2) entry->Undo->Clear();
    }
    entry->Zoom = Image->Scale();
    entry->Centre = Image->ViewCentre();
    entry->UndoIndex = FImageDraw->UndoIndex();
    entry->Tool = int(FShapeType);
    const TRow& props = *FImageDraw->DT()->PropertyRow();
    entry->JpegKind = CellInt(props, DocumentCells::propJpegQuality);
    entry->JpegKeep = CellBool(props, DocumentCells::propSaveWithoutAsking);
    entry->SelectionKind = SelectionKind();
    return true;
}

bool TfrmZorozOvarav::SwitchToDocument(int index)
{
    if (index < 0 || index >= FOpenFiles.Count()) return false;
    if (index == FOpenFiles.CurrentIndex() && FImageDraw) return true;
    if (MouseBusy()) return false;
    EndEffectDrawing(false);
    const int previous = FOpenFiles.CurrentIndex();
    if (!StashDocument()) return false;
    if (OpenEntry(index, nullptr, -1, false, nullptr, nullptr)) return true;
    // An unchanged entry whose file can no longer be read holds nothing of the user's.
    int back = previous;
    const TOpenFileEntry& failed = FOpenFiles.At(index);
    if (failed.Stream.isEmpty() && !failed.Untitled && !failed.Changed) {
        FOpenFiles.Remove(index);
        if (back > index) --back;
    }
    if (!FImageDraw && back >= 0) {
        if (!OpenEntry(back, nullptr, -1, false, nullptr, nullptr)) OpenNeighbourOf(back);
    } else {
        FOpenFiles.SetCurrentIndex(back);
        if (TOpenFileEntry* current = FOpenFiles.Current()) current->Stream.clear();
    }
    OpenFilesChanged();
    return false;
}

void TfrmZorozOvarav::OpenNeighbourOf(int removedIndex)
{
    // The entry now at that place, the one before it, then the others; an unchanged one that
    // cannot be read is dropped; with none left, a new picture.
    while (!FOpenFiles.IsEmpty()) {
        const int index = std::clamp(removedIndex, 0, FOpenFiles.Count() - 1);
        if (OpenEntry(index, nullptr, -1, false, nullptr, nullptr)) return;
        const TOpenFileEntry& failed = FOpenFiles.At(index);
        if (!failed.Stream.isEmpty() || failed.Untitled || failed.Changed) {
            // Kept for the user to try again; try the others.
            for (int i = 0; i < FOpenFiles.Count(); ++i)
                if (i != index && OpenEntry(i, nullptr, -1, false, nullptr, nullptr)) return;
            break;
        }
        FOpenFiles.Remove(index);
    }
    FOpenFiles.AddOnTop(UntitledName(), true);
    OpenEntry(0, nullptr, -1, false, nullptr, nullptr);
}

bool TfrmZorozOvarav::CloseDocument(int index, bool deleteFile)
{
    if (index < 0 || index >= FOpenFiles.Count() || MouseBusy()) return false;
    // The last entry stays: the window always shows a picture.
    if (FOpenFiles.Count() < 2) return false;
    const TOpenFileEntry& entry = FOpenFiles.At(index);
    const QString path = entry.Path;
    if (deleteFile) {
        // A new picture has no file to delete.
        if (entry.Untitled) return false;
        if (Ask(this, LangText(Txt::AskMoveToTrash).arg(path), false, true) != TAnswer::Yes)
            return false;
    } else if (entry.Changed ||
               (index == FOpenFiles.CurrentIndex() && FImageDraw && FImageDraw->Changed())) {
        if (!SwitchToDocument(index) || !ConfirmCloseAll(false)) return false;
        index = FOpenFiles.CurrentIndex();
    }
    TellWaitingCaller(FOpenFiles.At(index));
    const bool wasCurrent = index == FOpenFiles.CurrentIndex();
    if (wasCurrent) {
        EndEffectDrawing(false);
        FImageDraw.reset();
    }
    FOpenFiles.Remove(index);
    if (wasCurrent) OpenNeighbourOf(index);
    OpenFilesChanged();
    if (deleteFile) MovePictureToTrash(path);
    return true;
}

void TfrmZorozOvarav::MovePictureToTrash(const QString& path)
{
    // The desktop trash keeps them for the user to take back; a file that cannot go there is
    // kept where it is and the user is told, never removed outright.
    for (const QString& file : {path, path + QStringLiteral(".vexa")}) {
        if (!QFileInfo::exists(file)) continue;
        if (!MoveFileToTrash(file)) ShowInfo(this, LangText(Txt::TrashFailed).arg(file));
    }
}

bool TfrmZorozOvarav::ConfirmCloseAll(bool all)
{
    // The current document, then with all every other changed one in strip order, each made
    // current so the user sees what is asked about.
    auto askCurrent = [this] {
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
    };
    if (!askCurrent()) return false;
    if (!all) return true;
    std::vector<const TOpenFileEntry*> visit;
    for (int i = 0; i < FOpenFiles.Count(); ++i)
        if (i != FOpenFiles.CurrentIndex() && FOpenFiles.At(i).Changed)
            visit.push_back(&FOpenFiles.At(i));
    for (const TOpenFileEntry* entry : visit) {
        int index = -1;
        for (int i = 0; i < FOpenFiles.Count(); ++i)
            if (&FOpenFiles.At(i) == entry) index = i;
        if (index < 0) continue;
        if (!SwitchToDocument(index) || !askCurrent()) return false;
    }
    return true;
}

void TfrmZorozOvarav::TellWaitingCaller(TOpenFileEntry& entry)
{
    if (!entry.CallerWaits) return;
    NotifyCaller(entry.CallerTag, ChannelPictureClosed, entry.Path);
    entry.CallerWaits = false;
}
