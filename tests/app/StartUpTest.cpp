// The entry's checks before any window: required files and their message.
#include "AppCoreFixture.h"

#include "appcore/ConfigCells.h"
#include "appcore/Globals.h"
#include "appcore/InfoBox.h"
#include "appcore/StartUp.h"

#include <QDir>
#include <QFile>

namespace {

class StartUpTest : public AppCoreTest {
protected:
    // The info box is routed to a handler that records "caption | text" in FShown. The tests can
    // then check messages without showing a dialog.
    void SetUp() override
    {
        AppCoreTest::SetUp();
        SetInfoBoxHandler([this](const QString& text, const QString& caption) {
            FShown.append(caption + " | " + text);
        });
    }
    QStringList FShown;
};

TEST_F(StartUpTest, AllLibrariesPresentLetsTheStartGoOn)
{
    MakeMediaFiles(false);
    // Settings recorded under a Chinese locale.
    InitGlobals(ProgramProductTag(), QString(), FAppDir);
    // Stores code page 936 in the configuration and saves it. ResetGlobals then clears the
    // globals, so RunStartUp has to read the saved settings itself.
    ConfigDT->Props(ConfigCells::propCodePage)->SetValue(936);
    ASSERT_TRUE(ConfigDT->Save(true));
    ResetGlobals();
    EXPECT_EQ(RunStartUp(FAppDir), suContinue);
    EXPECT_TRUE(FShown.isEmpty());
    // Even with that code page the start picks language index 0, shows no message and takes the
    // given folder as AppDir.
    EXPECT_EQ(LangIndex, 0);
    EXPECT_EQ(AppDir, FAppDir);
}

TEST_F(StartUpTest, TheFirstMissingLibraryIsReportedAndEndsTheStart)
{
    const QStringList required = RequiredMediaFiles();
    // The loop below relies on this order. "First missing" means first in this list.
    ASSERT_EQ(required,
              QStringList({"Media/Cliparts.dat", "Media/Effects.dat", "Media/Pattern.dat"}));
    for (int missing = 0; missing < required.size(); ++missing) {
        SCOPED_TRACE(required[missing].toStdString());
        MakeMediaFiles(false);
        // Removes the file at index missing and every file after it. The report must still name
        // the earliest missing file, not a later one.
        for (int later = missing; later < required.size(); ++later)
            QFile::remove(FAppDir + required[later]);
        FShown.clear();
        // Globals are reset in each round, so every start begins as a fresh run.
        ResetGlobals();
        EXPECT_EQ(RunStartUp(FAppDir), suMissingFiles);
        EXPECT_EQ(FindMissingRequiredFile(), FAppDir + required[missing]);
        // Each failed start shows exactly one message. Its caption and text are fixed.
        ASSERT_EQ(FShown.size(), 1);
        EXPECT_EQ(FShown[0], "岚翠画图提示 | 软件的某些文件丢失。请到官方网站下载软件并重新安装。");
    }
}

TEST_F(StartUpTest, DataIsFoundBesideTheProgramOrInItsInstalledFolder)
{
    // A build folder holds Media/ beside the program; an installed program's data is in
    // <prefix>/share/picture-editor. A program folder with neither names itself, so the
    // missing-files message points there.
    const QString build = FRoot + "/build/bin", prefix = FRoot + "/prefix";
    WriteFile(build + "/Media/Pattern.dat", "p");
    WriteFile(prefix + "/share/picture-editor/Media/Pattern.dat", "p");
    // prefix/bin exists but has no Media of its own, and bare/bin has no data anywhere.
    QDir().mkpath(prefix + "/bin");
    QDir().mkpath(FRoot + "/bare/bin");
    EXPECT_EQ(DataDirOfProgram(build), build);
    EXPECT_EQ(DataDirOfProgram(prefix + "/bin"), prefix + "/share/picture-editor");
    EXPECT_EQ(DataDirOfProgram(FRoot + "/bare/bin"), FRoot + "/bare/bin");
}

TEST_F(StartUpTest, InfoBoxWithoutCaptionUsesTheProgramTitle)
{
    // With no caption given, ShowInfoBox takes AppTitle as the caption.
    AppTitle = "岚翠画图";
    ShowInfoBox("hello");
    ASSERT_EQ(FShown.size(), 1);
    EXPECT_EQ(FShown[0], "岚翠画图 | hello");
}

} // namespace
