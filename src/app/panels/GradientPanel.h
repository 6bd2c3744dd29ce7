#pragma once
// The gradient tool's panel: the gradient chosen from the gradient list (a menu of previews
// named in the interface language), the kind of gradient (linear, radial, reflected, square)
// and the foreground and background colours that gradients may name. The list and the kind
// live in the gradient table, the colours in the settings.
#include "app/panels/ToolSettingsPanel.h"

#include <array>

class QLabel;
class QMenu;
class QToolButton;
class TColorButton;
class TDataTable;

class TGradientPanel : public TToolSettingsPanel {
    Q_OBJECT
public:
    TGradientPanel(TDataTable& gradientDT, QWidget* parent = nullptr);
    bool AppliesTo(TShapeType kind, int styleId) const override;
    void Load(const TPanelValues& values) override;
    void ApplyLanguage() override;
    QList<TColorButton*> ColorButtons() const override;

    QMenu* GradientMenu() const { return FMenu; }
    // Opens the gradient editor on the gradient list.
    void EditGradients();
    QToolButton* ModeButton(int mode) const;
    // The preview as shown (the chosen gradient at the tool's opacity).
    QImage Preview() const;

private:
    void BuildMenu();
    void ShowGradient();

    TDataTable& FGradientDT;
    int FOpacity = 255;
    QToolButton* FList = nullptr;
    QMenu* FMenu = nullptr;
    QLabel* FModeCaption = nullptr;
    std::array<QToolButton*, 5> FModes{}; // by mode; mode 2 draws nothing and has no button
    TColorButton* FForeColor = nullptr;
    TColorButton* FBackColor = nullptr;
    QLabel* FForeCaption = nullptr;
    QLabel* FBackCaption = nullptr;
};
