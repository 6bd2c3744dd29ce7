/*
 * Turns the program's arguments into a TCommandLine in one pass from left to right. The program's
 * own options set fields, Qt's options are skipped together with their values, any other argument
 * that starts with a dash is an error, and the rest are collected as positional names. Checks that
 * need the whole line run after that pass: --delay without --capture, pictures given with
 * --capture, and --wait without a picture. The first positional name then becomes the picture.
 * ParseCommandLineBytes wraps this for raw bytes, and the remaining functions only format the
 * texts printed for the result.
 */
#include "appcore/CommandLine.h"

#include <QFile>

#include <array>

namespace {

// Options that Qt's application object takes and removes itself, those followed by a value
// first. Given with one or two dashes, and values also after "=".
constexpr std::array QtValueOptions = {"platform",        "platformpluginpath",
                                       "platformtheme",   "plugin",
                                       "qwindowgeometry", "qwindowicon",
                                       "qwindowtitle",    "style",
                                       "stylesheet",      "session",
                                       "display",         "name",
                                       "title",           "visual",
                                       "geometry"};
// Flags take no value: given with "=", they fall through to the unknown-option error.
constexpr std::array QtFlagOptions = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

template <std::size_t N> bool Listed(const std::array<const char*, N>& names, const QString& name)
{
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

// True for any text toLongLong accepts, so a second name such as "2" becomes the caller id while
// "2.png" stays a picture.
bool IsNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// The value of an option given as "--name value" or "--name=value"; false when it has none.
bool OptionValue(const QStringList& arguments, int& i, const QString& name, QString& value)
{
    // Only called when arg is name itself or starts with name followed by "=". In the second case
    // the value is everything after that "=", so "--delay=5" gives "5". In the first case it takes
    // the next argument and advances i past it, so the main loop does not read that value as a
    // picture.
    const QString& arg = arguments[i];
    if (arg == name) {
        if (i + 1 >= arguments.size()) return false;
        value = arguments[++i];
        return true;
    }
    value = arg.mid(name.size() + 1);
    return true;
}

} // namespace

QStringList CaptureVerbs()
{
    return {QStringLiteral("rect"), QStringLiteral("menu"), QStringLiteral("active"),
            QStringLiteral("full"), QStringLiteral("window")};
}

QStringList TCommandLine::WindowArguments() const
{
    // CallerId is only set after Picture, so a caller id never goes without a picture; the list is
    // empty when neither was named.
    if (Picture.isEmpty() && CallerId.isEmpty()) return {};
    if (CallerId.isEmpty()) return {Picture};
    return {Picture, CallerId};
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine line;
    QStringList positional;
    bool optionsEnded = false;
    bool delaySeen = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A lone "-" and every argument after "--" count as picture names.
        if (optionsEnded || arg.size() < 2 || !arg.startsWith(QLatin1Char('-'))) {
            positional.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Help and version end the parse at once, so options after them are not checked; an error
        // in an earlier option has already returned.
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            line.Action = TCommandLine::clHelp;
            return line;
        }
        if (arg == QLatin1String("--version")) {
            line.Action = TCommandLine::clVersion;
            return line;
        }
        const QString capture = QStringLiteral("--capture");
        const QString delay = QStringLiteral("--delay");
        if (arg == capture || arg.startsWith(capture + QLatin1Char('='))) {
            QString verb;
            if (!OptionValue(arguments, i, capture, verb) || !CaptureVerbs().contains(verb)) {
                line.Action = TCommandLine::clError;
                line.Error = QStringLiteral("--capture takes one of: %1")
                                 .arg(CaptureVerbs().join(QStringLiteral(", ")));
                return line;
            }
            line.CaptureVerb = verb;
            continue;
        }
        if (arg == delay || arg.startsWith(delay + QLatin1Char('='))) {
            QString value;
            // With no value after --delay, value stays empty, toInt fails and ok becomes false, so
            // this is reported like a bad number; a value above kMaxCaptureDelay, such as 3601, is
            // refused too.
            bool ok = OptionValue(arguments, i, delay, value);
            const int seconds = value.toInt(&ok);
            if (!ok || seconds < 0 || seconds > kMaxCaptureDelay) {
                line.Action = TCommandLine::clError;
                line.Error = QStringLiteral("--delay takes whole seconds from 0 to %1")
                                 .arg(kMaxCaptureDelay);
                return line;
            }
            line.CaptureDelay = seconds;
            delaySeen = true;
            continue;
        }
        if (arg == QLatin1String("--wait")) {
            line.Wait = true;
            continue;
        }
        // Qt's options are matched without their one or two dashes and without any "=value":
        // "-style=fusion" gives "style" with a value, while "--style fusion" gives "style" and
        // skips "fusion" below.
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool hasValue = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        if (Listed(QtValueOptions, name)) {
            if (!hasValue) ++i; // the value is the next argument
            continue;
        }
        if (Listed(QtFlagOptions, name) && !hasValue) continue;
        line.Action = TCommandLine::clError;
        line.Error = QStringLiteral("unknown option '%1'").arg(arg);
        return line;
    }
    // Checked after the loop, so --delay may come before or after --capture.
    if (line.CaptureVerb.isEmpty() && delaySeen) {
        line.Action = TCommandLine::clError;
        line.Error = QStringLiteral("--delay is only taken with --capture");
        return line;
    }
    // A capture opens no picture, so any positional name is an error rather than a picture left
    // unopened.
    if (!line.CaptureVerb.isEmpty() && !positional.isEmpty()) {
        line.Action = TCommandLine::clError;
        line.Error = QStringLiteral("--capture opens no picture: '%1'").arg(positional.first());
        return line;
    }
    if (positional.isEmpty()) {
        if (line.Wait) {
            line.Action = TCommandLine::clError;
            line.Error = QStringLiteral("--wait needs a picture");
        }
        return line;
    }
    line.Picture = positional.takeFirst();
    // Only the second name can be a caller id: "a.png 2 b.png" gives Picture "a.png", CallerId "2"
    // and NotOpened ["b.png"], while "a.png b.png" lists "b.png" as not opened.
    if (!positional.isEmpty() && IsNumber(positional.first()))
        line.CallerId = positional.takeFirst();
    line.NotOpened = positional;
    return line;
}

TCommandLine ParseCommandLineBytes(const QList<QByteArray>& arguments)
{
    // Decoded exactly as the file system layer encodes names back (no normalisation, which
    // would lose names stored decomposed); bytes that do not come back are no file's name.
    QStringList texts;
    QStringList unnamable;
    for (const QByteArray& bytes : arguments) {
        texts.append(QString::fromLocal8Bit(bytes));
        // When the decoded text does not encode back to the same bytes, it cannot name that file
        // again, so it is remembered and kept from opening.
        if (QFile::encodeName(texts.back()) != bytes) unnamable.append(texts.back());
    }
    TCommandLine line = ParseCommandLine(texts);
    // Only a run is changed; the caller id is dropped along with the picture, so no caller is told
    // about a picture that never opens.
    if (line.Action == TCommandLine::clRun && unnamable.contains(line.Picture)) {
        line.UnnamablePicture = line.Picture;
        line.Picture.clear();
        line.CallerId.clear();
    }
    return line;
}

QString CommandLineUsage(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 [options] [picture [caller-id]]\n"
               "Lancui Paint (岚翠画图), a picture editor.\n"
               "\n"
               "Opens the picture, or the picture the settings name, or a new blank picture.\n"
               "Only one picture opens: further pictures are listed and left closed.\n"
               "A number after the picture is the id of a calling program, told when the\n"
               "picture is saved.\n"
               "When the editor runs already, the picture opens there.\n"
               "\n"
               "Options:\n"
               "  --wait         return only when the picture is closed in the editor\n"
               "                 (prints \"saved <path>\" for each save meanwhile)\n"
               "  -h, --help     show this help and end\n"
               "  --version      show the version and end\n"
               "  --capture VERB capture the screen: rect (a rectangle you draw), menu (the open\n"
               "                 menu), active (the active window), full (every screen), window\n"
               "                 (the window you click). A running editor does it; else one\n"
               "                 starts. Bind these in the desktop's shortcut settings.\n"
               "  --delay N      wait N seconds before the capture\n"
               "  --             end of options: what follows are pictures\n"
               "Qt's own options (such as -platform, -style, -display) are passed to Qt.\n")
        .arg(program);
}

QString CommandLineVersion(const QString& version)
{
    return QStringLiteral("picture-editor %1\n").arg(version);
}

QString CommandLineErrorText(const QString& program, const QString& error)
{
    // Both %1 take the program name and %2 the error, giving "<program>: <error>" followed by the
    // hint line.
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, error);
}

QString NotOpenedText(const QStringList& pictures)
{
    QString text = QStringLiteral("Only the first picture opens; not opened:\n");
    for (const QString& p : pictures)
        text += QStringLiteral("  ") + p + QLatin1Char('\n');
    return text;
}

QString UnnamablePictureText(const QString& picture)
{
    return QStringLiteral("Not opened: the name of %1 is not valid UTF-8, and only pictures with "
                          "UTF-8 names can be opened and saved; rename it to open it.\n")
        .arg(picture);
}
