/*
 * A floating frame of stacked rows built by AddPart: brush or eraser, size, second value, colour,
 * pen style and swatches. ShowFor fits the slider ranges and values to a TMagicTool and shows only
 * the rows that tool uses. It sets FPending for its whole run, so the brush/eraser toggle, the
 * colour button and the style buttons stay silent while it changes them. User actions leave as the
 * panel's signals, and the getters read back the current choices.
 */
#include "app/panels/EffectBrushPanel.h"

#include "app/panels/ColorButton.h"
#include "app/panels/ValueSlider.h"
#include "app/tools/MagicTools.h"
#include "appcore/LangText.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

// The colourise swatches (TColor: blue in the high byte).
constexpr TColor kSwatches[] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00,
                                0xFFFF00, 0xFF0000, 0xFF00FF, 0x808080};

// A plain 16-pixel square of the colour, with no frame.
QIcon SwatchIcon(TColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(Color32FromColor(color)));
    return QIcon(pixmap);
}

// The highlighter's pens: round, square and the two slanted nibs.
QIcon PenIcon(int style)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x46, 0x55));
    p.translate(10, 10);
    switch (style) {
    case 0:
        p.drawEllipse(QPointF(0, 0), 6, 6);
        break;
    case 1:
        p.drawRect(QRectF(-6, -6, 12, 12));
        break;
    default:
        // Style 2 turns by +45 degrees; style 3, and any style above it, turns by -45 degrees.
        p.rotate(style == 2 ? 45 : -45);
        p.drawEllipse(QPointF(0, 0), 8, 3);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TEffectBrushPanel::TEffectBrushPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlDrawEffect"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);

    FBrushEraser = AddPart("pnlDrawEffectBrushEraser");
    // The group makes brush and eraser exclusive.
    auto* group = new QButtonGroup(this);
    // Each pair links the member to fill with the button's object name, so one loop builds both
    // FBrush and FEraser.
    for (auto [button, name] :
         {std::pair{&FBrush, "sbDrawEffectBrush"}, std::pair{&FEraser, "sbDrawEffectEraser"}}) {
        *button = new QToolButton(FBrushEraser);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setCheckable(true);
        (*button)->setAutoRaise(true);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        group->addButton(*button);
        FBrushEraser->layout()->addWidget(*button);
        connect(*button, &QToolButton::toggled, this, [this](bool on) {
            // Only the button turning on emits, so a switch reports once and not again for the
            // button turning off.
            if (on && !FPending) emit brushChanged();
        });
    }
    // This check happens inside the constructor, so no outside receiver can be connected to
    // brushChanged yet.
    FBrush->setChecked(true);

    FSizePart = AddPart("pnlDrawEffectBrushSize");
    // These starting bounds only hold until ShowFor sets the tool's own range.
    FSize = new TValueSlider("editDrawEffectBrushSize", 8, 200, FSizePart);
    FSizePart->layout()->addWidget(FSize);
    // The brush follows the size as it moves; the warping brushes are rebuilt at the end.
    connect(FSize, &TValueSlider::valueChanging, this, [this] { emit brushChanged(); });
    connect(FSize, &TValueSlider::valueChosen, this, [this] {
        emit brushChanged();
        emit sizeReleased();
    });

    FValuePart = AddPart("pnlDrawEffectValue1");
    FValue = new TValueSlider("editDrawEffectValue1", 0, 100, FValuePart);
    FValuePart->layout()->addWidget(FValue);
    connect(FValue, &TValueSlider::valueChosen, this, [this](int v) { emit valueChosen(v); });

    FColorPart = AddPart("pnlDrawEffectBrushColor");
    FColor = new TColorButton("cbDrawEffectBrushColor", FColorPart);
    // Both "none" and picking from the picture are hidden; the dialog and picking from the screen
    // remain.
    FColor->SetNoneAllowed(false);
    FColor->SetPickAllowed(false);
    FColorPart->layout()->addWidget(FColor);
    // The on flag is ignored because "none" is never offered here.
    connect(FColor, &TColorButton::colorChosen, this, [this](TColor color, bool) {
        if (!FPending) emit colorChosen(color);
    });

    FStylePart = AddPart("pnlDrawEffectBrushStyle");
    auto* styles = new QButtonGroup(this);
    // There are four buttons, one per FStyles slot. The index i is both the style number emitted
    // and the pen drawn by PenIcon(i).
    for (int i = 0; i < int(FStyles.size()); ++i) {
        auto* button = new QToolButton(FStylePart);
        button->setObjectName(QStringLiteral("sbDrawEffectHLStyle%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(PenIcon(i));
        styles->addButton(button);
        FStylePart->layout()->addWidget(button);
        FStyles[std::size_t(i)] = button;
        // Connected to clicked rather than toggled, so checking a button in code emits nothing,
        // while clicking the button already checked emits again.
        connect(button, &QToolButton::clicked, this, [this, i] {
            if (!FPending) emit styleChosen(i);
        });
    }

    FSwatchPart = AddPart("pnlDrawEffectColorizeColor");
    int at = 0;
    for (TColor color : kSwatches) {
        auto* button = new QToolButton(FSwatchPart);
        button->setObjectName(QStringLiteral("sbDrawEffectColorize%1").arg(at++));
        button->setAutoRaise(true);
        button->setIcon(SwatchIcon(color));
        FSwatchPart->layout()->addWidget(button);
        // The swatch updates the colour button silently and then emits once itself; swatches are
        // not checkable.
        connect(button, &QToolButton::clicked, this, [this, color] {
            FColor->SetColor(color, true);
            emit colorChosen(color);
        });
    }
    // The frame starts hidden. ShowFor sets which rows are visible but does not show the frame
    // itself.
    hide();
    ApplyLanguage();
}

// Each part is a horizontal row added to the frame's vertical layout, so the rows appear in the
// order they are created.
QWidget* TEffectBrushPanel::AddPart(const char* name)
{
    auto* part = new QWidget(this);
    part->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    this->layout()->addWidget(part);
    return part;
}

void TEffectBrushPanel::ShowFor(const TMagicTool& tool, const TEffectBrushValues& values)
{
    FPending = true;
    // Each layout starts again with the brush, not the eraser.
    FBrush->setChecked(true);
    FSize->SetRange(tool.SizeMin, tool.SizeMax);
    // The range is set before the value is clamped into it. For example, a stored size of 300 with
    // SizeMax 200 shows 200.
    FSize->SetValue(std::clamp(values.Size, tool.SizeMin, tool.SizeMax));
    // A negative Value.Row means the tool has no second value. The slider then keeps its old range
    // and value but stays hidden.
    const bool hasValue = tool.Value.Row >= 0;
    if (hasValue) {
        FValue->SetRange(tool.ValueMin, tool.ValueMax);
        FValue->SetValue(std::clamp(values.Value, tool.ValueMin, tool.ValueMax));
    }
    // The text id is kept so that ApplyLanguage can caption the value slider again later.
    FValueText = tool.ValueText;
    FColor->SetColor(values.Color, true);
    // The stored style is clamped to the four buttons: -1 becomes 0 and 7 becomes 3.
    FStyles[std::size_t(std::clamp(values.Style, 0, int(FStyles.size()) - 1))]->setChecked(true);
    FBrushEraser->setVisible(tool.Eraser);
    FSizePart->setVisible(true);
    FValuePart->setVisible(hasValue);
    FColorPart->setVisible(tool.Color.Row >= 0);
    // The pen styles show only for the highlighter, and the swatches only for colourise.
    FStylePart->setVisible(tool.Mode == emHighlighter);
    FSwatchPart->setVisible(tool.Mode == emColorize);
    // Gives the value slider the caption of the new tool's text id.
    ApplyLanguage();
    FPending = false;
    // Sizing follows the visibility changes, so the frame grows or shrinks to fit the rows now
    // shown.
    adjustSize();
}

int TEffectBrushPanel::BrushSize() const { return FSize->Value(); }
int TEffectBrushPanel::Value() const { return FValue->Value(); }
TColor TEffectBrushPanel::Color() const { return FColor->Color(); }
// isVisible is also false while the whole panel is hidden, so Erase is false then, as it is for
// tools without an eraser.
bool TEffectBrushPanel::Erase() const { return FBrushEraser->isVisible() && FEraser->isChecked(); }

void TEffectBrushPanel::ApplyLanguage()
{
    FBrush->setText(GetLangText(Txt::Brush));
    FEraser->setText(GetLangText(Txt::Eraser));
    FSize->SetCaption(GetLangText(Txt::Size));
    FValue->SetCaption(GetLangText(FValueText));
    // The "none" and "pick" texts are empty because both entries are hidden.
    FColor->SetTexts(GetLangText(Txt::BrushColour), QString(), GetLangText(Txt::MoreColours),
                     QString());
    FStylePart->setToolTip(GetLangText(Txt::PenStyle));
}
