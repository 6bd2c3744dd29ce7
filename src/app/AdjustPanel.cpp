/*
 * A panel of seven labelled sliders, a checkbox and a restore button that edits one TAdjustAmounts
 * set. Value steps while a slider handle is held go out through adjusting. Settled changes go out
 * through adjusted. Both signals carry the whole set, read back by Amounts. SetAmounts loads a set
 * without reporting it, by raising FPending around its writes. The heading, captions, option and
 * button start without text until ApplyLanguage fills them from section 8.
 */
#include "app/AdjustPanel.h"

#include "app/WindowServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <utility>

namespace {

// Language texts of the panel (section 8): heading, the seven captions, the option, restore.
constexpr int kHeadingText = 260;
// The seven captions take consecutive ids 261..267 in slider order, so row i reads
// kFirstCaptionText + i; the next id, 268, belongs to the option.
constexpr int kFirstCaptionText = 261;
constexpr int kLuminosityText = 268;
constexpr int kRestoreText = 269;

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

// Grid rows: heading at 0, sliders at 1..7 (AddRow puts row i at i + 1), the option at 8 and
// restore at 9. Row 10 stretches so everything stays at the top, and column 1, the sliders, takes
// the spare width.
TAdjustPanel::TAdjustPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlAdjust"));
    // The layout must be installed before the AddRow calls, which fetch it back through layout().
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setHorizontalSpacing(4);
    FHeading = new QLabel(this);
    layout->addWidget(FHeading, 0, 0, 1, 3);
    for (int i = 0; i < 7; ++i)
        AddRow(i, kRanges[std::size_t(i)].first, kRanges[std::size_t(i)].second);
    FLuminosity = new QCheckBox(this);
    FLuminosity->setObjectName(QStringLiteral("cbPreserveLuminosity"));
    FLuminosity->setChecked(true);
    FLuminosity->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(FLuminosity, 8, 0, 1, 3);
    FRestore = new QPushButton(this);
    FRestore->setObjectName(QStringLiteral("btnRestore"));
    FRestore->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FRestore, 9, 0, 1, 3);
    layout->setRowStretch(10, 1);
    layout->setColumnStretch(1, 1);

    // Toggling the option is a finished change at once, unless SetAmounts is the one toggling it.
    connect(FLuminosity, &QCheckBox::toggled, this, [this] {
        if (!FPending) Report(true);
    });
    // The panel only passes the click on; it does not reset its sliders itself.
    connect(FRestore, &QPushButton::clicked, this, &TAdjustPanel::restoreRequested);
}

// index selects both the FRows entry and grid row index + 1; the range comes from kRanges in the
// constructor.
void TAdjustPanel::AddRow(int index, int minimum, int maximum)
{
    auto* layout = static_cast<QGridLayout*>(this->layout());
    TSliderRow& row = FRows[std::size_t(index)];
    row.Caption = new QLabel(this);
    row.Slider = new QSlider(Qt::Horizontal, this);
    row.Slider->setObjectName(QStringLiteral("sliderAdjust%1").arg(index));
    row.Slider->setRange(minimum, maximum);
    row.Slider->setPageStep(10);
    // Keys belong to the picture (arrows move objects): a slider takes the focus only when
    // clicked.
    row.Slider->setFocusPolicy(Qt::ClickFocus);
    row.Value = new QLabel(QStringLiteral("0"), this);
    // Wide enough for the widest value text of the ranges, so the value column keeps its width
    // while a slider moves.
    row.Value->setMinimumWidth(row.Value->fontMetrics().horizontalAdvance(QStringLiteral("-180")));
    row.Value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(row.Caption, index + 1, 0);
    layout->addWidget(row.Slider, index + 1, 1);
    layout->addWidget(row.Value, index + 1, 2);

    QSlider* slider = row.Slider;
    QLabel* value = row.Value;
    // The value at press is kept so that the release can tell whether the drag changed anything.
    connect(slider, &QSlider::sliderPressed, this,
            [this, slider] { FPressedValue = slider->value(); });
    connect(slider, &QSlider::valueChanged, this, [this, slider, value](int v) {
        value->setText(QString::number(v));
        // While the handle is held each step is reported as adjusting; a change by keys, wheel or
        // a page click, with the handle not down, is reported as adjusted at once.
        if (!FPending) Report(!slider->isSliderDown());
    });
    connect(slider, &QSlider::sliderReleased, this, [this, slider] {
        // A drag ends with one adjusted only if the value differs from the press: pressed at 20,
        // dragged to 35 and back to 20 sends adjusting steps but no adjusted.
        if (!FPending && slider->value() != FPressedValue) Report(true);
    });
}

void TAdjustPanel::Report(bool finished)
{
    if (finished)
        emit adjusted(Amounts());
    else
        emit adjusting(Amounts());
}

void TAdjustPanel::SetAmounts(const TAdjustAmounts& a)
{
    // With FPending raised, every handler fired by the writes below skips Report, so a loaded set
    // is not echoed back as an edit; the value labels still update.
    FPending = true;
    // Same order as kRanges, FRows and Amounts; the three must stay in step.
    const std::array<int, 7> values{a.Brightness, a.Contrast,     a.Hue,        a.Saturation,
                                    a.BalanceRed, a.BalanceGreen, a.BalanceBlue};
    for (std::size_t i = 0; i < values.size(); ++i)
        FRows[i].Slider->setValue(values[i]);
    FLuminosity->setChecked(a.PreserveLuminosity);
    FPending = false;
}

TAdjustAmounts TAdjustPanel::Amounts() const
{
    const auto at = [this](int i) { return FRows[std::size_t(i)].Slider->value(); };
    return TAdjustAmounts{at(0), at(1), at(2), at(3),
                          at(4), at(5), at(6), FLuminosity->isChecked()};
}

void TAdjustPanel::ApplyLanguage()
{
    FHeading->setText(LangText(8, kHeadingText));
    for (int i = 0; i < 7; ++i)
        FRows[std::size_t(i)].Caption->setText(LangText(8, kFirstCaptionText + i));
    FLuminosity->setText(LangText(8, kLuminosityText));
    FRestore->setText(LangText(8, kRestoreText));
}
