#pragma once
// The gradient editor: the gradients of the gradient tool as thumbnails to choose from, new
// and deleted gradients, and the chosen gradient's name and colour stops, each with a colour
// (or the gradient foreground or background colour named), an opacity and a place on the bar.
// Stops are added by a press under the bar, moved by dragging, deleted with the button; a
// press on the bar takes the colour there for the current stop. OK stores the edited gradient
// and makes it the tool's; Cancel keeps what was added or deleted, and the tool's gradient
// stays the one it was (its neighbour when it was deleted).
#include "engine/GradientStops.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class TColorButton;
class TDataTable;
class TGradientBar;
class TGradientThumbs;

class TfrmGradientEditor : public QDialog {
    Q_OBJECT
public:
    TfrmGradientEditor(TDataTable& gradientDT, QWidget* parent = nullptr);

    int GradientIndex() const { return FGradientIndex; }
    const TGradientStops& Stops() const { return FStops; }
    int CurrentStop() const { return FColorPointIndex; }

    // What a user's presses do, for the window's tests as well as the widgets.
    void ChooseGradient(int index);
    void NewGradient();
    void DeleteGradient();
    // A press under the bar at x (0..1 of the bar): a new stop there, current; false when the
    // gradient has the most stops already.
    bool AddStopAt(double position);
    void SelectStop(int index);
    void MoveCurrentStop(double position);
    void DeleteCurrentStop();
    // The colour of the bar at that place, taken for the current stop.
    void PickBarColour(double position);

private:
    void LayOutThumbs();
    void LoadGradient();
    void StoreGradient();
    void ShowStop();
    void SetStopColour(const QString& colour);
    void Accept();

    TDataTable& FGradientDT;
    TGradientStops FStops;
    int FGradientIndex = 0;
    int FColorPointIndex = 0;
    int FThumbsWidth = 0; // the thumbnails' room beside the scroll bar
    bool FPending = false;
    QScrollArea* pnlThumb = nullptr;
    TGradientThumbs* boxPaint = nullptr;
    QMenu* pmThumb = nullptr;
    QLineEdit* editName = nullptr;
    QPushButton* btnCreateNew = nullptr;
    TGradientBar* imgGradient = nullptr;
    TColorButton* cbPointColor = nullptr;
    QCheckBox* rdoForeColor = nullptr;
    QCheckBox* rdoBackColor = nullptr;
    QSlider* sliderPointOpacity = nullptr;
    QLabel* lblPointOpacityValue = nullptr;
    QPushButton* btnDeletePoint = nullptr;
};
