/*
 * Builds one checkable button per entry of MagicTools() in a four-column grid and reports each
 * click with the tool's mode and whether the button went down. FButtons keeps each mode beside its
 * button, so SetTool and ApplyLanguage find buttons by mode.
 */
#include "app/panels/MagicToolPanel.h"

#include "appcore/LangText.h"
#include "app/tools/MagicTools.h"
#include "app/WindowIcons.h"

#include <QGridLayout>
#include <QToolButton>

namespace {

constexpr int kColumns = 4;

} // namespace

TMagicToolPanel::TMagicToolPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlMagicTools"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const TMagicTool& tool : MagicTools()) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(tool.Button));
        button->setIcon(MagicToolIcon(tool.Mode));
        button->setIconSize(QSize(24, 24));
        button->setCheckable(true);
        button->setAutoRaise(true);
        const int at = int(FButtons.size());
        // Fills rows left to right: the sixth tool (at 5) lands in row 1, column 1.
        layout->addWidget(button, at / kColumns, at % kColumns);
        FButtons.emplace_back(tool.Mode, button);
        const TEffectMode mode = tool.Mode;
        connect(button, &QToolButton::clicked, this,
                [this, mode](bool down) { emit toolClicked(mode, down); });
    }
    ApplyLanguage();
}

void TMagicToolPanel::SetTool(TEffectMode mode)
{
    // emNone matches no button, so every button comes up.
    for (const auto& [m, button] : FButtons)
        button->setChecked(m == mode);
}

void TMagicToolPanel::ApplyLanguage()
{
    for (const auto& [mode, button] : FButtons)
        button->setToolTip(GetLangText(FindMagicTool(mode)->Text));
}
