#pragma once
// Picking a colour anywhere on the screen: a full-screen window over a frozen copy of the
// screen, with the mouse and the keyboard grabbed. The colour under the pointer shows beside
// it with its red, green and blue; a left click takes it, Escape or the right button cancels.
// Pixels are read from the copy in device pixels, so the colour taken is the one on the
// screen whatever the scaling. It runs its own modal loop, so it also serves the colour
// buttons of modal dialogs.
#include "kit/Color32.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QEventLoop;
class QScreen;

class TScreenColorPicker : public QWidget {
    Q_OBJECT
public:
    // frozen: the copy of the screen in device pixels; screen: the screen's place in logical
    // (global) pixels.
    TScreenColorPicker(const QImage& frozen, const QRect& screen, QWidget* parent = nullptr);
    // Shows the picker over the screen and waits for a click (the colour) or a cancel.
    std::optional<TColor> Exec();
    // The copy's colour under a global point (logical pixels).
    QColor ColorAt(const QPoint& global) const;
    // The box that shows the colour for the pointer at a point of the picker: 20 pixels to
    // its right, or to its left where it would leave the screen, and moved up to stay on it.
    QRect InfoRect(const QPoint& local) const;

    // A copy of the screen; null where the platform does not let programs copy it.
    static QImage GrabScreen(QScreen* screen);
    // Runs the picker on the screen of `over`. Where the screen cannot be copied the user is
    // told so and nothing is picked.
    static std::optional<TColor> PickFromScreen(QWidget* over);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish(std::optional<TColor> result);

    QImage FFrozen;
    QRect FScreen;
    QPoint FPointer{-1, -1};
    std::optional<TColor> FResult;
    QEventLoop* FLoop = nullptr;
};
