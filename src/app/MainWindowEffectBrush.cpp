// The window's side of the magic tools: their buttons, the floating brush panel, starting a
// tool (the brush's settings into the engine, its mouse handler) and putting it away, which
// every command that changes the document does first.
#include "app/MainWindow.h"

#include "app/panels/AdjustPanel.h"
#include "app/panels/EffectBrushPanel.h"
#include "app/tools/EffectBrushTool.h"
#include "appcore/LangText.h"
#include "app/panels/MagicToolPanel.h"
#include "app/tools/MagicTools.h"
#include "app/panels/ToolPanel.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "engine/ImageDraw.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

// The heading label and the button panel go into the left column's layout, while the brush panel
// belongs to the central widget and sits in no layout, so StartEffectDrawing can move it next to
// the tools.
void TfrmZorozOvarav::BuildMagicTools(QWidget* parent)
{
    lblMagicTools = new QLabel(parent);
    lblMagicTools->setObjectName(QStringLiteral("lblMagicTools"));
    lblMagicTools->setProperty("heading", true);
    pnlMagicTools = new TMagicToolPanel(parent);
    if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) {
        // Below the tool buttons.
        const int at = layout->indexOf(pnlShape) + 1;
        // Both go in at the same index, and the label goes in second, so the label ends up above
        // the panel.
        layout->insertWidget(at, pnlMagicTools);
        layout->insertWidget(at, lblMagicTools);
    }
    pnlDrawEffect = new TEffectBrushPanel(centralWidget());

    connect(pnlMagicTools, &TMagicToolPanel::toolClicked, this,
            [this](TEffectMode mode, bool down) { MagicToolClicked(mode, down); });
    // Nothing happens unless a tool is running. The size is written to the tool's own config cell,
    // which StartEffectDrawing reads back the next time that tool starts.
    connect(pnlDrawEffect, &TEffectBrushPanel::brushChanged, this, [this] {
        const TMagicTool* tool = RunningMagicTool();
        if (!tool) return;
        SetConfigText(tool->SizeCell, QString::number(pnlDrawEffect->BrushSize()));
        ApplyEffectSettings();
        // The brush's square shows its new size in the middle of the view.
        const QPoint centre = Image->ViewCentre().toPoint();
        FImageDraw->EffectDrawDo({.Point = {centre.x(), centre.y()}}, false);
        RepaintView();
    });
    connect(pnlDrawEffect, &TEffectBrushPanel::sizeReleased, this, [this] {
        // The warping brushes are built for their size.
        const TMagicTool* tool = RunningMagicTool();
        if (tool && (tool->Mode == emWarping || tool->Mode == emZooming))
            FImageDraw->EffectDrawReBegin(unsigned(pnlDrawEffect->Value()), false);
    });
    connect(pnlDrawEffect, &TEffectBrushPanel::valueChosen, this, [this](int value) {
        const TMagicTool* tool = RunningMagicTool();
        // A negative row means the tool has no value cell, as in StartEffectDrawing, where such a
        // tool starts at 0. A new value restarts the brush and is its own undo step.
        if (!tool || tool->Value.Row < 0) return;
        SetConfigText(tool->Value, QString::number(value));
        FImageDraw->EffectDrawReBegin(unsigned(value), false);
        RecordUndoStep();
        RepaintView();
    });
    connect(pnlDrawEffect, &TEffectBrushPanel::colorChosen, this, [this](TColor color) {
        const TMagicTool* tool = RunningMagicTool();
        // Every tool with a colour cell gets the new colour, but the brush restarts only for tools
        // that start from a colour.
        if (!tool || tool->Color.Row < 0) return;
        SetConfigText(tool->Color, QString::number(color));
        ApplyEffectSettings();
        if (tool->Start == TMagicStart::Color) FImageDraw->EffectDrawReBegin(color, false);
    });
    connect(pnlDrawEffect, &TEffectBrushPanel::styleChosen, this, [this](int style) {
        // The style is saved even when no tool runs, so the highlighter picks it up the next time
        // it starts.
        SetConfigText(ConfigCells::HighlighterStyle, QString::number(style));
        if (RunningMagicTool()) ApplyEffectSettings();
    });
}

const TMagicTool* TfrmZorozOvarav::RunningMagicTool() const
{
    // This is null whenever no magic tool is on, even if the engine still reports a mode.
    if (!FEffectDrawing || !FImageDraw) return nullptr;
    return FindMagicTool(FImageDraw->EffectMode());
}

void TfrmZorozOvarav::MagicToolClicked(TEffectMode mode, bool down)
{
    // Never while an object is being built or a button is held: the button pops back.
    if (!FImageDraw || FImageDraw->ShapeCreating() || MouseBusy()) {
        // The buttons are set back to match the tool that is actually running, or to none.
        pnlMagicTools->SetTool(RunningMagicTool() ? FImageDraw->EffectMode() : emNone);
        return;
    }
    // Another magic tool takes over at once: the tool before stays away.
    EndEffectDrawing(false, !down);
    // A button that goes down passes restoreTool false, so the shape tool from before is not put
    // back only to be cleared again by SetTool(shNone). A button released gives that shape tool
    // back.
    if (down) StartEffectDrawing(mode);
}

void TfrmZorozOvarav::StartEffectDrawing(TEffectMode mode)
{
    const TMagicTool* tool = FindMagicTool(mode);
    if (!FImageDraw || !tool) return;
    // Removing a selection crop shape is recorded as its own undo step, before the tool starts.
    if (FImageDraw->DeleteSelectionCropShape(true)) {
        RecordUndoStep();
        RepaintView();
    }
    SetTool(shNone);
    FImageDraw->SetEffectMode(mode);
    FEffectDrawing = true;
    pnlMagicTools->SetTool(mode);
    // The luminosity box stays disabled while a brush runs. EndEffectDrawing enables it again.
    pnlAdjust->LuminosityBox()->setEnabled(false);

    const TEffectBrushValues values{
        .Size = ConfigInt(tool->SizeCell),
        .Value = tool->Value.Row >= 0 ? ConfigInt(tool->Value) : 0,
        .Color = tool->Color.Row >= 0 ? TColor(ConfigInt(tool->Color)) : 0,
        .Style = ConfigInt(ConfigCells::HighlighterStyle)};
    pnlDrawEffect->ShowFor(*tool, values);
    // Beside the left panel, level with the magic tools.
    const QPoint at = pnlMagicTools->mapTo(centralWidget(), QPoint(0, 0));
    pnlDrawEffect->move(pnlLeft->width() + 3, at.y());
    pnlDrawEffect->show();
    pnlDrawEffect->raise();

    ApplyEffectSettings();
    // Steps the brush stores carry the tool's state: the control mode comes first.
    FImageDraw->SetControlMode(cmEffectDraw);
    // Value tools start from the panel's value, colour tools from its colour, and any other tool
    // from 0.
    const unsigned start = tool->Start == TMagicStart::Value   ? unsigned(pnlDrawEffect->Value())
                           : tool->Start == TMagicStart::Color ? unsigned(pnlDrawEffect->Color())
                                                               : 0u;
    FImageDraw->EffectDrawBegin(start);
    TToolEnvironment& environment = *this;
    FMouseRouter->SetHandler(MakeEffectBrushHandler(environment));
    SetViewCursor(crNone);
    // The step is recorded after EffectDrawBegin, so undoing returns to the state where the brush
    // has just started.
    RecordUndoStep();
    RepaintView();
}

void TfrmZorozOvarav::ApplyEffectSettings()
{
    if (!FImageDraw) return;
    // The radius is half the brush size, rounded down: a size of 21 gives a radius of 10.
    FImageDraw->SetEffectDrawRadius(pnlDrawEffect->BrushSize() / 2);
    FImageDraw->SetEffectDrawColor(pnlDrawEffect->Color());
    FImageDraw->SetEffectDrawErase(pnlDrawEffect->Erase());
    if (FImageDraw->EffectMode() == emHighlighter)
        FImageDraw->SetEffectDrawStyle(ConfigInt(ConfigCells::HighlighterStyle));
}

void TfrmZorozOvarav::EndEffectDrawing(bool undo, bool restoreTool)
{
    // Returning at once when no tool runs lets every command call this without checking first.
    if (!FEffectDrawing) return;
    FEffectDrawing = false;
    pnlMagicTools->SetTool(emNone);
    pnlDrawEffect->hide();
    pnlAdjust->LuminosityBox()->setEnabled(true);
    if (FImageDraw) {
        // The undo flag goes to the engine, which finishes the strokes. The engine then leaves
        // effect mode and returns to object control.
        FImageDraw->EffectDrawOver(undo);
        FImageDraw->SetEffectMode(emNone);
        FImageDraw->SetControlMode(cmObject);
    }
    // The shape tool from before the brush comes back only when the caller asks for it.
    if (restoreTool) SetTool(FShapeTypeBefore);
    RefreshCommands();
    RepaintView();
}
