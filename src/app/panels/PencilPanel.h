#pragma once
// The pencil-stroke tool's panel: strokes stay editable objects (else they are locked), and
// strokes are thinned and smoothed when they end. Both are settings of the program.
#include "app/panels/ToolSettingsPanel.h"

class QCheckBox;
class TToolEnvironment;

class TPencilPanel : public TToolSettingsPanel {
    Q_OBJECT
public:
    explicit TPencilPanel(TToolEnvironment& env, QWidget* parent = nullptr);
    bool AppliesTo(TShapeType kind, int styleId) const override;
    void Load(const TPanelValues& values) override;
    void ApplyLanguage() override;

private:
    TToolEnvironment& FEnv;
    QCheckBox* FEditable = nullptr;
    QCheckBox* FDebounce = nullptr;
};
