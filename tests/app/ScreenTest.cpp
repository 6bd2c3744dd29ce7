// The main window on a real X server: a screenshot of the screen shows the open picture's
// pixels where the view puts them. Run under Xvfb (tests/support/with-xvfb.sh) by CTest.
#include "WindowFixture.h"

#include "app/ScreenColorPicker.h"
#include "app/ViewCompose.h"
#include "app/ViewWidget.h"
#include "app/panels/ColorButton.h"
#include "appcore/Globals.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImagePrintForm.h"
#include "dialogs/PrinterList.h"
#include "lang/Texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Before the QApplication exists: this program needs the X11 platform, whatever the caller's
// environment says.
[[maybe_unused]] const bool PlatformChosen = [] {
    // qputenv replaces any QT_QPA_PLATFORM value already set, so the platform check in the first
    // test holds whatever the shell exported.
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// Four quadrants of distinct colours.
QImage QuadrantPicture()
{
    // Format_RGB32 has no alpha. 200 x 120 split at x = 100 and y = 60 gives four quadrants of 100
    // x 60 pixels each.
    QImage image(200, 120, QImage::Format_RGB32);
    // The index is (x >= 100 ? 1 : 0) + (y >= 60 ? 2 : 0), so top-left uses colours[0], top-right
    // 1, bottom-left 2, bottom-right 3. For example, (150, 90) gives 1 + 2 = 3.
    const QRgb colours[4] = {qRgb(220, 30, 40), qRgb(30, 200, 60), qRgb(40, 60, 210),
                             qRgb(240, 220, 20)};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, colours[(x >= 100 ? 1 : 0) + (y >= 60 ? 2 : 0)]);
    return image;
}

using OnScreen = WindowFixture;

TEST_F(OnScreen, ScreenshotShowsThePicturePixels)
{
    // grabWindow(0) is only meaningful against the X server, so a run on another platform stops
    // here instead of comparing against some other image.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QImage picture = QuadrantPicture();
    // StartWindow gets the file path, so the window loads the picture from disk as it would any
    // other file.
    const QString path = WritePicture(QStringLiteral("quadrants.png"), picture);
    TfrmZorozOvarav& window = StartWindow({path});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // At 200% each picture pixel covers 2 x 2 screen pixels, which is why picture points are
    // doubled below.
    window.SetZoom(200);

    ViewWidget& view = *window.View();
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    // Maps a picture point to a pixel of the screenshot: viewport origin in global coordinates,
    // plus the picture's rectangle inside the viewport, plus p * 2 for the zoom, minus the
    // screen's top-left because the grab starts at the screen's corner. It is recomputed on every
    // poll because the placement may still change while the window settles.
    const auto screenPoint = [&](QPoint p) {
        const QRect shown = PictureScreenRect(view.Placement(), 200, 120);
        const QPoint origin = view.viewport()->mapToGlobal(QPoint(0, 0));
        return origin + shown.topLeft() + p * 2 - screen->geometry().topLeft();
    };
    // Shown once the last quadrant's colour reaches the screen at its zoomed place.
    QImage grab;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Window id 0 grabs the whole screen, not just this window.
            grab = screen->grabWindow(0).toImage();
            const QPoint at = screenPoint(QPoint(150, 90));
            // The mask keeps only the RGB bytes, so an alpha byte in the grab does not break the
            // exact match. The point is the bottom-right quadrant, at (300, 180) screen pixels
            // from the picture's corner.
            return grab.rect().contains(at) &&
                   (grab.pixel(at) & 0xFFFFFF) == (picture.pixel(150, 90) & 0xFFFFFF);
        },
        3000));
    // If the wait timed out, grab still holds the last screenshot. The check above is an EXPECT,
    // so the loop below still reports which quadrants differ.
    ASSERT_FALSE(grab.isNull());
    // Computed once more after the wait so the checks below use the settled placement.
    const QRect shown = PictureScreenRect(view.Placement(), 200, 120);
    const QPoint origin = view.viewport()->mapToGlobal(QPoint(0, 0));

    // The middle of each quadrant, at 200%.
    for (const QPoint& p : {QPoint(50, 30), QPoint(150, 30), QPoint(50, 90), QPoint(150, 90)}) {
        // Same mapping as screenPoint. For example, (50, 30) lands 100, 60 screen pixels into the
        // shown picture.
        const QPoint onScreen = origin + shown.topLeft() + p * 2 - screen->geometry().topLeft();
        ASSERT_TRUE(grab.rect().contains(onScreen)) << onScreen.x() << "," << onScreen.y();
        const QColor expected = picture.pixelColor(p);
        const QColor seen = grab.pixelColor(onScreen);
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        // Each channel may differ by up to 2 from the picture's value.
        EXPECT_NEAR(seen.red(), expected.red(), 2);
        EXPECT_NEAR(seen.green(), expected.green(), 2);
        EXPECT_NEAR(seen.blue(), expected.blue(), 2);
    }
    // Outside the picture the window background shows, not picture colours.
    const QPoint beside =
        origin + QPoint(shown.left() - 5, shown.top() + 10) - screen->geometry().topLeft();
    // Five pixels left of the picture, ten down. The top-left quadrant's colour must not appear
    // there, so the picture is not drawn wider than its placement.
    EXPECT_NE(grab.pixel(beside), picture.pixel(0, 10));
}

TEST_F(OnScreen, OutlineColourButtonShowsTheChosenColour)
{
    TfrmZorozOvarav& window = StartWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The clColor button is checked with the rectangle tool chosen.
    Find<QToolButton>(window, "sbShape3")->click(); // rectangle: red outline by default
    auto* button = Find<TColorButton>(window, "clColor");
    EXPECT_TRUE(ScreenShows(*button, qRgb(255, 0, 0)));
    // The swatch is found by its object name in the button's own menu; the test expects pure blue
    // from it.
    auto* blue = button->Menu()->findChild<QToolButton*>(QStringLiteral("colour13"));
    ASSERT_NE(blue, nullptr);
    blue->click();
    EXPECT_TRUE(ScreenShows(*button, qRgb(0, 0, 255)));
    // After the click, red must be gone from the button as well as blue present.
    EXPECT_FALSE(ScreenShows(*button, qRgb(255, 0, 0), 0));
}

// The picker over the real screen: the colour of another window is taken, also for a colour
// button of a modal dialog.
TEST_F(OnScreen, TheColourPickerTakesAColourFromTheScreen)
{
    // The swatch is a separate frameless top-level window kept on top, filled with its palette's
    // Window colour through autoFillBackground.
    TfrmZorozOvarav& window = StartWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget swatch;
    swatch.setAutoFillBackground(true);
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0xC0));
    swatch.setPalette(palette);
    swatch.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    swatch.setGeometry(40, 40, 80, 60);
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    // The swatch's colour must already be on screen, or the picker would read whatever is under
    // it.
    ASSERT_TRUE(ScreenShows(swatch, qRgb(0x20, 0x40, 0xC0)));
    // TColor keeps red in the lowest byte: 0x20 + 0x40 * 256 + 0xC0 * 65536 = 0xC04020, the same
    // colour as the swatch.
    const TColor blue = 0x20 | 0x40 << 8 | 0xC0 << 16;

    // A modal dialog with its own colour button checks that the picker also works while a modal
    // dialog is up.
    QDialog dialog(&window);
    dialog.setModal(true);
    auto* dialogButton = new TColorButton("cbNewColor", &dialog);
    (new QVBoxLayout(&dialog))->addWidget(dialogButton);
    // At (600, 400) the dialog stays clear of the swatch at (40, 40) to (120, 100), so the picked
    // point falls on the swatch.
    dialog.setGeometry(600, 400, 200, 100);

    Find<QToolButton>(window, "sbShape3")->click();
    // The same pick runs twice: once through the main window's button, once through the dialog's.
    for (TColorButton* button : {Find<TColorButton>(window, "clColor"), dialogButton}) {
        SCOPED_TRACE(button->objectName().toStdString());
        if (button == dialogButton) {
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        }
        // The click is scheduled before the trigger. The colour is checked right after trigger
        // returns, so the timer must fire while the picker is still open inside that call. It
        // finds the picker as the active modal widget.
        QTimer::singleShot(300, [&] {
            auto* picker = qobject_cast<TScreenColorPicker*>(QApplication::activeModalWidget());
            // A fatal assertion here leaves only this lambda; the Color check then fails for the
            // test.
            ASSERT_NE(picker, nullptr);
            // (40, 30) is the middle of the 80 x 60 swatch, taken through global coordinates into
            // the picker's own.
            const QPoint at = picker->mapFromGlobal(swatch.mapToGlobal(QPoint(40, 30)));
            QTest::mouseMove(picker, at);
            QTest::mouseClick(picker, Qt::LeftButton, {}, at);
        });
        button->Menu()->findChild<QAction*>(QStringLiteral("muPickScreenColour"))->trigger();
        EXPECT_EQ(button->Color(), blue);
    }
}

// Each tool's own panel shows whole in the right-hand column (nothing cut off at its side), in
// Chinese and in English. With PE_SCREENSHOTS set to a folder, a screenshot of the window with
// each tool's panels is written there to be looked at.
TEST_F(OnScreen, EachToolsPanelsShowWholeInBothLanguages)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(320, 240));
    TfrmZorozOvarav& window = StartWindow({path});
    // A fixed size of 1100 x 760 makes the column width, and so the cut-off check and the
    // screenshots, the same on every run.
    window.resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString shots = qEnvironmentVariable("PE_SCREENSHOTS");
    const QDir out(shots);
    if (!shots.isEmpty()) {
        // mkpath(".") creates the folder itself, with any missing parents.
        ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    }
    // Panels are measured against this scroll area's viewport, the part of the column that is
    // actually visible.
    auto* column = Find<QScrollArea>(window, "pnlRight");
    struct TTool {
        const char* Button;
        const char* Panel; // the panel that is the tool's own
    };
    // Several tools share a panel: pnlStyles, pnlWidth and pnlPropBrush each appear more than
    // once.
    const TTool tools[] = {
        {"sbShape2", "sbArrow0"},
        {"sbShape3", "pnlStyles"},
        {"sbShape8", "pnlStyles"},
        {"sbShape4", "pnlPropPencil"},
        {"sbShape10", "pnlStyles"},
        {"sbSelection0", "pnlPropSelection0"},
        {"sbToolPencil", "pnlWidth"},
        {"sbToolBrush", "pnlPropBrush"},
        {"sbToolEraser", "pnlWidth"},
        {"sbToolFill", "pnlPropFill"},
        {"sbToolCloneStamp", "pnlPropBrush"},
        {"sbSelection6", "pnlPropGradient"},
    };
    // LangIndex 0 is Chinese and 2 is English, as the screenshot names below show. ApplyLanguage
    // retranslates the window that is already open.
    for (const int lang : {0, 2}) {
        LangIndex = lang;
        window.ApplyLanguage();
        for (const TTool& t : tools) {
            SCOPED_TRACE(testing::Message() << lang << " " << t.Button);
            Find<QToolButton>(window, t.Button)->click();
            auto* panel = Find<QWidget>(window, t.Panel);
            ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 3000));
            // After the panel becomes visible, pending layout events run so its geometry is final
            // before it is read.
            QApplication::processEvents();
            // The panel's rectangle in viewport coordinates. QRect::right() is left + width - 1,
            // hence the comparison with width - 1.
            const QRect inColumn(panel->mapTo(column->viewport(), QPoint(0, 0)), panel->size());
            EXPECT_GE(inColumn.left(), 0);
            EXPECT_LE(inColumn.right(), column->viewport()->width() - 1);
            // Without PE_SCREENSHOTS only the geometry is checked.
            if (shots.isEmpty()) continue;
            QScreen* screen = window.screen();
            // frameGeometry includes the window decorations. It is moved into screen-image
            // coordinates, which start at the screen's top-left.
            const QRect frame = window.frameGeometry().translated(-screen->geometry().topLeft());
            const QImage shot = SettledScreen(*screen).copy(frame);
            // Files are named like zh-sbShape3.png, one per language and tool.
            ASSERT_TRUE(shot.save(
                out.filePath(QStringLiteral("%1-%2.png")
                                 .arg(lang == 0 ? QStringLiteral("zh") : QStringLiteral("en"),
                                      QLatin1String(t.Button)))));
        }
    }
}

// The print dialog on a real screen, in both languages: whole on a 1280 x 720 screen, its
// preview showing the picture's colours on a white page. With PE_SCREENSHOTS set, a
// screenshot of it is written there.
TEST_F(OnScreen, ThePrintDialogShowsItsPreviewOnScreen)
{
    // A single-colour picture makes the preview's colour unambiguous next to the white page.
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(qRgb(230, 20, 20));
    const QString path = WritePicture(QStringLiteral("red.png"), red);
    TfrmZorozOvarav& window = StartWindow({path});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString shots = qEnvironmentVariable("PE_SCREENSHOTS");
    if (!shots.isEmpty()) {
        ASSERT_TRUE(QDir(shots).mkpath(QStringLiteral(".")));
    }
    // The hook reports no printers, so the machine's own printers do not enter the test. The job
    // goes to a PDF file instead.
    PrinterNamesHook() = [] { return QStringList(); };
    int shown = 0;
    // Each exec of a dialog comes here instead. The dialog is shown without a modal loop, checked,
    // driven, hidden, and reported as Rejected. shown counts the calls.
    DialogExecHook() = [&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ++shown;
        EXPECT_LE(dialog.frameGeometry().width(), 1280);
        EXPECT_LE(dialog.frameGeometry().height(), 720);
        // The dialog must not be narrower than its layout asks, or its controls would be squeezed.
        EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
        auto* preview = Find<QLabel>(dialog, "Image");
        EXPECT_TRUE(ScreenShows(*preview, qRgb(230, 20, 20)));
        EXPECT_TRUE(ScreenShows(*preview, qRgb(255, 255, 255)));
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnOk")->isVisible());
        // Writes the dialog's frame to a file named like print-0.png or printing-2.png, with
        // LangIndex as the number.
        const auto shoot = [&](const QString& name) {
            if (shots.isEmpty()) return;
            QScreen* screen = dialog.screen();
            const QRect frame = dialog.frameGeometry().translated(-screen->geometry().topLeft());
            EXPECT_TRUE(SettledScreen(*screen).copy(frame).save(
                QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(name).arg(LangIndex))));
        };
        shoot(QStringLiteral("print"));
        // While the job runs: the status line and the stop button, no Cancel.
        auto& print = static_cast<TfrmImagePrint&>(dialog);
        // Output goes to a temporary PDF, so clicking Ok runs a real job without a printer.
        print.SetPdfFileName(TempPath(QStringLiteral("red.pdf")));
        // Called for each page while the job runs; the page number is not used. It checks the
        // dialog's state mid-job.
        print.OnPage = [&](int) {
            // The status line may show only after a moment, so it is waited for.
            EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QLabel>(dialog, "lblMsg")->isVisible(); }, 3000));
            EXPECT_FALSE(Find<QPushButton>(dialog, "btnCancel")->isVisible());
            EXPECT_EQ(Find<QPushButton>(dialog, "btnOk")->text(), LangText(Txt::PrintStop));
            shoot(QStringLiteral("printing"));
        };
        // LastOutcome is checked right after the click, so the whole job, OnPage calls included,
        // runs within this click.
        Find<QPushButton>(dialog, "btnOk")->click();
        EXPECT_EQ(print.LastOutcome(), TPrintOutcome::Done);
        // The dialog was shown with show(), not exec, so it is hidden here before control returns
        // to the caller.
        dialog.hide();
        return int(QDialog::Rejected);
    };
    for (const int lang : {0, 2}) {
        LangIndex = lang;
        window.ApplyLanguage();
        // Each click opens the print dialog through the hook, once per language.
        Find<QToolButton>(window, "sbPrint")->click();
    }
    // The hooks outlive this test, so they are cleared before it ends.
    DialogExecHook() = nullptr;
    PrinterNamesHook() = nullptr;
    // One dialog per language.
    EXPECT_EQ(shown, 2);
}

// Every page of the options dialog shows its texts whole, in Chinese and in English. With
// PE_SCREENSHOTS set, a screenshot of each page is written there.
TEST_F(OnScreen, EveryOptionsPageShowsItsTextsWhole)
{
    TfrmZorozOvarav& window = StartWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString shots = qEnvironmentVariable("PE_SCREENSHOTS");
    if (!shots.isEmpty()) {
        ASSERT_TRUE(QDir(shots).mkpath(QStringLiteral(".")));
    }
    int pagesShown = 0;
    DialogExecHook() = [&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* pages = Find<QTabWidget>(dialog, "pgOptions");
        // If the tab widget is not found, no pages are counted and the final count fails.
        for (int i = 0; pages && i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QWidget* page = pages->widget(i);
            SCOPED_TRACE(page->objectName().toStdString() + " " + std::to_string(LangIndex));
            // Lets the newly current page lay out before its controls are measured.
            QApplication::processEvents();
            // No text is cut: each control is as wide as its text asks and lies on the page.
            for (QWidget* control : page->findChildren<QWidget*>()) {
                auto* label = qobject_cast<QLabel*>(control);
                // Only visible labels and buttons are checked. QAbstractButton covers push, tool,
                // check and radio buttons.
                if (!control->isVisible() || (!label && !qobject_cast<QAbstractButton*>(control)))
                    continue;
                // Word-wrapped labels may legitimately be narrower than their size hint, so only
                // their placement is checked.
                if (!label || !label->wordWrap()) {
                    EXPECT_GE(control->width(), control->sizeHint().width())
                        << control->objectName().toStdString();
                }
                // The control's rectangle, mapped into page coordinates, must lie wholly inside
                // the page.
                EXPECT_TRUE(page->rect().contains(
                    QRect(control->mapTo(page, QPoint(0, 0)), control->size())))
                    << control->objectName().toStdString();
            }
            ++pagesShown;
            if (shots.isEmpty()) continue;
            QScreen* screen = dialog.screen();
            const QRect frame = dialog.frameGeometry().translated(-screen->geometry().topLeft());
            EXPECT_TRUE(SettledScreen(*screen).copy(frame).save(QDir(shots).filePath(
                QStringLiteral("options-%1-%2.png").arg(page->objectName()).arg(LangIndex))));
        }
        dialog.hide();
        return int(QDialog::Rejected);
    };
    for (const int lang : {0, 2}) {
        LangIndex = lang;
        window.ApplyLanguage();
        // The settings action opens the options dialog, whose exec goes through the hook above.
        FindAction(window, "muSettings")->trigger();
    }
    DialogExecHook() = nullptr;
    // Eight is the total over both languages.
    EXPECT_EQ(pagesShown, 8);
}

} // namespace
