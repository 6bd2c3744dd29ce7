/*
 * Builds a grid of seven captioned sliders, a preserve-luminosity box and a restore button, and
 * turns their state into TAdjustAmounts. A slider's valueChanging emits adjusting and its
 * valueChosen emits adjusted; both carry the full set read back by Amounts. The box emits adjusted
 * too, except while SetAmounts fills the controls. No text is set at construction, so headings,
 * captions and button texts stay empty until ApplyLanguage runs.
 */
#include "app/panels/AdjustPanel.h"

#include "app/WindowServices.h"
#include "app/panels/ValueSlider.h"
#include "lang/Texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <utility>

namespace {

// The sliders' captions, in their order.
constexpr TLangId kCaptionTexts[] = {Txt::Brightness, Txt::Contrast, Txt::Hue,
                                     Txt::Saturation, Txt::CyanRed,  Txt::MagentaGreen,
                                     Txt::YellowBlue};

// Panel ranges, in the sliders' order.
constexpr std::array<std::pair<int, int>, 7> kRanges{{
    {-100, 100}, // brightness
    {-100, 100}, // contrast
    {-180, 180}, // hue
    {-150, 150}, // saturation
    {-100, 100}, // cyan-red
    {-100, 100}, // magenta-green
    {-100, 100}, // yellow-blue
}};

} // namespace

TAdjustPanel::TAdjustPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlAdjust"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setHorizontalSpacing(4);
    FHeading = new QLabel(this);
    layout->addWidget(FHeading, 0, 0, 1, 2);
    // The index i ties together a caption, a range and a slider. For example, i = 2 is hue with
    // the range -180 to 180. SetAmounts and Amounts rely on this same order.
    for (std::size_t i = 0; i < FSliders.size(); ++i) {
        FCaptions[i] = new QLabel(this);
        // The object names run from sliderAdjust0 to sliderAdjust6.
        const QByteArray name = "sliderAdjust" + QByteArray::number(qsizetype(i));
        auto* slider = new TValueSlider(name.constData(), kRanges[i].first, kRanges[i].second,
                                        QString(), this);
        // Keys belong to the picture (arrows move objects): a slider takes the focus only when
        // clicked.
        slider->Slider()->setFocusPolicy(Qt::ClickFocus);
        FSliders[i] = slider;
        layout->addWidget(FCaptions[i], int(i) + 1, 0);
        layout->addWidget(slider, int(i) + 1, 1);
        connect(slider, &TValueSlider::valueChanging, this, [this] { emit adjusting(Amounts()); });
        connect(slider, &TValueSlider::valueChosen, this, [this] { emit adjusted(Amounts()); });
    }
    FLuminosity = new QCheckBox(this);
    FLuminosity->setObjectName(QStringLiteral("cbPreserveLuminosity"));
    // Starts checked.
    FLuminosity->setChecked(true);
    FLuminosity->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(FLuminosity, 8, 0, 1, 2);
    FRestore = new QPushButton(this);
    FRestore->setObjectName(QStringLiteral("btnRestore"));
    // The restore button never takes focus, not even when clicked.
    FRestore->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FRestore, 9, 0, 1, 2);
    // The empty row after the button takes the spare height, and column 1 gives the sliders the
    // spare width.
    layout->setRowStretch(10, 1);
    layout->setColumnStretch(1, 1);

    // SetAmounts changes the box and so emits toggled; FPending keeps that code change from being
    // announced as adjusted.
    connect(FLuminosity, &QCheckBox::toggled, this, [this] {
        if (!FPending) emit adjusted(Amounts());
    });
    connect(FRestore, &QPushButton::clicked, this, &TAdjustPanel::restoreRequested);
}

// The index is not checked and must lie from 0 to 6.
QSlider* TAdjustPanel::Slider(int index) const { return FSliders[std::size_t(index)]->Slider(); }

void TAdjustPanel::SetAmounts(const TAdjustAmounts& a)
{
    FPending = true;
    // The three balance fields fill the cyan-red, magenta-green and yellow-blue sliders, in that
    // order.
    const std::array<int, 7> values{a.Brightness, a.Contrast,     a.Hue,        a.Saturation,
                                    a.BalanceRed, a.BalanceGreen, a.BalanceBlue};
    for (std::size_t i = 0; i < values.size(); ++i)
        FSliders[i]->SetValue(values[i]);
    FLuminosity->setChecked(a.PreserveLuminosity);
    FPending = false;
}

TAdjustAmounts TAdjustPanel::Amounts() const
{
    const auto at = [this](int i) { return FSliders[std::size_t(i)]->Value(); };
    // The values are listed by slider position in the same order SetAmounts reads them, with the
    // box last.
    return TAdjustAmounts{at(0), at(1), at(2), at(3),
                          at(4), at(5), at(6), FLuminosity->isChecked()};
}

void TAdjustPanel::ApplyLanguage()
{
    FHeading->setText(LangText(Txt::Adjust));
    for (std::size_t i = 0; i < std::size(kCaptionTexts); ++i)
        FCaptions[i]->setText(LangText(kCaptionTexts[i]));
    FLuminosity->setText(LangText(Txt::PreserveLuminosity));
    FRestore->setText(LangText(Txt::RestoreOriginal));
    // Sets the tooltip again in the new language and keeps the button's current enabled state.
    SetRestoreEnabled(FRestore->isEnabled());
}

void TAdjustPanel::SetRestoreEnabled(bool enabled)
{
    FRestore->setEnabled(enabled);
    // The reason appears only while the button is disabled; an enabled button has no tooltip.
    FRestore->setToolTip(enabled ? QString() : LangText(Txt::OriginalGoneAfterCrop));
}
