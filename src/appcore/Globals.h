#pragma once
// Program-wide state set at start-up and read everywhere: paths, the settings table, this
// product's row of the shared file and the interface language.
#include "datatable/DataTable.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

extern QString ProductTag; // "BrishkaFree": data folder name and key of the shared row
extern int LangIndex;      // language column: 0 Chinese, 2 English
extern QString AppDir;     // folder of the program's Media/ and Skin/, with a trailing "/"
extern QString ShareRoot;  // $XDG_CONFIG_HOME/Tolvane/, shared by the maker's programs
extern QString ShareFile;  // ShareRoot + "Share5.db"
extern QString AppDataDir; // ShareRoot + ProductTag + "/"
extern QString TempDir;    // AppDataDir + "Temp/"
extern QString ConfigFile; // AppDataDir + "Config.db"
extern std::unique_ptr<TDataTable> ConfigDT;
extern std::unique_ptr<TRow> ShareRow;
extern std::unique_ptr<TDataTable> LangDT;
extern QString AppTitle;   // language text (0, 160)
extern QString DateFormat; // short date format of stored dates (Qt notation)
extern QChar DateSeparator;
extern QString LongTimeFormat; // "hh:mm:ss"
extern QChar TimeSeparator;    // ':'
extern bool DiagnosticMode;
extern QString GalleryDir;
extern qint64 HotkeyWindow; // what identifies the main window (set by InitSystemInfo)
// System facts.
extern QString OsVersionText;
extern QString ProgramVersionText;
extern QString SystemTempDir; // temp folder with a trailing "/"

// Shape of the settings table.
constexpr int ConfigRowCount = 10;
constexpr int ConfigCellCount = 50;
constexpr int ConfigPropCount = 100;

// Sets the paths, loads or creates ConfigDT and ShareRow, chooses LangIndex. dataFolder
// replaces the per-product folder when not empty; appDir replaces the program's folder (tests).
void InitGlobals(const QString& tag, const QString& dataFolder, const QString& appDir = QString());
// The folder of the program's data for a program in programDir: programDir itself when it
// holds Media/ (the build folder), else the installed data folder beside it
// (<prefix>/bin -> <prefix>/share/picture-editor) when that does; programDir otherwise.
QString DataDirOfProgram(const QString& programDir);

// The interface language is kept as the code page recorded in property 1 of the settings:
// at the first start the locale's (936 for Chinese locales, else UTF-8's 65001), later the
// one the language menu chose. 936 shows the Chinese texts, any other the English ones.
int CodePageOfLocale(const QLocale& locale);
int LangIndexOfCodePage(int codePage);
int CodePageOfLangIndex(int langIndex);

// The window's part of the start-up state: HotkeyWindow, system facts, the skin name.
void InitSystemInfo(qint64 windowId, bool allowLowerIntegrityMessages);
// Forgets everything InitGlobals set (tests run several starts in one process).
void ResetGlobals();

// Settings file helpers.
// A settings table of the given shape; missing rows, cells and property cells are added.
void EnsureTableShape(TDataTable& table, int rows, int cells, int props);
// Reads a table file. A file that exists but cannot be read, or whose table `whole` (when
// given) finds cut or inconsistent, is moved aside as "<name>.bad" (replacing an older one) so
// that it is never overwritten; the table is then left empty. Returns false only in that case.
bool LoadTableFileOrSetAside(TDataTable& table, const QString& fileName,
                             const std::function<bool(const TDataTable&)>& whole = {});
// AppDataDir + name; empty without a data folder (the tables then live in memory only).
QString DataFileName(const QString& name);
// A table of the data folder with its verify code: loaded as LoadTableFileOrSetAside does (an
// empty name leaves it empty) and keeping the name to be written back to.
bool LoadDataTable(TDataTable& table, const QString& fileName);
// Writes such a table back to its file; false without one or when writing failed.
bool SaveDataTable(TDataTable& table);

// The platform short date format made safe for stored dates (see the rewrite rules).
QString NormalizeShortDateFormat(const QString& platformFormat);
// The first separator character of a date format, "/" when it has none.
QChar DateSeparatorOf(const QString& format);

// property 49 + "/index.php?hl=" + LangIndex + "&nm=" + page.
QString BuildWebUrl(const QString& pageName);
// The program has web pages: property 49 is an http or https address. Without one, the
// commands that open them are hidden.
bool HasWebPages();

// The environment variable and the program name that start the diagnostic mode (load times
// shown in the status bar).
inline constexpr const char* DiagnosticVariable = "PICTURE_EDITOR_DIAGNOSTIC";
inline constexpr const char* DiagnosticProgramName = "picture-editor-diagnostic";
// Diagnostic mode for a program file and the variable's value: the value is set to anything
// but "0", or the program's base name is DiagnosticProgramName.
bool DiagnosticModeOf(const QString& programPath, const QString& variableValue);
