// The main window's screen capture: the capture command run by the menu, the tray, hot keys
// and capture requests, and when a capture may start.
#include "app/MainWindow.h"

#include "app/WindowServices.h"
#include "capture/DesktopSession.h"
#include "capture/ImageSnap.h"
#include "kit/Bitmap32.h"
#include "lang/Texts.h"

#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <iterator>
#include <optional>

THyImageSnap& TfrmZorozOvarav::ImageSnap()
{
    if (!FImageSnap)
        FImageSnap = std::make_unique<THyImageSnap>(MakeDesktopBackend(DetectDesktopSession()));
    return *FImageSnap;
}

void TfrmZorozOvarav::BuildCaptureMenu(QMenu* parent)
{
    struct TCaptureItem {
        const char* Name;
        TLangId Text;
        TSnapMode Mode;
    };
    static const TCaptureItem items[] = {
        {"muCaptureRect", Txt::CaptureRectangle, smRect},
        {"muCapturePolygon", Txt::CapturePolygon, smPolygon},
        {"muCaptureWindow", Txt::CaptureWindowUnderPointer, smWindow},
        {"muCaptureActiveWindow", Txt::CaptureActiveWindow, smActiveWindow},
        {"muCaptureMenu", Txt::CaptureOpenMenu, smMenu},
        {"muCaptureFullScreen", Txt::CaptureWholeScreen, smFullScreen},
        {"muCapturePickColor", Txt::CapturePickColour, smPickColor},
    };
    QMenu* menu = parent->addMenu(QString());
    menu->setObjectName(QStringLiteral("muCapture"));
    for (const TCaptureItem& item : items) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(item.Name));
        const TSnapMode mode = item.Mode;
        // Run once the menu has closed, so it is not on the frozen screen.
        connect(action, &QAction::triggered, this, [this, mode] {
            QMetaObject::invokeMethod(
                this, [this, mode] { CaptureCommand(mode); }, Qt::QueuedConnection);
        });
    }
    // Texts in the current language whenever the menu opens.
    auto texts = [parent, menu] {
        menu->setTitle(LangText(Txt::CaptureMenu));
        for (int i = 0; i < int(std::size(items)); ++i)
            menu->actions()[i]->setText(LangText(items[i].Text));
    };
    texts();
    connect(parent, &QMenu::aboutToShow, menu, texts);
}

bool TfrmZorozOvarav::Busy() const
{
    // A capture run from inside a question or menu would freeze it on the screen and take
    // the keyboard from it; one inside another capture would stack overlays.
    return FCaptureRunning || FSaving || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget() || MouseBusy();
}

void TfrmZorozOvarav::RequestCapture(TSnapMode mode, int delaySeconds)
{
    QTimer::singleShot(std::max(0, delaySeconds) * 1000, this, [this, mode] {
        if (!Busy()) CaptureCommand(mode);
    });
}

void TfrmZorozOvarav::CaptureCommand(TSnapMode mode)
{
    if (Busy()) return;
    FCaptureRunning = true;
    const auto done = qScopeGuard([this] { FCaptureRunning = false; });
    THyImageSnap& snap = ImageSnap();
    if (!snap.Desktop()) {
        ShowInfo(this, LangText(Txt::CaptureNoDesktopSession));
        return;
    }
    if (!snap.Available(mode)) {
        ShowInfo(this, LangText(Txt::CaptureNeedsWindowPositions));
        return;
    }
    // The overlay's texts, in the order of its text slots.
    static const TLangId overlayTexts[] = {
        Txt::CaptureInfoSize,        Txt::CaptureInfoColour,      Txt::CaptureInfoPosition,
        Txt::CaptureFirstCornerHint, Txt::CaptureSecondClickHint, Txt::CapturePolygonHint,
        Txt::CaptureArrowKeysHint,
    };
    static_assert(std::size(overlayTexts) == stTextCount);
    for (int i = 0; i < stTextCount; ++i)
        snap.SetStringArray(i, LangText(overlayTexts[i]));

    // Every window of ours leaves the screen for the capture: hidden, never closed, so a
    // window with unsaved work (the gallery) keeps it. The screen then repaints without them.
    QList<QWidget*> hidden;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != this && !qobject_cast<QMenu*>(window)) {
            hidden.append(window);
            window->hide();
        }
    const bool wasVisible = isVisible();
    ShowMainWindow(false);
    // From the tray nothing of ours was on the screen: the capture starts at once.
    if (wasVisible || !hidden.isEmpty()) {
        QApplication::processEvents();
        QThread::msleep(ulong(snap.RepaintWaitMs));
        QApplication::processEvents();
    }

    const bool includeCursor = ConfigBool(ConfigCells::CaptureIncludeCursor);
    if (mode == smMenu)
        snap.ShowCountdown(LangText(Txt::CaptureOpenTheMenu));
    else if (includeCursor && mode != smPickColor)
        snap.ShowCountdown(LangText(Txt::CapturePlacePointer));

    bool captured = false;
    std::optional<TLangId> message;
    switch (mode) {
    case smActiveWindow:
        captured = snap.SnapActiveWindow(includeCursor);
        if (!captured) message = Txt::CaptureNoActiveWindow;
        break;
    case smMenu: {
        bool found = false;
        captured = snap.SnapMenu(includeCursor, found);
        if (!found) message = Txt::CaptureNoMenuFound;
        break;
    }
    case smFullScreen:
        captured = snap.SnapFullScreen(includeCursor);
        break;
    default:
        captured = snap.SnapArea(mode, includeCursor, 0, 0);
        break;
    }

    for (QWidget* window : hidden)
        window->show();
    if (wasVisible) ShowMainWindow(true);
    if (message) ShowInfo(this, LangText(*message));
    if (captured) CaptureOutput(snap.Bitmap());
}

bool TfrmZorozOvarav::OpenCapturedPicture(const TBitmap32& picture)
{
    // A new untitled picture, as a picture from the clipboard is opened.
    ShowMainWindow(true);
    return OpenDocument(QString(), true, nullptr, &picture);
}
