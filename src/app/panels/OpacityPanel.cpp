/*
 * Wraps a slider and a percent label and turns slider events into two signals: opacityChanging
 * while the handle is held, opacityChanged for other steps and at release. FPending silences both
 * while SetOpacity moves the slider, and FPressedValue lets the release stay silent after a drag
 * that ended where it began.
 */
#include "app/panels/OpacityPanel.h"

#include "app/WindowServices.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

#include <cmath>

TOpacityPanel::TOpacityPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlOpacity"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("lblOpacityCaption"));
    FSlider = new QSlider(Qt::Horizontal, this);
    FSlider->setObjectName(QStringLiteral("sliderOpacity"));
    FSlider->setRange(0, ToolPropertyCells::kMaxOpacity);
    FSlider->setPageStep(16);
    // Keys belong to the picture (arrows move objects): the slider takes the focus only
    // when clicked.
    FSlider->setFocusPolicy(Qt::ClickFocus);
    FPercent = new QLabel(this);
    FPercent->setObjectName(QStringLiteral("lblOpacity"));
    // Sized for the widest text, so the slider does not shift as the percentage changes.
    FPercent->setMinimumWidth(FPercent->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    FPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(FCaption);
    layout->addWidget(FSlider, 1);
    layout->addWidget(FPercent);

    connect(FSlider, &QSlider::sliderPressed, this, [this] { FPressedValue = FSlider->value(); });
    connect(FSlider, &QSlider::valueChanged, this, [this](int value) {
        ShowPercent();
        if (FPending) return;
        // isSliderDown is true only while the handle is being dragged.
        if (FSlider->isSliderDown())
            emit opacityChanging(value);
        else
            emit opacityChanged(value);
    });
    connect(FSlider, &QSlider::sliderReleased, this, [this] {
        // A drag that ends on its starting value sends no finished change, even after its
        // opacityChanging steps.
        if (!FPending && FSlider->value() != FPressedValue) emit opacityChanged(FSlider->value());
    });
    ShowPercent();
}

void TOpacityPanel::SetOpacity(int opacity)
{
    FPending = true;
    FSlider->setValue(opacity);
    FPending = false;
    ShowPercent();
}

int TOpacityPanel::Opacity() const { return FSlider->value(); }

void TOpacityPanel::ApplyLanguage() { FCaption->setText(LangText(Txt::CmdOpacity)); }

void TOpacityPanel::ShowPercent()
{
    // Always relative to 255: 128 gives 50.2, shown as 50%.
    const int percent = int(std::lround(FSlider->value() / 255.0 * 100));
    FPercent->setText(QStringLiteral("%1%").arg(percent));
}
