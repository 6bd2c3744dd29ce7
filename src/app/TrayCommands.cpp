// The tray icon and its menu pmTray: capture settings (format, where captures go, the
// pointer), the captures, the main window shown or hidden, and exit.
#include "app/MainWindow.h"

#include "app/WindowIcons.h"
#include "app/WindowServices.h"
#include "appcore/Globals.h"
#include "capture/GalleryOutput.h"
#include "capture/HotkeyTable.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

#include <iterator>

namespace {

// One checkable entry of a tray submenu. Its position in the array is the number stored in the
// config cell.
struct TTrayChoice {
    const char* Name;
    TLangId Text; // kNoText: the caption is the name of a format
    const char* Caption;
};
// A negative Section marks a fixed caption, which TrayMenuOpening leaves as it was built.
constexpr TLangId kNoText{-1, -1};
// How often an exit asked for while the window is busy looks again.
constexpr int kBusyExitRetryMs = 200;

// Positions 0 to 3 are the values kept in ConfigCells::CaptureFormat.
const TTrayChoice kFormats[] = {{"muTrayCaptureFormat0", kNoText, "JPG"},
                                {"muTrayCaptureFormat1", kNoText, "PNG"},
                                {"muTrayCaptureFormat2", kNoText, "GIF"},
                                {"muTrayCaptureFormat3", kNoText, "BMP"}};
const TTrayChoice kTargets[] = {{"muTrayCaptureToEditor", Txt::TrayToEditor, nullptr},
                                {"muTrayCaptureToClipboard", Txt::TrayToClipboard, nullptr},
                                {"muTrayCaptureToGallery", Txt::TrayToGallery, nullptr}};

struct TTrayCapture {
    const char* Name;
    TLangId Text;
    TSnapMode Mode;
    int HotkeyRow;
};
// HotkeyRow is the row of the hot key table whose key is shown beside the caption. The array is in
// menu order, not row order.
const TTrayCapture kCaptures[] = {
    {"muTrayCaptureRegion", Txt::CaptureRectangle, smRect, 5},
    {"muTrayCaptureActiveWindow", Txt::CaptureActiveWindow, smActiveWindow, 7},
    {"muTrayCaptureMenu", Txt::CaptureOpenMenu, smMenu, 6},
    {"muTrayCaptureFullScreen", Txt::CaptureWholeScreen, smFullScreen, 8}};

QIcon TrayPicture()
{
    // A camera over a picture frame.
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(kIconInk, 1.5));
        p.setBrush(QColor(0xF4, 0xF7, 0xFB));
        p.drawRoundedRect(QRectF(2, 6, 20, 14), 2, 2);
        p.drawRect(QRectF(8, 3, 8, 3));
        p.setBrush(kIconAccent);
        p.drawEllipse(QPointF(12, 13), 4.5, 4.5);
    });
}

} // namespace

void TfrmZorozOvarav::BuildTray()
{
    pmTray = new QMenu(this);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    auto choices = [this](const char* name, const auto& items, TConfigCell cell) {
        // The submenu's caption stays empty here. TrayMenuOpening fills it in, finding the submenu
        // by the object name of its menu action.
        QMenu* menu = pmTray->addMenu(QString());
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        // The group makes the checks exclusive within this submenu.
        auto* group = new QActionGroup(menu);
        int tag = 0;
        for (const TTrayChoice& item : items) {
            QAction* action =
                menu->addAction(QString::fromLatin1(item.Caption ? item.Caption : ""));
            action->setObjectName(QString::fromLatin1(item.Name));
            action->setCheckable(true);
            action->setActionGroup(group);
            action->setData(tag++);
            // The tag is read back from the action when it fires, and stored as decimal text.
            connect(action, &QAction::triggered, this, [cell, action] {
                SetConfigText(cell, QString::number(action->data().toInt()));
            });
        }
        return menu;
    };
    choices("muTrayCaptureDefaultFormat", kFormats, ConfigCells::CaptureFormat);
    choices("muTrayCaptureOutput", kTargets, ConfigCells::CaptureOutputTarget);
    QAction* cursor = pmTray->addAction(QString());
    cursor->setObjectName(QStringLiteral("muTrayCaptureCursor"));
    cursor->setCheckable(true);
    connect(cursor, &QAction::triggered, this,
            [](bool on) { SetConfigBool(ConfigCells::CaptureIncludeCursor, on); });
    pmTray->addSeparator();
    for (const TTrayCapture& item : kCaptures) {
        QAction* action = pmTray->addAction(QString());
        action->setObjectName(QString::fromLatin1(item.Name));
        const TSnapMode mode = item.Mode;
        connect(action, &QAction::triggered, this, [this, mode] { TrayCapture(mode); });
    }
    pmTray->addSeparator();
    QAction* keys = pmTray->addAction(QString());
    keys->setObjectName(QStringLiteral("muTrayHotkeys"));
    connect(keys, &QAction::triggered, this, [this] {
        // This is queued, so the dialog opens only after this triggered handler has returned.
        QMetaObject::invokeMethod(
            this, [this] { ShowHotkeyDialog(); }, Qt::QueuedConnection);
    });
    QAction* show = pmTray->addAction(QString());
    show->setObjectName(QStringLiteral("muTrayShowMainWindow"));
    // Toggles the window: a shown window is hidden and a hidden one is shown.
    connect(show, &QAction::triggered, this, [this] { ShowMainWindow(!isVisible()); });
    pmTray->addSeparator();
    QAction* exit = pmTray->addAction(QString());
    exit->setObjectName(QStringLiteral("muTrayClose"));
    connect(exit, &QAction::triggered, this, [this] {
        // Queued like the hot key dialog. ExitApplication may then keep retrying itself by timer
        // while the window is busy.
        QMetaObject::invokeMethod(
            this, [this] { ExitApplication(); }, Qt::QueuedConnection);
    });
    connect(pmTray, &QMenu::aboutToShow, this, [this] { TrayMenuOpening(); });
    // Called once here so every action has its text before the menu first opens.
    TrayMenuOpening();

    TrayIcon1 = new QSystemTrayIcon(TrayPicture(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setContextMenu(pmTray);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click toggles the window; other activation reasons are ignored.
                if (reason == QSystemTrayIcon::Trigger) ShowMainWindow(!isVisible());
            });
    // The icon is shown only when the system reports a tray.
    UseTray(QSystemTrayIcon::isSystemTrayAvailable());
}

void TfrmZorozOvarav::UseTray(bool available)
{
    FTrayAvailable = available;
    // Without the icon, only the flag is recorded.
    if (!TrayIcon1) return;
    TrayIcon1->setToolTip(AppTitleText());
    TrayIcon1->setVisible(available);
}

// Both are needed: the tray may be reported before the icon exists.
bool TfrmZorozOvarav::UsesTray() const { return FTrayAvailable && TrayIcon1; }

void TfrmZorozOvarav::TrayMenuOpening()
{
    // findChild searches recursively, so this also finds actions inside the submenus.
    auto item = [this](const char* name) {
        return pmTray->findChild<QAction*>(QLatin1String(name));
    };
    auto check = [&](const char* menuName, const auto& items, TConfigCell cell) {
        QAction* menu = item(menuName);
        // The entry whose position equals the stored value is checked. A value out of range leaves
        // every entry unchecked.
        const int chosen = ConfigInt(cell);
        int tag = 0;
        for (const TTrayChoice& choice : items) {
            QAction* a = item(choice.Name);
            // Format captions stay fixed; the other captions follow the current language.
            if (choice.Text.Section >= 0) a->setText(LangText(choice.Text));
            a->setChecked(tag++ == chosen);
        }
        return menu;
    };
    check("muTrayCaptureDefaultFormat", kFormats, ConfigCells::CaptureFormat)
        ->setText(LangText(Txt::TrayDefaultFormat));
    check("muTrayCaptureOutput", kTargets, ConfigCells::CaptureOutputTarget)
        ->setText(LangText(Txt::TrayOutput));
    // The gallery target can be chosen only while the gallery folder exists.
    item("muTrayCaptureToGallery")->setEnabled(GalleryExists(GalleryDir));
    QAction* cursor = item("muTrayCaptureCursor");
    cursor->setText(LangText(Txt::TrayIncludeCursor));
    cursor->setChecked(ConfigBool(ConfigCells::CaptureIncludeCursor));
    // Each capture with its hot key, or the not-set marker when the key is not ours. The key
    // shows as text: a real shortcut on the menu would take the key inside the program too.
    for (const TTrayCapture& capture : kCaptures) {
        const QString caption = LangText(capture.Text);
        // The tab puts the key text in the menu's shortcut column.
        item(capture.Name)
            ->setText(FHotkeys && FHotkeys->Grabbed(capture.HotkeyRow)
                          ? caption + QLatin1Char('\t') + FHotkeys->ShortcutText(capture.HotkeyRow)
                          : caption + QStringLiteral("    [") + LangText(Txt::HotkeyNotSet) +
                                QLatin1Char(']'));
    }
    item("muTrayHotkeys")->setText(LangText(Txt::TrayHotkeySettings));
    item("muTrayShowMainWindow")
        ->setText(LangText(isVisible() ? Txt::TrayHideMainWindow : Txt::TrayShowMainWindow));
    item("muTrayClose")->setText(LangText(Txt::TrayExit));
}

void TfrmZorozOvarav::TrayCapture(TSnapMode mode)
{
    // Runs once the menu has closed, so it is not on the frozen screen.
    QMetaObject::invokeMethod(
        this, [this, mode] { CaptureCommand(mode); }, Qt::QueuedConnection);
}

bool TfrmZorozOvarav::ExitApplication()
{
    // A dialog, menu, save or capture in progress holds the engine: end once it is over.
    if (Busy()) {
        // Retries every kBusyExitRetryMs until the window is free. The false return only tells
        // this caller that the exit has not happened yet.
        QTimer::singleShot(kBusyExitRetryMs, this, [this] { ExitApplication(); });
        return false;
    }
    // An effect drawing that is still open is ended, with false, before any close questions are
    // asked.
    if (FEffectDrawing) EndEffectDrawing(false);
    // The questions are about the pictures in the window: show it first.
    if ((FImageDraw && FImageDraw->Changed()) || !FOpenFiles.ChangedIndexes().empty())
        ShowMainWindow(true);
    // A false answer stops the exit, and FAppClosed stays unset.
    if (!ConfirmCloseAll(true)) return false;
    // The flag is set before close() runs, so the close handling can read it.
    FAppClosed = true;
    close();
    return true;
}
