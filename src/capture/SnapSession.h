#pragma once
// The capture overlay's state and rules, without windows: it takes pointer clicks, moves and
// keys in desktop native pixels, keeps the selection, says which parts of the screen need a
// repaint, and cuts the result out of the frozen desktop. The overlay windows only paint it.
#include "capture/ScreenCopy.h"
#include "capture/SnapGeometry.h"
#include "capture/SnapMode.h"

#include <QList>
#include <QRegion>

#include <optional>

enum class TSnapOutcome { Running, Confirmed, Cancelled };

class TSnapSession {
public:
    // fixedSize is the rectangle of smFixRect (native pixels); windows the snapshot for
    // smWindow, topmost first.
    TSnapSession(TFrozenDesktop frozen, TSnapMode mode, QSize fixedSize = {},
                 QList<TDesktopWindow> windows = {});

    // The pointer where the overlay shows.
    void Start(const QPoint& pointer);
    void MouseMove(const QPoint& p);
    // A left or middle press (the overlay's "click").
    void Click(const QPoint& p);
    void DoubleClick(const QPoint& p);
    void RightRelease();
    // Enter clicks at the pointer, Escape cancels, the arrows ask for the pointer one native
    // pixel further (warpTo; the caller moves it and reports the move). Qt key codes; false
    // for other keys.
    bool Key(int key, std::optional<QPoint>* warpTo);
    // The 333 ms blink of the window highlight (smWindow).
    void BlinkTick();

    TSnapOutcome Outcome() const { return FOutcome; }
    // The captured picture once confirmed.
    const TBitmap32& Result() const { return FResult; }

    TSnapMode Mode() const { return FMode; }
    const TFrozenDesktop& Frozen() const { return FFrozen; }
    QPoint CurPoint() const { return FCurPoint; }
    QRect CurRect() const { return FCurRect; }
    bool Started() const { return FStarted; }
    bool HighlightOn() const { return FHighlightOn; }
    const QList<QPoint>& Points() const { return FPoints; }
    // The screen under the pointer (the first one when the pointer is off every screen).
    const TDesktopScreen& CurScreen() const;
    // The information box for the pointer; empty in smWindow, which shows none.
    QRect InfoRect() const;

    // The parts of the desktop whose picture changed since the last call.
    QRegion TakeDirty();

private:
    // Everything drawn over the frozen picture for the current state.
    QRegion Decorations() const;
    void Changed(const std::function<void()>& change);
    void Confirm(TBitmap32 picture);
    void Cancel();
    QRect WindowRectAt(const QPoint& p) const;

    TFrozenDesktop FFrozen;
    TSnapMode FMode;
    QSize FFixedSize;
    QList<TDesktopWindow> FWindows;
    TDesktopScreen FNoScreen;

    QPoint FCurPoint;
    QPoint FStartPoint;
    QRect FCurRect;
    bool FStarted = false;
    bool FMovedSinceStart = false;
    bool FHighlightOn = false;
    QList<QPoint> FPoints;

    TSnapOutcome FOutcome = TSnapOutcome::Running;
    TBitmap32 FResult;
    QRegion FDirty;
};
