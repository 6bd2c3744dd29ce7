// Program entry. Start-up (settings, single instance, main window) grows here.
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("picture-editor"));
    std::printf("picture-editor %s: the editor window is not built yet.\n", PE_VERSION);
    return 0;
}
