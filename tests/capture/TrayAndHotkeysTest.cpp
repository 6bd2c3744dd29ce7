// The tray, the hot keys and capture output of the main window, against a fake desktop and
// fake hot keys: a pressed key starts one capture and its repeats do nothing meanwhile, a key
// switched off stays off at the next start, each output target, the tray menu's items, closing
// to the tray, and capture verbs through the running instance and from a second start.
#include "app/MainWindow.h"
#include "app/WindowChannel.h"
#include "app/WindowFixture.h"
#include "app/options/CapturePage.h"
#include "appcore/CommandLine.h"
#include "appcore/Globals.h"
#include "capture/FakeDesktop.h"
#include "capture/FakeHotkeys.h"
#include "capture/HotkeyTable.h"
#include "capture/ImageSnap.h"
#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"
#include "support/SamePixels.h"
#include "support/SpinUntil.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

class TrayAndHotkeys : public WindowFixture {
protected:
    // The window on a fake 640 × 480 desktop with fake hot keys.
    TfrmZorozOvarav& Start()
    {
        TfrmZorozOvarav& window = StartWindow();
        auto desktop = std::make_unique<TFakeDesktop>(
            QList<TDesktopScreen>{TFakeDesktop::Screen(QRect(0, 0, 640, 480))});
        Desktop = desktop.get();
        THyImageSnap& snap = window.ImageSnap();
        snap.SetDesktop(std::move(desktop));
        snap.RepaintWaitMs = 0;
        snap.CountdownTickMs = 1;
        auto keys = std::make_unique<TFakeHotkeys>();
        Keys = keys.get();
        window.InitHotkeys(std::move(keys));
        // Any question about unsaved pictures is answered No.
        FAnswers.assign(8, TAnswer::No);
        return window;
    }
    // The desktop as a full-screen capture gives it.
    TBitmap32 WholeDesktop() { return Desktop->Grab(QRect(0, 0, 640, 480)); }
    bool ShowsWholeDesktop() { return SamePixels(FWindow->ImageDraw()->SrcBmp(), WholeDesktop()); }
    TFakeDesktop* Desktop = nullptr;
    TFakeHotkeys* Keys = nullptr;
};

TEST_F(TrayAndHotkeys, AHotKeyStartsOneCaptureAndItsRepeatsDoNothingMeanwhile)
{
    TfrmZorozOvarav& window = Start();
    ASSERT_TRUE(window.Hotkeys().Grabbed(5));
    int overlays = 0;
    window.ImageSnap().OnOverlayShown = [&](const QList<TfrmSnapScreen*>& shown) {
        ++overlays;
        // The key held down repeats while the overlay is up, and another key comes: neither
        // starts a capture (a full-screen one would take the desktop again).
        const int grabs = Desktop->GrabCount;
        Keys->Press(5);
        Keys->Press(8);
        QApplication::processEvents();
        EXPECT_EQ(Desktop->GrabCount, grabs);
        QTest::mousePress(shown[0], Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(shown[0], QPoint(40, 30));
        QTest::mousePress(shown[0], Qt::LeftButton, {}, QPoint(40, 30));
    };
    Keys->Press(5);
    ASSERT_TRUE(SpinUntil([&] { return overlays > 0 && !window.Busy(); }));
    QApplication::processEvents();
    EXPECT_EQ(overlays, 1);
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), Desktop->Grab(QRect(10, 20, 31, 11))));

    // Ctrl+Shift+F: the whole desktop, no overlay.
    Keys->Press(8);
    ASSERT_TRUE(SpinUntil([&] { return ShowsWholeDesktop(); }));
    EXPECT_EQ(overlays, 1);
}

TEST_F(TrayAndHotkeys, AKeySwitchedOffStaysOffAtTheNextStartAndATakenOneIsReported)
{
    {
        TfrmZorozOvarav& window = Start();
        EXPECT_FALSE(window.SetHotkeyEnabled(7, false));
        EXPECT_FALSE(Keys->Held.contains(7));
        Keys->TakenKeys = {'Q'};
        EXPECT_FALSE(window.SetHotkeyKey(6, QLatin1Char('q')));
        EXPECT_EQ(FInfos, QStringList{LangText(Txt::HotkeyTakenKey)});
        EXPECT_TRUE(window.SetHotkeyKey(6, QLatin1Char('n')));
        FWindow.reset();
    }
    TfrmZorozOvarav& window = Start();
    EXPECT_FALSE(window.Hotkeys().Wanted(7));
    EXPECT_FALSE(Keys->Held.contains(7));
    EXPECT_EQ(Keys->Held.value(6), 'N');
    EXPECT_TRUE(Keys->Held.contains(5));
    // Switching on a key another program holds says so and leaves it off.
    Keys->TakenKeys = {'A'};
    FInfos.clear();
    EXPECT_FALSE(window.SetHotkeyEnabled(7, true));
    EXPECT_EQ(FInfos, QStringList{LangText(Txt::HotkeyTakenEnable)});
}

TEST_F(TrayAndHotkeys, CapturesGoToTheEditorTheClipboardOrTheGallery)
{
    TfrmZorozOvarav& window = Start();
    TBitmap32 picture(33, 17);
    picture.Clear(Color32(200, 10, 90));

    // Nothing goes anywhere for an empty capture.
    const TBitmap32 before = window.ImageDraw()->SrcBmp();
    window.CaptureOutput(TBitmap32());
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), before));

    // The editor: a new untitled picture whose size new pictures take from now on.
    window.CaptureOutput(picture);
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), picture));
    EXPECT_EQ(ConfigInt(ConfigCells::NewWidth), 33);
    EXPECT_EQ(ConfigInt(ConfigCells::NewHeight), 17);

    // The clipboard.
    SetConfigText(ConfigCells::CaptureOutputTarget, QStringLiteral("1"));
    QGuiApplication::clipboard()->clear();
    window.CaptureOutput(picture);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(33, 17));
    EXPECT_EQ(copied.pixel(5, 5), qRgb(200, 10, 90));

    // The gallery, when there is none: the editor, and the user is told.
    SetConfigText(ConfigCells::CaptureOutputTarget, QStringLiteral("2"));
    SetConfigText(ConfigCells::CaptureFormat, QStringLiteral("3"));
    GalleryDir = TempPath(QStringLiteral("gallery/"));
    picture.Clear(Color32(1, 2, 3));
    window.CaptureOutput(picture);
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), picture));
    EXPECT_EQ(FInfos, QStringList{LangText(Txt::CaptureNoGallery)});

    // A gallery: the picture as BMP under the next number; the window keeps its picture.
    ASSERT_TRUE(QDir().mkpath(GalleryDir));
    TDataTable catalogue;
    catalogue.Init(QStringLiteral("0,-1,Captures,0,0,0"));
    catalogue.SetPropCount(4);
    ASSERT_TRUE(catalogue.SaveAs(GalleryDir + QStringLiteral("Catalog.dat")));
    FInfos.clear();
    TBitmap32 other(8, 8);
    other.Clear(Color32(9, 9, 9));
    window.CaptureOutput(other);
    EXPECT_TRUE(FInfos.isEmpty());
    EXPECT_TRUE(QFileInfo(GalleryDir + QStringLiteral("Files/1.bmp")).isFile());
    EXPECT_TRUE(SamePixels(window.ImageDraw()->SrcBmp(), picture));
}

TEST_F(TrayAndHotkeys, TheCapturePageSwitchesKeysAndTakesTypedOnes)
{
    TfrmZorozOvarav& window = Start();
    // Another program holds Ctrl+Shift+A and Ctrl+Shift+Q as the keys are taken.
    auto keys = std::make_unique<TFakeHotkeys>();
    Keys = keys.get();
    Keys->TakenKeys = {'A', 'Q'};
    window.InitHotkeys(std::move(keys));
    TCapturePage page(
        window.Hotkeys(), [&](int row, bool on) { return window.SetHotkeyEnabled(row, on); },
        [&](int row, QChar c) { return window.SetHotkeyKey(row, c); });
    auto* rect = Find<QCheckBox>(page, "chkHotKey5");
    auto* rectKey = Find<QLineEdit>(page, "editHotKey5");
    EXPECT_TRUE(rect->isChecked());
    EXPECT_EQ(rectKey->text(), QStringLiteral("S"));
    EXPECT_FALSE(Find<QCheckBox>(page, "chkHotKey7")->isChecked()) << "a key not held shows off";
    EXPECT_FALSE(Find<QLabel>(page, "lblHotkeysUnavailable")->isVisibleTo(&page));

    // Typing: a lower-case letter is taken as upper case and re-grabbed at once; other
    // characters and keys held elsewhere are swallowed.
    QTest::keyClicks(rectKey, QStringLiteral("d-q"));
    EXPECT_EQ(rectKey->text(), QStringLiteral("D"));
    EXPECT_EQ(Keys->Held.value(5), 'D');
    EXPECT_EQ(FInfos, QStringList{LangText(Txt::HotkeyTakenKey)});

    // Switching on a held key says so and the box stays off.
    Keys->TakenKeys = {'F'};
    auto* full = Find<QCheckBox>(page, "chkHotKey8");
    full->setChecked(false);
    EXPECT_FALSE(Keys->Held.contains(8));
    full->setChecked(true);
    EXPECT_FALSE(full->isChecked());
    EXPECT_EQ(FInfos.last(), LangText(Txt::HotkeyTakenEnable));
}

TEST_F(TrayAndHotkeys, TrayMenuItemsChangeTheSettingsAndRunCaptures)
{
    TfrmZorozOvarav& window = Start();
    window.UseTray(true);
    QMenu& tray = *window.TrayMenu();
    window.SetHotkeyEnabled(8, false);
    emit tray.aboutToShow();
    auto item = [&](const char* name) { return tray.findChild<QAction*>(QLatin1String(name)); };
    EXPECT_TRUE(item("muTrayCaptureRegion")->text().endsWith(QStringLiteral("\tCtrl+Shift+S")));
    EXPECT_TRUE(item("muTrayCaptureFullScreen")
                    ->text()
                    .endsWith(QStringLiteral("[") + LangText(Txt::HotkeyNotSet) + u']'));
    EXPECT_FALSE(item("muTrayCaptureToGallery")->isEnabled()) << "no gallery";
    EXPECT_TRUE(item("muTrayCaptureFormat0")->isChecked());
    EXPECT_TRUE(item("muTrayCaptureToEditor")->isChecked());
    EXPECT_EQ(item("muTrayShowMainWindow")->text(), LangText(Txt::TrayHideMainWindow));

    item("muTrayCaptureFormat2")->trigger();
    EXPECT_EQ(ConfigInt(ConfigCells::CaptureFormat), 2);
    item("muTrayCaptureToClipboard")->trigger();
    EXPECT_EQ(ConfigInt(ConfigCells::CaptureOutputTarget), 1);
    item("muTrayCaptureCursor")->trigger();
    EXPECT_TRUE(ConfigBool(ConfigCells::CaptureIncludeCursor));
    emit tray.aboutToShow();
    EXPECT_TRUE(item("muTrayCaptureFormat2")->isChecked());
    EXPECT_FALSE(item("muTrayCaptureFormat0")->isChecked());
    SetConfigBool(ConfigCells::CaptureIncludeCursor, false);
    SetConfigText(ConfigCells::CaptureOutputTarget, QStringLiteral("0"));

    item("muTrayShowMainWindow")->trigger();
    EXPECT_FALSE(window.isVisible());
    emit tray.aboutToShow();
    EXPECT_EQ(item("muTrayShowMainWindow")->text(), LangText(Txt::TrayShowMainWindow));
    // A capture from the tray while the window is hidden shows it with the picture.
    item("muTrayCaptureFullScreen")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return window.isVisible() && ShowsWholeDesktop(); }));
}

TEST_F(TrayAndHotkeys, TheUsersCloseHidesToATrayAndExitEndsTheProgram)
{
    TfrmZorozOvarav& window = Start();
    QSignalSpy ended(&window, &TfrmZorozOvarav::closedForGood);
    window.UseTray(true);
    // The window manager's close button.
    window.windowHandle()->close();
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended.count(), 0);
    window.ShowMainWindow(true);
    // The tray's exit asks about unsaved work and ends.
    window.ImageDraw()->SetChangedFlag(true);
    window.ShowMainWindow(false);
    FAnswers = {TAnswer::Cancel};
    EXPECT_FALSE(window.ExitApplication());
    EXPECT_TRUE(window.isVisible()) << "the question is asked over the window";
    EXPECT_EQ(FQuestions.size(), 1);
    FAnswers = {TAnswer::No};
    EXPECT_TRUE(window.ExitApplication());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(TrayAndHotkeys, WithoutATrayTheUsersCloseEndsTheProgram)
{
    TfrmZorozOvarav& window = Start();
    QSignalSpy ended(&window, &TfrmZorozOvarav::closedForGood);
    window.UseTray(false);
    window.windowHandle()->close();
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(TrayAndHotkeys, CaptureVerbsReachTheRunningInstance)
{
    TfrmZorozOvarav& window = Start();
    const auto channel = StartInstanceChannel(window);
    ASSERT_NE(channel, nullptr);
    qint64 value = -1;
    const struct {
        TChannelRequest Request;
        qint64 Reply;
    } refused[] = {{{ChannelCaptureRequest, 0, QStringLiteral("nonsense")}, 0},
                   {{ChannelCaptureRequest, -1, QStringLiteral("full")}, 0},
                   {{ChannelCaptureRequest, kMaxCaptureDelay + 1, QStringLiteral("full")}, 0}};
    for (const auto& r : refused) {
        ASSERT_TRUE(ChannelExchange(channel->SocketPath(), r.Request, nullptr, &value));
        EXPECT_EQ(value, r.Reply) << r.Request.Text.toStdString();
    }
    ASSERT_TRUE(ChannelExchange(channel->SocketPath(),
                                {ChannelCaptureRequest, 0, QStringLiteral("full")}, nullptr,
                                &value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(SpinUntil([&] { return ShowsWholeDesktop(); }));

    // A second start with a capture verb hands it over and ends at once.
    window.ImageDraw()->SetChangedFlag(false);
    ASSERT_TRUE(window.NewPicture());
    ASSERT_FALSE(ShowsWholeDesktop());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(PE_PROGRAM), {QStringLiteral("--capture"), QStringLiteral("full")});
    ASSERT_TRUE(SpinUntil([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(SpinUntil([&] { return ShowsWholeDesktop(); }));
}

} // namespace
