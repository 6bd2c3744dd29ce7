#pragma once
// The capture object of the main window: it owns the desktop backend, the last captured
// picture and the overlay texts, and runs one capture of each kind. The picture is in native
// pixels of the desktop.
#include "capture/DesktopBackend.h"
#include "capture/SnapMode.h"
#include "capture/SnapScreenForm.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class TSnapSession;
class TfrmDelayTime;

class THyImageSnap : public QObject {
    Q_OBJECT
public:
    // desktop may be null (no session): every capture then fails.
    explicit THyImageSnap(std::unique_ptr<TDesktopBackend> desktop, QObject* parent = nullptr);
    ~THyImageSnap() override;

    TDesktopBackend* Desktop() const { return FDesktop.get(); }
    void SetDesktop(std::unique_ptr<TDesktopBackend> desktop) { FDesktop = std::move(desktop); }
    // The capture needs other windows' positions, which the session may not give (Wayland).
    bool Available(TSnapMode mode) const;

    // Overlay text index (TSnapText) := text.
    void SetStringArray(int index, const QString& text);
    const TBitmap32& Bitmap() const { return FBitmap; }

    // Runs the overlay until the user confirms (true, the picture in Bitmap()) or cancels.
    bool SnapArea(TSnapMode mode, bool includeCursor, int height = 0, int width = 0);
    // The open menu with its submenus; found tells whether any menu was open.
    bool SnapMenu(bool includeCursor, bool& found);
    // The active window within the work area; false when none is active. Where a compositor
    // runs, its see-through parts (shadows, round corners) come out transparent.
    bool SnapActiveWindow(bool includeCursor);
    bool SnapFullScreen(bool includeCursor);

    // Shows the countdown with text and returns when it has closed.
    void ShowCountdown(const QString& text);
    // The countdown's start and step; tests shorten them.
    int CountdownStart = 6;
    int CountdownTickMs = 1000;
    // How long the screen is given to repaint once our windows are hidden.
    int RepaintWaitMs = 300;
    // How long a compositor is given to show the shadow-trim backdrop.
    int BackdropWaitMs = 100;
    // Called once the overlays show (tests drive them, benchmarks time them).
    std::function<void(const QList<TfrmSnapScreen*>&)> OnOverlayShown;

private:
    std::unique_ptr<TDesktopBackend> FDesktop;
    TBitmap32 FBitmap;
    QStringList FStrings;
    TSnapSession* FSession = nullptr;
    QList<TfrmSnapScreen*> FOverlays;
    QPointer<TfrmDelayTime> FCountdown;
};
