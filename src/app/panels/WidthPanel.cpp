/*
 * Shows outline widths five at a time on pages turned by arrow buttons. FWidth is the chosen width
 * and FPage the page on view, and paging can make them differ. UpdateButtons redraws all five
 * buttons from those two values and runs after every change. A click computes the width from the
 * page and the button index, redraws and emits widthChosen. SetWidth jumps to the width's page
 * without emitting anything.
 */
#include "app/panels/WidthPanel.h"

#include "app/WindowServices.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using namespace ToolPropertyCells;

namespace {

constexpr int kPerPage = 5;
// Width w sits on page (w-1)/5, so widths 1 to 5 are on page 0. This is the page that holds
// kMaxOutWidth.
constexpr int kLastPage = (kMaxOutWidth - 1) / kPerPage;

// A line of the width, for the first two pages (thicker lines no longer fit a button).
QIcon LineIcon(int width)
{
    QPixmap pixmap(44, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Centres the line in the 16-pixel height: width 6 gives top 5.
    const int top = (16 - width) / 2;
    p.fillRect(QRect(2, top, 40, width), QColor(0x30, 0x30, 0x30));
    return QIcon(pixmap);
}

QToolButton* PageButton(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFixedWidth(18);
    return button;
}

} // namespace

TWidthPanel::TWidthPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlWidth"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (int i = 0; i < kPerPage; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("sbWidth%1").arg(i + 1));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(44, 16));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setProperty("tag", i + 1);
        column->addWidget(button);
        FButtons[std::size_t(i)] = button;
        connect(button, &QToolButton::clicked, this, [this, i] {
            // Page 2, button index 1 gives width 2*5+1+1 = 12.
            FWidth = FPage * kPerPage + i + 1;
            UpdateButtons();
            emit widthChosen(FWidth);
        });
    }
    layout->addLayout(column, 1);
    auto* pages = new QVBoxLayout;
    pages->setSpacing(0);
    FPageUp = PageButton(this, "sbWidthPageUp", Qt::UpArrow);
    FPageDown = PageButton(this, "sbWidthPageDown", Qt::DownArrow);
    pages->addWidget(FPageUp);
    pages->addStretch(1);
    pages->addWidget(FPageDown);
    layout->addLayout(pages);
    connect(FPageUp, &QToolButton::clicked, this, [this] { ShowPage(FPage - 1); });
    connect(FPageDown, &QToolButton::clicked, this, [this] { ShowPage(FPage + 1); });
    UpdateButtons();
}

void TWidthPanel::SetWidth(int width)
{
    FWidth = std::clamp(width, kMinOutWidth, kMaxOutWidth);
    // Width 12 gives page 11/5 = 2, so the chosen button is on view.
    FPage = (FWidth - 1) / kPerPage;
    UpdateButtons();
}

void TWidthPanel::ShowPage(int page)
{
    // Clamped so the arrows cannot move past the first or last page. Paging leaves the chosen
    // width unchanged.
    FPage = std::clamp(page, 0, kLastPage);
    UpdateButtons();
}

void TWidthPanel::ApplyLanguage()
{
    FPageUp->setToolTip(LangText(Txt::ThinnerWidths));
    FPageDown->setToolTip(LangText(Txt::ThickerWidths));
}

void TWidthPanel::UpdateButtons()
{
    for (int i = 0; i < kPerPage; ++i) {
        QToolButton* button = FButtons[std::size_t(i)];
        const int width = FPage * kPerPage + i + 1;
        // A field width of 3 right-aligns the numbers, so width 7 shows as "  7 px".
        button->setText(QStringLiteral("%1 px").arg(width, 3));
        // Line icons appear only on pages 0 and 1, which hold widths 1 to 10. Later pages show
        // text only.
        button->setIcon(FPage <= 1 ? LineIcon(width) : QIcon());
        // When the current width is on another page, no button is down.
        button->setChecked(width == FWidth);
    }
    FPageUp->setEnabled(FPage > 0);
    FPageDown->setEnabled(FPage < kLastPage);
}
