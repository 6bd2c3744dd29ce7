#pragma once
// The canvas dialog: margins added to (or, when negative, taken from) each side of the
// picture, or a new canvas size with the picture anchored at one of nine places; and the
// canvas colour or a transparent canvas.
#include "kit/Color32.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// What the canvas changes by, in pixels on each side.
struct TCanvasMargins {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class TfrmImageCanvas : public QDialog {
    Q_OBJECT
public:
    // The picture's size and the unit last used for the size.
    TfrmImageCanvas(int width, int height, int unit, QWidget* parent = nullptr);

    // Margins mode ("relative") or a new size.
    bool Relative() const;
    // Where the picture stays in a new size: column and row, 0 to 2 each (1, 1 the centre).
    int AnchorColumn() const;
    int AnchorRow() const;
    int Unit() const;
    // The change on each side, whichever mode was used. A new size splits the difference as
    // the anchor says; centred, the left and top halves truncate toward zero.
    TCanvasMargins Margins() const;
    // The canvas colour (a Windows colour value) and whether the canvas is transparent.
    void SetCanvasColor(TColor color, bool transparent);
    TColor CanvasColor() const { return FCanvasColor; }
    bool CanvasTransparent() const;

    void accept() override;

private:
    void ShowMode();
    void ShowCanvasColor();

    const int FPictureWidth, FPictureHeight;
    int FCanvasWidth, FCanvasHeight;
    TColor FCanvasColor = 0xFFFFFF;
    QCheckBox* chkRelativePosition = nullptr;
    QStackedWidget* FPages = nullptr;
    QSpinBox* editTop = nullptr;
    QSpinBox* editBottom = nullptr;
    QSpinBox* editLeft = nullptr;
    QSpinBox* editRight = nullptr;
    QDoubleSpinBox* editCanvasWidth = nullptr;
    QDoubleSpinBox* editCanvasHeight = nullptr;
    QComboBox* cbCanvasUnit = nullptr;
    QButtonGroup* FAnchor = nullptr;
    QToolButton* cbCanvasColor = nullptr;
    QCheckBox* chkCanvasTransparent = nullptr;
};
