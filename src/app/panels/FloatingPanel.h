#pragma once
// A panel that floats over the picture: dragged by its handle (a heading), always kept inside
// its parent, and placed the first time it shows.
#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

class TFloatingPanel : public QObject {
public:
    // firstPlace: where the panel goes when it first shows (in its parent); moved: told the
    // place a drag left it at.
    TFloatingPanel(QWidget& panel, QWidget& handle, std::function<QPoint()> firstPlace,
                   std::function<void(QPoint)> moved);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveTo(QPoint at);

    QWidget& FPanel;
    QWidget& FHandle;
    std::function<QPoint()> FFirstPlace;
    std::function<void(QPoint)> FMoved;
    bool FPlaced = false;
    bool FDragging = false;
    QPoint FGrab; // the pointer's offset in the panel while dragging
};
