#pragma once
// The watermark dialog: whether a watermark is stamped on the pictures, a picture file or a
// line of text, its opacity, turn and transparent colour, and where it goes (a corner or
// the centre, with margins in percent, or tiled with spacings in pixels). Every change is
// shown at once through the preview callback.
#include "kit/Color32.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;

struct TWatermarkValues {
    bool Enabled = false;
    // 0: a picture file, 1: a line of text.
    int Kind = 0;
    QString File;
    QString Text;
    TColor TextColor = 0x808080;
    int FontSize = 36; // pixels
    // 0: one stamp at Location, 1: tiled.
    int LocationType = 0;
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre.
    int Location = 3;
    int ED1 = 10, ED2 = 10; // margins, percent (1..99)
    int SD1 = 50, SD2 = 50; // spacings, pixels (0..999)
    int Angle = 0;          // degrees, -90..90 (positive turns counter-clockwise)
    int Opacity = 127;      // 0..255
    bool UseTC = false;
    TColor TC = 0xFFFFFF;
};

class TfrmImageWatermark : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImageWatermark(const TWatermarkValues& values, QWidget* parent = nullptr);

    TWatermarkValues Values() const { return FValues; }
    // Called with the values after every change.
    std::function<void(const TWatermarkValues&)> OnPreview;
    // Asks for a picture file; empty when cancelled.
    std::function<QString()> ChooseFile;

    void accept() override;

private:
    void ShowValues();
    void ShowPlacement();
    void Changed();

    TWatermarkValues FValues;
    bool FPending = false;
    QCheckBox* chkEnable = nullptr;
    QWidget* pnlWMImage = nullptr;
    QRadioButton* rbKindPicture = nullptr;
    QRadioButton* rbKindText = nullptr;
    QLineEdit* editFile = nullptr;
    QToolButton* btnFile = nullptr;
    QLineEdit* txtText = nullptr;
    QSpinBox* editFontSize = nullptr;
    QToolButton* clTextColor = nullptr;
    QSlider* sliderOpacity = nullptr;
    QLabel* lblOpacity = nullptr;
    QSlider* sliderAngle = nullptr;
    QLabel* lblAngle = nullptr;
    QCheckBox* chkUseTransparentColor = nullptr;
    QToolButton* clWMTransColor = nullptr;
    QRadioButton* rbLocationType1 = nullptr;
    QRadioButton* rbLocationType2 = nullptr;
    QComboBox* cbLocation = nullptr;
    QLabel* lblDistance1 = nullptr;
    QLabel* lblDistance2 = nullptr;
    QSpinBox* editDistance1 = nullptr;
    QSpinBox* editDistance2 = nullptr;
};
