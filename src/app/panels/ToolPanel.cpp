#include "app/panels/ToolPanel.h"

#include "appcore/LangText.h"
#include "app/tools/PaintTool.h"
#include "app/WindowIcons.h"
#include "engine/ShapeKinds.h"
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
    // The selection tool's buttons each choose a kind of selection; -1 for other tools.
    int Kind = -1;
    // Tooltip (language section 8); 0 for the tool's name.
    int Text = 0;
    // Tools that are variants of one another share a menu, opened by holding the button down.
    const char* Variants = nullptr;
};
constexpr TToolButton kToolButtons[] = {
    {shArrow, "sbShape2"},
    {shLine, "sbShape5"},
    {shRectangle, "sbShape3"},
    {shEllipse, "sbShape15"},
    {shText, "sbShape8"},
    {shCallout, "sbShape13"},
    {shHLRect, "sbShape12"},
    {shPolygon, "sbShape10"},
    {shFreeShape, "sbShape16"},
    {shLines, "sbShape4"},
    {shCrop, "sbToolCrop"},
    {shSelection, "sbSelection0", 0, 0, "pmSelection0"},
    {shSelection, "sbSelection1", 1, 43},
    {shSelection, "sbSelection9", 9, 45, "pmSelection0"},
    {shSelection, "sbSelection10", 10, 46, "pmSelection0"},
    {shSelection, "sbSelection3", 3, 47, "pmSelection3"},
    {shSelection, "sbSelection2", 2, 48, "pmSelection3"},
    {shSelection, "sbSelection4", 4, 49},
    {shSelection, "sbSelection5", 5, 50},
    {shSelection, "sbSelection6", skGradient, 44},
    {shSelection, "sbSelection7", skMovePixels, 313},
    {shPencil, "sbToolPencil"},
    {shBrush, "sbToolBrush"},
    {shEraser, "sbToolEraser"},
    {shFill, "sbToolFill"},
    {shCloneStamp, "sbToolCloneStamp"},
    {shHand, "sbToolHand", -1, 0, "pmToolHand"},
    {shRuler, "sbToolRuler", -1, 0, "pmToolHand"},
    {shZoom, "sbToolZoom"},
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
        FTexts.push_back(entry.Text > 0 ? entry.Text : 100 + int(entry.Tool));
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
        FButtons[i].second->setToolTip(GetLangText(8, FTexts[i]));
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
