// The options dialog and what its settings do in the window; the main menu's web pages; the
// start's default picture.
#include "WindowFixture.h"

#include "app/ViewWidget.h"
#include "app/options/CapturePage.h"
#include "appcore/Globals.h"
#include "appcore/StartUp.h"
#include "datatable/DataTable.h"
#include "dialogs/DialogExec.h"
#include "engine/ImageDraw.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <functional>

namespace {

// Drives the options dialog through DialogExecHook. The hooks that tests set are emptied again in
// TearDown.
class Options : public WindowFixture {
protected:
    // The hooks capture test locals by reference. They are cleared before the base teardown
    // destroys the window, so no later test can reach a capture that is gone.
    void TearDown() override
    {
        DialogExecHook() = {};
        OpenUrlHook() = {}; // no test opens a browser
        WindowFixture::TearDown();
    }
    // Runs the options dialog from the menu; fill works its controls, then it closes with OK,
    // or with the window's close button when ok is false.
    void RunOptions(const std::function<void(QDialog&)>& fill, bool ok = true)
    {
        // The hook takes the place of the dialog's modal run. It checks that this is the options
        // dialog, lets fill change its controls, ends it either way and returns the result the run
        // would have given. Because it captures fill and ok by reference, it is only valid while
        // RunOptions is running, which is why it is reset right after the trigger.
        DialogExecHook() = [&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "TfrmOption");
            fill(dialog);
            if (ok) {
                dialog.accept();
            } else {
                // The dialog is shown first so that close takes the window's close-button path and
                // ends the dialog without OK.
                dialog.show();
                dialog.close();
            }
            return dialog.result();
        };
        // The hook runs synchronously inside trigger, so the dialog is finished by the time
        // trigger returns.
        FindAction(*FWindow, "muSettings")->trigger();
        DialogExecHook() = {};
    }
};

// Clicks the dialog's control of that name (a check box toggles, a radio box is chosen).
void ClickIn(QDialog& dialog, const char* name)
{
    // Searches all descendants by object name. A missing control fails the test with its name, and
    // the ASSERT returns only from ClickIn.
    auto* control = dialog.findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_NE(control, nullptr) << name;
    control->click();
}

// Like ClickIn, but a missing control gives a non-fatal failure and false, because an ASSERT
// cannot be used in a function that returns bool.
bool Checked(QDialog& dialog, const char* name)
{
    auto* control = dialog.findChild<QAbstractButton*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control && control->isChecked();
}

// Sends one upward wheel notch (angle delta 120, no pixel delta) at viewport point (10, 10). It
// goes straight to the viewport, where the scroll area receives wheel events.
void TurnWheel(ViewWidget& view)
{
    const QPointF at(10, 10);
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// The third tab is checked both by object name and by type, so the capture page must sit at index
// 2.
TEST_F(Options, TheDialogShowsFourPagesWithTheCaptureHotKeys)
{
    StartWindow();
    RunOptions([](QDialog& dialog) {
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("pgOptions"));
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->count(), 4);
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(pages->widget(2)->objectName(), "tabCapture");
        EXPECT_NE(dynamic_cast<TCapturePage*>(pages->widget(2)), nullptr);
    });
}

// The cases run in order on one window, and each dialog choice replaces the one before. After each
// choice the wheel is turned once at 100%, and any change of zoom counts as zooming.
TEST_F(Options, TheWheelDoesWhatTheDialogChose)
{
    // A picture that fits the window: the automatic mode zooms.
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(40, 30));
    TfrmZorozOvarav& window = StartWindow({path});
    const struct {
        const char* choice;
        bool zooms;
    } cases[] = {{"rdoScrollingImage", false}, {"rdoScalingImage", true}, {"rdoAutoSelect", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        RunOptions([&](QDialog& dialog) { ClickIn(dialog, c.choice); });
        // Resetting to 100 before each turn keeps a zoom left by the previous case from being
        // counted.
        window.SetZoom(100);
        TurnWheel(*window.View());
        EXPECT_EQ(window.ZoomPercent() != 100, c.zooms);
    }
}

TEST_F(Options, FittingOnOpenFollowsTheDialog)
{
    const QString small = WritePicture(QStringLiteral("small.png"), GradientPicture(20, 20));
    TfrmZorozOvarav& window = StartWindow({small});
    // The box is clicked only when its state differs from fit, since a click flips it.
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit);
        RunOptions([&](QDialog& dialog) {
            if (Checked(dialog, "chkAutoFitWindow") != fit) ClickIn(dialog, "chkAutoFitWindow");
        });
        // A picture not open yet: one already open comes back at the zoom it was left at.
        const QString large = WritePicture(QStringLiteral("large%1.png").arg(fit),
                                           GradientPicture(2400, 1800));
        // At 2400 x 1800 the picture is larger than the window, so fitting must zoom below 100%.
        // The file name carries fit, so each pass opens a picture that is not yet open.
        ASSERT_TRUE(window.OpenImageFile(large));
        EXPECT_EQ(window.ZoomPercent() < 100, fit);
        // Going back to the small picture takes the window off the large one before the next pass.
        ASSERT_TRUE(window.OpenImageFile(small));
    }
}

TEST_F(Options, ColourReadoutAndRightPanelChangeAtOnceAndTheSettingsAreWritten)
{
    TfrmZorozOvarav& window = StartWindow();
    auto* readout = Find<QLabel>(window, "lblARGB");
    auto* panel = Find<QScrollArea>(window, "pnlRight");
    auto* tab = Find<QWidget>(window, "pnlShowRight");
    auto* toggle = Find<QToolButton>(window, "sbShowRight");
    // Find gives null for a widget that is absent, so all four are checked before any is used.
    ASSERT_TRUE(readout && panel && tab && toggle);
    // At the start the readout shows and the panel's tab is hidden, so the panel itself is in
    // view.
    EXPECT_FALSE(readout->isHidden());
    EXPECT_TRUE(tab->isHidden());

    // The file is removed first so that its existence afterwards proves the dialog wrote it.
    QFile::remove(ConfigFile);
    RunOptions([](QDialog& dialog) {
        ClickIn(dialog, "chkShowColorValueInStatusBar");
        ClickIn(dialog, "chkAutoHideRightPanel");
    });
    EXPECT_TRUE(readout->isHidden());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(tab->isHidden());
    // The tab's toggle shows the panel while it is down.
    toggle->click();
    EXPECT_FALSE(panel->isHidden());
    toggle->click();
    EXPECT_TRUE(panel->isHidden());
    // The dialog's choices are in the settings file at once.
    ASSERT_TRUE(QFileInfo::exists(ConfigFile));
    TDataTable written;
    ASSERT_TRUE(LoadDataTable(written, ConfigFile));
    EXPECT_FALSE(written.Items(1)->Items(47)->AsBool());
    EXPECT_TRUE(written.Items(1)->Items(46)->AsBool());

    // The same two clicks again restore the starting state without a restart.
    RunOptions([](QDialog& dialog) {
        ClickIn(dialog, "chkShowColorValueInStatusBar");
        ClickIn(dialog, "chkAutoHideRightPanel");
    });
    EXPECT_FALSE(readout->isHidden());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(tab->isHidden());
}

TEST_F(Options, SettingsAreWrittenHoweverTheDialogCloses)
{
    StartWindow();
    // The start choice is stored at its click; the rest when the dialog closes.
    RunOptions(
        [](QDialog& dialog) {
            // The dialog is closed with the close button below, yet every choice must still reach
            // the settings.
            ClickIn(dialog, "rdoOpenLastImage");
            ClickIn(dialog, "chkNotSaveDataFile");
            ClickIn(dialog, "chkNotUseJpgOption");
        },
        false);
    EXPECT_TRUE(ConfigBool(ConfigCells::OpenLastPicture));
    // Choosing to open the last picture turns the default-picture choice off.
    EXPECT_FALSE(ConfigBool(ConfigCells::OpenDefaultPicture));
    EXPECT_TRUE(ConfigBool(ConfigCells::NoSidecar));
    EXPECT_TRUE(ConfigBool(ConfigCells::HideJpegOptions));
}

TEST_F(Options, ADefaultPictureWithACommaIsStoredAndShownAsItIs)
{
    StartWindow();
    // The name holds a comma and a bar. It is set before the choose button is clicked and then
    // compared with the stored text, which must come back whole.
    FOpenName = WritePicture(QStringLiteral("a,b|c.png"), GradientPicture(8, 8));
    RunOptions([](QDialog& dialog) {
        auto* choose = dialog.findChild<QAbstractButton*>(QStringLiteral("btnSelectDefaultImage"));
        ASSERT_NE(choose, nullptr);
        // The choose button stays disabled until the default-picture radio is chosen.
        EXPECT_FALSE(choose->isEnabled()); // only for the default picture
        ClickIn(dialog, "rdoOpenDefaultImage");
        EXPECT_TRUE(choose->isEnabled());
        choose->click();
    });
    // The settings are saved, the window is dropped and the globals are set up again from the same
    // data folder, so the value checked next must come from disk.
    SaveSettings();
    FWindow.reset();
    ResetGlobals();
    InitGlobals(ProgramProductTag(), TempPath(QStringLiteral("data")), FAppDir);
    LangIndex = 0;
    EXPECT_EQ(ConfigText(ConfigCells::DefaultPicture), FOpenName);
    TfrmZorozOvarav& window = StartWindow();
    EXPECT_EQ(window.FileName(), FOpenName); // the start opened it
    RunOptions([this](QDialog& dialog) {
        EXPECT_TRUE(Checked(dialog, "rdoOpenDefaultImage"));
        auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("editDefaultImagePath"));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->text(), FOpenName);
    });
}

// The wheel-mode cell holds values written by hand: 7 must show as scaling, while -3 and the
// non-number x must show as automatic. With this small picture both modes zoom.
TEST_F(Options, HandEditedCellsBeyondTheirRangeAreShownAndUsedClamped)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(40, 30));
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"7", "rdoScalingImage"}, {"-3", "rdoAutoSelect"}, {"x", "rdoAutoSelect"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TfrmZorozOvarav& window = StartWindow({path});
        // The cell is written after the start, so the wheel must read it when it is turned, not
        // only at start.
        SetConfigText(ConfigCells::WheelMode, QLatin1String(c.stored));
        window.SetZoom(100);
        TurnWheel(*window.View());
        EXPECT_NE(window.ZoomPercent(), 100); // zooms, as 2 and the automatic mode do here
        RunOptions([&](QDialog& dialog) { EXPECT_TRUE(Checked(dialog, c.shown)); });
    }
}

// Each case first saves with the edit-data file on, then turns that option off and saves again.
// The single question that follows is answered with the case's answer.
TEST_F(Options, NoSidecarSavesWithoutOneAndOffersToTrashAnOldOne)
{
    const struct {
        const char* what;
        TAnswer answer;
        bool trashBlocked;
        bool kept;
        int infos;
    } cases[] = {
        {"trashed", TAnswer::Yes, false, false, 0},
        {"kept", TAnswer::No, false, true, 0},
        {"the trash refuses", TAnswer::Yes, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // left(4) gives the names tras.png, kept.png and "the .png", so each case has its own
        // picture and edit-data file.
        const QString name = QStringLiteral("%1.png").arg(QLatin1String(c.what).left(4));
        const QString path = WritePicture(name, GradientPicture(16, 16));
        const QString sidecar = path + QStringLiteral(".vexa");
        // Ensures the first save writes an edit-data file even if an earlier case left the option
        // on.
        SetConfigBool(ConfigCells::NoSidecar, false);
        TfrmZorozOvarav& window = StartWindow({path});
        window.ImageDraw()->SetChanged(true);
        ASSERT_TRUE(window.Save());
        ASSERT_TRUE(QFileInfo::exists(sidecar)); // an edit-data file of an earlier save

        RunOptions([](QDialog& dialog) { ClickIn(dialog, "chkNotSaveDataFile"); });
        const QString blocker = TempPath(QStringLiteral("blocker"));
        if (c.trashBlocked) {
            // The trash folder cannot be made below a plain file.
            QFile(blocker).open(QIODevice::WriteOnly);
            qputenv("XDG_DATA_HOME", (blocker + QStringLiteral("/data")).toUtf8());
        }
        // A copy is taken before the second save so that a kept file can be shown unchanged.
        const QByteArray old = [&] {
            QFile f(sidecar);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        FQuestions.clear();
        FInfos.clear();
        // One queued answer for the one question expected.
        FAnswers = {c.answer};
        window.ImageDraw()->SetChanged(true);
        ASSERT_TRUE(window.Save());
        // The variable is unset right after the save, so later saves and cases use the trash under
        // the temporary home.
        qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(FQuestions.size(), 1);
        EXPECT_EQ(FInfos.size(), c.infos);
        EXPECT_EQ(QFileInfo::exists(sidecar), c.kept);
        if (c.kept) {
            QFile f(sidecar);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), old); // not written over either
        } else {
            // A trashed file must be in the temporary home's trash under its own name.
            EXPECT_TRUE(
                QFileInfo::exists(TempPath(QStringLiteral("home/.local/share/Trash/files/")) +
                                  QFileInfo(sidecar).fileName()));
        }
        // Asked once: the next save of the same picture asks no more.
        FQuestions.clear();
        window.ImageDraw()->SetChanged(true);
        ASSERT_TRUE(window.Save());
        EXPECT_TRUE(FQuestions.isEmpty());
        // With the option off again the edit-data file is written, and a trashed one is no
        // change by another program to ask about.
        RunOptions([](QDialog& dialog) { ClickIn(dialog, "chkNotSaveDataFile"); });
        window.ImageDraw()->SetChanged(true);
        ASSERT_TRUE(window.Save());
        EXPECT_TRUE(FQuestions.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(sidecar));
        // Dropping the window lets the next case start fresh with its own picture.
        FWindow.reset();
    }
}

TEST_F(Options, WebPagesAreOfferedOnlyWithABaseAddress)
{
    QList<QUrl> opened;
    // The URLs are recorded instead of being opened, and true is returned as if each opened.
    OpenUrlHook() = [&](const QUrl& url) {
        opened.append(url);
        return true;
    };
    const struct {
        const char* base;
        bool shown;
    } cases[] = {{"", false}, {"https://example.org/pe", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        // The property is set before the window starts, and the menu is then read from that
        // window.
        SetConfigPropText(ConfigCells::propWebAddress, QLatin1String(c.base));
        TfrmZorozOvarav& window = StartWindow();
        auto* menu = Find<QMenu>(window, "pmMenu");
        ASSERT_NE(menu, nullptr);
        // Offscreen the menu is never shown, so aboutToShow is emitted by hand before the actions
        // are checked.
        emit menu->aboutToShow();
        QAction* help = FindAction(window, "muHelp");
        QAction* site = FindAction(window, "muForum");
        EXPECT_EQ(help->isVisible(), c.shown);
        EXPECT_EQ(site->isVisible(), c.shown);
        // The about box links to the same pages, when there are any.
        DialogExecHook() = [&](QDialog& box) {
            EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblWebSite")) != nullptr, c.shown);
            EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblHelp")) != nullptr, c.shown);
            return int(QDialog::Accepted);
        };
        FindAction(window, "muAbout")->trigger();
        DialogExecHook() = {};
        opened.clear();
        // Both actions are triggered even when hidden, and then nothing may be opened.
        help->trigger();
        site->trigger();
        if (!c.shown) {
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        ASSERT_EQ(opened.size(), 2);
        EXPECT_EQ(opened[0].toString(), "https://example.org/pe/index.php?hl=0&nm=FAQ");
        // Both addresses start from the configured base and differ only in the last query value.
        EXPECT_EQ(opened[1].toString(), "https://example.org/pe/index.php?hl=0&nm=" + ProductTag);
    }
}

// Four starts in order share one default path, so what each start reports depends on the starts
// before it. The missing picture is reported on the first start, not on the next, and again once
// it has been seen present.
TEST_F(Options, AMissingDefaultPictureIsToldOnceAndANewPictureStarts)
{
    const QString path = TempPath(QStringLiteral("default.png"));
    SetConfigBool(ConfigCells::OpenDefaultPicture, true);
    SetConfigText(ConfigCells::DefaultPicture, path);
    const struct {
        const char* what;
        bool exists;
        int told;
    } starts[] = {
        {"missing", false, 1},
        {"still missing", false, 0},
        {"back again", true, 0},
        {"missing once more", false, 1},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.what);
        // The picture is written under the same name as path, inside the temporary folder.
        if (s.exists)
            WritePicture(QStringLiteral("default.png"), GradientPicture(8, 8));
        else
            QFile::remove(path);
        FInfos.clear();
        TfrmZorozOvarav& window = StartWindow();
        ASSERT_EQ(FInfos.size(), s.told);
        if (s.told) {
            EXPECT_TRUE(FInfos[0].contains(path));
        }
        // Even without its picture the window starts with an engine, a new picture.
        ASSERT_NE(window.ImageDraw(), nullptr);
        EXPECT_EQ(window.FileName() == path, s.exists);
        // Each start gets its own window, so what is reported comes from the stored settings, not
        // from a window left over.
        FWindow.reset();
    }
}

} // namespace
