/*
 * Lets the user choose a rotation angle from −180 to 180 degrees and an optional colour for the
 * corners, with a live preview. The preview turns a reduced copy of the picture made once in the
 * constructor. The slider and the spin box mirror each other, with the spin box holding the value
 * that Angle returns. Every angle change and every toggle of the edge box redraws the preview
 * through ShowPreview.
 */
#include "dialogs/ImageRotateForm.h"

#include "appcore/LangText.h"
#include "dialogs/ColorSwatchButton.h"
#include "dialogs/OkCancelButtons.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The longest side of the reduced copy. The label is 1.5 times this size, so the turned copy fits
// at any angle: a 200×200 square has a diagonal of about 283 pixels.
constexpr int kPreviewSide = 200;

} // namespace

TfrmImageRotate::TfrmImageRotate(const TBitmap32& picture, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImageRotate"));
    setWindowTitle(GetLangText(Txt::RotateCustomAngle));
    // The preview turns a small copy: what the dialog shows never waits on a large picture.
    if (!picture.Empty()) {
        // For example, a 1000×400 picture gives a scale of 0.2 and a 200×80 copy, while smaller
        // pictures keep a scale of 1 and are copied as they are. max(1, …) keeps a very thin
        // picture at least one pixel wide, so 10000×20 becomes 200×1.
        const double scale =
            std::min(1.0, double(kPreviewSide) / std::max(picture.Width(), picture.Height()));
        // A copy of its own: the picture's buffer is only lent.
        const QImage lent = picture.AsQImage();
        FSmall = scale < 1 ? lent.scaled(std::max(1, int(picture.Width() * scale)),
                                         std::max(1, int(picture.Height() * scale)),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           : lent.copy();
    }
    sliderAngle = new QSlider(Qt::Horizontal, this);
    sliderAngle->setObjectName(QStringLiteral("sliderAngle"));
    sliderAngle->setRange(-180, 180);
    editAngle = new QSpinBox(this);
    editAngle->setObjectName(QStringLiteral("editAngle"));
    editAngle->setRange(-180, 180);
    editAngle->setSuffix(QStringLiteral("°"));
    chkEdgeColor = new QCheckBox(GetLangText(Txt::FillCornersWithColour), this);
    chkEdgeColor->setObjectName(QStringLiteral("chkEdgeColor"));
    // Choosing a colour also turns the coloured edge on.
    cbEdgeColor =
        ColorSwatchButton(this, "cbEdgeColor", FColor, [this] { SetEdgeColor(FColor, true); });
    imgPreview = new QLabel(this);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setFixedSize(kPreviewSide * 3 / 2, kPreviewSide * 3 / 2);
    imgPreview->setAlignment(Qt::AlignCenter);

    QDialogButtonBox* buttons = OkCancelButtons(*this);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(sliderAngle, 1);
    angleRow->addWidget(editAngle);
    auto* edgeRow = new QHBoxLayout;
    edgeRow->addWidget(chkEdgeColor);
    edgeRow->addWidget(cbEdgeColor);
    edgeRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgPreview, 0, Qt::AlignCenter);
    layout->addLayout(angleRow);
    layout->addLayout(edgeRow);
    layout->addWidget(buttons);

    // Setting a value equal to the current one emits no valueChanged, so the two-way link stops
    // after one round.
    connect(sliderAngle, &QSlider::valueChanged, editAngle, &QSpinBox::setValue);
    connect(editAngle, &QSpinBox::valueChanged, sliderAngle, &QSlider::setValue);
    connect(editAngle, &QSpinBox::valueChanged, this, [this] { ShowPreview(); });
    connect(chkEdgeColor, &QCheckBox::toggled, this, [this] { ShowPreview(); });
    ShowPreview();
}

int TfrmImageRotate::Angle() const { return editAngle->value(); }

void TfrmImageRotate::SetAngle(int degrees) { editAngle->setValue(degrees); }

// The colour is returned only while the box is checked; otherwise the result is 0.
TColor32 TfrmImageRotate::EdgeColor() const
{
    return chkEdgeColor->isChecked() ? Color32FromColor(FColor) : 0;
}

void TfrmImageRotate::SetEdgeColor(TColor color, bool coloured)
{
    // The mask drops the top byte of the colour. Toggling the box redraws the preview through its
    // signal; otherwise the preview is redrawn directly, so each call redraws exactly once.
    FColor = color & 0xFFFFFF;
    ShowSwatch(*cbEdgeColor, FColor);
    if (chkEdgeColor->isChecked() != coloured)
        chkEdgeColor->setChecked(coloured); // redraws the preview
    else
        ShowPreview();
}

void TfrmImageRotate::ShowPreview()
{
    // The small picture turned as the picture will be: about its centre, in bounds that hold
    // it, the corners transparent (shown over the dialog) or the edge colour.
    FPreview = QImage();
    // Without a picture, FPreview stays null and the label keeps its previous pixmap.
    if (FSmall.isNull()) return;
    QTransform turn;
    turn.rotate(Angle());
    // These are the bounds of the turned copy: a 200×80 copy at 90 degrees gives 80×200, and
    // toAlignedRect rounds outward to whole pixels.
    const QRect bounds = turn.mapRect(QRectF(FSmall.rect())).toAlignedRect();
    FPreview = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    FPreview.fill(chkEdgeColor->isChecked() ? QColor(Color32FromColor(FColor))
                                            : QColor(Qt::transparent));
    QPainter painter(&FPreview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving to the centre, rotating and then drawing the copy centred on the origin turns it
    // about its own centre.
    painter.translate(bounds.width() / 2.0, bounds.height() / 2.0);
    painter.rotate(Angle());
    painter.drawImage(QPointF(-FSmall.width() / 2.0, -FSmall.height() / 2.0), FSmall);
    painter.end();
    imgPreview->setPixmap(QPixmap::fromImage(FPreview));
}
