/*
 * Lets the user pick a new picture size in pixels, inches, millimetres or percent. The chosen size
 * is always held in pixels in FImageWidth and FImageHeight: ShowInUnit turns them into the current
 * unit for the boxes, and each edit turns the box back into pixels with UnitToPixels. While the
 * ratio is kept, an edit of one side recomputes the other from the picture's original ratio.
 * accept keeps the dialog open for sizes that DialogPictureSizeAllowed rejects.
 */
#include "dialogs/ImageSizeForm.h"

#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/SizeUnits.h"
#include "lang/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

#include <cmath>

// A zero height would divide by zero, so the ratio falls back to 1.0. For example, 800 by 600
// gives 1.333.
TfrmImageSize::TfrmImageSize(int width, int height, int unit, QWidget* parent)
    : QDialog(parent), FPictureWidth(width), FPictureHeight(height),
      FOriginalRatio(height > 0 ? double(width) / height : 1.0), FImageWidth(width),
      FImageHeight(height)
{
    setObjectName(QStringLiteral("frmImageSize"));
    setWindowTitle(GetLangText(Txt::CanvasPictureSize));
    editImageWidth = new QDoubleSpinBox(this);
    editImageWidth->setObjectName(QStringLiteral("editImageWidth"));
    editImageHeight = new QDoubleSpinBox(this);
    editImageHeight->setObjectName(QStringLiteral("editImageHeight"));
    cbImageUnit = new QComboBox(this);
    cbImageUnit->setObjectName(QStringLiteral("cbImageUnit"));
    for (TSizeUnit u : {suPixels, suInches, suMillimetres, suPercent})
        cbImageUnit->addItem(GetLangText(SizeUnitText(u)));
    // A unit outside suPixels..suPercent starts at pixels. The combo index is used as the
    // TSizeUnit value, which relies on the items being added in enum order.
    cbImageUnit->setCurrentIndex(unit >= suPixels && unit <= suPercent ? unit : suPixels);
    chkPreserveRatio = new QCheckBox(GetLangText(Txt::PrintKeepProportions), this);
    chkPreserveRatio->setObjectName(QStringLiteral("chkPreserveRatio"));
    chkPreserveRatio->setChecked(true);

    QDialogButtonBox* buttons = OkCancelButtons(*this);
    auto* form = new QFormLayout(this);
    form->addRow(GetLangText(Txt::PrintWidth), editImageWidth);
    form->addRow(GetLangText(Txt::PrintHeight), editImageHeight);
    form->addRow(QString(), cbImageUnit);
    form->addRow(QString(), chkPreserveRatio);
    form->addRow(buttons);
    // The boxes are filled before the signals are connected, so the first values never reach
    // WidthEdited or HeightEdited.
    ShowSize();

    connect(cbImageUnit, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(); });
    connect(editImageWidth, &QDoubleSpinBox::valueChanged, this, [this] { WidthEdited(); });
    connect(editImageHeight, &QDoubleSpinBox::valueChanged, this, [this] { HeightEdited(); });
    connect(chkPreserveRatio, &QCheckBox::toggled, this, [this](bool on) { RatioToggled(on); });
}

int TfrmImageSize::Unit() const { return cbImageUnit->currentIndex(); }

void TfrmImageSize::ShowSize()
{
    // Setting the boxes here never counts as an edit of them.
    ShowInUnit(*editImageWidth, FImageWidth, Unit(), FPictureWidth);
    ShowInUnit(*editImageHeight, FImageHeight, Unit(), FPictureHeight);
}

void TfrmImageSize::UnitChanged() { ShowSize(); }

void TfrmImageSize::WidthEdited()
{
    FImageWidth = UnitToPixels(editImageWidth->value(), Unit(), FPictureWidth);
    if (chkPreserveRatio->isChecked()) {
        // Rounded to the nearest pixel and never below 1. At a ratio of 800/600, typing 400 pixels
        // gives a height of 300.
        FImageHeight = std::max(1, int(std::nearbyint(FImageWidth / FOriginalRatio)));
        ShowInUnit(*editImageHeight, FImageHeight, Unit(), FPictureHeight);
    }
}

void TfrmImageSize::HeightEdited()
{
    FImageHeight = UnitToPixels(editImageHeight->value(), Unit(), FPictureHeight);
    if (chkPreserveRatio->isChecked()) {
        // At a ratio of 800/600, a height of 150 gives a width of 200.
        FImageWidth = std::max(1, int(std::nearbyint(FImageHeight * FOriginalRatio)));
        ShowInUnit(*editImageWidth, FImageWidth, Unit(), FPictureWidth);
    }
}

void TfrmImageSize::RatioToggled(bool on)
{
    // Keeping the ratio again starts over from the picture's own size, in pixels.
    if (!on) return;
    FImageWidth = FPictureWidth;
    FImageHeight = FPictureHeight;
    // Changing the index emits currentIndexChanged, which reaches UnitChanged and so ShowSize.
    // When the unit is already pixels, no signal fires, so ShowSize is called directly.
    if (Unit() != suPixels)
        cbImageUnit->setCurrentIndex(suPixels); // shows the size
    else
        ShowSize();
}

void TfrmImageSize::accept()
{
    // On refusal the message is shown and the dialog stays open with the size unchanged.
    if (!DialogPictureSizeAllowed(FImageWidth, FImageHeight)) {
        ShowInfoBox(GetLangText(Txt::PictureTooLarge));
        return;
    }
    QDialog::accept();
}
