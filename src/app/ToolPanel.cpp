/*
 * Builds the tool palette as a four-column grid of checkable buttons, in the order of
 * kToolButtons, and skips tools that Available rejects. A click first checks its own button
 * through SetTool and then emits toolChosen with the tool. FButtons keeps each tool with its
 * button; SetTool, ApplyLanguage and Button all walk this list. Tooltips come from the language
 * texts and are set again by each call to ApplyLanguage.
 */
#include "app/ToolPanel.h"

#include "app/LangText.h"
#include "app/PaintTool.h"
#include "app/WindowIcons.h"
#include "engine/ShapeKinds.h"

#include <QGridLayout>
#include <QToolButton>

namespace {

// The buttons in the order they show, with their object names; kinds the engine does not
// draw yet have no button.
struct TToolButtonSpec {
    TShapeType Tool;
    const char* Name;
};
constexpr TToolButtonSpec kToolButtons[] = {
    {shArrow, "sbShape2"},    {shLine, "sbShape5"},     {shRectangle, "sbShape3"},
    {shEllipse, "sbShape15"}, {shText, "sbShape8"},     {shCallout, "sbShape13"},
    {shHLRect, "sbShape12"},  {shPolygon, "sbShape10"}, {shFreeShape, "sbShape16"},
    {shLines, "sbShape4"},    {shCrop, "sbToolCrop"},   {shSelection, "sbSelection0"},
    {shPencil, "sbToolPencil"}, {shBrush, "sbToolBrush"}, {shEraser, "sbToolEraser"},
    {shFill, "sbToolFill"}, {shCloneStamp, "sbToolCloneStamp"}, {shHand, "sbToolHand"},
    {shZoom, "sbToolZoom"},
};
constexpr int kColumns = 4;

bool Available(TShapeType tool)
{
    // Hand and zoom always get a button. Any other tool needs to be a paint tool or have a
    // registered shape kind.
    return tool == shHand || tool == shZoom || IsPaintTool(tool) || FindShapeKind(tool) != nullptr;
}

} // namespace

TToolPanel::TToolPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlShape"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const TToolButtonSpec& spec : kToolButtons) {
        if (!Available(spec.Tool)) continue;
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(spec.Name));
        button->setIcon(ToolIcon(spec.Tool));
        button->setIconSize(QSize(24, 24));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setProperty("tag", int(spec.Tool));
        // Buttons are placed by how many have been added so far, not by their list index, so a
        // skipped tool leaves no gap. For example, the fifth button shown, at 4, lands on row 1,
        // column 0.
        const int at = int(FButtons.size());
        layout->addWidget(button, at / kColumns, at % kColumns);
        FButtons.emplace_back(spec.Tool, button);
        const TShapeType tool = spec.Tool;
        connect(button, &QToolButton::clicked, this, [this, tool] {
            // The buttons are updated before the signal, so listeners already see the new checked
            // state.
            SetTool(tool);
            emit toolChosen(tool);
        });
    }
    ApplyLanguage();
}

// Checks the matching button and unchecks all others; a tool that has no button leaves every
// button unchecked.
void TToolPanel::SetTool(TShapeType tool)
{
    for (const auto& [kind, button] : FButtons)
        button->setChecked(kind == tool);
}

void TToolPanel::ApplyLanguage()
{
    // The tooltip text ids are 100 plus the tool's numeric value, in language section 8.
    for (const auto& [kind, button] : FButtons)
        button->setToolTip(GetLangText(8, 100 + int(kind)));
}

QToolButton* TToolPanel::Button(TShapeType tool) const
{
    // Returns null for a tool that got no button because Available rejected it.
    for (const auto& [kind, button] : FButtons)
        if (kind == tool) return button;
    return nullptr;
}
