// Program entry: start-up, then the main window and the message loop.
#include "app/InstanceChannel.h" // TInstanceServer
#include "app/MainWindow.h"
#include "app/QuitSignals.h"
#include "app/StartUp.h"
#include "app/WindowChannel.h"
#include "app/WindowServices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("picture-editor"));
    QApplication::setApplicationVersion(QStringLiteral(PE_VERSION));
    InstallWindowMessageBoxes();
    switch (RunStartUp()) {
    case suWokeOtherInstance:
        return 0;
    case suMissingFiles:
        return 1;
    case suContinue:
        break;
    }
    TfrmZorozOvarav window(QApplication::arguments().mid(1));
    const auto channel = StartInstanceChannel(window);
    const auto quitSignals = CloseOnQuitSignals(window);
    window.show();
    return QApplication::exec();
}
