/*
 * Two layouts of a range control: a caption above a slider and a number box, or a slider with a
 * value label. The slider and the box mirror each other with the partner's signals blocked, so
 * only the control that changed announces. SetValue and SetRange raise FPending, so changes made
 * in code update the display without any signal. ConnectSlider wires the slider logic that both
 * forms share.
 */
#include "app/panels/ValueSlider.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

TValueSlider::TValueSlider(const char* name, int minimum, int maximum, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name) + QStringLiteral("Panel"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(1);
    FCaption = new QLabel(this);
    FSlider = new QSlider(Qt::Horizontal, this);
    FSlider->setObjectName(QLatin1String(name) + QStringLiteral("Slider"));
    FSlider->setRange(minimum, maximum);
    // The page step is a tenth of the range and at least 1. A range of 0..5 gives 0, which is
    // raised to 1; a range of 0..100 gives 10.
    FSlider->setPageStep(std::max((maximum - minimum) / 10, 1));
    // Keys belong to the picture (arrows move objects) until the slider is clicked.
    FSlider->setFocusPolicy(Qt::ClickFocus);
    FBox = new QSpinBox(this);
    FBox->setObjectName(QLatin1String(name));
    FBox->setRange(minimum, maximum);
    // Without keyboard tracking, the box reports a value only on Enter or when it loses focus, so
    // typing 25 is not announced as 2 first.
    FBox->setKeyboardTracking(false);
    layout->addWidget(FCaption, 0, 0, 1, 2);
    layout->addWidget(FSlider, 1, 0);
    layout->addWidget(FBox, 1, 1);
    layout->setColumnStretch(0, 1);

    ConnectSlider();
    connect(FBox, &QSpinBox::valueChanged, this, [this](int value) {
        {
            // Blocked so that the slider's own handler neither writes back to the box nor
            // announces a second time.
            const QSignalBlocker quiet(FSlider);
            FSlider->setValue(value);
        }
        if (!FPending) emit valueChosen(value);
    });
}

TValueSlider::TValueSlider(const char* name, int minimum, int maximum, const QString& suffix,
                           QWidget* parent)
    : QWidget(parent), FSuffix(suffix)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    FSlider = new QSlider(Qt::Horizontal, this);
    FSlider->setObjectName(QLatin1String(name));
    FSlider->setRange(minimum, maximum);
    FValueLabel = new QLabel(QString::number(FSlider->value()) + suffix, this);
    const QFontMetrics metrics = FValueLabel->fontMetrics();
    // The label is sized for the wider of the minimum and maximum texts, for example -100 against
    // 50, so the layout does not shift as the value changes.
    FValueLabel->setMinimumWidth(
        std::max(metrics.horizontalAdvance(QString::number(minimum) + suffix),
                 metrics.horizontalAdvance(QString::number(maximum) + suffix)));
    FValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(FSlider, 1);
    layout->addWidget(FValueLabel);
    ConnectSlider();
}

void TValueSlider::ConnectSlider()
{
    // The value at press is kept so that the release announces only when the drag actually moved
    // it.
    connect(FSlider, &QSlider::sliderPressed, this, [this] { FPressedValue = FSlider->value(); });
    connect(FSlider, &QSlider::valueChanged, this, [this](int value) {
        if (FBox) {
            const QSignalBlocker quiet(FBox);
            FBox->setValue(value);
        }
        if (FValueLabel) FValueLabel->setText(QString::number(value) + FSuffix);
        if (FPending) return;
        // During a drag, every step is only valueChanging. Keys, the wheel and page clicks change
        // the value with the slider not down, so they are announced as chosen at once.
        if (FSlider->isSliderDown())
            emit valueChanging(value);
        else
            emit valueChosen(value);
    });
    connect(FSlider, &QSlider::sliderReleased, this, [this] {
        if (!FPending && FSlider->value() != FPressedValue) emit valueChosen(FSlider->value());
    });
}

void TValueSlider::SetValue(int value)
{
    // The slider's signals fire synchronously inside setValue, so the flag must stay up across
    // both calls. Both controls clamp the value into their range.
    FPending = true;
    FSlider->setValue(value);
    if (FBox) FBox->setValue(value);
    FPending = false;
}

int TValueSlider::Value() const { return FSlider->value(); }

void TValueSlider::SetCaption(const QString& text)
{
    if (FCaption) FCaption->setText(text);
}

void TValueSlider::SetRange(int minimum, int maximum)
{
    // setRange can clamp the current value and emit valueChanged; the flag keeps that change
    // silent.
    FPending = true;
    FSlider->setRange(minimum, maximum);
    FSlider->setPageStep(std::max((maximum - minimum) / 10, 1));
    if (FBox) FBox->setRange(minimum, maximum);
    FPending = false;
}
