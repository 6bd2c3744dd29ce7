/*
 * Builds one checkable button for each tool-table entry that names a button, four to a row, and
 * keeps each button paired with its entry so SetTool and Button can look it up by kind. A click
 * records the entry's selection kind if it has one, shows the tool as chosen and announces it.
 * Entries naming the same variant menu share one menu, which opens when the button is held.
 * ApplyLanguage sets the tooltips before it copies them into the menu items, so those two loops
 * must stay in that order.
 */
#include "app/panels/ToolPanel.h"

#include "app/WindowIcons.h"
#include "app/tools/ToolTable.h"
#include "appcore/LangText.h"

#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

namespace {

constexpr int kColumns = 4;

} // namespace

TToolPanel::TToolPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlShape"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const TToolEntry& entry : ToolTable()) {
        if (!entry.Button) continue;
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(entry.Button));
        button->setIcon(DrawnIcon(entry.Icon));
        button->setIconSize(QSize(24, 24));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setProperty("tag", int(entry.Kind));
        // The position comes from the number of buttons already placed: the sixth button (at 5)
        // goes to row 1, column 1.
        const int at = int(FButtons.size());
        layout->addWidget(button, at / kColumns, at % kColumns);
        FButtons.emplace_back(&entry, button);
        const TShapeType tool = entry.Kind;
        const int kind = entry.SelectionKind;
        connect(button, &QToolButton::clicked, this, [this, tool, kind] {
            // A negative selection kind marks a tool that is not a selection variant, and its
            // click leaves FSelectionKind as it is. The kind is stored before SetTool because
            // SetTool compares against it.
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
    // operator[] inserts a null entry for a new name, so only the first button with a given menu
    // name creates the menu and later ones reuse it.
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
    // Choosing an item clicks its button, which runs that button's own click handler.
    connect(item, &QAction::triggered, button, &QToolButton::click);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::DelayedPopup);
}

void TToolPanel::SetTool(TShapeType tool)
{
    // Buttons of the same kind are told apart by FSelectionKind. An entry with a negative
    // selection kind matches on kind alone.
    for (const auto& [entry, button] : FButtons)
        button->setChecked(entry->Kind == tool &&
                           (entry->SelectionKind < 0 || entry->SelectionKind == FSelectionKind));
}

void TToolPanel::SetSelectionKind(int kind) { FSelectionKind = kind; }

void TToolPanel::ApplyLanguage()
{
    for (const auto& [entry, button] : FButtons)
        button->setToolTip(GetLangText(entry->Text));
    for (QMenu* menu : std::as_const(FVariantMenus))
        for (QAction* item : menu->actions())
            item->setText(item->data().value<QToolButton*>()->toolTip());
}

QToolButton* TToolPanel::Button(TShapeType tool) const
{
    // When several buttons share a kind, this returns the first one in table order.
    for (const auto& [entry, button] : FButtons)
        if (entry->Kind == tool) return button;
    return nullptr;
}
