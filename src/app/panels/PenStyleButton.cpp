/*
 * Builds the outline-style button: its menu has one checkable item per pen style, each with an
 * icon drawing a short line in that style's dash pattern, and the button shows the current style's
 * icon. Choosing an item shows that style, checks only its item and emits penStyleChosen.
 * SetPenStyle does the same showing without the signal, so the property panels can load a value
 * without it coming back as a user change.
 */
#include "app/panels/PenStyleButton.h"

#include "app/WindowServices.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace {

// The dash patterns the objects draw with, in pen widths.
QVector<qreal> DashesOf(int style)
{
    // The numbers are dash and gap lengths in multiples of the pen width, so {3, 1} at the icon's
    // width of 2 draws 6-pixel dashes with 2-pixel gaps; style 0 and any unlisted index get no
    // pattern and draw solid.
    switch (style) {
    case 1:
        return {3, 1};
    case 2:
        return {1, 1};
    case 3:
        return {3, 1, 1, 1};
    case 4:
        return {3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

QIcon PenStyleIcon(int style)
{
    QPixmap pixmap(60, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Flat caps keep each dash at its pattern length; Qt's default square caps would stretch every
    // dash into its gap.
    QPen pen(QColor(0x30, 0x30, 0x30), 2, Qt::SolidLine, Qt::FlatCap);
    if (style > 0) pen.setDashPattern(DashesOf(style));
    p.setPen(pen);
    p.drawLine(2, 6, 58, 6);
    return QIcon(pixmap);
}

} // namespace

TPenStyleButton::TPenStyleButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("btnPenStyle"));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(60, 12));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmPenStyle"));
    for (int style = 0; style < ToolPropertyCells::kPenStyleCount; ++style) {
        QAction* item = menu->addAction(PenStyleIcon(style), QString());
        item->setObjectName(QStringLiteral("muPenStyle%1").arg(style));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, style] {
            SetPenStyle(style);
            emit penStyleChosen(style);
        });
    }
    setMenu(menu);
    SetPenStyle(0);
}

void TPenStyleButton::SetPenStyle(int style)
{
    // An out-of-range style is clamped rather than refused, so -3 shows as style 0.
    FStyle = std::clamp(style, 0, ToolPropertyCells::kPenStyleCount - 1);
    setIcon(PenStyleIcon(FStyle));
    // The constructor added the items in style order, so the item at position i is style i.
    const QList<QAction*> items = menu()->actions();
    for (int i = 0; i < int(items.size()); ++i)
        items[i]->setChecked(i == FStyle);
}

void TPenStyleButton::ApplyLanguage() { setToolTip(LangText(Txt::CmdOutlineStyle)); }
