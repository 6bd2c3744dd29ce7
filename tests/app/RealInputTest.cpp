// The window on a real X server under a window manager, driven by real input events (XTEST):
// what only a real display shows. A menu or message box opened by a press takes the button's
// release into its own loop; keys typed after using a panel control; and a second start of
// the program in each language. Run under Xvfb (tests/support/with-xvfb.sh) by CTest.
#include "WindowFixture.h"
#include "support/XServer.h"

#include "app/EditCommands.h"
#include "app/panels/PropertyPanels.h"
#include "app/ViewWidget.h"
#include "engine/ImageDraw.h"
#include "shapes/ImgShape.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Before the QApplication exists: these tests need the X11 platform.
[[maybe_unused]] const bool PlatformChosen = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

TWindowManager TheWindowManager;

constexpr uint32_t kLeftKey = 0xff51;
constexpr uint32_t kRightKey = 0xff53;
constexpr uint32_t kDeleteKey = 0xffff;
constexpr uint32_t kReturnKey = 0xff0d;
constexpr uint32_t kControlKey = 0xffe3;
constexpr uint32_t kZKey = 0x007a;

// Calls found(widget) once a widget that pick() returns shows, from the event loop that
// is running then (a menu's or dialog's own), checking every 20 ms for up to 5 s.
void WhenShown(std::function<QWidget*()> pick, std::function<void(QWidget*)> found)
{
    auto* poll = new QTimer;
    auto started = std::chrono::steady_clock::now();
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, started, pick, found] {
        QWidget* widget = pick();
        const bool late = std::chrono::steady_clock::now() - started > std::chrono::seconds(5);
        if (!(widget && widget->isVisible()) && !late) return;
        poll->stop();
        poll->deleteLater();
        if (!widget) return;
        found(widget);
        // Whatever happened, the test goes on: a menu or box still open later is closed.
        QTimer::singleShot(5000, widget, [widget] { widget->close(); });
    });
    poll->start();
}

class RealInput : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(TheWindowManager.Running()) << "openbox did not take the display";
        ASSERT_TRUE(FDisplay.Open());
    }

    // The window on a picture, active, at 100 %, with a rectangle drawn by the real mouse.
    void StartWithRectangle()
    {
        ASSERT_TRUE(StartActiveOn(300, 200));
        FWindow->resize(1000, 600);
        FWindow->SetZoom(100);
        QApplication::processEvents();
        FWindow->SetTool(shRectangle);
        ASSERT_TRUE(DrawRectangle({40, 40}, {120, 100}));
        FRectangle = FWindow->ImageDraw()->CurrentShape()->Id();
    }

    QPoint Global(QPoint picture)
    {
        const QPoint view = At(*FWindow, picture.x(), picture.y());
        return FWindow->View()->viewport()->mapToGlobal(view);
    }

    void Click(QPoint global, int button = 1)
    {
        FDisplay.MoveTo(global.x(), global.y());
        FDisplay.Button(button, true);
        FDisplay.Button(button, false);
    }

    // A left drag over the picture, in steps as a hand moves; true once it made an object.
    bool DrawRectangle(QPoint from, QPoint to)
    {
        TImageDraw* engine = FWindow->ImageDraw();
        const int before = engine->DT()->ItemCount();
        FDisplay.MoveTo(Global(from).x(), Global(from).y());
        FDisplay.Button(1, true);
        for (int i = 1; i <= 5; ++i) {
            {
            const QPoint at = Global(from + (to - from) * i / 5);
            FDisplay.MoveTo(at.x(), at.y());
        }
            QTest::qWait(10);
        }
        FDisplay.Button(1, false);
        return QTest::qWaitFor([&] { return engine->DT()->ItemCount() > before; }, 5000);
    }

    void KeyStroke(uint32_t key, bool withControl = false)
    {
        if (withControl) FDisplay.Key(kControlKey, true);
        FDisplay.Key(key, true);
        FDisplay.Key(key, false);
        if (withControl) FDisplay.Key(kControlKey, false);
    }

    TTestDisplay FDisplay;
    int FRectangle = 0;
};

TEST_F(RealInput, ARightClickMenuCommandRunsAndTheNextDragDraws)
{
    StartWithRectangle();
    TImageDraw* engine = FWindow->ImageDraw();
    QAction* remove = FWindow->EditActions()->Action("muDelete");
    WhenShown([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
              [&](QWidget* shown) {
                  auto* menu = static_cast<QMenu*>(shown);
                  Click(menu->mapToGlobal(menu->actionGeometry(remove).center()));
              });
    Click(Global({40, 70}), 3); // on its outline
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->ShapeById(FRectangle) == nullptr; }, 5000))
        << "the menu's command was refused";
    EXPECT_FALSE(QApplication::activePopupWidget());
    // The press that opened the menu is over: the next drag draws.
    EXPECT_TRUE(DrawRectangle({150, 40}, {220, 120}));
}

TEST_F(RealInput, AMessageBoxFromAPressLeavesTheNextDragWorking)
{
    StartWithRectangle();
    // A real message box, answered by a real click on its button.
    MessageHooks().Info = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QStringLiteral("picture-editor"), text);
    };
    FWindow->SetTool(shCloneStamp); // no source chosen yet: a press tells how to choose one
    bool told = false;
    WhenShown([] { return QApplication::activeModalWidget(); },
              [&](QWidget* box) {
                  told = true;
                  const auto buttons = box->findChildren<QPushButton*>();
                  ASSERT_FALSE(buttons.isEmpty());
                  Click(buttons.first()->mapToGlobal(buttons.first()->rect().center()));
              });
    Click(Global({200, 150}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told && !QApplication::activeModalWidget(); }, 5000));
    FWindow->SetTool(shRectangle);
    EXPECT_TRUE(DrawRectangle({150, 40}, {220, 120}));
}

TEST_F(RealInput, EditingKeysWorkAfterUsingAPanelControl)
{
    StartWithRectangle();
    TImageDraw* engine = FWindow->ImageDraw();
    Click(Global({40, 70})); // its outline: selected
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->ObjectSelectedCount() == 1; }, 5000));
    // A click on a slider of the property panels takes the keyboard focus away from the view.
    QAbstractSlider* slider = nullptr;
    for (QAbstractSlider* s : FWindow->PropertyPanels()->findChildren<QAbstractSlider*>())
        if (s->isVisible() && !slider) slider = s;
    ASSERT_NE(slider, nullptr);
    Click(slider->mapToGlobal(slider->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == slider; }, 5000));
    ASSERT_EQ(engine->ObjectSelectedCount(), 1);

    const int left = engine->ShapeById(FRectangle)->SRect().Left;
    KeyStroke(kRightKey);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return engine->ShapeById(FRectangle)->SRect().Left == left + 1; }, 5000));
    KeyStroke(kLeftKey);
    KeyStroke(kDeleteKey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->ShapeById(FRectangle) == nullptr; }, 5000));
    KeyStroke(kZKey, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FWindow->ImageDraw()->ShapeById(FRectangle); }, 5000));
    EXPECT_EQ(FWindow->ImageDraw()->ShapeById(FRectangle)->SRect().Left, left);
}

// The real program started twice with the same settings: the second start wakes the first
// and ends, whatever the interface language.
TEST_F(RealInput, ASecondStartFindsTheRunningWindowInEachLanguage)
{
    for (const char* locale : {"en_US.UTF-8", "zh_CN.UTF-8"}) {
        SCOPED_TRACE(locale);
        const QString root = TempPath(QLatin1String(locale));
        QDir().mkpath(root + QStringLiteral("/config"));
        QDir().mkpath(root + QStringLiteral("/runtime"));
        QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner |
                                                                    QFileDevice::WriteOwner |
                                                                    QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("LANG"), QLatin1String(locale));
        env.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess first, second;
        for (QProcess* p : {&first, &second}) {
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        first.start(QStringLiteral(PE_PROGRAM), {});
        ASSERT_TRUE(first.waitForStarted());
        // Its window shows once it listens for a second start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return FDisplay.WindowsOf(first.processId()) == 1; },
                                    60000));
        second.start(QStringLiteral(PE_PROGRAM), {});
        ASSERT_TRUE(second.waitForFinished(60000)) << "the second start opened a window";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(FDisplay.WindowsOf(first.processId()), 1);
        first.terminate();
        if (!first.waitForFinished(30000)) first.kill();
        first.waitForFinished();
    }
}

} // namespace

namespace {

// Every control of the maximised window can be reached on a 1280 x 720 screen and shows its
// text whole.
TEST_F(RealInput, TheWindowFitsASmallLaptopScreen)
{
    ASSERT_TRUE(StartActiveOn(300, 200));
    TfrmZorozOvarav& window = *FWindow;
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_LE(window.minimumSizeHint().width(), screen.width());
    EXPECT_LE(window.minimumSizeHint().height(), screen.height() - 30);
    window.showMaximized();
    // The window manager places the maximised window within the work area.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.isMaximized() && screen.contains(window.geometry()); }, 5000))
        << window.width() << " x " << window.height();
    for (const char* name : {"sbZoom", "sbZoomInc", "sbFittoWindow", "btnMenu", "sbSave",
                             "sbEffects", "sbFrames", "lblImageSize"}) {
        auto* control = Find<QWidget>(window, name);
        ASSERT_NE(control, nullptr);
        // A control in a scrolling column is reachable once scrolled to.
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
            if (auto* column = qobject_cast<QScrollArea*>(w)) {
                column->ensureWidgetVisible(control);
                QApplication::processEvents();
                break;
            }
        const QRect shown(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(screen.contains(shown)) << name << " " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " screen " << screen.height();
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
    }
    EXPECT_EQ(Text(window, "sbZoom"), QStringLiteral("100%"));
    if (!qEnvironmentVariableIsEmpty("PE_SCREENSHOTS"))
        window.screen()->grabWindow(0).save(qEnvironmentVariable("PE_SCREENSHOTS") +
                                            QStringLiteral("/laptop-1280x720.png"));
}

} // namespace
