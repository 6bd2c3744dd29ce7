#pragma once
// The property panels beside the picture: outline width, opacity, outline and fill colours,
// pen style, the line and arrow panel, the text panel and the styles strip. They show the
// current tool's defaults, or the values of the one selected object. Every change is written
// into the defaults of the kind shown and applied through the engine to the selected
// objects, as one undo step.
#include "kit/Color32.h"
#include "shapes/EngineTypes.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class TArrowPanel;
class TColorButton;
class TDataTable;
class TFreeShapePanel;
class TImageDraw;
class TImgShape;
class TOpacityPanel;
class TPenStyleButton;
class TRulerPanel;
class TStyleStrip;
class TTextPanel;
class TToolEnvironment;
class TToolSettingsPanel;
class TWidthPanel;

class TPropertyPanels : public QWidget {
    Q_OBJECT
public:
    // The tables are the window's; they outlive the panels.
    TPropertyPanels(TToolEnvironment& env, TDataTable& propertyDT, TDataTable& styleDT,
                    TDataTable& gradientDT, TDataTable& selectionOptionsDT,
                    QWidget* parent = nullptr);
    // The tool changed: its defaults and panels show.
    void LoadToolProperties(TShapeType tool);
    // Shows the panels of the kind in view (the one selected object's, else the tool's) with
    // its values. Change events are ignored meanwhile.
    void ShowPropertyPanels();
    // A text object was just drawn: typing goes into its text box, which scrolls into view.
    void FocusText();
    // The text panel, which the window makes float over the picture.
    TTextPanel* TextPanel() const { return FText; }
    // The free shape in view changed its editing state (its mode, its current node, waiting
    // for a node): the node panel's buttons follow.
    void RefreshFreeShapePanel();
    void ApplyLanguage();

    // The kind whose panels show, and whether the values are a selected object's.
    TShapeType PanelKind() const { return FKind; }
    bool ShowsObject() const { return FShowsObject; }

    // Picking a colour from the picture for a colour button: the window sends the colour of
    // the clicked picture pixel, or cancels.
    bool Picking() const { return !FPickTarget.isNull(); }
    void PickColor(TColor color);
    void CancelPick();

    TWidthPanel* WidthPanel() const { return FWidth; }
    TOpacityPanel* OpacityPanel() const { return FOpacity; }
    TColorButton* OutlineColorButton() const { return FColor; }
    TColorButton* FillColorButton() const { return FFillColor; }
    TStyleStrip* StyleStrip() const { return FStyles; }
    TFreeShapePanel* FreeShapePanel() const { return FFreeShape; }
    TRulerPanel* RulerPanel() const { return FRuler; }

signals:
    // Colour picking started or ended.
    void pickingChanged(bool picking);

private:
    void BuildControls();
    void ConnectControls();
    // The one selected object whose values show, or null.
    TImgShape* ShownObject() const;
    int CellInt(int cell, int fallback = 0) const;
    QString CellText(int cell) const;
    // Writes a cell of the shown kind's defaults (and of the values shown).
    void SetToolCell(int cell, const QString& text);
    // Runs apply on the engine when objects are selected, redraws, and records an undo step
    // when asked.
    template <class F> void ApplyToSelection(F apply, bool undo);
    void Change(int cell, const QString& name, int value, bool undo = true);
    void ChangeColor(bool fill, TColor color, bool on);
    void ChooseStyle(int style);
    void ChooseLineType(int lineType);
    void StartPick(TColorButton* button);
    // Fills the tools' own panels that apply to the kind shown; hides the others.
    void LoadToolSettingsPanels();
    void ConnectFreeShapePanel();
    // Runs a free shape command of the engine; a change is redrawn and one undo step.
    template <class F> void FreeShapeCommand(F command);

    TToolEnvironment& FEnv;
    TDataTable& FPropertyDT;
    TDataTable& FStyleDT;
    TDataTable& FGradientDT;
    TDataTable& FSelectionOptionsDT;
    TShapeType FTool = shNone;
    TShapeType FKind = shNone;
    bool FShowsObject = false;
    QStringList FCells; // the values shown, as tool property cells
    bool FPending = false;
    QPointer<TColorButton> FPickTarget;

    QLabel* FHeading = nullptr;
    QWidget* FWidthSection = nullptr;
    QLabel* FWidthCaption = nullptr;
    TWidthPanel* FWidth = nullptr;
    TOpacityPanel* FOpacity = nullptr;
    QLabel* FColorCaption = nullptr;
    TColorButton* FColor = nullptr;
    QLabel* FFillCaption = nullptr;
    TColorButton* FFillColor = nullptr;
    QLabel* FPenCaption = nullptr;
    TPenStyleButton* FPenStyle = nullptr;
    TArrowPanel* FArrow = nullptr;
    TTextPanel* FText = nullptr;
    TFreeShapePanel* FFreeShape = nullptr;
    QWidget* FStyleSection = nullptr;
    QLabel* FStyleCaption = nullptr;
    TStyleStrip* FStyles = nullptr;
    std::vector<TToolSettingsPanel*> FToolPanels;
    TRulerPanel* FRuler = nullptr; // one of the tools' panels
    QLabel* FEmpty = nullptr;
};
