// Settings table: first run, upgrades, per-start resets, damaged files, date formats.
#include "AppCoreFixture.h"

#include "appcore/DefaultSettings.h"
#include "appcore/Globals.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Nothing here checks bounds, so callers rely on the table already having at least the row and
// cell asked for.
TCell* Cell(int row, int cell) { return ConfigDT->Items(row)->Items(cell); }

class SettingsTest : public AppCoreTest {
protected:
    // Runs the start sequence in this order: load or create the table, force LangIndex 0, then
    // apply defaults. Defaults therefore come after loading, which is where the upgrade and
    // per-start tests see their changes. LangIndex 0 makes the first run copy the Chinese sample.
    void StartProgram()
    {
        InitGlobals("BrishkaFree", QString(), FAppDir);
        LangIndex = 0;
        InitSystemInfo(1, true);
        InitDefaultSettings();
    }
    // A settings file of an earlier start, written as the program writes it.
    void SaveSettingsOfVersion(int version, int row1Cell0, int row1Cell3, int row1Cell22)
    {
        InitGlobals("BrishkaFree", QString(), FAppDir);
        Cell(1, 0)->SetValue(row1Cell0);
        Cell(1, 3)->SetValue(row1Cell3);
        Cell(1, 22)->SetValue(row1Cell22);
        // Prop 0 holds the settings version; it is what each start compares with SettingsVersion.
        ConfigDT->Props(0)->SetValue(version);
        ASSERT_TRUE(ConfigDT->Save(true));
        ResetGlobals();
    }
};

TEST_F(SettingsTest, FirstRunCreatesTheTableWithDefaultsAndCopiesTheSamples)
{
    MakeMediaFiles();
    StartProgram();
    EXPECT_TRUE(QFileInfo(ConfigFile).isFile());
    EXPECT_TRUE(QFileInfo(TempDir).isDir());
    // A full table is 10 rows of 50 cells plus 100 props.
    ASSERT_EQ(ConfigDT->ItemCount(), 10);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(ConfigDT->Items(r)->ItemCount(), 50) << "row " << r;
    EXPECT_EQ(ConfigDT->PropCount(), 100);
    EXPECT_EQ(ConfigDT->Props(0)->Value(), SettingsVersion);
    EXPECT_EQ(ConfigDT->Props(2)->Text(), "Dawn");
    EXPECT_TRUE(ConfigDT->Props(77)->AsBool());
    EXPECT_EQ(ConfigDT->Props(49)->Text(), QString::fromLatin1(DefaultWebAddress));

    struct Expected {
        int row, cell;
        const char* text;
    };
    // Cells are compared as text, so numeric defaults are written here as the strings the table
    // holds. An empty string means the cell has no default.
    const Expected defaults[] = {
        {1, 0, "600"},    {1, 1, "400"},  {1, 2, "16777215"},
        {1, 3, "0"},      {1, 12, "-1"},  {1, 13, "120.320.120.240"},
        {1, 20, "-1"},    {1, 22, "1"},   {1, 23, "255"},
        {1, 24, "65535"}, {1, 47, "-1"},  {2, 1, "3"},
        {2, 4, "30"},     {2, 10, "10"},  {2, 16, "255"},
        {2, 18, "65535"}, {2, 23, "50"},  {2, 24, ""},
        {3, 3, "3"},      {3, 9, "127"},  {3, 13, "16777215"},
        {4, 1, "1"},      {4, 3, "0.81"}, {4, 6, "0.76"},
        {6, 2, "110"},    {6, 4, "-1"},   {6, 6, "180"},
    };
    for (const Expected& e : defaults)
        EXPECT_EQ(Cell(e.row, e.cell)->Text(), QString::fromLatin1(e.text))
            << "row " << e.row << " cell " << e.cell;

    // LangIndex 0 copies the Chinese sample; the start opens it.
    const QString sample = FHome + "/Pictures/Tolvane/Sample.jpg";
    // This text is what MakeMediaFiles writes as the Chinese sample beside the program.
    EXPECT_EQ(ReadFile(sample), "chinese sample");
    EXPECT_EQ(Cell(1, 31)->Text(), sample);
    EXPECT_EQ(Cell(1, 33)->Text(), sample);
    EXPECT_TRUE(Cell(1, 30)->AsBool());
    EXPECT_EQ(Cell(3, 11)->Text(), FHome + "/Pictures/Tolvane/WMSample.png");

    // What was written reads back the same.
    ASSERT_TRUE(ConfigDT->Save(true));
    // Only globals are reloaded, without StartProgram, so the values below come from the file and
    // not from defaults applied again.
    ResetGlobals();
    InitGlobals("BrishkaFree", QString(), FAppDir);
    EXPECT_EQ(ConfigDT->Props(0)->Value(), SettingsVersion);
    EXPECT_EQ(Cell(1, 31)->Text(), sample);
    EXPECT_EQ(Cell(1, 13)->Text(), "120.320.120.240");
}

TEST_F(SettingsTest, SamplesAreNeverOverwrittenAndMissingOnesLeaveTheCellsUnset)
{
    MakeMediaFiles(false);
    // A file already sits where the sample would be copied.
    WriteFile(FHome + "/Pictures/Tolvane/Sample.jpg", "the user's own picture");
    StartProgram();
    EXPECT_EQ(ReadFile(FHome + "/Pictures/Tolvane/Sample.jpg"), "the user's own picture");
    // The start picture still points at the existing file, even though nothing was copied.
    EXPECT_EQ(Cell(1, 31)->Text(), FHome + "/Pictures/Tolvane/Sample.jpg");
    // No watermark sample beside the program: its cell stays empty.
    EXPECT_FALSE(QFileInfo::exists(FHome + "/Pictures/Tolvane/WMSample.png"));
    EXPECT_EQ(Cell(3, 11)->Text(), "");
}

TEST_F(SettingsTest, SamplesGoToThePicturesFolderOrElseTheHomeFolder)
{
    const struct {
        const char* userDirs; // the pictures line of user-dirs.dirs, or none
        const char* folder;   // under the home folder
    } cases[] = {
        {nullptr, "/Pictures/Tolvane/"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/Bilder/Tolvane/"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", "/Tolvane/"}, // no pictures folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // The file is removed each round so one case's pictures line does not carry into the next.
        // With no file, the default Pictures folder is used.
        QFile::remove(FConfigHome + "/user-dirs.dirs");
        if (c.userDirs) WriteFile(FConfigHome + "/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(SampleCopyFolder(), FHome + QLatin1String(c.folder));
    }
}

TEST_F(SettingsTest, NoSampleLeavesTheStartPictureUnset)
{
    MakeMediaFiles(false);
    StartProgram();
    EXPECT_EQ(Cell(1, 31)->Text(), "");
    EXPECT_EQ(Cell(1, 33)->Text(), "");
    EXPECT_FALSE(Cell(1, 30)->AsBool());
}

TEST_F(SettingsTest, VersionOneGetsOnlyTheLaterChanges)
{
    MakeMediaFiles();
    // A version 1 file with cell (1, 22) = 7 and cell (1, 0) = 1234. After the start, only the
    // later change sets (1, 22) to 1. The first-run steps do not run, because a file already
    // existed.
    SaveSettingsOfVersion(1, 1234, 0, 7);
    StartProgram();
    EXPECT_EQ(ConfigDT->Props(0)->Value(), SettingsVersion);
    EXPECT_EQ(Cell(1, 22)->Value(), 1);
    EXPECT_EQ(Cell(1, 0)->Value(), 1234); // kept
    EXPECT_EQ(Cell(1, 31)->Text(), "");   // no first-run copy
    EXPECT_EQ(Cell(2, 11)->Text(), "");   // no first-run defaults
    EXPECT_FALSE(QFileInfo::exists(FHome + "/Pictures/Tolvane/Sample.jpg"));
}

TEST_F(SettingsTest, VersionThreeDropsOnlyThePlaceholderWebAddress)
{
    MakeMediaFiles();
    const struct {
        const char* stored;
        const char* after;
    } cases[] = {
        {"https://www.example.org/picture-editor", ""},
        {"https://pictures.example.net/help", "https://pictures.example.net/help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        InitGlobals("BrishkaFree", QString(), FAppDir);
        ConfigDT->Props(49)->SetText(QLatin1String(c.stored));
        // Stored as version 2, so the step to version 3 runs on the next start. Only the exact
        // placeholder address is cleared.
        ConfigDT->Props(0)->SetValue(2);
        ASSERT_TRUE(ConfigDT->Save(true));
        ResetGlobals();
        StartProgram();
        EXPECT_EQ(ConfigDT->Props(49)->Text(), QLatin1String(c.after));
        EXPECT_EQ(ConfigDT->Props(0)->Value(), SettingsVersion);
        // Cleared each round so the next case's InitGlobals starts from nothing loaded.
        ResetGlobals();
    }
}

TEST_F(SettingsTest, RowOneCellThreeIsZeroAfterEveryStart)
{
    MakeMediaFiles();
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        // Cell (1, 3) is stored as 2 in every version, so the reset to 0 is seen as a per-start
        // step and not an upgrade.
        SaveSettingsOfVersion(version, 600, 2, 1);
        StartProgram();
        EXPECT_EQ(Cell(1, 3)->Value(), 0);
        ResetGlobals();
    }
}

TEST_F(SettingsTest, UnreadableSettingsAreSetAsideBeforeFreshDefaults)
{
    MakeMediaFiles();
    const QString config = FConfigHome + "/Tolvane/BrishkaFree/Config.db";
    const QByteArray garbage("this is not a settings table, just bytes");
    WriteFile(config, garbage);
    StartProgram();
    // The unreadable file is kept byte for byte under a .bad name before a fresh table is written
    // in its place.
    EXPECT_EQ(ReadFile(config + ".bad"), garbage);
    ASSERT_EQ(ConfigDT->ItemCount(), 10);
    EXPECT_EQ(ConfigDT->Props(0)->Value(), SettingsVersion);
    EXPECT_NE(ReadFile(config), garbage);
}

TEST_F(SettingsTest, ASettingsTableOfTheWrongShapeIsCompleted)
{
    MakeMediaFiles();
    InitGlobals("BrishkaFree", QString(), FAppDir);
    // A table of 2 rows x 5 cells and 3 props at version 2. The start grows it to 10 x 50 with 100
    // props and still applies the per-start reset.
    ConfigDT->Init(2, 5);
    ConfigDT->SetPropCount(3);
    ConfigDT->Props(0)->SetValue(2);
    ASSERT_TRUE(ConfigDT->Save(true));
    ResetGlobals();
    StartProgram();
    ASSERT_EQ(ConfigDT->ItemCount(), 10);
    EXPECT_EQ(ConfigDT->Items(9)->ItemCount(), 50);
    EXPECT_EQ(ConfigDT->PropCount(), 100);
    EXPECT_EQ(Cell(1, 3)->Value(), 0);
}

TEST_F(SettingsTest, LanguageFollowsTheRecordedCodePage)
{
    MakeMediaFiles();
    InitGlobals("BrishkaFree", QString(), FAppDir);
    for (int codePage : {936, 65001, 1252}) {
        // Prop 1 holds the code page. Each round reloads only the globals, so LangIndex comes from
        // the stored code page: 936 gives 0, the others give 2.
        ConfigDT->Props(1)->SetValue(codePage);
        ASSERT_TRUE(ConfigDT->Save(true));
        ResetGlobals();
        InitGlobals("BrishkaFree", QString(), FAppDir);
        EXPECT_EQ(LangIndex, codePage == 936 ? 0 : 2) << codePage;
    }
}

TEST(LanguageTest, ChineseLocalesStartInChineseAndAllOthersInEnglish)
{
    const struct {
        const char* locale;
        int langIndex;
    } cases[] = {{"zh_CN", 0}, {"zh_TW", 0}, {"zh_HK", 0}, {"en_US", 2},
                 {"de_DE", 2}, {"ja_JP", 2}, {"C", 2}};
    // Each locale goes through its code page to a language index: Chinese locales give 0 and all
    // others give 2.
    for (const auto& c : cases)
        EXPECT_EQ(LangIndexOfCodePage(CodePageOfLocale(QLocale(QString::fromLatin1(c.locale)))),
                  c.langIndex)
            << c.locale;
    // A language index turned into a code page and back gives the same index.
    for (int langIndex : {0, 2})
        EXPECT_EQ(LangIndexOfCodePage(CodePageOfLangIndex(langIndex)), langIndex);
}

TEST(DateFormatTest, PlatformFormatsAreRewrittenOnlyWhenTheyNameTheMonth)
{
    const struct {
        const char* platform;
        const char* stored;
    } cases[] = {
        {"yyyy-MMM-dd", "yyyy-MM-dd"}, {"d/MMM/yy", "d/MM/yyyy"},     {"dd/MM/yy", "dd/MM/yy"},
        {"M/d/yyyy", "M/d/yyyy"},      {"MMM d, yyyy", "MM d, yyyy"}, {"dd-MMM", "dd-MM"},
    };
    // MMM becomes MM. A two-digit yy becomes yyyy only in a format that had MMM, as d/MMM/yy
    // shows. Formats without MMM are kept unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeShortDateFormat(c.platform), QString::fromLatin1(c.stored))
            << c.platform;
}

TEST(DateFormatTest, SeparatorIsTheFirstPunctuationOfTheFormat)
{
    EXPECT_EQ(DateSeparatorOf("yyyy-MM-dd"), QChar('-'));
    EXPECT_EQ(DateSeparatorOf("d/M/yy"), QChar('/'));
    EXPECT_EQ(DateSeparatorOf("dd.MM.yyyy"), QChar('.'));
    // A format with no punctuation falls back to '/'.
    EXPECT_EQ(DateSeparatorOf("yyyyMMdd"), QChar('/'));
}

TEST_F(SettingsTest, WebAddressJoinsTheBaseLanguageAndPage)
{
    MakeMediaFiles();
    InitGlobals("BrishkaFree", QString(), FAppDir);
    ConfigDT->Props(49)->SetText("https://example.org/pe");
    LangIndex = 0;
    // The result is base + /index.php?hl=<LangIndex>&nm=<page>. A trailing slash on the base is
    // not doubled.
    EXPECT_EQ(BuildWebUrl("FAQ"), "https://example.org/pe/index.php?hl=0&nm=FAQ");
    LangIndex = 2;
    EXPECT_EQ(BuildWebUrl("FAQ"), "https://example.org/pe/index.php?hl=2&nm=FAQ");
    ConfigDT->Props(49)->SetText("https://example.org/pe/");
    EXPECT_EQ(BuildWebUrl("FAQ"), "https://example.org/pe/index.php?hl=2&nm=FAQ");
}

TEST_F(SettingsTest, OnlyAnHttpAddressGivesWebPages)
{
    MakeMediaFiles();
    InitGlobals("BrishkaFree", QString(), FAppDir);
    const struct {
        const char* base;
        bool pages;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"https://example.org/pe", true},
        {"http://example.org", true},
        {"file:///etc", false},
        {"javascript:alert(1)", false},
        {"example.org/pe", false},
    };
    // Only http and https bases give pages. Empty or blank bases, other schemes and bases with no
    // scheme give none.
    for (const auto& c : cases) {
        ConfigDT->Props(49)->SetText(QLatin1String(c.base));
        EXPECT_EQ(HasWebPages(), c.pages) << c.base;
    }
}

TEST_F(SettingsTest, DiagnosticModeComesFromTheVariableOrTheProgramName)
{
    const struct {
        const char* program;
        const char* variable;
        bool diagnostic;
    } cases[] = {
        {"/usr/bin/picture-editor", "", false},
        {"/usr/bin/picture-editor", "1", true},
        {"/usr/bin/picture-editor", "yes", true},
        {"/usr/bin/picture-editor", "0", false},
        {"/opt/pe/picture-editor-diagnostic", "", true},
        {"/opt/picture-editor-diagnostic/picture-editor", "", false},
        {"/opt/pe/ZorozOvarav.exe", "", false},
    };
    // The variable set to 1 or yes turns diagnostic mode on; 0 or empty leaves it off. A program
    // file named picture-editor-diagnostic also turns it on, but a folder of that name does not.
    for (const auto& c : cases)
        EXPECT_EQ(DiagnosticModeOf(QLatin1String(c.program), QLatin1String(c.variable)),
                  c.diagnostic)
            << c.program << " " << c.variable;
}

} // namespace
