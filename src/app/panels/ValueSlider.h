#pragma once
// A setting with a range: a caption, a slider and a number box, or (the compact form) a slider
// and a read-only value label. A drag announces its value while it moves and once more on
// release when it moved; any other change (keys, the wheel, a page click on the slider, typing
// in the box) is applied at once, like a released drag.
#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;

class TValueSlider : public QWidget {
    Q_OBJECT
public:
    // name: the object name of the number box; the slider's is name + "Slider".
    TValueSlider(const char* name, int minimum, int maximum, QWidget* parent = nullptr);
    // The compact form: the slider named name (the slider's own page step) and a label showing
    // the value and suffix; no caption (the parent lays one out) and no number box.
    TValueSlider(const char* name, int minimum, int maximum, const QString& suffix,
                 QWidget* parent = nullptr);
    // Shows the value (brought into the range) without announcing it.
    void SetValue(int value);
    // A new range (the value brought into it), without announcing anything.
    void SetRange(int minimum, int maximum);
    int Value() const;
    void SetCaption(const QString& text);
    QSlider* Slider() const { return FSlider; }
    // Null in the compact form.
    QSpinBox* Box() const { return FBox; }

signals:
    // While the slider is dragged.
    void valueChanging(int value);
    // The value to keep: a drag released, or any other change.
    void valueChosen(int value);

private:
    void ConnectSlider();

    QLabel* FCaption = nullptr;
    QLabel* FValueLabel = nullptr;
    QString FSuffix;
    QSlider* FSlider = nullptr;
    QSpinBox* FBox = nullptr;
    bool FPending = false;
    int FPressedValue = 0;
};
