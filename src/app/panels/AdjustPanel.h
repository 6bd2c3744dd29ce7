#pragma once
// The adjustment panel: brightness, contrast, hue, saturation and the three colour-balance
// axes as sliders, the preserve-luminosity option and a button that brings the original
// picture back. A drag reports each step (adjusting) and its end (adjusted); a step by
// keyboard, wheel or a click beside the handle, and the option, are at once finished changes.
#include "imaging/AdjustPipeline.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class TValueSlider;

class TAdjustPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAdjustPanel(QWidget* parent = nullptr);
    // Shows the amounts without announcing them.
    void SetAmounts(const TAdjustAmounts& amounts);
    TAdjustAmounts Amounts() const;
    // Sliders in the order brightness, contrast, hue, saturation, red, green, blue.
    QSlider* Slider(int index) const;
    QCheckBox* LuminosityBox() const { return FLuminosity; }
    QPushButton* RestoreButton() const { return FRestore; }
    // The original can be brought back; when not, the button says why in its tooltip.
    void SetRestoreEnabled(bool enabled);
    void ApplyLanguage();

signals:
    void adjusting(const TAdjustAmounts& amounts);
    void adjusted(const TAdjustAmounts& amounts);
    void restoreRequested();

private:
    QLabel* FHeading = nullptr;
    std::array<QLabel*, 7> FCaptions{};
    std::array<TValueSlider*, 7> FSliders{};
    QCheckBox* FLuminosity = nullptr;
    QPushButton* FRestore = nullptr;
    bool FPending = false;
};
