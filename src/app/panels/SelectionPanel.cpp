/*
 * Edits the options of one kind of selection, kept as a row of the options table, and hands them
 * to the engine. It also offers three buttons that choose how a new stroke combines with the
 * existing selection. Load picks the row by the panel values' style id and refreshes the controls,
 * while a control change writes its cell through Choose; both paths end in ToEngine, which passes
 * the shown row's smoothing and tolerance on. The combine choice lives in the tool environment,
 * not in the table.
 */
#include "app/panels/SelectionPanel.h"

#include "app/SelectionTable.h"
#include "app/WindowServices.h"
#include "app/panels/ValueSlider.h"
#include "app/tools/SelectionToolInput.h"
#include "app/tools/ToolInput.h"
#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QToolButton>

using namespace SelectionCells;

TSelectionPanel::TSelectionPanel(TToolEnvironment& env, TDataTable& selectionOptionsDT,
                                 QWidget* parent)
    : TToolSettingsPanel(parent), FEnv(env), FOptions(selectionOptionsDT)
{
    setObjectName(QStringLiteral("pnlPropSelection0"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FAntialiasing = new QCheckBox(this);
    FAntialiasing->setObjectName(QStringLiteral("chkSelectionAntialiasing"));
    FTolerance = new TValueSlider("editSelectionTolerance", 0, kMaxTolerance, this);
    // How a stroke combines with the selection there, for users whose window manager takes
    // the Alt key.
    auto* combine = new QHBoxLayout;
    combine->setSpacing(2);
    auto* group = new QButtonGroup(this);
    // Button i gets id i, so the group's clicked id is the combine value itself.
    for (int i = 0; i < int(FCombine.size()); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("sbSelectionCombine%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        group->addButton(button, i);
        combine->addWidget(button);
        FCombine[std::size_t(i)] = button;
    }
    combine->addStretch(1);
    // The environment's current combine value indexes the button to check, so it must lie in 0..2.
    FCombine[std::size_t(FEnv.SelectionCombine())]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { FEnv.SetSelectionCombine(id); });
    layout->addLayout(combine);
    layout->addWidget(FAntialiasing);
    layout->addWidget(FTolerance);
    // Smoothing is stored as -1 when on and 0 when off, and is read back as on for any nonzero
    // cell. FPending keeps Load's own setChecked from writing the row back.
    connect(FAntialiasing, &QCheckBox::toggled, this, [this](bool on) {
        if (!FPending) Choose(cellAntialiasing, on ? -1 : 0);
    });
    connect(FTolerance, &TValueSlider::valueChosen, this, [this](int value) {
        if (!FPending) Choose(cellTolerance, value);
    });
}

bool TSelectionPanel::AppliesTo(TShapeType kind, int styleId) const
{
    // The style id also indexes the options table, so a kind beyond the table's rows gets no
    // panel.
    return kind == shSelection && IsSelectionToolKind(styleId) && styleId < FOptions.ItemCount();
}

void TSelectionPanel::Load(const TPanelValues& values)
{
    FKind = values.StyleId;
    const TRow& row = *FOptions.Items(FKind);
    FPending = true;
    FAntialiasing->setChecked(CellInt(row, cellAntialiasing) != 0);
    // Rectangles, rows and columns have straight edges, so the check box is disabled for them.
    FAntialiasing->setEnabled(FKind != skRectangle && FKind != skRow && FKind != skColumn);
    FTolerance->setVisible(FKind == skWand);
    FTolerance->SetValue(CellInt(row, cellTolerance));
    FPending = false;
    ToEngine();
}

void TSelectionPanel::Choose(int cell, int value)
{
    // An id outside the table's rows writes nothing.
    if (FKind < 0 || FKind >= FOptions.ItemCount()) return;
    SetCellInt(*FOptions.Items(FKind), cell, value);
    ToEngine();
}

void TSelectionPanel::ToEngine()
{
    TImageDraw* engine = FEnv.Engine();
    if (!engine || FKind < 0 || FKind >= FOptions.ItemCount()) return;
    const TRow& row = *FOptions.Items(FKind);
    engine->SetAntialiasing(CellInt(row, cellAntialiasing) != 0);
    engine->SetWandTolerance(CellInt(row, cellTolerance));
}

void TSelectionPanel::ApplyLanguage()
{
    FAntialiasing->setText(LangText(Txt::SmoothEdges));
    FTolerance->SetCaption(LangText(Txt::Tolerance));
    // New, add, subtract: each with its tip.
    static constexpr TLangId kTexts[][2] = {{Txt::SelectNew, Txt::SelectNewTip},
                                            {Txt::SelectAdd, Txt::SelectAddTip},
                                            {Txt::SelectSubtract, Txt::SelectSubtractTip}};
    static_assert(std::size(kTexts) == std::tuple_size_v<decltype(FCombine)>);
    for (std::size_t i = 0; i < FCombine.size(); ++i) {
        FCombine[i]->setText(LangText(kTexts[i][0]));
        FCombine[i]->setToolTip(LangText(kTexts[i][1]));
    }
}
