// Start-up state: paths, the settings table and the shared row.
#include "appcore/Globals.h"

#include "appcore/ConfigCells.h"
#include "appcore/ShareFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QUrl>

QString ProductTag;
int LangIndex = 0;
QString AppDir;
QString ShareRoot;
QString ShareFile;
QString AppDataDir;
QString TempDir;
QString ConfigFile;
std::unique_ptr<TDataTable> ConfigDT;
std::unique_ptr<TRow> ShareRow;
std::unique_ptr<TDataTable> LangDT;
QString AppTitle;
QString DateFormat;
QChar DateSeparator;
QString LongTimeFormat;
QChar TimeSeparator;
bool DiagnosticMode = false;
QString GalleryDir;
// The window id given to InitSystemInfo; 0 until then and again after ResetGlobals.
qint64 HotkeyWindow = 0;
QString OsVersionText;
QString ProgramVersionText;
QString SystemTempDir;

namespace {

QString WithSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString ConfigHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) return xdg;
    return QDir(qEnvironmentVariable("HOME", QDir::homePath())).filePath(QStringLiteral(".config"));
}

QString ProcessorSignature()
{
    return QSysInfo::currentCpuArchitecture() + QLatin1Char(' ') + QSysInfo::buildAbi();
}

// Builds ConfigDT from ConfigFile, and a file that cannot be read has been set aside by then. An
// empty table gets its full shape, the system's code page (property 1), the OS name (46) and the
// processor signature (45), and is saved at once. A table that was read is only grown to the
// current shape.
void LoadConfig()
{
    // Every column may hold a path, so every column is escaped.
    ConfigDT = std::make_unique<TDataTable>(QString(), TColumnSet::Range(0, 103));
    ConfigDT->SetIsAddVerifyCode(true);
    LoadTableFileOrSetAside(*ConfigDT, ConfigFile);
    ConfigDT->SetFileName(ConfigFile);
    if (ConfigDT->ItemCount() == 0) {
        ConfigDT->Init(ConfigRowCount, ConfigCellCount);
        ConfigDT->SetPropCount(ConfigPropCount);
        ConfigDT->Props(1)->SetValue(CodePageOfLocale(QLocale::system()));
        ConfigDT->Props(46)->SetText(QSysInfo::prettyProductName());
        ConfigDT->Props(45)->SetText(ProcessorSignature());
        ConfigDT->Save(true);
    } else {
        EnsureTableShape(*ConfigDT, ConfigRowCount, ConfigCellCount, ConfigPropCount);
    }
}

void LoadShareRow()
{
    ShareRow = ShareGetRow(ProductTag);
    if (ShareRow) {
        // Cells 2 and 3 of the shared row hold the date format and separator; a short row or an
        // empty cell falls back to "/" and to the locale's short format.
        DateFormat = ShareRow->ItemCount() > 2 ? ShareRow->Text(2) : QString();
        const QString sep = ShareRow->ItemCount() > 3 ? ShareRow->Text(3) : QString();
        DateSeparator = sep.isEmpty() ? QChar(u'/') : sep.at(0);
        if (DateFormat.isEmpty())
            DateFormat =
                NormalizeShortDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
        return;
    }
    const QString platform = QLocale::system().dateFormat(QLocale::ShortFormat);
    DateFormat = NormalizeShortDateFormat(platform);
    DateSeparator = DateSeparatorOf(platform);
    // With no shared row yet, a row of 15 cells is built from the locale and stored, so a later
    // start reads it back; cell 4 gets a random number padded to six digits, so 42 becomes
    // "000042".
    auto row = std::make_unique<TRow>();
    QStringList cells(15);
    cells[0] = ProductTag;
    cells[2] = DateFormat;
    cells[3] = DateSeparator;
    cells[4] = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10,
                                        QLatin1Char('0'));
    row->Init(cells);
    SharePutRow(ProductTag, *row);
    ShareRow = std::move(row);
}

} // namespace

// Only grows the table. Missing rows are added first, then every row, new ones included, is padded
// with empty cells; longer rows and extra properties stay as they are.
void EnsureTableShape(TDataTable& table, int rows, int cells, int props)
{
    if (table.ItemCount() < rows) table.AddEmptyItem(rows - table.ItemCount());
    for (int r = 0; r < table.ItemCount(); ++r) {
        TRow* row = table.Items(r);
        while (row->ItemCount() < cells)
            row->AddItem(QString());
    }
    if (table.PropCount() < props) table.AddPropCount(props - table.PropCount());
}

bool LoadTableFileOrSetAside(TDataTable& table, const QString& fileName,
                             const std::function<bool(const TDataTable&)>& whole)
{
    table.Clear();
    QFile file(fileName);
    // A missing or empty file is no error: the table stays empty and true is returned, which
    // LoadConfig treats as a first run.
    if (!file.exists() || file.size() == 0) return true;
    bool readable = file.open(QIODevice::ReadOnly) && table.LoadFromStream(file);
    file.close();
    if (readable && whole) readable = whole(table);
    if (readable) return true;
    table.Clear();
    // A file that cannot be read, or that whole rejects, is moved to "<name>.bad", replacing any
    // earlier one, so the next start begins empty instead of failing on it again.
    const QString aside = fileName + QStringLiteral(".bad");
    QFile::remove(aside);
    if (!QFile::rename(fileName, aside))
        QFile::remove(fileName); // cannot keep it: at least never read it as settings again
    return false;
}

QString DataFileName(const QString& name)
{
    // Empty while AppDataDir is unset, that is before InitGlobals and after ResetGlobals.
    return AppDataDir.isEmpty() ? QString() : AppDataDir + name;
}

bool LoadDataTable(TDataTable& table, const QString& fileName)
{
    table.SetIsAddVerifyCode(true);
    // An empty name reads nothing and counts as readable; SaveDataTable then returns false for
    // such a table.
    const bool readable = fileName.isEmpty() || LoadTableFileOrSetAside(table, fileName);
    table.SetFileName(fileName);
    return readable;
}

bool SaveDataTable(TDataTable& table) { return !table.FileName().isEmpty() && table.Save(); }

QString NormalizeShortDateFormat(const QString& platformFormat)
{
    QString format = platformFormat;
    // Only formats with a month name are changed, to numbers: "d MMM yy" becomes "d MM yyyy",
    // while "d MMM yyyy" keeps its year.
    if (!format.contains(QLatin1String("MMM"))) return format;
    format.replace(QLatin1String("MMM"), QLatin1String("MM"));
    const int yy = format.indexOf(QLatin1String("yy"));
    if (yy >= 0 && format.mid(yy, 4) != QLatin1String("yyyy"))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// Returns the first character outside quotes that is neither a letter nor a space: "dd.MM.yyyy"
// gives '.', while "d MM yyyy" has none and gives '/'.
QChar DateSeparatorOf(const QString& format)
{
    bool inQuote = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        if (!inQuote && !c.isLetter() && !c.isSpace()) return c;
    }
    return QChar(u'/');
}

// The paths are set before LoadConfig reads ConfigFile, the share row needs ProductTag, and
// LangIndex comes last from the code page held in property 1. AppDir falls back from appDir to the
// program's data folder and then to the working folder.
void InitGlobals(const QString& tag, const QString& dataFolder, const QString& appDir)
{
    ProductTag = tag;
    QString dir = appDir;
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = DataDirOfProgram(QCoreApplication::applicationDirPath());
    AppDir = WithSlash(dir.isEmpty() ? QDir::currentPath() : dir);
    ShareRoot = WithSlash(QDir(ConfigHome()).filePath(QStringLiteral("Tolvane")));
    ShareFile = ShareRoot + QStringLiteral("Share5.db");
    AppDataDir = dataFolder.isEmpty() ? ShareRoot + tag + QLatin1Char('/') : WithSlash(dataFolder);
    TempDir = AppDataDir + QStringLiteral("Temp/");
    QDir().mkpath(TempDir);
    ConfigFile = AppDataDir + QStringLiteral("Config.db");
    LongTimeFormat = QStringLiteral("hh:mm:ss");
    TimeSeparator = QChar(u':');
    // Diagnostic mode is on when the variable is set to anything other than "0", or when the
    // program runs under DiagnosticProgramName.
    DiagnosticMode = DiagnosticModeOf(
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString(),
        qEnvironmentVariable(DiagnosticVariable));

    LoadConfig();
    LoadShareRow();
    LangIndex = LangIndexOfCodePage(ConfigDT->Props(1)->Value());
}

QString DataDirOfProgram(const QString& programDir)
{
    // The program's own folder is tried before the installed data folder; the first that holds a
    // Media folder is taken, otherwise the program folder as given.
    const QString installed = QDir(programDir).filePath(QStringLiteral(PE_DATA_FROM_BIN));
    for (const QString& dir : {programDir, installed})
        if (QFileInfo(QDir(dir).filePath(QStringLiteral("Media"))).isDir())
            return QDir::cleanPath(dir);
    return programDir;
}

int CodePageOfLocale(const QLocale& locale)
{
    return locale.language() == QLocale::Chinese ? 936 : 65001;
}

// 936 maps to index 0 and every other code page to 2; CodePageOfLangIndex maps 0 back to 936 and
// any other index to 65001.
int LangIndexOfCodePage(int codePage) { return codePage == 936 ? 0 : 2; }

int CodePageOfLangIndex(int langIndex) { return langIndex == 0 ? 936 : 65001; }

void InitSystemInfo(qint64 windowId, bool /*allowLowerIntegrityMessages*/)
{
    // Messages from other processes arrive over the local channel, which has no integrity
    // levels, so the allow flag has nothing to open here.
    HotkeyWindow = windowId;
    OsVersionText = QSysInfo::prettyProductName();
    ProgramVersionText = QCoreApplication::applicationVersion();
    SystemTempDir = WithSlash(QDir::tempPath());
    // Property 2 gets "Dawn" only when empty, so a skin chosen earlier stays.
    if (ConfigDT && ConfigDT->Props(2)->Text().isEmpty())
        ConfigDT->Props(2)->SetText(QStringLiteral("Dawn"));
}

// OsVersionText, ProgramVersionText, SystemTempDir, LongTimeFormat and TimeSeparator are left as
// they are.
void ResetGlobals()
{
    ProductTag.clear();
    LangIndex = 0;
    AppDir.clear();
    ShareRoot.clear();
    ShareFile.clear();
    AppDataDir.clear();
    TempDir.clear();
    ConfigFile.clear();
    ConfigDT.reset();
    ShareRow.reset();
    LangDT.reset();
    AppTitle.clear();
    DateFormat.clear();
    DateSeparator = QChar();
    DiagnosticMode = false;
    GalleryDir.clear();
    HotkeyWindow = 0;
}

namespace {

QString WebAddress()
{
    QString base =
        ConfigDT ? ConfigDT->Props(ConfigCells::propWebAddress)->Text().trimmed() : QString();
    // Trailing slashes are dropped so that BuildWebUrl's "/index.php" never follows a second
    // slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

QString BuildWebUrl(const QString& pageName)
{
    // With LangIndex 2 and page "help", the address ends in "/index.php?hl=2&nm=help".
    return WebAddress() + QStringLiteral("/index.php?hl=") + QString::number(LangIndex) +
           QStringLiteral("&nm=") + pageName;
}

bool HasWebPages()
{
    // An empty or malformed address, one without a host, or a scheme other than http or https
    // counts as having no web pages.
    const QUrl base(WebAddress(), QUrl::StrictMode);
    return base.isValid() && !base.host().isEmpty() &&
           (base.scheme() == QLatin1String("https") || base.scheme() == QLatin1String("http"));
}

bool DiagnosticModeOf(const QString& programPath, const QString& variableValue)
{
    if (!variableValue.isEmpty() && variableValue != QLatin1String("0")) return true;
    return !programPath.isEmpty() &&
           QFileInfo(programPath).fileName() == QLatin1String(DiagnosticProgramName);
}
