/*
 * Shows the gradient tool's settings and writes each choice straight back: the mode buttons and
 * the menu go to the gradient table through SetGradientMode and SetCurrentGradient, and the colour
 * buttons go to the config cells. ShowGradient redraws the list button's preview after every
 * change that can alter it, and uses the opacity that Load reads, so Load runs before the preview
 * can show the tool's opacity. The menu is rebuilt each time it opens, so it lists the table as it
 * stands, with names in the current language.
 */
#include "app/panels/GradientPanel.h"

#include "app/Chequerboard.h"
#include "app/GradientEditor.h"
#include "app/GradientTable.h"
#include "app/WindowServices.h"
#include "app/panels/ColorButton.h"
#include "datatable/DataTable.h"
#include "dialogs/DialogExec.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/ImgSelection.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

// Size of the preview on the list button; Preview reads the icon back at this same size.
constexpr QSize kPreviewSize(150, 22);
// Width and height of each square menu thumbnail.
constexpr int kThumb = 24;
// The modes offered, in the order of their buttons.
constexpr int kOfferedModes[] = {0, 1, 3, 4};

// A gradient row drawn along mode (horizontal or forward diagonal) over the chequerboard.
QImage GradientPicture(const TRow& row, QSize size, int mode, int opacity)
{
    // The chequerboard goes under the gradient so that translucent stops show through to it.
    TBitmap32 bitmap(size.width(), size.height());
    DrawChequerboard(bitmap, QRect(QPoint(0, 0), size), 4);
    PaintLinearGradient(bitmap, QRect(QPoint(0, 0), size),
                        GradientStops(row, GradientForeColor(), GradientBackColor(), opacity),
                        mode);
    // copy() gives the image its own pixels, so it no longer depends on bitmap, which is destroyed
    // on return.
    QImage image = bitmap.AsQImage().copy();
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // With a 1-pixel pen drawRect covers one pixel past the given size, so the outline is drawn
    // one short: for 150 by 22 it runs from (0,0) to (149,21), the image's last column and row.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return image;
}

// The mode's button picture: how the colour runs from the press point.
QIcon ModeIcon(int mode)
{
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 2, 18, 18);
    const QColor dark(0x30, 0x30, 0x30), light(0xF0, 0xF0, 0xF0);
    // g points at one of the two local gradients below, which both live to the end of the
    // function; every branch of the switch sets it.
    QGradient* g = nullptr;
    QLinearGradient linear(box.left(), 0, box.right(), 0);
    // Radius 9 is half the 18-pixel box, so the radial fill ends at the box's sides.
    QRadialGradient radial(box.center(), 9);
    switch (mode) {
    case 0:
        linear.setColorAt(0, dark);
        linear.setColorAt(1, light);
        g = &linear;
        break;
    case 3:
        linear.setColorAt(0, light);
        linear.setColorAt(0.5, dark);
        linear.setColorAt(1, light);
        g = &linear;
        break;
    // Modes 1 and 4 share the radial fill; mode 4 differs only in the shape drawn below.
    default:
        radial.setColorAt(0, dark);
        radial.setColorAt(1, light);
        g = &radial;
        break;
    }
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.setBrush(*g);
    if (mode == 4) {
        // The square gradient's square stands on a corner, towards the release point.
        QPolygonF diamond{QPointF(11, 1), QPointF(21, 11), QPointF(11, 21), QPointF(1, 11)};
        p.drawPolygon(diamond);
    } else {
        p.drawRect(box);
    }
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

TGradientPanel::TGradientPanel(TDataTable& gradientDT, QWidget* parent)
    : TToolSettingsPanel(parent), FGradientDT(gradientDT)
{
    setObjectName(QStringLiteral("pnlPropGradient"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(3);

    FList = new QToolButton(this);
    FList->setObjectName(QStringLiteral("sbGradientList"));
    FList->setIconSize(kPreviewSize);
    // The preview opens the gradient editor; its arrow, the list of gradients.
    FList->setPopupMode(QToolButton::MenuButtonPopup);
    FList->setAutoRaise(true);
    FMenu = new QMenu(FList);
    FMenu->setObjectName(QStringLiteral("pnlGradientList"));
    FList->setMenu(FMenu);
    // Rebuilt on aboutToShow, so the entries match the table and the language at the moment of
    // opening, not at construction.
    connect(FMenu, &QMenu::aboutToShow, this, [this] { BuildMenu(); });
    connect(FList, &QToolButton::clicked, this, [this] { EditGradients(); });
    layout->addWidget(FList, 0, 0, 1, 2);

    FModeCaption = new QLabel(this);
    layout->addWidget(FModeCaption, 1, 0, 1, 2);
    auto* modes = new QWidget(this);
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->setSpacing(2);
    // QButtonGroup is exclusive by default, so pressing one mode button releases the others; each
    // button's id is its mode.
    auto* group = new QButtonGroup(this);
    for (int mode : kOfferedModes) {
        auto* button = new QToolButton(modes);
        button->setObjectName(QStringLiteral("sbGradientMode%1").arg(mode));
        button->setIcon(ModeIcon(mode));
        button->setIconSize(QSize(22, 22));
        button->setCheckable(true);
        button->setAutoRaise(true);
        group->addButton(button, mode);
        modeLayout->addWidget(button);
        // FModes is indexed by mode, so slot 2 stays null; Load, ApplyLanguage and ModeButton skip
        // it or return null for it.
        FModes[std::size_t(mode)] = button;
        // The click only writes the mode into the table; the preview is always drawn horizontally,
        // so it is not redrawn here.
        connect(button, &QToolButton::clicked, this,
                [this, mode] { SetGradientMode(FGradientDT, mode); });
    }
    modeLayout->addStretch(1);
    layout->addWidget(modes, 2, 0, 1, 2);

    FForeCaption = new QLabel(this);
    FForeColor = new TColorButton("clGradientForeColor", this);
    FBackCaption = new QLabel(this);
    FBackColor = new TColorButton("clGradientBackColor", this);
    FForeColor->SetNoneAllowed(false);
    FBackColor->SetNoneAllowed(false);
    layout->addWidget(FForeCaption, 3, 0);
    layout->addWidget(FForeColor, 3, 1, Qt::AlignLeft);
    layout->addWidget(FBackCaption, 4, 0);
    layout->addWidget(FBackColor, 4, 1, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    for (auto [button, cell] : {std::pair{FForeColor, ConfigCells::GradientForeColor},
                                std::pair{FBackColor, ConfigCells::GradientBackColor}}) {
        // The colour is stored as its number in text form and the bool argument is ignored; the
        // preview is redrawn because its stops may use the foreground or background colour.
        connect(button, &TColorButton::colorChosen, this, [this, cell](TColor color, bool) {
            SetConfigText(cell, QString::number(color));
            ShowGradient();
        });
    }
}

bool TGradientPanel::AppliesTo(TShapeType kind, int styleId) const
{
    return kind == shSelection && styleId == skGradient;
}

void TGradientPanel::Load(const TPanelValues& values)
{
    // Clamped to 0..255 so the preview's stops get an opacity in range whatever the cell holds.
    FOpacity = std::clamp(values.CellInt(ToolPropertyCells::cellOpacity, 255), 0, 255);
    const int mode = GradientMode(FGradientDT);
    // Checks the button matching the table's mode and clears every other one.
    for (std::size_t m = 0; m < FModes.size(); ++m)
        if (FModes[m]) FModes[m]->setChecked(int(m) == mode);
    FForeColor->SetColor(GradientForeColor(), true);
    FBackColor->SetColor(GradientBackColor(), true);
    ShowGradient();
}

void TGradientPanel::ApplyLanguage()
{
    FModeCaption->setText(LangText(Txt::GradientKind));
    // By gradient mode; mode 2 has no button.
    static constexpr TLangId kModeTexts[] = {
        Txt::Linear, Txt::Radial, {}, Txt::Reflected, Txt::Square};
    // Keeps the text table and FModes the same length, so kModeTexts[m] exists for every slot; its
    // empty entry at 2 is never read because FModes[2] is null.
    static_assert(std::size(kModeTexts) == std::tuple_size_v<decltype(FModes)>);
    for (std::size_t m = 0; m < FModes.size(); ++m)
        if (FModes[m]) FModes[m]->setToolTip(LangText(kModeTexts[m]));
    FForeCaption->setText(LangText(Txt::ForegroundColour));
    FBackCaption->setText(LangText(Txt::BackgroundColour));
    FForeColor->SetTexts(LangText(Txt::ForegroundColour), QString(), LangText(Txt::MoreColours),
                         LangText(Txt::PickFromPicture));
    FBackColor->SetTexts(LangText(Txt::BackgroundColour), QString(), LangText(Txt::MoreColours),
                         LangText(Txt::PickFromPicture));
    ShowGradient();
}

QList<TColorButton*> TGradientPanel::ColorButtons() const { return {FForeColor, FBackColor}; }

QToolButton* TGradientPanel::ModeButton(int mode) const
{
    // Null for modes outside 0..4 and for mode 2, which has no button.
    return mode >= 0 && mode < int(FModes.size()) ? FModes[std::size_t(mode)] : nullptr;
}

// Reads back the icon ShowGradient set, so the result is a null image until a preview has been
// drawn.
QImage TGradientPanel::Preview() const { return FList->icon().pixmap(kPreviewSize).toImage(); }

void TGradientPanel::ShowGradient()
{
    // With an empty table nothing is drawn and the button keeps its previous icon and tooltip.
    if (FGradientDT.ItemCount() == 0) return;
    // Relies on CurrentGradient returning an index inside the table.
    const TRow& row = *FGradientDT.Items(CurrentGradient(FGradientDT));
    // Always horizontal, whatever mode is chosen, and at the opacity taken in Load.
    FList->setIcon(
        QIcon(QPixmap::fromImage(GradientPicture(row, kPreviewSize, lgmHorizontal, FOpacity))));
    FList->setToolTip(GradientName(row, CurrentLangIndex()));
}

void TGradientPanel::EditGradients()
{
    TfrmGradientEditor editor(FGradientDT, window());
    ExecDialog(editor);
    // Cancel keeps what the editor added and deleted, and the gradient chosen (its neighbour
    // when it was deleted): the preview shows the table either way.
    ShowGradient();
}

void TGradientPanel::BuildMenu()
{
    // clear() deletes the actions the menu owns, and with them their connections, before the new
    // entries are added.
    FMenu->clear();
    const int current = CurrentGradient(FGradientDT);
    for (int i = 0; i < FGradientDT.ItemCount(); ++i) {
        const TRow& row = *FGradientDT.Items(i);
        // Menu thumbnails are square, diagonal and fully opaque, unlike the preview, which follows
        // the tool's opacity.
        QAction* action =
            FMenu->addAction(QIcon(QPixmap::fromImage(GradientPicture(row, QSize(kThumb, kThumb),
                                                                      lgmForwardDiagonal, 255))),
                             GradientName(row, CurrentLangIndex()));
        action->setObjectName(QStringLiteral("gradient%1").arg(i));
        action->setCheckable(true);
        // Only the current gradient's entry is checked; the actions share no group, so the check
        // is just a marker.
        action->setChecked(i == current);
        // i is captured by value so each entry selects its own row; the preview is then redrawn
        // for the new choice.
        connect(action, &QAction::triggered, this, [this, i] {
            SetCurrentGradient(FGradientDT, i);
            ShowGradient();
        });
    }
}
