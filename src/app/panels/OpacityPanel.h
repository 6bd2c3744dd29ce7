#pragma once
// Opacity: a slider of 0 to 255 with the value in percent beside it. A drag reports each step
// (opacityChanging) and its end (opacityChanged); a step by keyboard, wheel or a click
// beside the handle is at once a finished change.
#include <QWidget>

class QLabel;
class QSlider;

class TOpacityPanel : public QWidget {
    Q_OBJECT
public:
    explicit TOpacityPanel(QWidget* parent = nullptr);
    // Shows the value without announcing it.
    void SetOpacity(int opacity);
    int Opacity() const;
    QSlider* Slider() const { return FSlider; }
    void ApplyLanguage();

signals:
    void opacityChanging(int opacity);
    void opacityChanged(int opacity);

private:
    void ShowPercent();

    QLabel* FCaption = nullptr;
    QSlider* FSlider = nullptr;
    QLabel* FPercent = nullptr;
    bool FPending = false;
    int FPressedValue = 0;
};
