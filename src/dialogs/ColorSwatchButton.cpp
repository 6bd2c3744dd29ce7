/*
 * Builds colour buttons that write the chosen colour into a caller's TColor, redraw the swatch and
 * report the change. The colour dialog and an installed screen picker both end in the same take
 * step. The picker is one function-local static shared by every button.
 */
#include "dialogs/ColorSwatchButton.h"

#include "appcore/LangText.h"
#include "lang/Texts.h"

#include <QColorDialog>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

TScreenColorPick& ScreenColorPick()
{
    static TScreenColorPick pick;
    return pick;
}

} // namespace

void SetScreenColorPick(TScreenColorPick pick) { ScreenColorPick() = std::move(pick); }

void ShowSwatch(QToolButton& button, TColor color)
{
    QPixmap swatch(16, 16);
    swatch.fill(QColor(Color32FromColor(color)));
    button.setIcon(QIcon(swatch));
}

QToolButton* ColorSwatchButton(QWidget* parent, const char* name, TColor& color,
                               std::function<void()> changed)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    const auto take = [button, &color, changed](TColor chosen) {
        color = chosen;
        ShowSwatch(*button, color);
        changed();
    };
    QObject::connect(button, &QToolButton::clicked, parent, [button, &color, take] {
        const QColor chosen = QColorDialog::getColor(QColor(Color32FromColor(color)), button);
        // A cancelled dialog gives an invalid QColor and leaves the value unchanged.
        if (chosen.isValid()) take(ColorFromColor32(chosen.rgb()));
    });
    // Checked when the button is built: a picker installed later adds no menu to buttons that
    // already exist.
    if (ScreenColorPick()) {
        auto* menu = new QMenu(button);
        QAction* fromScreen = menu->addAction(GetLangText(Txt::PickFromScreen));
        fromScreen->setObjectName(QStringLiteral("muPickScreenColour"));
        QObject::connect(fromScreen, &QAction::triggered, parent, [button, take] {
            // Read again when triggered, so a picker cleared since then is treated like a cancel.
            const TScreenColorPick pick = ScreenColorPick();
            if (const auto colour = pick ? pick(button) : std::nullopt) take(*colour);
        });
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    ShowSwatch(*button, color);
    return button;
}
