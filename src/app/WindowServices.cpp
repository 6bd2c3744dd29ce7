/*
 * Connects the main window to the program-wide settings table, language texts, message boxes and
 * file dialogs. Settings reads and writes go through ConfigCell and ConfigProp, which check
 * indexes against ConfigDT and return null when no table is loaded; getters then return their
 * fallback and setters do nothing. Message boxes and file dialogs are reached through
 * function-local static hook structs that start out with the Qt implementations defined here and
 * can be replaced. ShowInfo, Ask and ChoosePictureFile call through these hooks. The last folder
 * chosen is kept in a settings cell.
 */
#include "app/WindowServices.h"

#include "appcore/DefaultSettings.h"
#include "appcore/Globals.h"
#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "datatable/DataTableErrors.h"
#include "lang/Texts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

namespace {

TCell* ConfigCell(int row, int cell)
{
    // Both the row index and the cell index within the row are bounds-checked, so a stale index
    // reads as a missing cell.
    if (!ConfigDT || row < 0 || row >= ConfigDT->ItemCount()) return nullptr;
    TRow* r = ConfigDT->Items(row);
    if (cell < 0 || cell >= r->ItemCount()) return nullptr;
    return r->Items(cell);
}

TCell* ConfigProp(int index)
{
    if (!ConfigDT || index < 0 || index >= ConfigDT->PropCount()) return nullptr;
    return ConfigDT->Props(index);
}

QString PictureFilter()
{
    // Every kind the program reads; saving writes the first four.
    return LangText(Txt::PictureFiles) +
           QStringLiteral(" (*.bmp *.jpg *.jpe *.jpeg *.png *.gif *.tif *.tiff "
                          "*.ico *.wmf *.emf)");
}

QString DefaultOpenName(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder, PictureFilter());
}

QString DefaultSaveName(QWidget* parent, const QString& suggested, int& filterIndex)
{
    const QStringList filters = {
        QStringLiteral("JPEG Image (*.jpg *.jpe *.jpeg)"),
        QStringLiteral("Portable Network Graphics (*.png)"),
        QStringLiteral("CompuServ GIF Image (*.gif)"),
        QStringLiteral("Bitmap Image (*.bmp)"),
    };
    // filterIndex is 1-based. An out-of-range value such as 0 or 7 falls back to the first filter,
    // JPEG.
    QString selected = filters.value(filterIndex - 1, filters.first());
    // The dialog must not add an extension itself: a name without a dot gets one from the
    // chosen filter, a name with a dot is used as typed. It does not ask about an existing
    // file: the name may still get an extension, and the caller asks once about the result.
    const QString name = QFileDialog::getSaveFileName(parent, QString(), suggested,
                                                      filters.join(QStringLiteral(";;")), &selected,
                                                      QFileDialog::DontConfirmOverwrite);
    // For example, choosing PNG gives index 1, so filterIndex becomes 2. A filter not found in the
    // list gives -1 and is reset to 1.
    filterIndex = int(filters.indexOf(selected)) + 1;
    if (filterIndex <= 0) filterIndex = 1;
    return name;
}

void DefaultInfo(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, AppTitleText(), text);
}

TAnswer DefaultAsk(QWidget* parent, const QString& text, bool withCancel, bool defaultNo)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    const auto answer = QMessageBox::question(parent, AppTitleText(), text, buttons,
                                              defaultNo ? QMessageBox::No : QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return TAnswer::Yes;
    if (answer == QMessageBox::No) return TAnswer::No;
    // Any other result, such as a box closed without pressing Yes or No, counts as Cancel only
    // when Cancel was offered, and as No otherwise.
    return withCancel ? TAnswer::Cancel : TAnswer::No;
}

} // namespace

void InitWindowSettings()
{
    // Without a loaded settings table, neither the system facts nor the defaults are set up.
    if (!ConfigDT) return;
    InitSystemInfo(QCoreApplication::applicationPid(), true);
    InitDefaultSettings();
}

void SaveSettings()
{
    if (ConfigDT) ConfigDT->Save();
}

void ReloadLanguage()
{
    LoadLangTable();
    AppTitle = GetLangText(Txt::AppTitle);
}

int ConfigInt(int row, int cell, int fallback)
{
    const TCell* c = ConfigCell(row, cell);
    if (!c || c->IsEmpty()) return fallback;
    // Text that does not convert raises EConvertError, so a malformed cell reads as the fallback.
    try {
        return c->Value();
    } catch (const EConvertError&) {
        return fallback;
    }
}

bool ConfigBool(int row, int cell, bool fallback)
{
    const TCell* c = ConfigCell(row, cell);
    if (!c || c->IsEmpty()) return fallback;
    try {
        return c->AsBool();
    } catch (const EConvertError&) {
        return fallback;
    }
}

QString ConfigText(int row, int cell)
{
    const TCell* c = ConfigCell(row, cell);
    return c ? c->Text() : QString();
}

void SetConfigText(int row, int cell, const QString& text)
{
    if (TCell* c = ConfigCell(row, cell)) c->SetText(text);
}

void SetConfigBool(int row, int cell, bool value)
{
    if (TCell* c = ConfigCell(row, cell)) c->SetAsBool(value);
}

QString ConfigPropText(int index)
{
    const TCell* c = ConfigProp(index);
    return c ? c->Text() : QString();
}

void SetConfigPropText(int index, const QString& text)
{
    if (TCell* c = ConfigProp(index)) c->SetText(text);
}

QString LangText(TLangId text, bool colon) { return GetLangText(text, colon); }

int CurrentLangIndex() { return LangIndex; }

int NextStartLangIndex()
{
    const TCell* c = ConfigProp(ConfigCells::propCodePage);
    // The cell stores a code page, which is mapped to a language column. Without the cell, the
    // answer is the current language.
    return c ? LangIndexOfCodePage(c->Value()) : LangIndex;
}

void SetNextStartLangIndex(int langIndex)
{
    if (TCell* c = ConfigProp(ConfigCells::propCodePage))
        c->SetValue(CodePageOfLangIndex(langIndex));
}

QString AppTitleText() { return AppTitle; }

QString AppDirPath() { return AppDir; }

TMessageHooks& MessageHooks()
{
    // Created once, on the first call. Replacing a member through the returned reference changes
    // what ShowInfo and Ask use from then on.
    static TMessageHooks hooks{DefaultInfo, DefaultAsk};
    return hooks;
}

void InstallWindowMessageBoxes()
{
    SetInfoBoxHandler([](const QString& text, const QString& caption) {
        // Only boxes with an empty caption, or a caption equal to the product title, go through
        // the hooks. Other captions go straight to a Qt box.
        if (caption.isEmpty() || caption == AppTitleText()) {
            ShowInfo(nullptr, text);
            return;
        }
        QMessageBox::information(nullptr, caption, text);
    });
}

void ShowInfo(QWidget* parent, const QString& text)
{
    if (MessageHooks().Info) MessageHooks().Info(parent, text);
}

TAnswer Ask(QWidget* parent, const QString& text, bool withCancel, bool defaultNo)
{
    // With no Ask hook installed, the answer is the same as for a dismissed box.
    if (!MessageHooks().Ask) return withCancel ? TAnswer::Cancel : TAnswer::No;
    return MessageHooks().Ask(parent, text, withCancel, defaultNo);
}

TDialogHooks& DialogHooks()
{
    // SelectionName is left empty.
    static TDialogHooks hooks{DefaultOpenName, DefaultSaveName, {}};
    return hooks;
}

QString FileDialogFolder(const QString& picture)
{
    const QString last = ConfigText(ConfigCells::FileDialogFolder);
    // The remembered folder is used only while it still exists as a folder.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    if (!picture.isEmpty() && QFileInfo(picture).absoluteDir().exists())
        return QFileInfo(picture).absolutePath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

void RememberFileDialogFolder(const QString& chosen)
{
    // A cancelled dialog returns an empty name, which leaves the remembered folder unchanged.
    if (!chosen.isEmpty())
        SetConfigText(ConfigCells::FileDialogFolder, QFileInfo(chosen).absolutePath());
}

QString ChoosePictureFile(QWidget* parent, const QString& picture)
{
    const QString path = DialogHooks().OpenPictureName(parent, FileDialogFolder(picture));
    RememberFileDialogFolder(path);
    return path;
}

std::function<bool(const QUrl&)>& OpenUrlHook()
{
    static std::function<bool(const QUrl&)> hook = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return hook;
}

bool OpenWebPage(const QString& pageName)
{
    // Only an http or https address of our own is ever handed to the browser.
    if (!HasWebPages()) return false;
    // Strict parsing makes a malformed address invalid rather than silently corrected.
    const QUrl url(BuildWebUrl(pageName), QUrl::StrictMode);
    // The hook is checked for emptiness before it is called.
    return url.isValid() && OpenUrlHook() && OpenUrlHook()(url);
}
