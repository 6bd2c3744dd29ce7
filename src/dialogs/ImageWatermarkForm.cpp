/*
 * Keeps one TWatermarkValues copy as the dialog's state. ShowValues writes it into the widgets
 * once. After that, every widget signal runs Changed, which reads all widgets back into the
 * values, redraws the parts that depend on them through ShowPlacement and hands the values to
 * OnPreview. FPending stops the dialog's own widget updates from re-entering Changed. accept
 * refuses an enabled picture watermark whose file does not exist.
 */
#include "dialogs/ImageWatermarkForm.h"

#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "dialogs/ColorSwatchButton.h"
#include "dialogs/OkCancelButtons.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TfrmImageWatermark::TfrmImageWatermark(const TWatermarkValues& values, QWidget* parent)
    : QDialog(parent), FValues(values)
{
    setObjectName(QStringLiteral("frmImageWatermark"));
    setWindowTitle(GetLangText(Txt::WatermarkTitle));
    // One callback is shared by every widget signal and both colour swatches, so any change takes
    // the same path through Changed.
    const auto changed = [this] { Changed(); };
    chkEnable = Named(new QCheckBox(GetLangText(Txt::WatermarkStampSaved), this), "chkEnable");
    pnlWMImage = Named(new QWidget(this), "pnlWMImage");
    QWidget* p = pnlWMImage;

    rbKindPicture = Named(new QRadioButton(GetLangText(Txt::WatermarkPicture), p), "rbKindPicture");
    rbKindText = Named(new QRadioButton(GetLangText(Txt::WatermarkText), p), "rbKindText");
    // All four radio buttons share the parent p, so without groups they would all exclude each
    // other. The two groups split them into the kind pair and the placement pair.
    auto* kinds = new QButtonGroup(p);
    kinds->addButton(rbKindPicture);
    kinds->addButton(rbKindText);
    editFile = Named(new QLineEdit(p), "editFile");
    btnFile = Named(new QToolButton(p), "btnFile");
    btnFile->setText(QStringLiteral("..."));
    txtText = Named(new QLineEdit(p), "txtText");
    txtText->setMaxLength(500);
    editFontSize = Named(new QSpinBox(p), "editFontSize");
    editFontSize->setRange(6, 500);
    clTextColor = ColorSwatchButton(p, "clTextColor", FValues.TextColor, changed);
    sliderOpacity = Named(new QSlider(Qt::Horizontal, p), "sliderOpacity");
    sliderOpacity->setRange(0, 255);
    lblOpacity = Named(new QLabel(p), "lblOpacity");
    sliderAngle = Named(new QSlider(Qt::Horizontal, p), "sliderAngle");
    // Matches the -90..90 range of TWatermarkValues::Angle.
    sliderAngle->setRange(-90, 90);
    lblAngle = Named(new QLabel(p), "lblAngle");
    chkUseTransparentColor = Named(new QCheckBox(GetLangText(Txt::WatermarkTransparentColour), p),
                                   "chkUseTransparentColor");
    clWMTransColor = ColorSwatchButton(p, "clWMTransColor", FValues.TC, changed);
    rbLocationType1 =
        Named(new QRadioButton(GetLangText(Txt::WatermarkOneStamp), p), "rbLocationType1");
    rbLocationType2 =
        Named(new QRadioButton(GetLangText(Txt::WatermarkTiled), p), "rbLocationType2");
    auto* placements = new QButtonGroup(p);
    placements->addButton(rbLocationType1);
    placements->addButton(rbLocationType2);
    cbLocation = Named(new QComboBox(p), "cbLocation");
    for (TLangId text : {Txt::WatermarkTopLeft, Txt::WatermarkTopRight, Txt::WatermarkBottomLeft,
                         Txt::WatermarkBottomRight, Txt::WatermarkCentre})
        cbLocation->addItem(GetLangText(text));
    lblDistance1 = Named(new QLabel(p), "lblDistance1");
    lblDistance2 = Named(new QLabel(p), "lblDistance2");
    editDistance1 = Named(new QSpinBox(p), "editDistance1");
    editDistance2 = Named(new QSpinBox(p), "editDistance2");

    auto* form = new QFormLayout(p);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(rbKindPicture);
    kindRow->addWidget(rbKindText);
    kindRow->addStretch(1);
    form->addRow(kindRow);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(editFile, 1);
    fileRow->addWidget(btnFile);
    form->addRow(GetLangText(Txt::WatermarkPictureFile), fileRow);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(txtText, 1);
    textRow->addWidget(editFontSize);
    textRow->addWidget(clTextColor);
    form->addRow(GetLangText(Txt::WatermarkTextCaption), textRow);
    auto* opacityRow = new QHBoxLayout;
    opacityRow->addWidget(sliderOpacity, 1);
    opacityRow->addWidget(lblOpacity);
    form->addRow(GetLangText(Txt::WatermarkOpacity), opacityRow);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(sliderAngle, 1);
    angleRow->addWidget(lblAngle);
    form->addRow(GetLangText(Txt::WatermarkTurn), angleRow);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(chkUseTransparentColor);
    colorRow->addWidget(clWMTransColor);
    colorRow->addStretch(1);
    form->addRow(colorRow);
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(rbLocationType1);
    placeRow->addWidget(rbLocationType2);
    placeRow->addWidget(cbLocation);
    placeRow->addStretch(1);
    form->addRow(GetLangText(Txt::WatermarkPlace), placeRow);
    form->addRow(lblDistance1, editDistance1);
    form->addRow(lblDistance2, editDistance2);

    QDialogButtonBox* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size of what it shows: it shrinks when the settings hide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(chkEnable);
    layout->addWidget(pnlWMImage);
    layout->addWidget(buttons);
    // The widgets are filled before any signal is connected.
    ShowValues();

    connect(btnFile, &QToolButton::clicked, this, [this] {
        // Without a ChooseFile callback the button does nothing. An empty result (cancelled)
        // leaves the text unchanged. Setting a new text emits textChanged, which runs Changed.
        const QString file = ChooseFile ? ChooseFile() : QString();
        if (!file.isEmpty()) editFile->setText(file);
    });
    for (QCheckBox* box : {chkEnable, chkUseTransparentColor})
        connect(box, &QCheckBox::toggled, this, changed);
    for (QRadioButton* button : {rbKindPicture, rbKindText, rbLocationType1, rbLocationType2})
        connect(button, &QRadioButton::toggled, this, changed);
    for (QLineEdit* edit : {editFile, txtText})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QSpinBox* box : {editFontSize, editDistance1, editDistance2})
        connect(box, &QSpinBox::valueChanged, this, changed);
    for (QSlider* slider : {sliderOpacity, sliderAngle})
        connect(slider, &QSlider::valueChanged, this, changed);
    connect(cbLocation, &QComboBox::currentIndexChanged, this, changed);
}

void TfrmImageWatermark::ShowValues()
{
    // While set, Changed returns at once, so the half-filled widgets are never read back into
    // FValues.
    FPending = true;
    const TWatermarkValues& v = FValues;
    chkEnable->setChecked(v.Enabled);
    pnlWMImage->setVisible(v.Enabled);
    (v.Kind == 1 ? rbKindText : rbKindPicture)->setChecked(true);
    editFile->setText(v.File);
    txtText->setText(v.Text);
    editFontSize->setValue(v.FontSize);
    ShowSwatch(*clTextColor, v.TextColor);
    sliderOpacity->setValue(v.Opacity);
    sliderAngle->setValue(v.Angle);
    chkUseTransparentColor->setChecked(v.UseTC);
    ShowSwatch(*clWMTransColor, v.TC);
    (v.LocationType != 0 ? rbLocationType2 : rbLocationType1)->setChecked(true);
    // Clamped to the five entries of the location list.
    cbLocation->setCurrentIndex(std::clamp(v.Location, 0, 4));
    ShowPlacement();
    FPending = false;
}

void TfrmImageWatermark::ShowPlacement()
{
    // One stamp: margins in percent; tiled: spacings in pixels, each pair kept apart.
    const bool tiled = FValues.LocationType != 0;
    // ShowPlacement runs both inside ShowValues (already pending) and from Changed. Restoring the
    // saved flag, instead of clearing it, keeps ShowValues' guard in place until ShowValues itself
    // ends.
    const bool pending = FPending;
    FPending = true;
    cbLocation->setVisible(!tiled);
    lblDistance1->setText(
        GetLangText(tiled ? Txt::WatermarkHorizontalSpacing : Txt::WatermarkHorizontalMargin));
    lblDistance2->setText(
        GetLangText(tiled ? Txt::WatermarkVerticalSpacing : Txt::WatermarkVerticalMargin));
    for (QSpinBox* box : {editDistance1, editDistance2}) {
        // The range is set before the value so the new value is not clamped to the old range.
        // Tiled allows 0..999 pixels, one stamp 1..99 percent. Any valueChanged this emits is
        // swallowed by FPending.
        box->setRange(tiled ? 0 : 1, tiled ? 999 : 99);
        box->setSuffix(tiled ? QString() : QStringLiteral("%"));
    }
    // Loads the pair that belongs to the current placement, so switching placement brings back
    // that placement's last values.
    editDistance1->setValue(tiled ? FValues.SD1 : FValues.ED1);
    editDistance2->setValue(tiled ? FValues.SD2 : FValues.ED2);
    const bool text = FValues.Kind == 1;
    // Only the inputs of the chosen kind are enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{editFile, btnFile})
        w->setEnabled(!text);
    for (QWidget* w : std::initializer_list<QWidget*>{txtText, editFontSize, clTextColor})
        w->setEnabled(text);
    // Opacity 0..255 is shown as a percentage: 127 / 255 × 100 = 49.8, which shows as 50%.
    lblOpacity->setText(QStringLiteral("%1%").arg(std::lround(FValues.Opacity / 255.0 * 100)));
    lblAngle->setText(QStringLiteral("%1°").arg(FValues.Angle));
    FPending = pending;
}

void TfrmImageWatermark::Changed()
{
    if (FPending) return;
    TWatermarkValues& v = FValues;
    // When the placement type changes, the boxes still hold the other type's pair. Switching from
    // one stamp (ED1 = 10) to tiled therefore leaves SD1 at 50, and ShowPlacement then shows that
    // 50.
    const int oldType = v.LocationType;
    v.Enabled = chkEnable->isChecked();
    v.Kind = rbKindText->isChecked() ? 1 : 0;
    v.File = editFile->text();
    v.Text = txtText->text();
    v.FontSize = editFontSize->value();
    v.Opacity = sliderOpacity->value();
    v.Angle = sliderAngle->value();
    v.UseTC = chkUseTransparentColor->isChecked();
    v.LocationType = rbLocationType2->isChecked() ? 1 : 0;
    // Read even while the list is hidden for tiling, so the corner survives a switch to tiled and
    // back.
    v.Location = cbLocation->currentIndex();
    // The boxes show the pair of the placement they showed until now.
    if (oldType == v.LocationType) {
        (v.LocationType ? v.SD1 : v.ED1) = editDistance1->value();
        (v.LocationType ? v.SD2 : v.ED2) = editDistance2->value();
    }
    pnlWMImage->setVisible(v.Enabled);
    // Updates labels, ranges and enabled inputs for the values just read. This must follow the
    // assignments above.
    ShowPlacement();
    // The preview callback is optional and receives every change, including those made on a hidden
    // panel.
    if (OnPreview) OnPreview(v);
}

void TfrmImageWatermark::accept()
{
    // A watermark of a picture needs the picture.
    if (FValues.Enabled && FValues.Kind == 0 && !QFileInfo(FValues.File).isFile()) {
        // Only an enabled picture watermark is checked. The dialog stays open after the message.
        ShowInfoBox(GetLangText(Txt::WatermarkFileMissing));
        return;
    }
    QDialog::accept();
}
