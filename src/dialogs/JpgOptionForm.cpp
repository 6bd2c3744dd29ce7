/*
 * Lets the user choose a JPEG quality kind 1..10 and shows the file size it would give. The size
 * comes from the caller's FEstimate callback at ten times the kind. A single-shot timer delays
 * each estimate, and it is also started once at construction, so the first size appears after the
 * same delay.
 */
#include "dialogs/JpgOptionForm.h"

#include "appcore/FileSizeText.h"
#include "appcore/LangText.h"
#include "dialogs/OkCancelButtons.h"
#include "lang/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The estimate waits this long after a change of quality, so stepping through the list
// estimates once.
constexpr int kEstimateDelayMs = 200;
// Used when the stored kind is out of range. The combo index is the kind minus 1.
constexpr int kDefaultKind = 9;

} // namespace

TfrmJpgOption::TfrmJpgOption(TSizeEstimate estimate, int storedKind, QWidget* parent)
    : QDialog(parent), FEstimate(std::move(estimate))
{
    setObjectName(QStringLiteral("frmJpgOption"));
    setWindowTitle(GetLangText(Txt::JpegOptions));
    cbQuality = new QComboBox(this);
    cbQuality->setObjectName(QStringLiteral("cbQuality"));
    for (int kind = 1; kind <= 10; ++kind)
        cbQuality->addItem(QString::number(kind));
    // A stored kind of 0 or 11 falls back to 9, which is index 8.
    cbQuality->setCurrentIndex((storedKind >= 1 && storedKind <= 10 ? storedKind : kDefaultKind) - 1);
    lblSize = new QLabel(QStringLiteral("..."), this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    // Wide enough for the longest size text, so the layout does not jump as estimates arrive.
    lblSize->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.0 MB")));
    chkSameOnNext = new QCheckBox(GetLangText(Txt::JpegAlwaysTheseOptions), this);
    chkSameOnNext->setObjectName(QStringLiteral("chkSameOnNext"));

    auto* gbImageOption = new QGroupBox(GetLangText(Txt::JpegImageOptions), this);
    gbImageOption->setObjectName(QStringLiteral("gbImageOption"));
    auto* form = new QFormLayout(gbImageOption);
    form->addRow(GetLangText(Txt::JpegQuality), cbQuality);
    form->addRow(GetLangText(Txt::JpegFileSize), lblSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbImageOption);
    layout->addWidget(chkSameOnNext);
    layout->addWidget(OkCancelButtons(*this));

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kEstimateDelayMs);
    connect(Timer1, &QTimer::timeout, this, [this] { ShowEstimate(); });
    connect(cbQuality, &QComboBox::currentIndexChanged, this, [this] {
        // A running timer is not restarted, so the estimate runs 200 ms after the first change of
        // a burst. It reads whatever quality is selected at that moment.
        if (!Timer1->isActive()) Timer1->start();
    });
    Timer1->start();
}

int TfrmJpgOption::QualityKind() const { return cbQuality->currentIndex() + 1; }

bool TfrmJpgOption::SameOnNext() const { return chkSameOnNext->isChecked(); }

QString TfrmJpgOption::SizeText() const { return lblSize->text(); }

void TfrmJpgOption::ShowEstimate()
{
    lblSize->setText(QStringLiteral("..."));
    // The dots show while a large picture is estimated.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Kind 7 asks for quality 70. Without an estimate callback, the size of 0 bytes is shown.
    lblSize->setText(FileSizeToText(FEstimate ? FEstimate(QualityKind() * 10) : 0));
}
