#pragma once
// What the main window needs from the program-wide state: the settings cells it reads and
// writes, interface texts, the program folder and title, and the message boxes. One place,
// so the window code reads the same whatever stores the settings.
#include "appcore/ConfigCells.h"
#include "lang/LangId.h"
#include <QString>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;

// The window's share of start-up: system facts, first-run defaults of the settings.
void InitWindowSettings();

// Writes the settings table back to its file (when one is loaded).
void SaveSettings();

// Settings cells of row `row` of the settings table.
int ConfigInt(int row, int cell, int fallback = 0);
// The same by the cell's name (ConfigCells.h), falling back on the cell's default, or on a
// fall-back of the caller's for a cell whose default lives elsewhere (an effect's strength);
// a value beyond the cell's range reads as the nearest one in it.
inline int ConfigInt(TConfigCell at) { return at.Clamp(ConfigInt(at.Row, at.Cell, at.Fallback())); }
inline int ConfigInt(TConfigCell at, int fallback)
{
    return at.Clamp(ConfigInt(at.Row, at.Cell, fallback));
}
bool ConfigBool(int row, int cell, bool fallback = false);
inline bool ConfigBool(TConfigCell at) { return ConfigBool(at.Row, at.Cell, at.Fallback() != 0); }
QString ConfigText(int row, int cell);
inline QString ConfigText(TConfigCell at) { return ConfigText(at.Row, at.Cell); }
void SetConfigText(int row, int cell, const QString& text);
inline void SetConfigText(TConfigCell at, const QString& text)
{
    SetConfigText(at.Row, at.Cell, text);
}
void SetConfigBool(int row, int cell, bool value);
inline void SetConfigBool(TConfigCell at, bool value) { SetConfigBool(at.Row, at.Cell, value); }
// Property cells of the settings table.
QString ConfigPropText(int index);
void SetConfigPropText(int index, const QString& text);

// Reloads the language table and the product title from it.
void ReloadLanguage();
// Interface text (Txt::Name) in the current language, with ":" appended on request.
QString LangText(TLangId text, bool colon = false);
// Column of the interface language: 0 Chinese, 2 English.
int CurrentLangIndex();
// The interface language of the next start (the language menu's choice).
int NextStartLangIndex();
void SetNextStartLangIndex(int langIndex);
// The product's display title, suffix of every window caption.
QString AppTitleText();
// The program's folder, ending with "/" (Media/ and Skin/ live there).
QString AppDirPath();

// Message boxes captioned with the product title. Tests replace these hooks to answer.
enum class TAnswer { Yes, No, Cancel };
struct TMessageHooks {
    std::function<void(QWidget* parent, const QString& text)> Info;
    std::function<TAnswer(QWidget* parent, const QString& text, bool withCancel, bool defaultNo)>
        Ask;
};
TMessageHooks& MessageHooks();
// Routes the start-up layer's information box through these hooks.
void InstallWindowMessageBoxes();
void ShowInfo(QWidget* parent, const QString& text);
TAnswer Ask(QWidget* parent, const QString& text, bool withCancel, bool defaultNo = false);

// Opens a page of the program's web site (BuildWebUrl of pageName) in the default browser;
// false when the program has no web pages or no browser took it. Tests replace the hook to
// see the address instead.
std::function<bool(const QUrl&)>& OpenUrlHook();
bool OpenWebPage(const QString& pageName);

// File dialogs. Tests replace these hooks to choose names without a dialog.
struct TDialogHooks {
    // The picture to open, the dialog starting in folder; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& folder)> OpenPictureName;
    // The name to save under, the dialog starting at suggested (a folder and a name); empty
    // when cancelled. filterIndex 1..4 = JPEG, PNG, GIF, BMP: chosen first, and as left.
    // The dialog does not ask about an existing file; the caller does.
    std::function<QString(QWidget* parent, const QString& suggested, int& filterIndex)>
        SavePictureName;
    // The name of a selection to save or load, empty when cancelled (the dialog when unset).
    std::function<QString(QWidget* parent, bool saving, const QStringList& names)> SelectionName;
};
TDialogHooks& DialogHooks();
// The folder the file dialogs start in: the last one used, else the folder of picture (the
// open document's file, if any), else the user's pictures folder.
QString FileDialogFolder(const QString& picture = QString());
// Records the folder of a file the user chose in a file dialog.
void RememberFileDialogFolder(const QString& chosen);
// The picture file to open, chosen in the file dialog from FileDialogFolder(picture); empty
// when cancelled.
QString ChoosePictureFile(QWidget* parent, const QString& picture = QString());
