// Commands on the picture's original and on pictures from other files: exporting the untouched
// original, making the edited picture the new original, and pictures inserted as objects.
#include "app/MainWindow.h"

#include "app/PictureFileLoad.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"

#include <QDir>
#include <QFileInfo>

// Filter indexes 1 to 4 pick an extension, and any other index falls back to the first. Example: 2
// gives ".png", 7 gives ".jpg".
QString FilterExtension(int filterIndex)
{
    static const char* const extensions[] = {".jpg", ".png", ".gif", ".bmp"};
    return QLatin1String(extensions[(filterIndex >= 1 && filterIndex <= 4) ? filterIndex - 1 : 0]);
}

// A name holding any dot is kept as typed, so "shot.tif" stays unchanged under the PNG filter,
// while "shot" becomes "shot.png".
QString WithFilterExtension(const QString& path, int filterIndex)
{
    // Only the file name counts: dots in folder names (~/.local, john.doe) are no extension.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
    return path + FilterExtension(filterIndex);
}

// Returns true after telling the user when the path matches an open file; callers stop on true.
bool TfrmZorozOvarav::RefuseOpenTarget(const QString& path)
{
    // A picture open in the strip (also under another name) is never written behind its
    // document's back: two entries would write one file.
    if (FOpenFiles.IndexOf(path, false) < 0) return false;
    ShowInfo(this, LangText(Txt::FileOpenAlreadyBefore) + QStringLiteral(" \"") + path +
                       QStringLiteral("\" ") + LangText(Txt::FileOpenAlreadyAfter));
    return true;
}

bool TfrmZorozOvarav::OriginalFileExists() const
{
    // Both commands need a document, a name it came from, and that name still being a regular file
    // on disk.
    return FImageDraw && !FUntitled && QFileInfo(FFileName).isFile();
}

bool TfrmZorozOvarav::ExportOriginal()
{
    if (!OriginalFileExists() || MouseBusy()) return false;
    EndEffectDrawing(false);
    int filterIndex = FImageDraw->ExportGetFilterIndex();
    const QString suggested =
        QDir(FileDialogFolder(FFileName)).filePath(QFileInfo(FFileName).fileName());
    const QString chosen = DialogHooks().SavePictureName(this, suggested, filterIndex);
    if (chosen.isEmpty()) return false;
    // The folder is remembered even when the export is refused or fails afterwards.
    RememberFileDialogFolder(chosen);
    // The extension is added before the open-file and overwrite checks, so both checks see the
    // name that is actually written.
    const QString path = WithFilterExtension(chosen, filterIndex);
    if (RefuseOpenTarget(path)) return false;
    // Anything but an explicit Yes cancels the overwrite.
    if (QFileInfo::exists(path) &&
        Ask(this, LangText(Txt::AskReplaceFile), false, true) != TAnswer::Yes)
        return false;
    QString why;
    // The engine's reason, when it gives one, goes on a second line under the generic failure
    // text.
    if (!FImageDraw->ExportOriBmpAs(path, &why)) {
        ShowInfo(this, why.isEmpty() ? LangText(Txt::SaveFailed)
                                     : LangText(Txt::SaveFailed) + u'\n' + why);
        return false;
    }
    return true;
}

bool TfrmZorozOvarav::ReplaceOriginal()
{
    if (!OriginalFileExists() || MouseBusy()) return false;
    // Returns true only when the user agreed and the engine took the edited picture as its
    // original.
    if (Ask(this, LangText(Txt::AskReplaceOriginal), false) != TAnswer::Yes) return false;
    EndEffectDrawing(false);
    FImageDraw->SrcBmpToOriBmp();
    return true;
}

// names holds file names in folder, separated by "|"; empty pieces are skipped. Missing or
// unreadable files are skipped silently, and the return value counts the pictures pasted. Example:
// "a.png||b.jpg" with b.jpg missing pastes one picture.
int TfrmZorozOvarav::InsertImageFiles(const QString& folder, const QString& names)
{
    if (!FImageDraw || MouseBusy()) return 0;
    EndEffectDrawing(false);
    // Taken once, so every picture in the list lands on the same point.
    const QPointF centre = Image->ViewCentre();
    int inserted = 0;
    for (const QString& name : names.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile()) continue;
        int bits = -1;
        bool damaged = false;
        QString why;
        const std::unique_ptr<TBitmap32> picture = LoadPicture(path, bits, damaged, why);
        if (!picture) continue;
        FImageDraw->Paste(int(centre.x()), int(centre.y()), picture.get(), false, true);
        ++inserted;
    }
    // One redraw and one undo step cover all inserted pictures; with none inserted the document is
    // left untouched.
    if (inserted > 0) {
        FImageDraw->Draw();
        RecordUndoStep();
    }
    return inserted;
}

void TfrmZorozOvarav::InsertImageFromFile()
{
    // The dialog starts from the document's file, or from nothing for an untitled picture.
    const QString path = ChoosePictureFile(this, FUntitled ? QString() : FFileName);
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    // Reported only when nothing was inserted, which also covers a chosen file that has vanished.
    if (InsertImageFiles(info.path(), info.fileName()) == 0)
        ShowInfo(this, LangText(Txt::PictureUnreadable));
}
