/*
 * A settings panel for the fill shape with one tolerance slider running from 0 to 255. A chosen
 * value is saved to the configuration and also passed to the drawing engine when one is present.
 * Load reads the saved value back.
 */
#include "app/FillPanel.h"

#include "app/ToolInput.h"
#include "app/ValueSlider.h"
#include "app/WindowServices.h"
#include "engine/ImageDraw.h"

#include <QBoxLayout>

#include <algorithm>

namespace {
constexpr int kMaxTolerance = 255;
}

TFillPanel::TFillPanel(TToolEnvironment& env, QWidget* parent)
    : TToolSettingsPanel(parent), FEnv(env)
{
    setObjectName(QStringLiteral("pnlPropFill"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTolerance = new TValueSlider("editFillTolerance", 0, kMaxTolerance, this);
    layout->addWidget(FTolerance);
    connect(FTolerance, &TValueSlider::valueChosen, this, [this](int value) {
        SetConfigText(ConfigCells::FillTolerance, QString::number(value));
        if (TImageDraw* engine = FEnv.Engine()) engine->SetFillTolerance(value);
    });
}

bool TFillPanel::AppliesTo(TShapeType kind, int) const { return kind == shFill; }

void TFillPanel::Load(const TPanelValues&)
{
    // A saved value outside the slider's range shows at the nearer end, so 300 shows as 255; with
    // nothing saved the slider starts at 0.
    FTolerance->SetValue(std::clamp(ConfigInt(ConfigCells::FillTolerance, 0), 0, kMaxTolerance));
}

void TFillPanel::ApplyLanguage() { FTolerance->SetCaption(LangText(8, 282)); }
