#pragma once
// A main window on Qt's offscreen platform with its settings, data and program folders in a
// temporary folder, and the message boxes and file dialogs answered by the test.
#include "app/MainWindow.h"
#include "app/WindowServices.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

class QAction;
class ViewWidget;

class WindowFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the window with the given command line.
    TfrmZorozOvarav& StartWindow(const QStringList& arguments = {});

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
};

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
// The pointer moved to p of the view's viewport.
void MoveMouse(ViewWidget& view, const QPoint& p);
