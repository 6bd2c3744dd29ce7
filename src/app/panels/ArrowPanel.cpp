/*
 * Builds two rows of checkable icon buttons: three arrow heads and four line types. A button's
 * index is used as its value three ways. It is the property value drawn in its icon, the tag
 * emitted when it is clicked, and the position SetValues checks. The icons are drawn once at
 * construction; the tooltips come only from ApplyLanguage. Only the arrow row and its caption are
 * ever hidden, so the panel keeps a pointer to that row and not to the line row.
 */
#include "app/panels/ArrowPanel.h"

#include "app/WindowServices.h"
#include "app/panels/StylePreview.h"
#include "engine/DefaultShapeTables.h"
#include "lang/Texts.h"
#include "shapes/ImgShape.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int kIconWidth = 40;
constexpr int kIconHeight = 24;

// A line object of the built-in look with one property changed, drawn by the object itself:
// heads on an arrow, line types on a plain line.
QIcon LineIcon(const char* property, int value)
{
    // Only the "ArrowType" property gives an arrow; any other property draws a plain line.
    const bool heads = QLatin1String(property) == QLatin1String("ArrowType");
    const TShapeType kind = heads ? shArrow : shLine;
    TBitmap32 bitmap(kIconWidth, kIconHeight, 0);
    // The object is laid out in the bitmap inset by 4 pixels, from (4, 4) to (36, 20).
    auto shape = MakePreviewShape(kind, DefaultPropertyCells(kind), nullptr, 0, bitmap,
                                  {4, 4, kIconWidth - 4, kIconHeight - 4});
    // When no preview object can be made, the button gets an empty icon.
    if (!shape) return {};
    shape->SetColor(0x303030);
    shape->SetFillColor(0x303030);
    // Arrows are drawn with a thicker line than plain lines.
    shape->SetOutWidth(heads ? 3 : 2);
    shape->SetKindProperty(QLatin1String(property), value);
    shape->StartDraw(0xFFFFFF);
    // copy gives the icon its own pixels, so it does not depend on bitmap, which is destroyed on
    // return.
    return QIcon(QPixmap::fromImage(bitmap.AsQImage().copy()));
}

// N comes from the array's size. Because the row's QButtonGroup is exclusive, at most one button
// in a row can be checked by a click.
template <std::size_t N>
QWidget* ButtonRow(QWidget* parent, std::array<QToolButton*, N>& buttons, const char* prefix,
                   const char* property)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* group = new QButtonGroup(row);
    for (std::size_t i = 0; i < N; ++i) {
        auto* button = new QToolButton(row);
        // The object names are the prefix plus the index, for example sbArrow0 to sbArrow2.
        button->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(LineIcon(property, int(i)));
        button->setIconSize(QSize(kIconWidth, kIconHeight));
        // The click handlers in the constructor read this tag back as the value to emit.
        button->setProperty("tag", int(i));
        group->addButton(button, int(i));
        layout->addWidget(button);
        buttons[i] = button;
    }
    layout->addStretch(1);
    return row;
}

} // namespace

TArrowPanel::TArrowPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPropArrow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FArrowCaption = new QLabel(this);
    FArrowRow = ButtonRow(this, FArrowButtons, "sbArrow", "ArrowType");
    FLineCaption = new QLabel(this);
    QWidget* lineRow = ButtonRow(this, FLineButtons, "sbLineType", "LineType");
    layout->addWidget(FArrowCaption);
    layout->addWidget(FArrowRow);
    layout->addWidget(FLineCaption);
    layout->addWidget(lineRow);
    for (QToolButton* button : FArrowButtons)
        connect(button, &QToolButton::clicked, this,
                [this, button] { emit arrowTypeChosen(button->property("tag").toInt()); });
    for (QToolButton* button : FLineButtons)
        connect(button, &QToolButton::clicked, this,
                [this, button] { emit lineTypeChosen(button->property("tag").toInt()); });
}

// setChecked does not emit clicked, so showing the values sends no arrowTypeChosen or
// lineTypeChosen.
void TArrowPanel::SetValues(bool arrow, int arrowType, int lineType)
{
    FArrowCaption->setVisible(arrow);
    FArrowRow->setVisible(arrow);
    for (std::size_t i = 0; i < FArrowButtons.size(); ++i)
        FArrowButtons[i]->setChecked(int(i) == arrowType);
    for (std::size_t i = 0; i < FLineButtons.size(); ++i)
        FLineButtons[i]->setChecked(int(i) == lineType);
}

void TArrowPanel::ApplyLanguage()
{
    FArrowCaption->setText(LangText(Txt::ArrowHeads));
    FLineCaption->setText(LangText(Txt::LineType));
    static constexpr TLangId kArrowTexts[] = {Txt::SolidHead, Txt::NotchedHead, Txt::OpenHead};
    static constexpr TLangId kLineTexts[] = {Txt::Straight, Txt::Curve, Txt::Connector,
                                             Txt::BentLine};
    // Keeps the tooltip tables and the button arrays the same length, so the loops below cannot
    // read past either.
    static_assert(std::size(kArrowTexts) == std::tuple_size_v<decltype(FArrowButtons)>);
    static_assert(std::size(kLineTexts) == std::tuple_size_v<decltype(FLineButtons)>);
    for (std::size_t i = 0; i < FArrowButtons.size(); ++i)
        FArrowButtons[i]->setToolTip(LangText(kArrowTexts[i]));
    for (std::size_t i = 0; i < FLineButtons.size(); ++i)
        FLineButtons[i]->setToolTip(LangText(kLineTexts[i]));
}
