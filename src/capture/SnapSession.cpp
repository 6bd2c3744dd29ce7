/*
 * Holds the capture's selection and decides its outcome, all in desktop native pixels. Each input
 * wraps its state change in Changed, which adds the decorated region from before and after the
 * change to FDirty, so that TakeDirty tells the overlays what to repaint. Once Confirm or Cancel
 * moves the outcome away from Running, the input methods return early, so the result stays fixed.
 * Start only places the pointer and the mode's first rectangle.
 */
#include "capture/SnapSession.h"

#include <cmath>
#include <functional>

TSnapSession::TSnapSession(TFrozenDesktop frozen, TSnapMode mode, QSize fixedSize,
                           QList<TDesktopWindow> windows)
    : FFrozen(std::move(frozen)), FMode(mode), FFixedSize(fixedSize), FWindows(std::move(windows))
{
    // The fallback screen covers the whole frozen desktop, so CurScreen has something to return
    // when the pointer lies on no screen.
    FNoScreen.Native = FFrozen.Bounds();
}

const TDesktopScreen& TSnapSession::CurScreen() const
{
    const TDesktopScreen* screen = FFrozen.ScreenAt(FCurPoint);
    return screen ? *screen : FNoScreen;
}

QRect TSnapSession::InfoRect() const
{
    if (FMode == smWindow) return {};
    return InfoBoxRect(FMode, FCurPoint, CurScreen(), FFixedSize);
}

QRegion TSnapSession::Decorations() const
{
    // The margin is one pixel more than the painted stroke. At ratio 1.5, line is 3, and the cross
    // band of 2 × 3 + 1 = 7 rows covers the 2 rows painted from the pointer down. The window
    // outline is painted at width 4, hence 4 × line.
    const int line = int(std::ceil(CurScreen().Ratio)) + 1;
    QRegion shown(InfoRect());
    const QRect desktop = FFrozen.Bounds();
    switch (FMode) {
    case smRect:
        if (!FStarted) {
            // The cross of full lines through the pointer.
            shown += QRect(desktop.left(), FCurPoint.y() - line, desktop.width(), 2 * line + 1);
            shown += QRect(FCurPoint.x() - line, desktop.top(), 2 * line + 1, desktop.height());
        } else {
            shown += OutlineRegion(FCurRect, line);
        }
        break;
    case smFixRect:
        shown += OutlineRegion(FCurRect, line);
        break;
    case smWindow:
        shown += OutlineRegion(FCurRect, 4 * line);
        break;
    case smPolygon: {
        QPolygon outline(FPoints.toVector());
        outline << FCurPoint;
        // The painted polyline runs through the clicked points and the pointer, so its grown
        // bounding box covers it.
        shown += outline.boundingRect().adjusted(-line, -line, line, line);
        break;
    }
    default:
        break;
    }
    return shown;
}

void TSnapSession::Changed(const std::function<void()>& change)
{
    // The old decorations must be overpainted with the frozen picture and the new ones drawn, so
    // both regions are dirty. When the cross moves from y 100 to 101, both bands repaint.
    const QRegion before = Decorations();
    change();
    FDirty += before;
    FDirty += Decorations();
}

QRegion TSnapSession::TakeDirty()
{
    // Anything outside the frozen desktop is dropped, and the accumulated region starts over.
    QRegion dirty = FDirty & FFrozen.Bounds();
    FDirty = QRegion();
    return dirty;
}

QRect TSnapSession::WindowRectAt(const QPoint& p) const
{
    // The list is topmost first, so the first frame containing p is the visible window. The frame
    // is clipped to the frozen desktop.
    for (const TDesktopWindow& window : FWindows)
        if (window.Frame.contains(p)) return window.Frame & FFrozen.Bounds();
    return {};
}

void TSnapSession::Start(const QPoint& pointer)
{
    Changed([&] {
        FCurPoint = pointer;
        if (FMode == smWindow) FCurRect = WindowRectAt(pointer);
        if (FMode == smFixRect) FCurRect = QRect(pointer, FFixedSize);
    });
}

void TSnapSession::MouseMove(const QPoint& p)
{
    // A repeated point costs no repaint.
    if (FOutcome != TSnapOutcome::Running || p == FCurPoint) return;
    Changed([&] {
        FCurPoint = p;
        switch (FMode) {
        case smRect:
            if (FStarted) {
                FCurRect = SpannedRect(FStartPoint, p);
                FMovedSinceStart = true;
            }
            break;
        case smFixRect:
            FCurRect = QRect(p, FFixedSize);
            break;
        case smWindow:
            FCurRect = WindowRectAt(p);
            break;
        default:
            break;
        }
    });
}

void TSnapSession::Click(const QPoint& p)
{
    if (FOutcome != TSnapOutcome::Running) return;
    // The selection is first brought to the click point, so the confirmed area matches what was
    // last painted.
    MouseMove(p);
    switch (FMode) {
    case smRect:
        if (!FStarted) {
            Changed([&] {
                FStartPoint = p;
                FStarted = true;
                FMovedSinceStart = false;
                FCurRect = QRect();
            });
        } else if (!FMovedSinceStart) {
            Cancel(); // a second click on the same spot marks no area
        } else {
            // Clicks at (10, 10) and (19, 14) confirm a 10 × 5 copy, because both clicked pixels
            // are included.
            Confirm(FFrozen.Copy(SpannedRect(FStartPoint, p)));
        }
        break;
    case smFixRect:
        Confirm(FFrozen.Copy(QRect(p, FFixedSize)));
        break;
    case smWindow:
        // In smWindow, the first click only marks the session started, and the next one copies the
        // highlighted window rectangle.
        if (!FStarted)
            FStarted = true;
        else
            Confirm(FFrozen.Copy(FCurRect));
        break;
    case smPolygon:
        // A point equal to the last one is not added again, for example from a press repeated on
        // the same spot.
        if (FPoints.isEmpty() || FPoints.last() != p) Changed([&] { FPoints.append(p); });
        break;
    default:
        // In the remaining modes, including colour picking, a click ends the overlay as cancelled.
        Cancel();
        break;
    }
}

void TSnapSession::DoubleClick(const QPoint& p)
{
    if (FOutcome != TSnapOutcome::Running || FMode != smPolygon) return;
    if (FPoints.isEmpty() || FPoints.last() != p) FPoints.append(p);
    // Fewer than three distinct points enclose no area, so the capture is cancelled.
    if (FPoints.size() < 3) {
        Cancel();
        return;
    }
    Confirm(PolygonPicture(FFrozen, QPolygon(FPoints.toVector())));
}

void TSnapSession::RightRelease()
{
    if (FOutcome == TSnapOutcome::Running) Cancel();
}

bool TSnapSession::Key(int key, std::optional<QPoint>* warpTo)
{
    if (FOutcome != TSnapOutcome::Running) return false;
    QPoint step;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter behaves exactly like a click at the current pointer.
        Click(FCurPoint);
        return true;
    case Qt::Key_Escape:
        Cancel();
        return true;
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        return false;
    }
    const QPoint target = FCurPoint + step;
    // The caller may pass null for warpTo. The session moves to the target either way.
    if (warpTo) *warpTo = target;
    MouseMove(target);
    return true;
}

void TSnapSession::BlinkTick()
{
    if (FMode != smWindow || FOutcome != TSnapOutcome::Running) return;
    // The window under the pointer is looked up again on each tick. Because of Changed, the
    // outline's region repaints both when it appears and when it vanishes.
    Changed([&] {
        FCurRect = WindowRectAt(FCurPoint);
        FHighlightOn = !FHighlightOn;
    });
}

void TSnapSession::Confirm(TBitmap32 picture)
{
    // An empty area is never handed on: the capture ends as cancelled.
    if (picture.Empty()) {
        Cancel();
        return;
    }
    FResult = std::move(picture);
    FOutcome = TSnapOutcome::Confirmed;
}

void TSnapSession::Cancel()
{
    // The result is cleared, so a cancelled session never exposes an earlier picture.
    FResult = TBitmap32();
    FOutcome = TSnapOutcome::Cancelled;
}
