#pragma once
// The settings dialog of a frame: up to three rows of a width slider and a colour (outer,
// middle, inner). A drawn frame shows the rows its shape uses, started from the shape's
// remembered settings (OK remembers them); a layered frame shows its rings' margins and the
// colours of its solid outer and inner rings; the mask frame its colour and opacity. Every
// change redraws the engine's frame preview. The caller begins the engine's frame before
// showing the dialog and ends it by the result.
#include "imaging/DrawnFrames.h"

#include <QDialog>

#include <array>

class QLabel;
class TDataTable;
class QSlider;
class TColorButton;
class TImageDraw;
class TValueSlider;

class TFrameDialog : public QDialog {
    Q_OBJECT
public:
    // A drawn frame of shape 1..10.
    TFrameDialog(TImageDraw& engine, int shape, const QString& caption, QWidget* parent = nullptr);
    // A layered frame of table (its margins and colours follow the sliders), or, with a null
    // table, the mask frame.
    TFrameDialog(TImageDraw& engine, TDataTable* table, const QString& caption,
                 QWidget* parent = nullptr);
    // The widths and colours shown now.
    TDrawnFrame Frame() const;
    QSlider* Slider(int index) const;
    // The settings text of a shape: widths and colours joined by ".", outer to inner.
    static QString SettingsText(int shape, const TDrawnFrame& frame);
    static TDrawnFrame ParseSettings(int shape, const QString& text);

signals:
    void previewChanged();

private:
    struct TWidthRow {
        QLabel* Caption = nullptr;
        TValueSlider* Slider = nullptr;
        TColorButton* Color = nullptr;
    };
    // What the rows show and start from.
    struct TRowsSetup {
        std::array<bool, 3> Shown{};
        std::array<bool, 3> Colors{};
        std::array<bool, 3> Percent{};
        std::array<int, 3> Widths{};
        std::array<TColor, 3> ColorValues{};
        QString Caption0; // the first row's label when it is not "outer"
    };
    void BuildControls(const QString& caption, const TRowsSetup& setup);
    void Redraw();

    TImageDraw& FEngine;
    int FShape = 1; // 0 for a layered or mask frame
    TDataTable* FTable = nullptr;
    bool FPending = true;
    std::array<TWidthRow, 3> FRows;
};
