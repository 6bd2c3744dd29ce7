#pragma once
// The program's command line: its own options, Qt's options (left to Qt), a picture to open
// and the id of a calling program. Read before any window or display exists.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TCommandLine {
    enum TAction {
        clRun,     // start the editor
        clHelp,    // print the usage on standard output and end
        clVersion, // print the version on standard output and end
        clError,   // print Error on standard error and end with status 2
    };
    TAction Action = clRun;
    QString Picture;       // the picture to open; empty when none was named
    QString CallerId;      // the calling program's id, when the second argument is a number
    bool Wait = false;     // return only when the picture is closed in the editor
    QStringList NotOpened; // further pictures: only the first one opens
    // A picture named by bytes that are not valid UTF-8, as far as it can be shown: no file
    // name of this program can carry those bytes, so it is not opened (nor its caller told).
    QString UnnamablePicture;
    QString Error;
    // "--capture VERB [--delay N]": a capture for desktops where no global key can be taken;
    // the verb is one of CaptureVerbs(), empty when none was asked for.
    QString CaptureVerb;
    int CaptureDelay = 0; // seconds before the capture starts

    // The arguments the main window takes: the picture, then the caller id.
    QStringList WindowArguments() const;
};

// The capture verbs: rectangle, open menu, active window, whole screen, window under the pointer.
QStringList CaptureVerbs();
// The longest --delay taken, in seconds.
constexpr int kMaxCaptureDelay = 3600;

// arguments: the command line without the program name.
TCommandLine ParseCommandLine(const QStringList& arguments);
// The same from the bytes the program was given, decoded as the file names they stand for.
TCommandLine ParseCommandLineBytes(const QList<QByteArray>& arguments);

// Texts printed for the command line (program: the name it was started by).
QString CommandLineUsage(const QString& program);
QString CommandLineVersion(const QString& version);
QString CommandLineErrorText(const QString& program, const QString& error);
QString NotOpenedText(const QStringList& pictures);
QString UnnamablePictureText(const QString& picture);
