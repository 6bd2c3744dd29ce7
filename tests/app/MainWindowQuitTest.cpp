// How the program ends from outside: quit signals and the end of the desktop session go
// through the window's normal close, which asks about unsaved changes and keeps the settings.
#include "WindowFixture.h"

#include "appcore/Globals.h"
#include "app/QuitSignals.h"
#include "engine/ImageDraw.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <cstring>

namespace {

using MainWindowQuit = WindowFixture;

TEST_F(MainWindowQuit, QuitSignalsCloseTheWindowTheNormalWay)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(8, 8));
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        struct sigaction before = {}, after = {};
        ::sigaction(signal, nullptr, &before);
        {
            TfrmZorozOvarav& window = StartWindow({path});
            const auto handlers = CloseOnQuitSignals(window);
            ASSERT_NE(handlers, nullptr);
            window.ImageDraw()->SetChanged(true);
            FQuestions.clear();
            FAnswers = {TAnswer::No};
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
            EXPECT_EQ(FQuestions.size(), 1); // the unsaved-changes question of a normal close
        }
        // The handlers set before come back.
        ::sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

TEST_F(MainWindowQuit, SessionEndAsksWhenItMayAndWritesTheSettingsAndToolTables)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(8, 8));
    const struct {
        const char* what;
        bool mayAsk;
        std::deque<TAnswer> answers;
        bool committed; // false asks the session not to end
        int questions;
    } cases[] = {
        {"no questions allowed", false, {}, true, 0},
        {"the user cancels", true, {TAnswer::Cancel}, false, 1},
        {"the user does not save", true, {TAnswer::No}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmZorozOvarav& window = StartWindow({path});
        window.ImageDraw()->SetChanged(true);
        QFile::remove(ConfigFile);
        ASSERT_FALSE(QFileInfo::exists(ConfigFile));
        const QString tools = DataFileName(QStringLiteral("Property.db"));
        QFile::remove(tools);
        SetConfigText(1, 31, QLatin1String(c.what)); // a setting changed since the start
        FQuestions.clear();
        FAnswers = c.answers;
        EXPECT_EQ(window.CommitSession(c.mayAsk), c.committed);
        EXPECT_EQ(FQuestions.size(), c.questions);
        EXPECT_EQ(QFileInfo::exists(ConfigFile), c.committed);
        EXPECT_EQ(QFileInfo::exists(tools), c.committed); // the tool tables too
    }
}

} // namespace
