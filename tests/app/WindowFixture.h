#pragma once
// A main window on Qt's offscreen platform with its settings, data and program folders in a
// temporary folder, and the message boxes and file dialogs answered by the test.
#include "app/MainWindow.h"
#include "app/WindowServices.h"
#include "appcore/InstanceChannel.h"

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

class QAction;
class QScreen;
class ViewWidget;

class WindowFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the window with the given command line.
    TfrmZorozOvarav& StartWindow(const QStringList& arguments = {});
    // Starts the window on a gradient picture of that size (GradientPicture, written to "p.png"
    // in the temporary folder) and makes it the active window, kept in FWindow; false when it
    // never became active.
    bool StartActiveOn(int width, int height);

    // A path in the temporary folder.
    QString TempPath(const QString& name) const;
    // Writes a picture file through Qt; returns its path.
    QString WritePicture(const QString& name, const QImage& image, const char* format = nullptr);
    // Copies a skin file of the build into the temporary program folder.
    void InstallSkinFile(const QString& name);

    QTemporaryDir FTemp;
    QString FAppDir;
    std::unique_ptr<TfrmZorozOvarav> FWindow;
    // Texts shown by information boxes and questions, in order.
    QStringList FInfos;
    QStringList FQuestions;
    // Answers given to questions, in order (Cancel when none is left).
    std::deque<TAnswer> FAnswers;
    // What the save dialog returns: a name and a filter index.
    QString FSaveName;
    int FSaveFilter = 1;
    QString FOpenName;
    // What the window offered the last file dialogs: the open dialog's folder, the save
    // dialog's suggested path and filter.
    QString FOpenFolder;
    QString FSaveSuggested;
    int FSaveFilterOffered = 0;
};

// On a real display the screen shows what a widget painted only after its paint event and the
// server's copy; these wait for that instead of sleeping a fixed time.
// The screen once drawing has settled: two grabs in a row agree (at most timeoutMs).
QImage SettledScreen(QScreen& screen, int timeoutMs = 3000);
// Whether some pixel of the widget's area on the screen has that colour within timeoutMs.
bool ScreenShows(QWidget& widget, QRgb rgb, int timeoutMs = 3000);

// One request to the instance channel from another thread, while this thread serves it.
bool ChannelExchange(const QString& socketPath, const TChannelRequest& request, QString* text,
                     qint64* value);

// A picture of distinct opaque colours: red = x * 4, green = y * 4, blue = 0x40.
QImage GradientPicture(int width, int height);

// The window's child of that object name (a test failure when there is none).
template <class T> T* Find(QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}
QAction* FindAction(QWidget& window, const char* name);
// The text of the label or tool button of that name.
QString Text(QWidget& window, const char* name);
// The text of a cell of the tool's row in the window's tool defaults (Property.db).
QString ToolCell(TfrmZorozOvarav& window, TShapeType tool, int cell);

// The viewport point of a picture point at the current zoom.
QPoint At(TfrmZorozOvarav& window, int x, int y);
// A mouse event of that type at p of the view's viewport: the button is pressed or let go,
// and held during a move (none for a plain move).
void Mouse(ViewWidget& view, QEvent::Type type, QPoint p, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The pointer moved to p of the view's viewport.
void MoveMouse(ViewWidget& view, const QPoint& p);
// Drags with the left button from a to b in steps, as a hand does.
void Drag(ViewWidget& view, QPoint a, QPoint b, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A move to p, then a left press and release there.
void Click(ViewWidget& view, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Qt's order: press, release, double click, release.
void DoubleClick(ViewWidget& view, QPoint p);
