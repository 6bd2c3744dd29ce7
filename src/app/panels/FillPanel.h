#pragma once
// The fill tool's panel: how far a colour may differ from the clicked one and still be filled
// (0..255, a setting of the program), and whether a click with a selection fills all of it
// or floods from the click inside it (the fill tool's style: 0 all, 1 flood).
#include "app/panels/ToolSettingsPanel.h"

class QCheckBox;
class TToolEnvironment;
class TValueSlider;

class TFillPanel : public TToolSettingsPanel {
    Q_OBJECT
public:
    explicit TFillPanel(TToolEnvironment& env, QWidget* parent = nullptr);
    bool AppliesTo(TShapeType kind, int styleId) const override;
    void Load(const TPanelValues& values) override;
    void ApplyLanguage() override;
    TValueSlider* Tolerance() const { return FTolerance; }

private:
    TToolEnvironment& FEnv;
    TValueSlider* FTolerance = nullptr;
    QCheckBox* FWholeSelection = nullptr;
};
