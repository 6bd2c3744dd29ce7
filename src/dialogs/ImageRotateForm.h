#pragma once
// The free rotation dialog: an angle (positive turns clockwise), and whether the corners the
// turned picture leaves are transparent or take a colour, with a preview of the turned
// picture.
#include "kit/Bitmap32.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;

class TfrmImageRotate : public QDialog {
    Q_OBJECT
public:
    // picture: what the preview turns (a copy is kept, made small).
    explicit TfrmImageRotate(const TBitmap32& picture, QWidget* parent = nullptr);

    // Degrees, clockwise on screen: -180 to 180.
    int Angle() const;
    void SetAngle(int degrees);
    // The corners' colour: transparent (alpha 0) or the chosen colour, opaque.
    TColor32 EdgeColor() const;
    void SetEdgeColor(TColor color, bool coloured);
    // The preview as last drawn.
    const QImage& Preview() const { return FPreview; }

private:
    void ShowPreview();

    QImage FSmall;
    QImage FPreview;
    TColor FColor = 0xFFFFFF;
    QSlider* sliderAngle = nullptr;
    QSpinBox* editAngle = nullptr;
    QCheckBox* chkEdgeColor = nullptr;
    QToolButton* cbEdgeColor = nullptr;
    QLabel* imgPreview = nullptr;
};
