/*
 * Moves a panel inside its parent by watching three widgets with one event filter. Presses, moves
 * and releases on the handle drag the panel. The panel's own show and layout events resize it and
 * place it. The parent's resizes pull the panel back inside. The filter object is a child of the
 * panel, so it is deleted with the panel.
 */
#include "app/panels/FloatingPanel.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

TFloatingPanel::TFloatingPanel(QWidget& panel, QWidget& handle,
                               std::function<QPoint()> firstPlace,
                               std::function<void(QPoint)> moved)
    : QObject(&panel), FPanel(panel), FHandle(handle), FFirstPlace(std::move(firstPlace)),
      FMoved(std::move(moved))
{
    FHandle.setCursor(Qt::SizeAllCursor);
    FHandle.installEventFilter(this);
    FPanel.installEventFilter(this);
    // The parent is watched only for its resizes.
    if (QWidget* parent = FPanel.parentWidget()) parent->installEventFilter(this);
}

void TFloatingPanel::MoveTo(QPoint at)
{
    // Inside the parent, the heading always within reach.
    if (const QWidget* parent = FPanel.parentWidget()) {
        // The room is the slack left around the panel. If the panel is larger than its parent,
        // max(0, ...) pins it at 0 so its top-left corner, where the heading is, stays reachable.
        // With a parent of 800x600 and a panel of 200x100, x stays within 0..600 and y within
        // 0..500.
        const QSize room = parent->size() - FPanel.size();
        at.setX(std::clamp(at.x(), 0, std::max(0, room.width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, room.height())));
    }
    FPanel.move(at);
}

bool TFloatingPanel::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == &FHandle && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton) break;
            FDragging = true;
            // The offset between the global pointer and the panel's position stays fixed while
            // dragging. For example, a press at (500,300) on a panel at (40,20) gives (460,280);
            // the pointer then at (510,305) moves the panel to (50,25).
            FGrab = mouse->globalPosition().toPoint() - FPanel.pos();
            // Returning true keeps the handle from handling these mouse events itself.
            return true;
        case QEvent::MouseMove:
            if (!FDragging) break;
            MoveTo(mouse->globalPosition().toPoint() - FGrab);
            return true;
        case QEvent::MouseButtonRelease:
            if (!FDragging || mouse->button() != Qt::LeftButton) break;
            FDragging = false;
            // The place is reported once, on release, not on each move.
            if (FMoved) FMoved(FPanel.pos());
            return true;
        default:
            break;
        }
    } else if (watched == &FPanel && type == QEvent::LayoutRequest) {
        // No layout sizes a floating panel: it takes the height its controls ask for.
        FPanel.adjustSize();
    } else if (watched == &FPanel && type == QEvent::Show) {
        FPanel.adjustSize();
        if (!FPlaced && FFirstPlace) MoveTo(FFirstPlace());
        FPlaced = true;
        // The panel is clamped again even when already placed, because its size may have changed
        // while it was hidden.
        MoveTo(FPanel.pos());
        FPanel.raise();
    } else if (watched == FPanel.parentWidget() && type == QEvent::Resize && FPlaced) {
        MoveTo(FPanel.pos());
    }
    // Every event is passed on, including the ones acted on here.
    return false;
}
