// The command line: the program's options, Qt's options left to Qt, the picture and the
// caller id; and the program itself answering --help, --version and unknown options without
// a display.
#include "appcore/CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Each row pairs the arguments with the expected action, first picture, caller id and leftover
// arguments. A numeric second argument becomes the caller id, and a non-numeric one is left over:
// "a.jpg b.png c.gif" leaves b.png and c.gif, while "a.jpg 2 b.png" takes 2 as the id. --help wins
// even after a picture and clears it, and --version wins over a later unknown option.
TEST(CommandLineTest, ArgumentsGiveTheActionPictureCallerAndTheRest)
{
    const struct {
        QStringList Arguments;
        TCommandLine::TAction Action;
        QString Picture;
        QString CallerId;
        // Arguments after the picture and caller id, in their given order.
        QStringList NotOpened;
    } cases[] = {
        {{}, TCommandLine::clRun, "", "", {}},
        {{"a.jpg"}, TCommandLine::clRun, "a.jpg", "", {}},
        {{"a.jpg", "7"}, TCommandLine::clRun, "a.jpg", "7", {}},
        {{"a.jpg", "b.png", "c.gif"}, TCommandLine::clRun, "a.jpg", "", {"b.png", "c.gif"}},
        {{"a.jpg", "2", "b.png"}, TCommandLine::clRun, "a.jpg", "2", {"b.png"}},
        // Qt's own options and their values are no pictures.
        {{"-platform", "offscreen", "a.jpg"}, TCommandLine::clRun, "a.jpg", "", {}},
        {{"--style=fusion", "-reverse", "a.jpg"}, TCommandLine::clRun, "a.jpg", "", {}},
        // After "--" everything is a picture, also what looks like an option.
        {{"--", "-odd.png", "b.png"}, TCommandLine::clRun, "-odd.png", "", {"b.png"}},
        {{"-"}, TCommandLine::clRun, "-", "", {}},
        {{"a.jpg", "--help"}, TCommandLine::clHelp, "", "", {}},
        {{"-h"}, TCommandLine::clHelp, "", "", {}},
        {{"--version", "--bogus"}, TCommandLine::clVersion, "", "", {}},
        {{"a.jpg", "--bogus"}, TCommandLine::clError, "", "", {}},
        {{"-x"}, TCommandLine::clError, "", "", {}},
        {{"-reverse=1"}, TCommandLine::clError, "", "", {}},
        {{"--wait", "a.jpg", "3"}, TCommandLine::clRun, "a.jpg", "3", {}},
        {{"--wait"}, TCommandLine::clError, "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Action, c.Action);
        EXPECT_EQ(line.Picture, c.Picture);
        EXPECT_EQ(line.CallerId, c.CallerId);
        EXPECT_EQ(line.NotOpened, c.NotOpened);
        // Error text is present exactly when the action is clError, and absent for every other
        // action.
        EXPECT_EQ(line.Error.isEmpty(), c.Action != TCommandLine::clError);
    }
    // The message quotes the offending argument as it was typed.
    EXPECT_EQ(ParseCommandLine({"a.jpg", "--bogus"}).Error, "unknown option '--bogus'");
    // --wait only sets a flag; a picture is still required, since --wait alone is an error.
    EXPECT_TRUE(ParseCommandLine({"a.jpg", "--wait"}).Wait);
    EXPECT_FALSE(ParseCommandLine({"a.jpg"}).Wait);
    // Only the picture and caller id go to the window, so b.png is dropped here.
    EXPECT_EQ(ParseCommandLine({"a.jpg", "5", "b.png"}).WindowArguments(),
              QStringList({"a.jpg", "5"}));
    EXPECT_EQ(ParseCommandLine({"a.jpg"}).WindowArguments(), QStringList({"a.jpg"}));
    // Without a picture the window is given no arguments at all.
    EXPECT_TRUE(ParseCommandLine({}).WindowArguments().isEmpty());
}

TEST(CommandLineTest, CaptureVerbsWithTheirDelay)
{
    // Both "--opt value" and "--opt=value" forms are accepted. --delay must be a whole number from
    // 0 to 3600 and needs --capture. A capture given together with a picture is an error, even
    // when the picture follows "--". In the last row, "--delay" after "--" is a picture name, so
    // no delay is set.
    const struct {
        QStringList Arguments;
        TCommandLine::TAction Action;
        QString Verb;
        int Delay;
    } cases[] = {
        {{"--capture", "rect"}, TCommandLine::clRun, "rect", 0},
        {{"--capture=full", "--delay", "5"}, TCommandLine::clRun, "full", 5},
        {{"--delay=3600", "--capture", "window"}, TCommandLine::clRun, "window", 3600},
        {{"--capture", "menu", "-platform", "xcb"}, TCommandLine::clRun, "menu", 0},
        {{"--capture", "active", "--", "--delay"}, TCommandLine::clError, "", 0},
        {{"--capture"}, TCommandLine::clError, "", 0},
        {{"--capture", "region"}, TCommandLine::clError, "", 0},
        {{"--capture", "rect", "--delay", "-1"}, TCommandLine::clError, "", 0},
        {{"--capture", "rect", "--delay", "3601"}, TCommandLine::clError, "", 0},
        {{"--capture", "rect", "--delay", "soon"}, TCommandLine::clError, "", 0},
        {{"--delay", "2"}, TCommandLine::clError, "", 0},
        {{"--capture", "rect", "a.png"}, TCommandLine::clError, "", 0},
        {{"a.png", "--", "--delay"}, TCommandLine::clRun, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Action, c.Action);
        // Rows that fail are not checked for verb or delay, so their zeros are only placeholders.
        if (c.Action != TCommandLine::clRun) continue;
        EXPECT_EQ(line.CaptureVerb, c.Verb);
        EXPECT_EQ(line.CaptureDelay, c.Delay);
    }
}

TEST(CommandLineTest, PictureNamesKeepTheirBytesAndNamesNoFileCanCarryAreNotOpened)
{
    // A lone 0xE9 byte followed by '.' is not valid UTF-8.
    const QByteArray latin1 = QByteArray("/pictures/caf") + char(0xE9) + ".png";
    const struct {
        QList<QByteArray> Arguments;
        QString Picture;
        QString CallerId;
        bool Unnamable;
    } cases[] = {
        {{"/pictures/\xe5\x9b\xbe.png", "7"}, QStringLiteral("/pictures/\u56fe.png"), "7", false},
        // Stored decomposed: decoded without normalising, so the text names the same bytes.
        {{"/pictures/e\xcc\x81.png"}, QStringLiteral("/pictures/e\u0301.png"), "", false},
        {{latin1, "7"}, "", "", true},
        {{"a.png", latin1}, "a.png", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.front().toStdString());
        // A bad name in first place leaves no picture, drops even the caller id and is kept as
        // UnnamablePicture. A bad name in second place is simply dropped.
        const TCommandLine line = ParseCommandLineBytes(c.Arguments);
        EXPECT_EQ(line.Action, TCommandLine::clRun);
        EXPECT_EQ(line.Picture, c.Picture);
        EXPECT_EQ(line.CallerId, c.CallerId);
        EXPECT_EQ(!line.UnnamablePicture.isEmpty(), c.Unnamable);
        if (!c.Picture.isEmpty()) {
            // Encoding the decoded name must give back the exact argument bytes, so the file
            // opened is the one that was named.
            EXPECT_EQ(QFile::encodeName(line.Picture), c.Arguments.front());
        }
        if (c.Unnamable) {
            // An unnamable picture leaves nothing to pass to the window.
            EXPECT_TRUE(line.WindowArguments().isEmpty());
        }
    }
}

TEST(CommandLineTest, TheProgramAnswersWithoutADisplay)
{
    // No display at all: a program that tried to open a window would fail instead.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // With xcb forced and no display, any attempt to start the GUI fails, so a passing case shows
    // the option was answered before that.
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Leak checking is turned off so that, in a sanitizer build, leak reports cannot change the
    // exit code being checked.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    const struct {
        QStringList Arguments;
        int ExitCode;
        const char* Stdout;
        const char* Stderr;
    } cases[] = {
        {{"--help"}, 0, "Usage: picture-editor [options] [picture [caller-id]]", ""},
        {{"a.jpg", "-h"}, 0, "--version", ""},
        {{"--version"}, 0, "picture-editor " PE_VERSION "\n", ""},
        {{"--bogus"},
         2,
         "",
         "picture-editor: unknown option '--bogus'\nTry 'picture-editor --help' for more "
         "information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(PE_PROGRAM), c.Arguments);
        // The run may take up to 60 seconds before the test gives up.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.ExitCode);
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.Stdout))) << out.toStdString();
        // An empty expected Stdout requires silence; otherwise the output must contain the
        // expected text.
        EXPECT_EQ(out.isEmpty(), *c.Stdout == 0) << out.toStdString();
        // Standard error must match exactly, and the unknown option also exits with code 2.
        EXPECT_EQ(err, QString::fromUtf8(c.Stderr));
    }
}

} // namespace
