#pragma once
// The ruler tool's panel: where the measuring ruler starts, how far it reaches across and
// down, its angle (positive toward the upper right) and its length, and a button that
// removes it.
#include "app/panels/ToolSettingsPanel.h"
#include "shapes/Geometry.h"

class QLabel;
class QToolButton;
class TToolEnvironment;

// The angle as the panel shows it: one decimal.
QString RulerAngleText(TPoint p1, TPoint p2);
// The length as the panel shows it: rounded to 5 significant digits, shown with 2 decimals.
QString RulerLengthText(TPoint p1, TPoint p2);

class TRulerPanel : public TToolSettingsPanel {
    Q_OBJECT
public:
    explicit TRulerPanel(TToolEnvironment& env, QWidget* parent = nullptr);
    bool AppliesTo(TShapeType kind, int styleId) const override;
    // Shows the document's ruler.
    void Load(const TPanelValues& values) override;
    void ApplyLanguage() override;
    // The ruler from p1 to p2 (picture pixels), or no ruler.
    void ShowRuler(bool exists, TPoint p1, TPoint p2);

private:
    TToolEnvironment& FEnv;
    QLabel* FHeading = nullptr;
    QLabel* lblRulerX = nullptr;
    QLabel* lblRulerY = nullptr;
    QLabel* lblRulerW = nullptr;
    QLabel* lblRulerH = nullptr;
    QLabel* lblRulerA = nullptr;
    QLabel* lblRulerD = nullptr;
    QToolButton* btnRulerClear = nullptr;
};
