// Program entry: the command line, start-up, then the main window and the message loop.
#include "app/MainWindow.h"
#include "app/QuitSignals.h"
#include "app/WindowChannel.h"
#include "app/WindowServices.h"
#include "appcore/CommandLine.h"
#include "appcore/HandOver.h"
#include "appcore/InstanceChannel.h" // TInstanceServer
#include "appcore/StartUp.h"
#include "lang/Texts.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // The command line is answered before any display is needed.
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const TCommandLine line = ParseCommandLineBytes(arguments);
    switch (line.Action) {
    case TCommandLine::clHelp:
        Print(stdout, CommandLineUsage(program));
        return 0;
    case TCommandLine::clVersion:
        Print(stdout, CommandLineVersion(QStringLiteral(PE_VERSION)));
        return 0;
    case TCommandLine::clError:
        Print(stderr, CommandLineErrorText(program, line.Error));
        return 2;
    case TCommandLine::clRun:
        break;
    }
    if (!line.NotOpened.isEmpty()) Print(stderr, NotOpenedText(line.NotOpened));
    if (!line.UnnamablePicture.isEmpty())
        Print(stderr, UnnamablePictureText(line.UnnamablePicture));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("picture-editor"));
    QApplication::setApplicationVersion(QStringLiteral(PE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("picture-editor"));
    InstallWindowMessageBoxes();
    // A capture verb goes to the running instance when there is one, else this one runs it.
    const bool capture = !line.CaptureVerb.isEmpty();
    const TChannelRequest request =
        capture ? TChannelRequest{ChannelCaptureRequest, line.CaptureDelay, line.CaptureVerb}
                : kWakeRequest;
    switch (RunStartUp(QString(), request)) {
    case suWokeOtherInstance:
        // The running editor opens the picture; with --wait this launch stays until it closes.
        if (line.Picture.isEmpty()) return 0;
        return HandPictureToRunningEditor(
            line.Picture, line.CallerId.toLongLong(), line.Wait,
            [](const QString& path) { Print(stdout, QStringLiteral("saved %1\n").arg(path)); });
    case suMissingFiles:
        return 1;
    case suContinue:
        break;
    }
    TfrmZorozOvarav window(line.WindowArguments());
    // Hidden in the tray the window is no reason to end; its closing for good is.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &TfrmZorozOvarav::closedForGood, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    const auto channel = StartInstanceChannel(window);
    const auto quitSignals =
        CloseOnQuitSignals(window, [&window] { return window.ExitApplication(); });
    // A launch that waits for its picture's window ends with the window: closing it must not
    // leave the program, and the waiting script, in the tray.
    if (line.Wait) window.UseTray(false);
    // Started for a capture, the program stays in the tray when there is one.
    if (!capture || !window.UsesTray()) window.show();
    if (capture) window.RequestCapture(*SnapModeOfVerb(line.CaptureVerb), line.CaptureDelay);
    if (!line.UnnamablePicture.isEmpty())
        ShowInfo(&window, LangText(Txt::NameNotUtf8).arg(line.UnnamablePicture));
    return QApplication::exec();
}
