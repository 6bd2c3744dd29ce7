#pragma once
// The brush and clone stamp panel: the tip from the brush library (a menu of thumbnails named
// in the interface language), the diameter (1..999 pixels) and the flow (0..100). The tip is
// a setting of the program; diameter and flow are the tool's defaults. A tip index past the
// library (or no library) falls back to the first tip.
#include "app/panels/ToolSettingsPanel.h"

class QMenu;
class QToolButton;
class TValueSlider;

class TBrushPanel : public TToolSettingsPanel {
    Q_OBJECT
public:
    explicit TBrushPanel(QWidget* parent = nullptr);
    bool AppliesTo(TShapeType kind, int styleId) const override;
    void Load(const TPanelValues& values) override;
    void ApplyLanguage() override;

    // The tip in use, always one of the library's (0 without a library).
    static int CurrentTip();

private:
    void BuildTipMenu();
    void ShowTip();

    // The tip has been shown: the library is read, so a language change may refresh it.
    bool FTipShown = false;
    QToolButton* FTip = nullptr;
    QMenu* FTipMenu = nullptr;
    TValueSlider* FDiameter = nullptr;
    TValueSlider* FFlow = nullptr;
};
