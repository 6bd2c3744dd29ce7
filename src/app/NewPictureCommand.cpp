// The user's New: the new-picture dialog, its remembered choices, and the new document made
// from them.
#include "app/MainWindow.h"

#include "app/PictureDialogs.h"
#include "app/WindowServices.h"
#include "datatable/DataTable.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImageNewForm.h"
#include "engine/ObjectClipboard.h"
#include "engine/ResourceLibraries.h"
#include "shapes/RowCells.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The pattern chosen last, offered again for the rest of the session.
std::shared_ptr<TBitmap32>& LastPattern()
{
    // A function-local static, made on the first call and shared by every later one; shared
    // ownership keeps the chosen bitmap alive after the dialog that picked it is gone.
    static std::shared_ptr<TBitmap32> pattern;
    return pattern;
}

// The size of the picture on the system clipboard; empty when it holds none.
QSize ClipboardPictureSize()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // No mime data, or data without an image, gives an invalid QSize rather than reading the
    // image.
    if (!data || !data->hasImage()) return QSize();
    return QGuiApplication::clipboard()->image().size();
}

std::vector<TPatternChoice> PatternChoices(const TDataTable* library)
{
    std::vector<TPatternChoice> choices;
    // A null library gives an empty list; rows without a picture are skipped.
    for (int i = 0; library && i < library->ItemCount(); ++i) {
        const TRow* row = library->Items(i);
        if (const TBitmap32* picture = RowPicture(row))
            choices.push_back({CellText(*row, LibraryCellName), picture});
    }
    return choices;
}

TNewPictureSettings LastNewPictureSettings()
{
    TNewPictureSettings s;
    s.Width = ConfigInt(ConfigCells::NewWidth);
    s.Height = ConfigInt(ConfigCells::NewHeight);
    // Keeps only the low 24 bits of the stored number, so any top byte is dropped: 0xFF00FF00
    // becomes 0x00FF00.
    s.Color = TColor(ConfigInt(ConfigCells::NewColor)) & 0xFFFFFF;
    s.Kind = ConfigInt(ConfigCells::NewCanvasKind);
    s.Unit = ConfigInt(ConfigCells::NewUnit);
    return s;
}

void RememberNewPictureSettings(const TNewPictureSettings& s)
{
    SetConfigText(ConfigCells::NewWidth, QString::number(s.Width));
    SetConfigText(ConfigCells::NewHeight, QString::number(s.Height));
    SetConfigText(ConfigCells::NewColor, QString::number(s.Color));
    SetConfigText(ConfigCells::NewCanvasKind, QString::number(s.Kind));
    SetConfigText(ConfigCells::NewUnit, QString::number(s.Unit));
}

} // namespace

bool TfrmZorozOvarav::AskNewPicture()
{
    TfrmImageNew dialog(LastNewPictureSettings(), ClipboardPictureSize(),
                        PatternChoices(&FToolDefaults.Patterns()), LastPattern(), this);
    // The lambda holds the dialog by reference, so it is usable only while the dialog lives, which
    // is inside this function.
    dialog.LoadPatternFile = [&dialog] { return AskPictureFile(&dialog); };
    if (ExecDialog(dialog) != QDialog::Accepted) return false;
    // Settings and pattern are stored on acceptance, before the document is opened, so they are
    // kept even when opening fails.
    RememberNewPictureSettings(dialog.Settings());
    LastPattern() = dialog.Pattern();
    if (dialog.FromClipboard()) {
        const TBitmap32 picture = SystemClipboardPicture();
        // If the clipboard no longer holds a picture, control falls through to a plain new picture
        // with the pattern.
        if (!picture.Empty()) return OpenDocument(QString(), true, nullptr, &picture);
    }
    // Ownership of the pattern stays with LastPattern; only a raw pointer is lent.
    return OpenDocument(QString(), true, LastPattern().get());
}
