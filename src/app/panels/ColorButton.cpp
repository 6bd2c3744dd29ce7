/*
 * A colour button whose menu holds a grid of palette cells and four actions: none, the colour
 * dialog, pick from the picture and pick from the screen. Every user choice goes through Choose,
 * which stores the colour through SetColor and then emits colorChosen. SetColor alone only redraws
 * the swatch. Picking from the picture only emits pickRequested, and the colour comes back through
 * TakePickedColor. The dialog's custom colours are read from the settings before each dialog and
 * written back after it.
 */
#include "app/panels/ColorButton.h"

#include "app/ScreenColorPicker.h"
#include "app/WindowServices.h"
#include "lang/Texts.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {

// The grid of the menu, row by row: greys, then full, deep and light colours.
constexpr QRgb kPalette[] = {
    0x000000, 0x404040, 0x808080, 0xA0A0A0, 0xC0C0C0, 0xE0E0E0, 0xF4F4F4, 0xFFFFFF,
    0xFF0000, 0xFF8000, 0xFFFF00, 0x00C000, 0x00C0C0, 0x0000FF, 0x8000FF, 0xFF00FF,
    0x800000, 0x804000, 0x808000, 0x006000, 0x006060, 0x000080, 0x400080, 0x800040,
    0xFF9090, 0xFFC890, 0xFFFF90, 0x90E090, 0x90E0E0, 0x9090FF, 0xC090FF, 0xFF90E0,
};
// A cell's place is at / kGridColumns for the row and at % kGridColumns for the column: cell 10
// goes to row 1, column 2, so the 32 entries fill four rows.
constexpr int kGridColumns = 8;

// A square pixmap filled with the colour and given a grey frame; the frame uses size - 1 so its
// right and bottom edges stay inside the pixmap.
QIcon Swatch(const QColor& colour, int size = 14)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

// The colour dialog's custom colours live in the settings, decimal colours joined by ".".
void LoadCustomColors()
{
    // An empty setting gives no values and leaves the dialog's custom colours as they are. The min
    // bound ignores extra values, and fewer values fill only the first slots. A part that is not a
    // number reads as 0.
    const QStringList values =
        ConfigText(ConfigCells::CustomColors).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (int i = 0; i < std::min(int(values.size()), QColorDialog::customCount()); ++i)
        QColorDialog::setCustomColor(i, QColor(Color32FromColor(TColor(values[i].toUInt()))));
}

void SaveCustomColors()
{
    QStringList values;
    // Every custom slot is written back, set or not, in TColor form as decimal numbers.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        values.append(QString::number(ColorFromColor32(QColorDialog::customColor(i).rgb())));
    SetConfigText(ConfigCells::CustomColors, values.join(QLatin1Char('.')));
}

} // namespace

TColorButton::TColorButton(const char* name, QWidget* parent) : QToolButton(parent)
{
    setObjectName(QLatin1String(name));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(28, 16));
    FMenu = new QMenu(this);
    FMenu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));

    auto* grid = new QWidget(FMenu);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    int at = 0;
    for (QRgb rgb : kPalette) {
        const QColor colour = QColor::fromRgb(rgb);
        auto* cell = new QToolButton(grid);
        cell->setObjectName(QStringLiteral("colour%1").arg(at));
        cell->setAutoRaise(true);
        cell->setIcon(Swatch(colour));
        cell->setIconSize(QSize(14, 14));
        cell->setToolTip(colour.name());
        layout->addWidget(cell, at / kGridColumns, at % kGridColumns);
        ++at;
        // The cell is a widget inside the menu, not an action, so clicking it does not close the
        // menu; the lambda closes it before choosing. The colour is captured by value for each
        // cell.
        connect(cell, &QToolButton::clicked, this, [this, colour] {
            FMenu->close();
            Choose(ColorFromColor32(colour.rgb()), true);
        });
    }
    auto* gridAction = new QWidgetAction(FMenu);
    gridAction->setDefaultWidget(grid);
    FMenu->addAction(gridAction);
    FMenu->addSeparator();
    FNone = FMenu->addAction(QString());
    FNone->setObjectName(QStringLiteral("muNone"));
    FMore = FMenu->addAction(QString());
    FMore->setObjectName(QStringLiteral("muMoreColours"));
    FPick = FMenu->addAction(QString());
    FPick->setObjectName(QStringLiteral("muPickColour"));
    FPickScreen = FMenu->addAction(QString());
    FPickScreen->setObjectName(QStringLiteral("muPickScreenColour"));
    setMenu(FMenu);

    // "None" keeps the stored colour and only turns it off.
    connect(FNone, &QAction::triggered, this, [this] { Choose(FColor, false); });
    connect(FMore, &QAction::triggered, this, [this] { ChooseInDialog(); });
    connect(FPick, &QAction::triggered, this, [this] { emit pickRequested(); });
    connect(FPickScreen, &QAction::triggered, this, [this] {
        // If the screen picker yields no colour, nothing is chosen and nothing is emitted.
        if (const auto colour = TScreenColorPicker::PickFromScreen(this)) Choose(*colour, true);
    });
    // Draws the starting swatch: colour 0, on.
    UpdateSwatch();
}

void TColorButton::SetColor(TColor color, bool on)
{
    // Only the low 24 bits are kept, so any high byte of the argument is dropped.
    FColor = color & 0xFFFFFF;
    FOn = on;
    UpdateSwatch();
}

void TColorButton::SetNoneAllowed(bool allowed) { FNone->setVisible(allowed); }

void TColorButton::SetPickAllowed(bool allowed) { FPick->setVisible(allowed); }

void TColorButton::SetTexts(const QString& hint, const QString& none, const QString& more,
                            const QString& pick)
{
    setToolTip(hint);
    FNone->setText(none);
    FMore->setText(more);
    FPick->setText(pick);
    // The screen-pick text comes from the language table, not from a parameter, so it is refreshed
    // on every SetTexts call.
    FPickScreen->setText(LangText(Txt::PickFromScreen));
}

void TColorButton::TakePickedColor(TColor color) { Choose(color, true); }

void TColorButton::Choose(TColor color, bool on)
{
    SetColor(color, on);
    // Emits the stored, masked colour, not the raw argument.
    emit colorChosen(FColor, FOn);
}

void TColorButton::ChooseInDialog()
{
    LoadCustomColors();
    // Loading before the dialog and saving after it keeps edits to the custom colours even when
    // the dialog is cancelled.
    const QColor chosen = QColorDialog::getColor(QColor(Color32FromColor(FColor)), window());
    SaveCustomColors();
    // getColor returns an invalid colour on cancel, and then nothing is chosen.
    if (chosen.isValid()) Choose(ColorFromColor32(chosen.rgb()), true);
}

void TColorButton::UpdateSwatch()
{
    const QSize size = iconSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The box is one pixel smaller than the icon so the frame drawn around it stays inside the
    // pixmap.
    const QRect box(0, 0, size.width() - 1, size.height() - 1);
    if (FOn) {
        p.fillRect(box, QColor(Color32FromColor(FColor)));
    } else {
        // No colour: white crossed out in red.
        p.fillRect(box, Qt::white);
        // Antialiasing is used only for the red diagonal. It is switched off again before the
        // frame so the border stays crisp.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.5));
        p.drawLine(box.bottomLeft(), box.topRight());
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawRect(box);
    // Painting is ended before the pixmap becomes the icon.
    p.end();
    setIcon(QIcon(pixmap));
}
