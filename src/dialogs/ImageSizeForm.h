#pragma once
// The picture size dialog: a new width and height in pixels, inches, millimetres or percent
// of the picture, optionally keeping the picture's width-to-height ratio.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

class TfrmImageSize : public QDialog {
    Q_OBJECT
public:
    // The picture's size and the unit last used.
    TfrmImageSize(int width, int height, int unit, QWidget* parent = nullptr);

    int ImageWidth() const { return FImageWidth; }
    int ImageHeight() const { return FImageHeight; }
    int Unit() const;

    void accept() override;

private:
    void UnitChanged();
    void WidthEdited();
    void HeightEdited();
    void RatioToggled(bool on);
    void ShowSize();

    const int FPictureWidth, FPictureHeight;
    const double FOriginalRatio;
    int FImageWidth, FImageHeight;
    QDoubleSpinBox* editImageWidth = nullptr;
    QDoubleSpinBox* editImageHeight = nullptr;
    QComboBox* cbImageUnit = nullptr;
    QCheckBox* chkPreserveRatio = nullptr;
};
