/*
 * Builds the settings dialog of one effect from its table entry and keeps the engine's preview in
 * step with it. The constructor lays out one slider row per parameter, plus the temperature strip,
 * colour button, blend-mode box and option box where the entry calls for them. It then loads the
 * start values from remembered settings cells or the defaults. While FPending is set, change
 * handlers do nothing, so loading widgets never writes settings or recomputes. Every change ends
 * in Recompute, which sends the current values to the engine only while Preview is checked and the
 * engine's effect runs. A single-shot timer computes the first preview after the dialog opens.
 */
#include "app/EffectDialog.h"

#include "app/WindowServices.h"
#include "app/panels/ColorButton.h"
#include "app/panels/ValueSlider.h"
#include "engine/ImageDraw.h"
#include "imaging/BlendModes.h"
#include "lang/Texts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

// Strengths remembered between dialogs, by effect and slot.
struct TRememberedValue {
    // The effect and slot together pick the settings cell; Slot is a pointer to a member of
    // TEffectValues, so the same field is read by Values() and written when values are loaded.
    TEffectMode Mode;
    int TEffectValues::*Slot;
    TConfigCell Cell;
};

// Only these pairs are remembered; any other parameter, such as a second strength of emMonochrome,
// always starts from its Default.
const TRememberedValue kRemembered[] = {
    {emSoften, &TEffectValues::Value, ConfigCells::EffectSoften},
    {emSharpen, &TEffectValues::Value, ConfigCells::EffectSharpen},
    {emBlur, &TEffectValues::Value, ConfigCells::EffectBlur},
    {emAddNoise, &TEffectValues::Value, ConfigCells::EffectNoise},
    {emMosaic, &TEffectValues::Value, ConfigCells::EffectMosaic},
    {emMonochrome, &TEffectValues::Value2, ConfigCells::EffectMonochromeHue},
    {emBlendMode, &TEffectValues::Value1, ConfigCells::EffectBlendOpacity},
};

// A linear search that returns null when the pair is not listed, so callers fall back to the
// parameter's default or store nothing.
const TRememberedValue* RememberedCell(TEffectMode mode, int TEffectValues::*slot)
{
    for (const TRememberedValue& r : kRemembered)
        if (r.Mode == mode && r.Slot == slot) return &r;
    return nullptr;
}

QString ParamLabel(const TEffectParam& p) { return LangText(p.Label, true); }

// A strip running from a cold blue through white to a warm orange.
QImage TemperatureStrip(int width, int height)
{
    QImage strip(width, height, QImage::Format_RGB32);
    QPainter painter(&strip);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0, QColor(0x40, 0x80, 0xFF));
    gradient.setColorAt(0.5, QColor(0xF4, 0xF4, 0xF4));
    gradient.setColorAt(1, QColor(0xFF, 0x90, 0x20));
    painter.fillRect(strip.rect(), gradient);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The frame is drawn at width - 1 and height - 1 so its right and bottom edges fall inside the
    // image.
    painter.drawRect(0, 0, width - 1, height - 1);
    return strip;
}

// Pictures up to this many pixels recompute the monochrome preview while its slider moves.
constexpr int kFastPreviewPixels = 0x100200;

} // namespace

TEffectDialog::TEffectDialog(TImageDraw& engine, const TEffectEntry& entry, bool onPictureObject,
                             const QString& caption, QWidget* parent)
    : QDialog(parent), FEngine(engine), FEntry(entry), FOnPictureObject(onPictureObject),
      FSingle(IsSingleValueEffect(entry))
{
    setObjectName(FSingle ? QStringLiteral("TfrmImageMosaic") : QStringLiteral("TfrmImageEffects"));
    setWindowTitle(caption);
    // The pixel count is taken in 64 bits so that width times height cannot overflow int for a
    // very large picture; every mode other than monochrome is never fast.
    FFast = entry.Mode == emMonochrome &&
            std::int64_t(engine.Width()) * engine.Height() <= kFastPreviewPixels;
    // Building the widgets and setting their values fires their signals; FPending keeps those
    // handlers from storing settings or recomputing before the start values are loaded.
    FPending = true;

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (std::size_t i = 0; i < entry.Params.size(); ++i) {
        TSliderRow row;
        row.Param = &entry.Params[i];
        // The single-value dialog's only slider is "sliderSize"; effects-dialog sliders are
        // numbered from 1, as "sliderValue1", "sliderValue2".
        const QByteArray name = FSingle ? QByteArray("sliderSize")
                                        : "sliderValue" + QByteArray::number(qsizetype(i + 1));
        row.Slider =
            new TValueSlider(name.constData(), row.Param->Min, row.Param->Max,
                             entry.Mode == emRotate ? QStringLiteral("°") : QString(), this);
        row.Slider->Slider()->setMinimumWidth(220);
        grid->addWidget(new QLabel(ParamLabel(*row.Param), this), int(i), 0);
        grid->addWidget(row.Slider, int(i), 1);
        FSliders.push_back(row);
    }
    // Extra rows continue below the slider rows, so the strip, colour and blend mode stack in that
    // order.
    int nextRow = int(entry.Params.size());
    if (entry.Mode == emAttemper && !FSliders.empty()) {
        // Under the slider, what its ends do: colder to the left, warmer to the right.
        auto* imgAttemper = new QLabel(this);
        imgAttemper->setObjectName(QStringLiteral("imgAttemper"));
        imgAttemper->setPixmap(QPixmap::fromImage(TemperatureStrip(220, 10)));
        grid->addWidget(imgAttemper, nextRow++, 1, Qt::AlignLeft);
    }
    if (entry.HasColor) {
        cbColor = new TColorButton("cbColor", this);
        cbColor->SetNoneAllowed(false);
        cbColor->SetPickAllowed(false);
        cbColor->SetTexts(LangText(Txt::ParamGlowColor), QString(), LangText(Txt::MoreColours),
                          QString());
        grid->addWidget(new QLabel(LangText(Txt::ParamGlowColor, true), this), nextRow, 0);
        grid->addWidget(cbColor, nextRow++, 1, Qt::AlignLeft);
        // For the blend-mode effect the colour is stored at once; this handler does not check
        // FPending itself, but Recompute does.
        connect(cbColor, &TColorButton::colorChosen, this, [this](TColor, bool) {
            if (FEntry.Mode == emBlendMode)
                SetConfigText(ConfigCells::EffectBlendColor, QString::number(cbColor->Color()));
            Recompute();
        });
    }
    if (entry.HasBlendMode) {
        cbBlendMode = new QComboBox(this);
        cbBlendMode->setObjectName(QStringLiteral("cbBlendMode"));
        cbBlendMode->addItems(BlendModeList());
        grid->addWidget(new QLabel(LangText(Txt::ParamBlendMode, true), this), nextRow, 0);
        grid->addWidget(cbBlendMode, nextRow++, 1);
        // Without this check, setting the index in LoadStartValues would write the loaded value
        // straight back to its settings cell.
        connect(cbBlendMode, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (FPending) return;
            SetConfigText(ConfigCells::EffectBlendMode, QString::number(index));
            Recompute();
        });
    }
    auto* options = new QHBoxLayout;
    layout->addLayout(options);
    if (entry.HasOption) {
        chkOption1 = new QCheckBox(LangText(entry.OptionText), this);
        chkOption1->setObjectName(QStringLiteral("chkOption1"));
        options->addWidget(chkOption1);
        connect(chkOption1, &QCheckBox::toggled, this, [this] { Recompute(); });
    }
    chkPreview = new QCheckBox(LangText(Txt::EffectPreview), this);
    chkPreview->setObjectName(QStringLiteral("chkPreview"));
    chkPreview->setChecked(true);
    options->addWidget(chkPreview);
    options->addStretch(1);
    connect(chkPreview, &QCheckBox::toggled, this, [this](bool on) { PreviewToggled(on); });

    auto* buttons = new QDialogButtonBox(this);
    // Default is offered only in the effects dialog; it ignores remembered values, clears the
    // option, and sets the colour to its fallback and the blend mode to the first one.
    if (!FSingle) {
        QPushButton* btnDefault =
            buttons->addButton(LangText(Txt::EffectDefault), QDialogButtonBox::ResetRole);
        btnDefault->setObjectName(QStringLiteral("btnDefault"));
        connect(btnDefault, &QPushButton::clicked, this, [this] {
            LoadStartValues(true);
            Recompute();
        });
    }
    QPushButton* btnOk = buttons->addButton(LangText(Txt::Ok), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    QPushButton* btnCancel =
        buttons->addButton(LangText(Txt::Cancel), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { Accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Each lambda captures a copy of the row, meaning its two pointers, so it stays valid whatever
    // later happens to FSliders.
    for (const TSliderRow& row : FSliders) {
        connect(row.Slider, &TValueSlider::valueChanging, this,
                [this, row] { SliderMoved(row, false); });
        connect(row.Slider, &TValueSlider::valueChosen, this,
                [this, row] { SliderMoved(row, true); });
    }
    LoadStartValues(false);
    FPending = false;
    // The timer fires once, 100 ms after construction; any Recompute before then stops it, so the
    // first preview is never computed twice.
    FFirstPreview = new QTimer(this);
    FFirstPreview->setSingleShot(true);
    connect(FFirstPreview, &QTimer::timeout, this, [this] { Recompute(); });
    FFirstPreview->start(100);
}

// The caller's FPending is saved and put back: from the constructor it stays set, and from the
// Default button it returns to clear. Each value is clamped to its range, so a remembered 150 for
// a slider of 0 to 100 shows 100.
void TEffectDialog::LoadStartValues(bool defaultsOnly)
{
    const bool pending = FPending;
    FPending = true;
    for (const TSliderRow& row : FSliders) {
        int value = row.Param->Default;
        if (!defaultsOnly)
            if (const TRememberedValue* r = RememberedCell(FEntry.Mode, row.Param->Slot))
                value = ConfigInt(r->Cell, value);
        row.Slider->SetValue(std::clamp(value, row.Param->Min, row.Param->Max));
    }
    if (chkOption1) chkOption1->setChecked(false);
    if (cbColor) {
        const bool blend = FEntry.Mode == emBlendMode;
        const TColor fallback = blend ? 0x0080FF : 0xFFFFFF;
        cbColor->SetColor(blend && !defaultsOnly
                              ? TColor(ConfigInt(ConfigCells::EffectBlendColor, int(fallback)))
                              : fallback,
                          true);
    }
    if (cbBlendMode)
        cbBlendMode->setCurrentIndex(std::clamp(
            defaultsOnly ? 0 : ConfigInt(ConfigCells::EffectBlendMode, 0), 0, BlendModeCount - 1));
    FPending = pending;
}

QSlider* TEffectDialog::Slider(int index) const
{
    // index counts rows in the order of the entry's parameters, from 0.
    return FSliders[std::size_t(index)].Slider->Slider();
}

void TEffectDialog::SliderMoved(const TSliderRow& row, bool finished)
{
    // Strengths are stored on every step of a drag as well as at its end; the single-value dialog
    // stores them only in Remember on OK.
    if (FPending) return;
    // The effects dialog's remembered strengths are kept as they move (the single-value
    // dialog keeps its value on OK).
    if (!FSingle)
        if (const TRememberedValue* r = RememberedCell(FEntry.Mode, row.Param->Slot))
            SetConfigText(r->Cell, QString::number(row.Slider->Value()));
    // A drag recomputes when it ends, unless the preview is quick.
    if (FFast || finished) Recompute();
}

TEffectValues TEffectDialog::Values() const
{
    // Fields with no slider keep TEffectValues' own values; the option is false when the entry has
    // no option box.
    TEffectValues values;
    for (const TSliderRow& row : FSliders)
        values.*(row.Param->Slot) = row.Slider->Value();
    values.OptionChecked = chkOption1 && chkOption1->isChecked();
    if (cbColor) values.ValueColor = cbColor->Color();
    if (cbBlendMode) values.ValueBlendMode = cbBlendMode->currentIndex();
    return values;
}

void TEffectDialog::Recompute()
{
    // Nothing is computed while values load, with Preview off, or once the engine's effect has
    // ended.
    if (FPending || !chkPreview->isChecked() || !FEngine.EffectRunning()) return;
    FFirstPreview->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TEffectValues values = Values();
    // The single-value dialog passes only Value and the option; every other dialog passes the
    // whole set.
    if (FSingle)
        FEngine.EffectDo(values.Value, values.OptionChecked);
    else
        FEngine.EffectDo2(values);
    QApplication::restoreOverrideCursor();
    emit previewChanged();
}

// Unchecking ends the engine's effect, so the view shows the picture without it; checking begins
// it again on the same target before recomputing.
void TEffectDialog::PreviewToggled(bool on)
{
    if (on) {
        FEngine.EffectBegin(FOnPictureObject);
        Recompute();
    } else {
        FEngine.EffectEnd(false);
        emit previewChanged();
    }
}

void TEffectDialog::Remember() const
{
    for (const TSliderRow& row : FSliders)
        if (const TRememberedValue* r = RememberedCell(FEntry.Mode, row.Param->Slot))
            SetConfigText(r->Cell, QString::number(row.Slider->Value()));
}

void TEffectDialog::Accept()
{
    // The effect is kept with the values shown, whether or not the preview was on.
    chkPreview->setChecked(true);
    // Checking Preview above runs PreviewToggled when it was off, which recomputes and stops the
    // timer; if the timer is still active, no preview has been computed yet, so one is computed
    // here and the engine holds the values shown.
    if (FFirstPreview->isActive()) Recompute();
    Remember();
    accept();
}
