/*
 * Builds and drives the main window for tests. SetUp points the config, home and runtime folders
 * at a temporary folder and initialises globals for it. It then replaces message boxes, file-name
 * dialogs and dialog execution with hooks that record what was asked and return answers the test
 * has set. TearDown destroys the window, clears the dialog hook and style sheet, and resets
 * globals. The free helpers send mouse events to the view's viewport, read widgets by object name,
 * wait on screen grabs, and run a channel request on a worker thread while the GUI thread keeps
 * handling events.
 */
#include "WindowFixture.h"

#include "app/ViewWidget.h"
#include "appcore/Globals.h"
#include "appcore/StartUp.h"
#include "datatable/DataTable.h"
#include "dialogs/DialogExec.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <future>

void WindowFixture::SetUp()
{
    ASSERT_TRUE(FTemp.isValid());
    const QString root = FTemp.path();
    for (const char* sub : {"config", "home", "runtime", "app/Skin", "data"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    // The runtime folder is limited to its owner, as the XDG base directory rules require for
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The environment is set before any window exists, so files the program keeps under these
    // folders land in the temporary folder.
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    FAppDir = root + QStringLiteral("/app/");
    ResetGlobals();
    InitGlobals(ProgramProductTag(), root + QStringLiteral("/data"), FAppDir);
    // Forced to 0 after InitGlobals, whatever language that chose.
    LangIndex = 0;

    MessageHooks().Info = [this](QWidget*, const QString& text) { FInfos.append(text); };
    // Queued answers are used in order. Once FAnswers is empty, a question with a cancel choice
    // gets Cancel and any other gets No.
    MessageHooks().Ask = [this](QWidget*, const QString& text, bool withCancel, bool) {
        FQuestions.append(text);
        if (FAnswers.empty()) return withCancel ? TAnswer::Cancel : TAnswer::No;
        const TAnswer answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    };
    // Records the suggested name and the offered filter index, writes FSaveFilter back through the
    // reference, and returns FSaveName as the chosen file.
    DialogHooks().SavePictureName = [this](QWidget*, const QString& suggested, int& filterIndex) {
        FSaveSuggested = suggested;
        FSaveFilterOffered = filterIndex;
        filterIndex = FSaveFilter;
        return FSaveName;
    };
    DialogHooks().OpenPictureName = [this](QWidget*, const QString& folder) {
        FOpenFolder = folder;
        return FOpenName;
    };
    // Saving a JPEG asks for its quality: unless a test answers it, the start values are taken.
    DialogExecHook() = [](QDialog& dialog) {
        return dialog.objectName() == QLatin1String("frmJpgOption") ? int(QDialog::Accepted)
                                                                     : dialog.exec();
    };
}

void WindowFixture::TearDown()
{
    // The window is destroyed before DialogExecHook and the globals are reset. Its destruction
    // therefore still runs under this test's hook and globals.
    FWindow.reset();
    DialogExecHook() = nullptr;
    // qApp lives across tests, so a skin's style sheet would otherwise carry over into the next
    // one.
    qApp->setStyleSheet(QString());
    ResetGlobals();
}

TfrmZorozOvarav& WindowFixture::StartWindow(const QStringList& arguments)
{
    FWindow = std::make_unique<TfrmZorozOvarav>(arguments);
    FWindow->resize(900, 700);
    FWindow->show();
    // Handles the pending show and resize events before the test starts using the window.
    QApplication::processEvents();
    return *FWindow;
}

bool WindowFixture::StartActiveOn(int width, int height)
{
    // Writes a gradient picture to p.png and opens it as the start argument. Returns whether the
    // window became active.
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(width, height));
    TfrmZorozOvarav& window = StartWindow({path});
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString WindowFixture::TempPath(const QString& name) const
{
    return FTemp.path() + QLatin1Char('/') + name;
}

QString WindowFixture::WritePicture(const QString& name, const QImage& image, const char* format)
{
    const QString path = TempPath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

void WindowFixture::InstallSkinFile(const QString& name)
{
    QString runtime = qEnvironmentVariable("PE_RUNTIME_DIR");
    // The PE_RUNTIME_DIR environment variable takes precedence over the built-in runtime folder.
    if (runtime.isEmpty()) runtime = QStringLiteral(PE_RUNTIME_DIR_BUILT);
    const QString from = runtime + QStringLiteral("/Skin/") + name + QStringLiteral(".qss");
    ASSERT_TRUE(
        QFile::copy(from, FAppDir + QStringLiteral("Skin/") + name + QStringLiteral(".qss")))
        << from.toStdString();
}

// Grabs the whole screen until two grabs in a row are equal or the timeout passes. The last grab
// is returned either way.
QImage SettledScreen(QScreen& screen, int timeoutMs)
{
    QApplication::processEvents();
    QImage previous = screen.grabWindow(0).toImage();
    QImage grab;
    // A screen that never settles (something animates) is taken as last grabbed.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            grab = screen.grabWindow(0).toImage();
            const bool settled = grab == previous;
            previous = grab;
            return settled;
        },
        timeoutMs));
    // Falls back to the first grab if the wait left grab empty.
    return grab.isNull() ? previous : grab;
}

bool ScreenShows(QWidget& widget, QRgb rgb, int timeoutMs)
{
    QScreen* screen = widget.screen();
    const auto shows = [&] {
        // The widget's global corner minus the screen's top-left gives its position within the
        // screen grab.
        const QRect area(widget.mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft(),
                         widget.size());
        const QImage grab = screen->grabWindow(0).toImage();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (grab.rect().contains(x, y) && (grab.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                    return true;
        return false;
    };
    return QTest::qWaitFor(shows, timeoutMs);
}

QImage GradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 4) & 0xFF, (y * 4) & 0xFF, 0x40, 0xFF));
    return image;
}

QAction* FindAction(QWidget& window, const char* name)
{
    QAction* action = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

QString Text(QWidget& window, const char* name)
{
    // A label is looked up first, then a tool button. If neither has the name, the test is failed
    // and an empty text is returned.
    if (auto* label = window.findChild<QLabel*>(QLatin1String(name))) return label->text();
    if (auto* button = window.findChild<QToolButton*>(QLatin1String(name))) return button->text();
    ADD_FAILURE() << name;
    return QString();
}

QString ToolCell(TfrmZorozOvarav& window, TShapeType tool, int cell)
{
    return window.PropertyDT()->Items(int(tool))->Text(cell);
}

QPoint At(TfrmZorozOvarav& window, int x, int y)
{
    const TImgView32& model = window.View()->View();
    // Picture coordinates become viewport coordinates through the view model's mapping.
    return QPoint(model.BitmapToScreenX(x), model.BitmapToScreenY(y));
}

void Mouse(ViewWidget& view, QEvent::Type type, QPoint p, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers)
{
    // A release reports no held buttons. A move reports NoButton as its own button but keeps the
    // given button as held, so moves during a drag carry the left button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
}

void MoveMouse(ViewWidget& view, const QPoint& p)
{
    Mouse(view, QEvent::MouseMove, p, Qt::NoButton);
}

void Drag(ViewWidget& view, QPoint a, QPoint b, Qt::KeyboardModifiers modifiers)
{
    Mouse(view, QEvent::MouseButtonPress, a, Qt::LeftButton, modifiers);
    for (int i = 1; i <= 4; ++i)
        Mouse(view, QEvent::MouseMove, a + (b - a) * i / 4, Qt::LeftButton, modifiers);
    Mouse(view, QEvent::MouseButtonRelease, b, Qt::LeftButton, modifiers);
}

void Click(ViewWidget& view, QPoint p, Qt::KeyboardModifiers modifiers)
{
    Mouse(view, QEvent::MouseMove, p, Qt::NoButton, modifiers);
    Mouse(view, QEvent::MouseButtonPress, p, Qt::LeftButton, modifiers);
    Mouse(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, modifiers);
}

void DoubleClick(ViewWidget& view, QPoint p)
{
    Click(view, p);
    // A full click followed by a double-click event and a release, the order in which a second
    // press arrives as a double click.
    Mouse(view, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, p, Qt::LeftButton);
}

bool ChannelExchange(const QString& socketPath, const TChannelRequest& request, QString* text,
                     qint64* value)
{
    // The request blocks for up to 5000 ms, so it runs on another thread. This thread keeps
    // processing events, so the window can answer the request meanwhile.
    auto reply = std::async(std::launch::async, [&] {
        return SendChannelRequest(socketPath, request, text, value, 5000);
    });
    while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const bool answered = reply.get();
    // Delivers anything the answered request left queued before the test goes on.
    QApplication::processEvents();
    return answered;
}
