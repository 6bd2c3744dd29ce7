/*
 * The fill tool's panel. The tolerance is saved to the program settings and passed to the engine
 * as soon as it is chosen. The checkbox sends the fill tool's style as a tool cell. Load reads the
 * style from the panel values and the tolerance from the settings.
 */
#include "app/panels/FillPanel.h"

#include "app/WindowServices.h"
#include "app/panels/ValueSlider.h"
#include "app/tools/ToolInput.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QCheckBox>

#include <algorithm>

namespace {
// Both the slider's upper bound and the clamp in Load use this value.
constexpr int kMaxTolerance = 255;
}

TFillPanel::TFillPanel(TToolEnvironment& env, QWidget* parent)
    : TToolSettingsPanel(parent), FEnv(env)
{
    setObjectName(QStringLiteral("pnlPropFill"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTolerance = new TValueSlider("editFillTolerance", 0, kMaxTolerance, this);
    FWholeSelection = new QCheckBox(this);
    FWholeSelection->setObjectName(QStringLiteral("chkFillSelection"));
    layout->addWidget(FTolerance);
    layout->addWidget(FWholeSelection);
    connect(FWholeSelection, &QCheckBox::clicked, this, [this](bool on) {
        // A checked box sends style 0 and an unchecked box style 1; clicked does not fire when
        // Load calls setChecked, so loading sends nothing.
        emit toolCellChosen(ToolPropertyCells::cellStyleId, on ? 0 : 1, QString());
    });
    connect(FTolerance, &TValueSlider::valueChosen, this, [this](int value) {
        SetConfigText(ConfigCells::FillTolerance, QString::number(value));
        // Without an engine only the setting is saved, and it is read again on the next Load.
        if (TImageDraw* engine = FEnv.Engine()) engine->SetFillTolerance(value);
    });
}

bool TFillPanel::AppliesTo(TShapeType kind, int) const { return kind == shFill; }

void TFillPanel::Load(const TPanelValues& values)
{
    // Any style other than 0 leaves the box unchecked.
    FWholeSelection->setChecked(values.CellInt(ToolPropertyCells::cellStyleId) == 0);
    // A stored value out of range is clamped: 300 becomes 255 and -5 becomes 0.
    FTolerance->SetValue(std::clamp(ConfigInt(ConfigCells::FillTolerance), 0, kMaxTolerance));
}

void TFillPanel::ApplyLanguage()
{
    FTolerance->SetCaption(LangText(Txt::Tolerance));
    FWholeSelection->setText(LangText(Txt::FillWholeSelection));
}
