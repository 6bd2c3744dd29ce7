#pragma once
// The settings dialog of a one-click effect, built from the effect's entry in the table of
// effects: one slider per strength (the single-value dialog for effects of one Value, the
// effects dialog otherwise), the option box, the colour and the blend modes where the entry
// offers them. While "Preview" is checked every change recomputes the engine's preview;
// unchecking drops the preview, checking starts it again. The caller begins the engine's
// effect before showing the dialog and ends it by the dialog's result.
#include "engine/EffectTable.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QSlider;
class QTimer;
class TColorButton;
class TImageDraw;
class TValueSlider;

class TEffectDialog : public QDialog {
    Q_OBJECT
public:
    // onPictureObject: the preview works on the current picture object (restarting it after
    // "Preview" was unchecked does the same).
    TEffectDialog(TImageDraw& engine, const TEffectEntry& entry, bool onPictureObject,
                  const QString& caption, QWidget* parent = nullptr);
    // The strengths shown now.
    TEffectValues Values() const;
    QSlider* Slider(int index) const;

signals:
    // The preview changed: the window repaints the view.
    void previewChanged();

private:
    struct TSliderRow {
        const TEffectParam* Param = nullptr;
        TValueSlider* Slider = nullptr;
    };
    void LoadStartValues(bool defaultsOnly);
    void SliderMoved(const TSliderRow& row, bool finished);
    void Recompute();
    void PreviewToggled(bool on);
    void Remember() const;
    void Accept();

    TImageDraw& FEngine;
    const TEffectEntry& FEntry;
    bool FOnPictureObject = false;
    bool FSingle = true;
    // Recomputed while a slider is dragged (small pictures of quick effects).
    bool FFast = false;
    bool FPending = false;
    // Runs the first preview once the dialog shows; any earlier recompute stops it.
    QTimer* FFirstPreview = nullptr;
    std::vector<TSliderRow> FSliders;
    QCheckBox* chkOption1 = nullptr;
    QCheckBox* chkPreview = nullptr;
    TColorButton* cbColor = nullptr;
    QComboBox* cbBlendMode = nullptr;
};
