/*
 * Runs captures over a desktop backend and keeps the last picture in FBitmap, which each Snap
 * method clears first so a failed capture leaves it empty. SnapArea freezes the desktop, builds a
 * session, shows one overlay per screen and runs a local event loop until the session's outcome
 * leaves Running. The other Snap methods grab directly through the ScreenCopy helpers.
 * ShowCountdown blocks in a polling loop until its window closes.
 */
#include "capture/ImageSnap.h"

#include "capture/DelayTimeForm.h"
#include "capture/ScreenCopy.h"
#include "capture/SnapSession.h"
#include "capture/WindowCapture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <thread>

THyImageSnap::THyImageSnap(std::unique_ptr<TDesktopBackend> desktop, QObject* parent)
    : QObject(parent), FDesktop(std::move(desktop))
{
    // Gives the strings stTextCount empty slots so SetStringArray can index them.
    for (int i = 0; i < stTextCount; ++i)
        FStrings.append(QString());
}

THyImageSnap::~THyImageSnap() { delete FCountdown; }

bool THyImageSnap::Available(TSnapMode mode) const
{
    if (!FDesktop) return false;
    // Rectangle and full-screen captures need only a backend; these modes need other windows'
    // positions as well.
    const bool needsWindows = mode == smWindow || mode == smActiveWindow || mode == smMenu;
    return !needsWindows || FDesktop->KnowsWindows();
}

void THyImageSnap::SetStringArray(int index, const QString& text)
{
    if (index >= 0 && index < FStrings.size()) FStrings[index] = text;
}

bool THyImageSnap::SnapArea(TSnapMode mode, bool includeCursor, int height, int width)
{
    FBitmap = TBitmap32();
    // A non-null FSession means an overlay loop is already running, reached again through its
    // nested event loop, so a second one is refused.
    if (!Available(mode) || FSession) return false;
    // Called before FreezeDesktop so the backend can take its still first; the portal backend
    // takes its only screenshot here.
    FDesktop->Freeze();
    TFrozenDesktop frozen = FreezeDesktop(*FDesktop, includeCursor);
    if (frozen.Pixels.Empty()) return false;
    // The window list is taken now: with the overlay up, it would lie under every point.
    QList<TDesktopWindow> windows =
        mode == smWindow ? FDesktop->Windows() : QList<TDesktopWindow>();
    const QList<TDesktopScreen> screens = frozen.Screens;
    // The session lives on this stack frame; FSession points to it only until the loop has ended.
    TSnapSession session(std::move(frozen), mode, QSize(width, height), std::move(windows));
    FSession = &session;

    QEventLoop loop;
    // Called by the overlays after each input and by the blink timer. It repaints the region the
    // session marked as changed on every overlay, then ends the loop once the outcome is no longer
    // Running.
    auto input = [&] {
        const QRegion dirty = session.TakeDirty();
        for (TfrmSnapScreen* overlay : FOverlays)
            overlay->RepaintNative(dirty);
        if (session.Outcome() != TSnapOutcome::Running) loop.quit();
    };
    const QPoint pointer = FDesktop->Pointer();
    TfrmSnapScreen* under = nullptr;
    for (const TDesktopScreen& screen : screens) {
        auto* overlay = new TfrmSnapScreen(session, screen, FStrings, *FDesktop);
        overlay->OnInput = input;
        FOverlays.append(overlay);
        // Ends as the overlay of the screen that holds the pointer, or the first overlay when no
        // screen does.
        if (!under || screen.Native.contains(pointer)) under = overlay;
    }
    session.Start(pointer);
    // The changed region left over from Start is dropped, because no overlay is shown yet.
    session.TakeDirty();
    // A Wayland compositor places no window where the program asks: there the overlay fills
    // the screen as a full-screen window instead.
    const bool placedByCompositor =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    for (TfrmSnapScreen* overlay : FOverlays) {
        if (placedByCompositor)
            overlay->showFullScreen();
        else
            overlay->show();
        FDesktop->ExcludeWindow(overlay->winId());
    }
    // The overlay bypasses the window manager, so it takes the keyboard itself.
    under->raise();
    under->activateWindow();
    under->setFocus();
    under->grabKeyboard();
    QTimer blink;
    if (mode == smWindow) {
        // The blink timer runs only in window mode: every 333 ms it advances the session's blink
        // and repaints through input.
        QObject::connect(&blink, &QTimer::timeout, [&] {
            session.BlinkTick();
            input();
        });
        blink.start(333);
    }
    if (OnOverlayShown)
        QTimer::singleShot(0, [this] {
            if (OnOverlayShown) OnOverlayShown(FOverlays);
        });
    // A session whose outcome is already settled after Start skips the loop.
    if (session.Outcome() == TSnapOutcome::Running) loop.exec();

    blink.stop();
    under->releaseKeyboard();
    // The overlays hold a reference to the session, so they are deleted before it goes out of
    // scope.
    qDeleteAll(FOverlays);
    FOverlays.clear();
    FSession = nullptr;
    // A cancelled capture returns false with FBitmap still empty.
    if (session.Outcome() != TSnapOutcome::Confirmed) return false;
    FBitmap = session.Result();
    return true;
}

bool THyImageSnap::SnapMenu(bool includeCursor, bool& found)
{
    FBitmap = TBitmap32();
    found = false;
    if (!Available(smMenu)) return false;
    // found tells "no menu open" apart from a capture that failed.
    found = !FDesktop->Menus().isEmpty();
    if (!found) return false;
    FBitmap = CaptureMenus(*FDesktop, includeCursor);
    return !FBitmap.Empty();
}

bool THyImageSnap::SnapActiveWindow(bool includeCursor)
{
    FBitmap = TBitmap32();
    if (!Available(smActiveWindow)) return false;
    const QRect area = ActiveWindowRect(*FDesktop);
    if (area.isEmpty()) return false;
    // Without a compositor there are no see-through parts, so a plain grab is enough.
    if (!FDesktop->CompositorRuns()) {
        FBitmap = CaptureToBitmap(*FDesktop, area, includeCursor);
        return !FBitmap.Empty();
    }
    // A compositor may draw see-through shadows and rounded corners: capture the window over
    // a white and then a black backdrop placed right below it, and keep what differs as alpha.
    const std::optional<TDesktopWindow> active = FDesktop->ActiveWindow();
    QWidget backdrop(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                  Qt::X11BypassWindowManagerHint);
    backdrop.setAttribute(Qt::WA_ShowWithoutActivating);
    const TDesktopScreen* screen = nullptr;
    const QList<TDesktopScreen> screens = FDesktop->Screens();
    // If several screens hold the centre, the last one wins; with no match the ratio stays 1.
    for (const TDesktopScreen& s : screens)
        if (s.Native.contains(area.center())) screen = &s;
    const qreal ratio = screen ? screen->Ratio : 1.0;
    // The geometry is in logical units, so the native size is divided by the ratio: 800×600 native
    // at ratio 2.0 gives a 400×300 backdrop.
    backdrop.setGeometry(QRect(area.topLeft(), (QSizeF(area.size()) / ratio).toSize()));
    auto captureOver = [&](Qt::GlobalColor colour) {
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        backdrop.setPalette(palette);
        backdrop.setAutoFillBackground(true);
        backdrop.show();
        FDesktop->ExcludeWindow(backdrop.winId());
        // Puts the backdrop right under the active window, so only the window's see-through parts
        // show it.
        if (active) FDesktop->StackBelow(backdrop.winId(), active->Id);
        backdrop.repaint();
        // The compositor shows the new backdrop on its next frame.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(BackdropWaitMs));
        QCoreApplication::processEvents();
        return CaptureToBitmap(*FDesktop, area, includeCursor);
    };
    // Two captures, over white and then over black; TrimWindowShadow uses the pair.
    const TBitmap32 onWhite = captureOver(Qt::white);
    const TBitmap32 onBlack = captureOver(Qt::black);
    backdrop.hide();
    FBitmap = TrimWindowShadow(onWhite, onBlack);
    return !FBitmap.Empty();
}

bool THyImageSnap::SnapFullScreen(bool includeCursor)
{
    FBitmap = TBitmap32();
    if (!FDesktop) return false;
    FDesktop->Freeze();
    // Needs no Available check: the bounding box of every screen is grabbed, with no window
    // positions needed.
    FBitmap = CaptureToBitmap(*FDesktop, DesktopBounds(FDesktop->Screens()), includeCursor);
    return !FBitmap.Empty();
}

void THyImageSnap::ShowCountdown(const QString& text)
{
    // FCountdown is a QPointer, so a countdown window deleted elsewhere reads as null and is made
    // again.
    if (!FCountdown) FCountdown = new TfrmDelayTime;
    FCountdown->Start(text, CountdownStart, CountdownTickMs);
    if (FDesktop) FDesktop->ExcludeWindow(FCountdown->winId());
    // Polls about every 10 ms, handling events for up to 50 ms each pass, until the window is
    // hidden or deleted.
    while (FCountdown && FCountdown->isVisible()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
