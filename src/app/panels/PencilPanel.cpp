/*
 * Shows two program settings of the pencil-stroke tool as check boxes, editable strokes and stroke
 * smoothing. Each user change is written to the configuration and, when an engine exists, also
 * handed to it. Load reads only the configuration and ignores the values it is given. Because the
 * handlers listen to clicked, Load's setChecked calls write nothing back.
 */
#include "app/panels/PencilPanel.h"

#include "app/WindowServices.h"
#include "app/tools/ToolInput.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QCheckBox>

TPencilPanel::TPencilPanel(TToolEnvironment& env, QWidget* parent)
    : TToolSettingsPanel(parent), FEnv(env)
{
    setObjectName(QStringLiteral("pnlPropPencil"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FEditable = new QCheckBox(this);
    FEditable->setObjectName(QStringLiteral("chkPencilEditable"));
    FDebounce = new QCheckBox(this);
    FDebounce->setObjectName(QStringLiteral("chkPencilDebounce"));
    layout->addWidget(FEditable);
    layout->addWidget(FDebounce);

    // clicked, not toggled: only the user's changes are written.
    connect(FEditable, &QCheckBox::clicked, this, [this](bool on) {
        SetConfigBool(ConfigCells::PencilEditable, on);
        // With no engine open, the change is only stored in the configuration.
        if (TImageDraw* engine = FEnv.Engine()) {
            // Strokes change between locked and editable: none stays selected across it.
            engine->SetPencilEditable(on);
            engine->SelectShape(selNone, -1);
            FEnv.SelectionChanged();
            FEnv.RepaintView();
        }
    });
    connect(FDebounce, &QCheckBox::clicked, this, [this](bool on) {
        SetConfigBool(ConfigCells::PencilDebounce, on);
        if (TImageDraw* engine = FEnv.Engine()) engine->SetPencilDebounce(on);
    });
}

// The style id is ignored, so every style of the shLines kind gets this panel and no other kind
// does.
bool TPencilPanel::AppliesTo(TShapeType kind, int) const { return kind == shLines; }

void TPencilPanel::Load(const TPanelValues&)
{
    // Both boxes are refreshed from the configuration each time the panel is shown.
    FEditable->setChecked(ConfigBool(ConfigCells::PencilEditable));
    FDebounce->setChecked(ConfigBool(ConfigCells::PencilDebounce));
}

void TPencilPanel::ApplyLanguage()
{
    FEditable->setText(LangText(Txt::StrokesStayEditable));
    FDebounce->setText(LangText(Txt::SmoothStrokes));
}
