#include "app/panels/ToolPanel.h"

#include "appcore/LangText.h"
#include "app/tools/PaintTool.h"
#include "app/WindowIcons.h"
#include "engine/ShapeKinds.h"
#include "lang/Texts.h"
#include "shapes/ImgSelection.h"

#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// The buttons in the order they show, with their object names; kinds the engine does not
// draw yet have no button.
struct TToolButton {
    TShapeType Tool;
    const char* Name;
    TLangId Text; // the tooltip
    // The selection tool's buttons each choose a kind of selection; -1 for other tools.
    int Kind = -1;
    // Tools that are variants of one another share a menu, opened by holding the button down.
    const char* Variants = nullptr;
};
constexpr TToolButton kToolButtons[] = {
    {shArrow, "sbShape2", Txt::ToolArrow, -1},
    {shLine, "sbShape5", Txt::ToolLine, -1},
    {shRectangle, "sbShape3", Txt::ToolRectangle, -1},
    {shEllipse, "sbShape15", Txt::ToolEllipse, -1},
    {shText, "sbShape8", Txt::ToolText, -1},
    {shCallout, "sbShape13", Txt::ToolCallout, -1},
    {shHLRect, "sbShape12", Txt::ToolHighlighter, -1},
    {shPolygon, "sbShape10", Txt::ToolPolygon, -1},
    {shFreeShape, "sbShape16", Txt::ToolFreeShape, -1},
    {shLines, "sbShape4", Txt::ToolPencilStroke, -1},
    {shCrop, "sbToolCrop", Txt::ToolCrop, -1},
    {shSelection, "sbSelection0", Txt::ToolSelection, 0, "pmSelection0"},
    {shSelection, "sbSelection1", Txt::CmdEllipticalSelection, 1},
    {shSelection, "sbSelection9", Txt::CmdSingleRowSelection, 9, "pmSelection0"},
    {shSelection, "sbSelection10", Txt::CmdSingleColumnSelection, 10, "pmSelection0"},
    {shSelection, "sbSelection3", Txt::CmdLasso, 3, "pmSelection3"},
    {shSelection, "sbSelection2", Txt::CmdPolygonLasso, 2, "pmSelection3"},
    {shSelection, "sbSelection4", Txt::CmdNodeLasso, 4},
    {shSelection, "sbSelection5", Txt::CmdMagicWand, 5},
    {shSelection, "sbSelection6", Txt::CmdGradient, skGradient},
    {shSelection, "sbSelection7", Txt::ToolMoveSelection, skMovePixels},
    {shPencil, "sbToolPencil", Txt::ToolPencil, -1},
    {shBrush, "sbToolBrush", Txt::ToolBrush, -1},
    {shEraser, "sbToolEraser", Txt::ToolEraser, -1},
    {shFill, "sbToolFill", Txt::ToolFill, -1},
    {shCloneStamp, "sbToolCloneStamp", Txt::ToolCloneStamp, -1},
    {shHand, "sbToolHand", Txt::ToolHand, -1, "pmToolHand"},
    {shRuler, "sbToolRuler", Txt::ToolRuler, -1, "pmToolHand"},
    {shZoom, "sbToolZoom", Txt::ToolZoom, -1},
};
constexpr int kColumns = 4;

bool Available(TShapeType tool)
{
    return tool == shHand || tool == shRuler || tool == shZoom || IsPaintTool(tool) ||
           FindShapeKind(tool) != nullptr;
}

} // namespace

TToolPanel::TToolPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlShape"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const TToolButton& entry : kToolButtons) {
        if (!Available(entry.Tool)) continue;
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(entry.Name));
        button->setIcon(entry.Kind >= 0 ? SelectionKindIcon(entry.Kind) : ToolIcon(entry.Tool));
        button->setIconSize(QSize(24, 24));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setProperty("tag", int(entry.Tool));
        const int at = int(FButtons.size());
        layout->addWidget(button, at / kColumns, at % kColumns);
        FButtons.emplace_back(entry.Tool, button);
        FKinds.push_back(entry.Kind);
        FTexts.push_back(entry.Text);
        const TShapeType tool = entry.Tool;
        const int kind = entry.Kind;
        connect(button, &QToolButton::clicked, this, [this, tool, kind] {
            if (kind >= 0) {
                FSelectionKind = kind;
                emit selectionKindChosen(kind);
            }
            SetTool(tool);
            emit toolChosen(tool);
        });
        if (entry.Variants) AddVariant(entry.Variants, button);
    }
    ApplyLanguage();
}

void TToolPanel::AddVariant(const char* menuName, QToolButton* button)
{
    QMenu*& menu = FVariantMenus[QLatin1String(menuName)];
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(QLatin1String(menuName));
        // The item of the tool in use is checked.
        connect(menu, &QMenu::aboutToShow, menu, [menu] {
            for (QAction* item : menu->actions())
                item->setChecked(item->data().value<QToolButton*>()->isChecked());
        });
    }
    QAction* item = menu->addAction(button->icon(), QString());
    item->setCheckable(true);
    item->setData(QVariant::fromValue(button));
    connect(item, &QAction::triggered, button, &QToolButton::click);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::DelayedPopup);
}

void TToolPanel::SetTool(TShapeType tool)
{
    for (std::size_t i = 0; i < FButtons.size(); ++i) {
        const auto& [kind, button] = FButtons[i];
        button->setChecked(kind == tool && (FKinds[i] < 0 || FKinds[i] == FSelectionKind));
    }
}

void TToolPanel::SetSelectionKind(int kind) { FSelectionKind = kind; }

void TToolPanel::ApplyLanguage()
{
    for (std::size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i].second->setToolTip(GetLangText(FTexts[i]));
    for (QMenu* menu : std::as_const(FVariantMenus))
        for (QAction* item : menu->actions())
            item->setText(item->data().value<QToolButton*>()->toolTip());
}

QToolButton* TToolPanel::Button(TShapeType tool) const
{
    for (const auto& [kind, button] : FButtons)
        if (kind == tool) return button;
    return nullptr;
}
