/*
 * Builds the property panel: the shared controls for width, opacity, colours, pen style, arrows,
 * text and styles, plus the tools' own panels, and shows those that the current kind needs.
 * ShowPropertyPanels gathers values into FCells, from the one selected object's row or else from
 * the tool's row of the property table, and loads every control from them. Each control change is
 * written to the tool's defaults and, with a selection, applied to the selected objects. FPending
 * is set while controls load so their signals are not taken as changes. StartPick, PickColor and
 * CancelPick run picking a colour from the picture.
 */
#include "app/panels/PropertyPanels.h"

#include "app/WindowServices.h"
#include "app/panels/ArrowPanel.h"
#include "app/panels/BrushPanel.h"
#include "app/panels/ColorButton.h"
#include "app/panels/FillPanel.h"
#include "app/panels/FreeShapePanel.h"
#include "app/panels/GradientPanel.h"
#include "app/panels/OpacityPanel.h"
#include "app/panels/PenStyleButton.h"
#include "app/panels/PencilPanel.h"
#include "app/panels/RulerPanel.h"
#include "app/panels/SelectionPanel.h"
#include "app/panels/StyleStrip.h"
#include "app/panels/TextPanel.h"
#include "app/panels/ToolSettingsPanel.h"
#include "app/panels/WidthPanel.h"
#include "app/tools/ToolInput.h"
#include "app/tools/ToolTable.h"
#include "datatable/DataTable.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ImageDraw.h"
#include "engine/ShapeKinds.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <initializer_list>

using namespace ToolPropertyCells;

namespace {

// True when t is one of the listed kinds; an empty list gives false.
bool In(TShapeType t, std::initializer_list<TShapeType> kinds)
{
    return std::find(kinds.begin(), kinds.end(), t) != kinds.end();
}

// Which panels a kind has: those of its line in the tool table (for the selection tool, of
// the kind of selection its style cell holds), and its styles when its kind has any.
struct TPanelSet {
    bool Width, Opacity, PenStyle, Color, Fill, NoOutline, NoFill, Arrow, Text, Styles;
};

// Turns the tool table's panel bits for the kind and style into flags; for example an entry with
// both pnColor and pnFill shows both colour buttons and lets each be set to none, while an entry
// with only pnColor shows no such choice.
TPanelSet PanelsOf(TShapeType t, int styleId)
{
    const unsigned panels = ToolEntry(t, styleId).Panels;
    TPanelSet s{};
    s.Width = panels & pnWidth;
    s.Opacity = panels & pnOpacity;
    s.PenStyle = panels & pnPenStyle;
    s.Color = panels & pnColor;
    s.Fill = panels & pnFill;
    // Going without an outline or a fill is offered where the other one still shows the
    // object; lines, highlighter boxes and paint have only the one.
    s.NoOutline = s.Fill && s.Color;
    s.NoFill = s.Fill && s.Color;
    s.Arrow = panels & pnArrow;
    s.Text = panels & pnText;
    const TShapeKind* kind = FindShapeKind(int(t));
    // The crop kind never shows the style strip, whatever its style count.
    s.Styles = kind && kind->StyleCount > 0 && t != shCrop;
    return s;
}

QLabel* Caption(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Boolean cells are stored as the text -1 for true and 0 for false.
QString BoolText(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace

TPropertyPanels::TPropertyPanels(TToolEnvironment& env, TDataTable& propertyDT, TDataTable& styleDT,
                                 TDataTable& gradientDT, TDataTable& selectionOptionsDT,
                                 QWidget* parent)
    : QWidget(parent), FEnv(env), FPropertyDT(propertyDT), FStyleDT(styleDT),
      FGradientDT(gradientDT), FSelectionOptionsDT(selectionOptionsDT)
{
    setObjectName(QStringLiteral("pnlProperties"));
    // The controls must exist before ConnectControls wires them and ApplyLanguage sets their
    // texts.
    BuildControls();
    ConnectControls();
    ApplyLanguage();
}

void TPropertyPanels::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    FHeading = Caption(this, "lblProperties");
    FHeading->setProperty("heading", true);
    layout->addWidget(FHeading);

    FWidthSection = new QWidget(this);
    auto* widthLayout = new QVBoxLayout(FWidthSection);
    widthLayout->setContentsMargins(0, 0, 0, 0);
    widthLayout->setSpacing(1);
    FWidthCaption = Caption(FWidthSection, "lblWidth");
    FWidth = new TWidthPanel(FWidthSection);
    widthLayout->addWidget(FWidthCaption);
    widthLayout->addWidget(FWidth);
    layout->addWidget(FWidthSection);

    FOpacity = new TOpacityPanel(this);
    layout->addWidget(FOpacity);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    FColorCaption = Caption(this, "lblColor");
    FColor = new TColorButton("clColor", this);
    FFillCaption = Caption(this, "lblFillColor");
    FFillColor = new TColorButton("clFillColor", this);
    FPenCaption = Caption(this, "lblPenStyle");
    FPenStyle = new TPenStyleButton(this);
    grid->addWidget(FColorCaption, 0, 0);
    grid->addWidget(FColor, 0, 1, Qt::AlignLeft);
    grid->addWidget(FFillCaption, 1, 0);
    grid->addWidget(FFillColor, 1, 1, Qt::AlignLeft);
    grid->addWidget(FPenCaption, 2, 0);
    grid->addWidget(FPenStyle, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    FArrow = new TArrowPanel(this);
    layout->addWidget(FArrow);
    FText = new TTextPanel(this);
    layout->addWidget(FText);
    // The tools' own panels, one class each: a new tool's panel is one more line here.
    FRuler = new TRulerPanel(FEnv, this);
    FToolPanels = {new TPencilPanel(FEnv, this),
                   new TFillPanel(FEnv, this),
                   new TBrushPanel(this),
                   new TGradientPanel(FGradientDT, this),
                   new TSelectionPanel(FEnv, FSelectionOptionsDT, this),
                   FRuler};
    // Every tool panel goes into the layout in list order; which of them show is decided later by
    // LoadToolSettingsPanels.
    for (TToolSettingsPanel* panel : FToolPanels)
        layout->addWidget(panel);
    FFreeShape = new TFreeShapePanel(this);
    layout->addWidget(FFreeShape);

    FStyleSection = new QWidget(this);
    auto* styleLayout = new QVBoxLayout(FStyleSection);
    styleLayout->setContentsMargins(0, 4, 0, 0);
    styleLayout->setSpacing(2);
    FStyleCaption = Caption(FStyleSection, "lblStyles");
    FStyleCaption->setProperty("heading", true);
    FStyles = new TStyleStrip(FStyleSection);
    styleLayout->addWidget(FStyleCaption);
    styleLayout->addWidget(FStyles);
    layout->addWidget(FStyleSection);

    FEmpty = Caption(this, "lblNoProperties");
    FEmpty->setWordWrap(true);
    layout->addWidget(FEmpty);
    layout->addStretch(1);
}

void TPropertyPanels::ConnectControls()
{
    connect(FWidth, &TWidthPanel::widthChosen, this,
            [this](int width) { Change(cellOutWidth, QStringLiteral("OutWidth"), width); });
    // While the slider moves, each value reaches the defaults and the selection with no undo step;
    // only opacityChanged at the end records one.
    connect(FOpacity, &TOpacityPanel::opacityChanging, this, [this](int value) {
        if (!FPending) Change(cellOpacity, QStringLiteral("Opacity"), value, false);
    });
    connect(FOpacity, &TOpacityPanel::opacityChanged, this, [this](int value) {
        if (!FPending) Change(cellOpacity, QStringLiteral("Opacity"), value);
    });
    connect(FColor, &TColorButton::colorChosen, this,
            [this](TColor color, bool on) { ChangeColor(false, color, on); });
    connect(FFillColor, &TColorButton::colorChosen, this,
            [this](TColor color, bool on) { ChangeColor(true, color, on); });
    connect(FPenStyle, &TPenStyleButton::penStyleChosen, this,
            [this](int style) { Change(cellPenStyle, QStringLiteral("PenStyle"), style); });
    connect(FArrow, &TArrowPanel::arrowTypeChosen, this,
            [this](int type) { Change(cellArrowType, QStringLiteral("ArrowType"), type); });
    connect(FArrow, &TArrowPanel::lineTypeChosen, this, [this](int type) { ChooseLineType(type); });
    // Each text control sends its own cell and property name, so one handler serves font, size,
    // style and alignment choices.
    connect(FText, &TTextPanel::valueChosen, this,
            [this](const QString& name, int cell, int value) { Change(cell, name, value); });
    connect(FText, &TTextPanel::textValueChosen, this,
            [this](const QString& name, int cell, const QString& value) {
                SetToolCell(cell, value);
                ApplyToSelection([&](TImageDraw& e) { e.SetPropertyStr(name, value, true); }, true);
            });
    // Typing shows at once; it becomes an undo step when it pauses.
    connect(FText, &TTextPanel::textEdited, this, [this](const QString& text) {
        // Typed text goes only to a single shown object; with none, nothing is stored, not even in
        // the tool's defaults.
        if (!ShownObject()) return;
        ApplyToSelection(
            [&](TImageDraw& e) { e.SetPropertyStr(QStringLiteral("Text"), text, true); }, false);
    });
    connect(FText, &TTextPanel::textCommitted, this, [this] {
        // The edits applied without undo while typing are closed by this one step.
        if (FEnv.Engine()) FEnv.RecordUndoStep();
    });
    connect(FStyles, &TStyleStrip::styleChosen, this, [this](int style) { ChooseStyle(style); });
    // The text panel's colour button and each tool panel's colour buttons join the two main ones,
    // so all of them share the one pick target.
    QList<TColorButton*> colorButtons{FColor, FFillColor, FText->ColorButton()};
    for (TToolSettingsPanel* panel : FToolPanels) {
        colorButtons += panel->ColorButtons();
        connect(panel, &TToolSettingsPanel::toolCellChosen, this,
                [this](int cell, int value, const QString& property) {
                    // An empty property name marks a tool setting only: it is stored in the
                    // defaults and not applied to the selected objects.
                    if (FPending) return;
                    if (property.isEmpty())
                        SetToolCell(cell, QString::number(value));
                    else
                        Change(cell, property, value);
                });
    }
    ConnectFreeShapePanel();
    for (TColorButton* button : colorButtons)
        connect(button, &TColorButton::pickRequested, this, [this, button] { StartPick(button); });
}

void TPropertyPanels::ApplyLanguage()
{
    FHeading->setText(LangText(Txt::Properties));
    FWidthCaption->setText(LangText(Txt::CmdOutlineWidth));
    FColorCaption->setText(LangText(Txt::CmdOutlineColour));
    FFillCaption->setText(LangText(Txt::CmdFillColour));
    FPenCaption->setText(LangText(Txt::CmdOutlineStyle));
    FStyleCaption->setText(LangText(Txt::Styles));
    FEmpty->setText(LangText(Txt::NoToolProperties));
    FColor->SetTexts(LangText(Txt::CmdOutlineColour), LangText(Txt::NoOutline),
                     LangText(Txt::MoreColours), LangText(Txt::PickFromPicture));
    FFillColor->SetTexts(LangText(Txt::CmdFillColour), LangText(Txt::NoFill),
                         LangText(Txt::MoreColours), LangText(Txt::PickFromPicture));
    FWidth->ApplyLanguage();
    FOpacity->ApplyLanguage();
    FPenStyle->ApplyLanguage();
    FArrow->ApplyLanguage();
    FText->ApplyLanguage();
    for (TToolSettingsPanel* panel : FToolPanels)
        panel->ApplyLanguage();
    FFreeShape->ApplyLanguage();
}

void TPropertyPanels::LoadToolProperties(TShapeType tool)
{
    // A pick started under the previous tool is ended before its panels are replaced.
    CancelPick();
    FTool = tool;
    ShowPropertyPanels();
}

TImgShape* TPropertyPanels::ShownObject() const
{
    TImageDraw* engine = FEnv.Engine();
    // Only exactly one selected shape is shown; with two or more, the tool's defaults are shown
    // instead.
    if (!engine || engine->ShapeSelectedCount() != 1) return nullptr;
    const TRow* ids = engine->SelectedIds();
    for (int i = 0; i < ids->ItemCount(); ++i) {
        TImgShape* shape = engine->ShapeById(ids->Items(i)->Value());
        // Selected ids whose shape is gone or whose kind has no entry in the kind table are
        // skipped; if none is left the result is null.
        if (shape && FindShapeKind(int(shape->ShapeType()))) return shape;
    }
    return nullptr;
}

void TPropertyPanels::FocusText()
{
    // Only when the text panel took the focus is a scroll area searched for among the parents, and
    // only the nearest one is scrolled.
    if (!FText->FocusText()) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureWidgetVisible(FText);
            break;
        }
}

void TPropertyPanels::ShowPropertyPanels()
{
    // Values of the one selected object come through its row (column k + 3 is cell k);
    // the tool's defaults are not touched by showing them.
    const TImgShape* object = ShownObject();
    FShowsObject = object != nullptr;
    // FKind is the shown object's kind when there is one, else the tool's, so a selected arrow
    // shows arrow panels under any tool.
    FKind = object ? object->ShapeType() : FTool;
    FCells.clear();
    if (object) {
        TRow row;
        object->WriteToRow(row);
        // Columns before kPropertyColumnOffset are not cells and are left out, so FCells[0] is the
        // first cell.
        for (int c = kPropertyColumnOffset; c < row.ItemCount(); ++c)
            FCells.append(row.Text(c));
    } else if (FKind >= 0 && FKind < FPropertyDT.ItemCount()) {
        const TRow* row = FPropertyDT.Items(FKind);
        for (int k = 0; k < row->ItemCount(); ++k)
            FCells.append(row->Text(k));
    }

    // From here on the setters below may emit their change signals; FPending makes every handler
    // ignore them.
    FPending = true;
    const TPanelSet panels = PanelsOf(FKind, CellInt(cellStyleId));
    FWidthSection->setVisible(panels.Width);
    FWidth->SetWidth(CellInt(cellOutWidth, 1));
    FOpacity->setVisible(panels.Opacity);
    FOpacity->SetOpacity(CellInt(cellOpacity, kMaxOpacity));
    FColorCaption->setVisible(panels.Color);
    FColor->setVisible(panels.Color);
    FColor->SetNoneAllowed(panels.NoOutline);
    // Values are loaded even into hidden controls, so they are right when a later kind shows them.
    FColor->SetColor(TColor(CellInt(cellColor)), CellInt(cellIsOutline) != 0);
    FFillCaption->setVisible(panels.Fill);
    FFillColor->setVisible(panels.Fill);
    FFillColor->SetNoneAllowed(panels.NoFill);
    // The paint tools always paint in their colour: it never shows as "none".
    const bool paints = In(FKind, {shPencil, shBrush, shFill});
    FFillColor->SetColor(TColor(CellInt(cellFillColor)), paints || CellInt(cellIsFill) != 0);
    // Paint tools label the fill button as the brush colour; other kinds as the fill colour.
    FFillCaption->setText(paints ? LangText(Txt::BrushColourCaption)
                                 : LangText(Txt::CmdFillColour));
    // Tools that paint strokes call the width a stroke width.
    FWidthCaption->setText(ToolEntry(FKind).Paint == TToolPaint::Stroke
                               ? LangText(Txt::StrokeWidthCaption)
                               : LangText(Txt::CmdOutlineWidth));
    FPenCaption->setVisible(panels.PenStyle);
    FPenStyle->setVisible(panels.PenStyle);
    FPenStyle->SetPenStyle(CellInt(cellPenStyle));
    FArrow->setVisible(panels.Arrow);
    FArrow->SetValues(FKind == shArrow, CellInt(cellArrowType), CellInt(cellLineType));
    FText->setVisible(panels.Text);
    if (panels.Text) {
        TTextValues text;
        text.FontName = CellText(cellFontName);
        text.FontSize = CellInt(cellFontSize, 12);
        text.FontColor = TColor(CellInt(cellFontColor));
        text.Bold = CellInt(cellFontBold) != 0;
        text.Italic = CellInt(cellFontItalic) != 0;
        text.Underline = CellInt(cellFontUnderline) != 0;
        text.Alignment = CellInt(cellAlignment);
        text.Layout = CellInt(cellLayout);
        FText->SetValues(text);
    }
    FText->SetText(panels.Text && FShowsObject, UnescapeCellText(CellText(cellText)));
    RefreshFreeShapePanel();
    FStyleSection->setVisible(panels.Styles);
    if (panels.Styles) FStyles->Build(FKind, FCells, &FStyleDT, CellInt(cellStyleId));
    LoadToolSettingsPanels();
    // isVisibleTo(this) is used rather than isVisible, so the check holds even while this panel
    // itself is hidden.
    const bool toolPanel = std::any_of(FToolPanels.begin(), FToolPanels.end(),
                                       [this](QWidget* w) { return w->isVisibleTo(this); });
    // The empty note shows only when none of the width, opacity, colour, fill, text, styles or a
    // tool panel is shown.
    FEmpty->setVisible(!panels.Width && !panels.Opacity && !panels.Color && !panels.Fill &&
                       !panels.Text && !panels.Styles && !toolPanel);
    FPending = false;
}

void TPropertyPanels::LoadToolSettingsPanels()
{
    // The previous FPending is restored, not cleared, because this runs inside ShowPropertyPanels,
    // which is already pending, and after an opacity change, which is not.
    const bool pending = FPending;
    FPending = true;
    TPanelValues values;
    values.Kind = FKind;
    values.StyleId = CellInt(cellStyleId);
    values.Cells = FCells;
    values.ShowsObject = FShowsObject;
    for (TToolSettingsPanel* panel : FToolPanels) {
        // Each tool panel decides from the kind and style whether it applies; only those that
        // apply get values.
        const bool applies = panel->AppliesTo(values.Kind, values.StyleId);
        panel->setVisible(applies);
        if (applies) panel->Load(values);
    }
    FPending = pending;
}

int TPropertyPanels::CellInt(int cell, int fallback) const
{
    return CellsInt(FCells, cell, fallback);
}

QString TPropertyPanels::CellText(int cell) const { return FCells.value(cell); }

void TPropertyPanels::SetToolCell(int cell, const QString& text)
{
    // The cell list and the table row are padded with empty texts up to the cell, so writing cell
    // 10 when there are 7 cells adds cells 7 to 9 empty.
    while (FCells.size() <= cell)
        FCells.append(QString());
    FCells[cell] = text;
    // Only kinds inside the property table have default rows; the row is indexed by kind.
    if (FKind <= shNone || FKind >= FPropertyDT.ItemCount()) return;
    // This also runs while an object is shown, so a change made to that object becomes the tool's
    // default too.
    TRow* row = FPropertyDT.Items(FKind);
    while (row->ItemCount() <= cell)
        row->AddItem(QString());
    row->Items(cell)->SetText(text);
}

template <class F> void TPropertyPanels::ApplyToSelection(F apply, bool undo)
{
    TImageDraw* engine = FEnv.Engine();
    // With nothing selected only the defaults change: the picture stays unchanged.
    if (!engine || engine->ShapeSelectedCount() == 0) return;
    // The view is repainted after each change, while an undo step is recorded only when asked, so
    // none is recorded while the opacity slider is dragged.
    apply(*engine);
    FEnv.RepaintView();
    if (undo) FEnv.RecordUndoStep();
}

void TPropertyPanels::Change(int cell, const QString& name, int value, bool undo)
{
    // Ignored while the controls are being loaded.
    if (FPending) return;
    SetToolCell(cell, QString::number(value));
    ApplyToSelection([&](TImageDraw& e) { e.SetProperty(name, value, true); }, undo);
    // The gradient's preview shows it at the opacity it will be drawn with.
    if (undo && cell == cellOpacity) LoadToolSettingsPanels();
    // The thumbnails show the look the styles would take.
    if (undo && FStyleSection->isVisible())
        FStyles->Build(FKind, FCells, &FStyleDT, CellInt(cellStyleId));
}

void TPropertyPanels::ChangeColor(bool fill, TColor color, bool on)
{
    if (FPending) return;
    // The colour is stored in the defaults even when switched off, so the default keeps the last
    // colour; on the selection the colour itself is written only when on.
    SetToolCell(fill ? cellFillColor : cellColor, QString::number(color));
    SetToolCell(fill ? cellIsFill : cellIsOutline, BoolText(on));
    ApplyToSelection(
        [&](TImageDraw& e) {
            if (on)
                e.SetProperty(fill ? QStringLiteral("FillColor") : QStringLiteral("Color"),
                              int(color), false);
            e.SetProperty(fill ? QStringLiteral("IsFill") : QStringLiteral("IsOutline"), on ? 1 : 0,
                          true);
        },
        true);
    // Any colour change rebuilds the style thumbnails when they are shown.
    if (FStyleSection->isVisible()) FStyles->Build(FKind, FCells, &FStyleDT, CellInt(cellStyleId));
}

void TPropertyPanels::ChooseStyle(int style)
{
    TImageDraw* engine = FEnv.Engine();
    // Style changes are refused while a shape is being drawn and when no kind is set.
    if (FPending || FKind == shNone || (engine && engine->ShapeCreating())) return;
    // A line's ends and line type come with its style.
    const bool line = FKind == shArrow || FKind == shLine;
    // The style row is matched by kind and style id, the same columns ChooseLineType reads; with
    // no row the end and line types become 0.
    const TRow* styleRow = FStyleDT.GetRow(1, int(FKind), 2, style);
    const int endColumn = cellEndType + kPropertyColumnOffset;
    const int lineColumn = cellLineType + kPropertyColumnOffset;
    const int endType = styleRow ? ::CellInt(*styleRow, endColumn) : 0;
    const int lineType = styleRow ? ::CellInt(*styleRow, lineColumn) : 0;
    SetToolCell(cellStyleId, QString::number(style));
    if (line) {
        SetToolCell(cellEndType, QString::number(endType));
        SetToolCell(cellLineType, QString::number(lineType));
    }
    // Choosing a crop style changes the selection without recording an undo step.
    ApplyToSelection(
        [&](TImageDraw& e) {
            e.SetProperty(QStringLiteral("StyleId"), style, !line);
            if (line) {
                e.SetProperty(QStringLiteral("EndType"), endType, false);
                e.SetProperty(QStringLiteral("LineType"), lineType, true);
            }
        },
        FKind != shCrop);
    // The panels are rebuilt, since a line style also changes the ends and line type they show.
    ShowPropertyPanels();
}

void TPropertyPanels::ChooseLineType(int lineType)
{
    // The first style of that line type: its ends are then the strip's to choose.
    const int lineColumn = cellLineType + kPropertyColumnOffset;
    // Rows are searched in table order and the first match wins: if styles 4 and 7 of this kind
    // both have line type 2, choosing line type 2 applies style 4.
    for (int i = 0; i < FStyleDT.ItemCount(); ++i) {
        const TRow& row = *FStyleDT.Items(i);
        if (::CellInt(row, 1) == int(FKind) && ::CellInt(row, lineColumn) == lineType) {
            ChooseStyle(::CellInt(row, 2));
            return;
        }
    }
    // With no style of that line type, only the line type cell changes.
    Change(cellLineType, QStringLiteral("LineType"), lineType);
}

void TPropertyPanels::StartPick(TColorButton* button)
{
    FPickTarget = button;
    emit pickingChanged(true);
}

void TPropertyPanels::PickColor(TColor color)
{
    // The target is taken and cleared, and pickingChanged(false) sent, before the colour is handed
    // over; the QPointer makes a destroyed button skip the handover.
    const QPointer<TColorButton> target = FPickTarget;
    FPickTarget.clear();
    emit pickingChanged(false);
    if (target) target->TakePickedColor(color);
}

void TPropertyPanels::CancelPick()
{
    // With no pick running this does nothing and sends no signal.
    if (FPickTarget.isNull()) return;
    FPickTarget.clear();
    emit pickingChanged(false);
}

void TPropertyPanels::RefreshFreeShapePanel()
{
    // One free shape selected, and it is the current object.
    TImageDraw* engine = FEnv.Engine();
    auto* shape = dynamic_cast<TImgFreeShape*>(ShownObject());
    // A free shape that is selected but is not the engine's current shape hides the panel.
    if (shape && engine && engine->CurrentShape() != shape) shape = nullptr;
    FFreeShape->setVisible(shape != nullptr);
    if (shape)
        FFreeShape->SetState(shape->ControlMode(), shape->SelectPointCount() > 0,
                             shape->PointAdding());
}

// Runs one node command on the engine, refused while a shape is being drawn.
template <class F> void TPropertyPanels::FreeShapeCommand(F command)
{
    TImageDraw* engine = FEnv.Engine();
    if (!engine || engine->ShapeCreating()) return;
    // The command reports whether the shape changed; only then are the view repainted and an undo
    // step recorded.
    const bool changed = command(*engine);
    if (changed) {
        FEnv.RepaintView();
        FEnv.RecordUndoStep();
    }
    // A shape whose last segment went is no longer selected.
    if (!ShownObject())
        FEnv.SelectionChanged();
    else
        RefreshFreeShapePanel();
}

void TPropertyPanels::ConnectFreeShapePanel()
{
    connect(FFreeShape, &TFreeShapePanel::addNodeToggled, this, [this](bool waiting) {
        // Toggling add-node goes straight to the shape, with no repaint and no undo step.
        if (auto* shape = dynamic_cast<TImgFreeShape*>(ShownObject()))
            shape->SetPointAdding(waiting);
    });
    connect(FFreeShape, &TFreeShapePanel::deleteNodesChosen, this,
            [this] { FreeShapeCommand([](TImageDraw& e) { return e.FreeShapeDeleteNode(); }); });
    connect(FFreeShape, &TFreeShapePanel::smoothChosen, this, [this](bool smooth) {
        FreeShapeCommand([smooth](TImageDraw& e) { return e.FreeShapeSetCommonTangent(smooth); });
    });
    connect(FFreeShape, &TFreeShapePanel::retractChosen, this,
            [this] { FreeShapeCommand([](TImageDraw& e) { return e.FreeShapeHideTangent(); }); });
    connect(FFreeShape, &TFreeShapePanel::controlModeChosen, this, [this](int mode) {
        FreeShapeCommand([mode](TImageDraw& e) { return e.FreeShapeSetControlMode(mode); });
    });
}
