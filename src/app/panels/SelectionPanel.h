#pragma once
// The selection tool's panel: whether new selections smooth their edges when cut out (not
// offered for rectangles, rows and columns, whose edges run straight) and, for the magic wand,
// how far a colour may differ from the clicked one (0..255). Both are kept per kind of
// selection in Selection.db, and the engine takes those of the kind shown.
#include "app/panels/ToolSettingsPanel.h"

#include <array>

class QCheckBox;
class QToolButton;
class TDataTable;
class TToolEnvironment;
class TValueSlider;

class TSelectionPanel : public TToolSettingsPanel {
    Q_OBJECT
public:
    // selectionOptionsDT: the window's Selection.db, one row per kind.
    TSelectionPanel(TToolEnvironment& env, TDataTable& selectionOptionsDT,
                    QWidget* parent = nullptr);
    bool AppliesTo(TShapeType kind, int styleId) const override;
    void Load(const TPanelValues& values) override;
    void ApplyLanguage() override;
    QCheckBox* Antialiasing() const { return FAntialiasing; }
    TValueSlider* Tolerance() const { return FTolerance; }
    // Replace, add or cut out (TSelectionCombine order): the same as no key, Shift and Alt.
    QToolButton* CombineButton(int combine) const { return FCombine[std::size_t(combine)]; }

private:
    // Writes a cell of the kind's row and hands both options to the engine.
    void Choose(int cell, int value);
    void ToEngine();

    TToolEnvironment& FEnv;
    TDataTable& FOptions;
    int FKind = 0;
    QCheckBox* FAntialiasing = nullptr;
    TValueSlider* FTolerance = nullptr;
    std::array<QToolButton*, 3> FCombine{};
    bool FPending = false;
};
