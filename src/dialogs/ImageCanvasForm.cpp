/*
 * Builds the canvas dialog and turns its input into per-side pixel changes. Two pages share one
 * stack, switched by the relative check box: the margin spin boxes, or a canvas size plus a 3×3
 * anchor group. The canvas size is held in pixels in FCanvasWidth and FCanvasHeight and only shown
 * in the chosen unit. Margins reduces either page to one TCanvasMargins, and accept refuses a
 * result that is too large.
 */
#include "dialogs/ImageCanvasForm.h"

#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "dialogs/ColorSwatchButton.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/SizeUnits.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {

QSpinBox* MarginBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // Negative values shrink that side, so the range runs both ways.
    box->setRange(-1000, 1000);
    return box;
}

// The part of a change of d pixels that goes before the picture (left or top) for anchor
// place 0 (start), 1 (centre) or 2 (end).
int Before(int d, int place) { return place == 0 ? 0 : place == 1 ? d / 2 : d; }

} // namespace

// The canvas starts at the picture size, so the size page with untouched fields yields zero
// margins.
TfrmImageCanvas::TfrmImageCanvas(int width, int height, int unit, QWidget* parent)
    : QDialog(parent), FPictureWidth(width), FPictureHeight(height), FCanvasWidth(width),
      FCanvasHeight(height)
{
    setObjectName(QStringLiteral("frmImageCanvas"));
    setWindowTitle(GetLangText(Txt::CanvasTitle));
    chkRelativePosition = new QCheckBox(GetLangText(Txt::CanvasRelative), this);
    chkRelativePosition->setObjectName(QStringLiteral("chkRelativePosition"));
    chkRelativePosition->setChecked(true);

    FPages = new QStackedWidget(this);
    auto* marginsPage = new QWidget(FPages);
    auto* margins = new QFormLayout(marginsPage);
    editTop = MarginBox(marginsPage, "editTop");
    editBottom = MarginBox(marginsPage, "editBottom");
    editLeft = MarginBox(marginsPage, "editLeft");
    editRight = MarginBox(marginsPage, "editRight");
    margins->addRow(GetLangText(Txt::PrintTop), editTop);
    margins->addRow(GetLangText(Txt::PrintBottom), editBottom);
    margins->addRow(GetLangText(Txt::PrintLeft), editLeft);
    margins->addRow(GetLangText(Txt::PrintRight), editRight);
    FPages->addWidget(marginsPage);

    auto* sizePage = new QWidget(FPages);
    auto* size = new QFormLayout(sizePage);
    editCanvasWidth = new QDoubleSpinBox(sizePage);
    editCanvasWidth->setObjectName(QStringLiteral("editCanvasWidth"));
    editCanvasHeight = new QDoubleSpinBox(sizePage);
    editCanvasHeight->setObjectName(QStringLiteral("editCanvasHeight"));
    cbCanvasUnit = new QComboBox(sizePage);
    cbCanvasUnit->setObjectName(QStringLiteral("cbCanvasUnit"));
    for (TSizeUnit u : {suPixels, suInches, suMillimetres, suPercent})
        cbCanvasUnit->addItem(GetLangText(SizeUnitText(u)));
    // An out-of-range unit falls back to pixels. The unit value is used directly as the list
    // index, matching the order in which the list was filled.
    cbCanvasUnit->setCurrentIndex(unit >= suPixels && unit <= suPercent ? unit : suPixels);
    size->addRow(GetLangText(Txt::PrintWidth), editCanvasWidth);
    size->addRow(GetLangText(Txt::PrintHeight), editCanvasHeight);
    size->addRow(QString(), cbCanvasUnit);
    // Nine buttons: where the picture stays on the new canvas.
    auto* anchorGrid = new QGridLayout;
    FAnchor = new QButtonGroup(sizePage);
    // Ids run row by row from 0 to 8, so id / 3 is the row and id % 3 the column.
    for (int i = 0; i < 9; ++i) {
        auto* place = new QRadioButton(sizePage);
        place->setObjectName(QStringLiteral("rbAnchor%1").arg(i));
        FAnchor->addButton(place, i);
        anchorGrid->addWidget(place, i / 3, i % 3);
    }
    // Id 4 is the middle cell, so the picture is centred by default.
    FAnchor->button(4)->setChecked(true);
    size->addRow(GetLangText(Txt::CanvasPicturePosition), anchorGrid);
    FPages->addWidget(sizePage);

    // Choosing a colour makes the canvas opaque; a transparent canvas shows no colour.
    cbCanvasColor = ColorSwatchButton(this, "cbCanvasColor", FCanvasColor, [this] {
        chkCanvasTransparent->setChecked(false);
        ShowCanvasColor();
    });
    chkCanvasTransparent = new QCheckBox(GetLangText(Txt::CanvasTransparent), this);
    chkCanvasTransparent->setObjectName(QStringLiteral("chkCanvasTransparent"));
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(GetLangText(Txt::CanvasColour), this));
    colorRow->addWidget(cbCanvasColor);
    colorRow->addWidget(chkCanvasTransparent);
    colorRow->addStretch();

    QDialogButtonBox* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkRelativePosition);
    layout->addWidget(FPages);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);

    // Converts the stored pixel size into the current unit, passing the picture size as the
    // reference to each conversion.
    const auto showSize = [this] {
        ShowInUnit(*editCanvasWidth, FCanvasWidth, Unit(), FPictureWidth);
        ShowInUnit(*editCanvasHeight, FCanvasHeight, Unit(), FPictureHeight);
    };
    // Fills the boxes before their valueChanged connections exist, so the first display does not
    // write back into FCanvasWidth and FCanvasHeight.
    showSize();
    ShowMode();
    connect(chkRelativePosition, &QCheckBox::toggled, this, [this] { ShowMode(); });
    connect(chkCanvasTransparent, &QCheckBox::toggled, this, [this] { ShowCanvasColor(); });
    // A unit change redisplays the stored pixel size rather than reading the shown numbers in the
    // new unit.
    connect(cbCanvasUnit, &QComboBox::currentIndexChanged, this, showSize);
    // Each edit converts back to pixels at once, so the pixel fields always follow what is shown.
    connect(editCanvasWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { FCanvasWidth = UnitToPixels(v, Unit(), FPictureWidth); });
    connect(editCanvasHeight, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { FCanvasHeight = UnitToPixels(v, Unit(), FPictureHeight); });
}

bool TfrmImageCanvas::Relative() const { return chkRelativePosition->isChecked(); }

int TfrmImageCanvas::AnchorColumn() const { return FAnchor->checkedId() % 3; }

int TfrmImageCanvas::AnchorRow() const { return FAnchor->checkedId() / 3; }

int TfrmImageCanvas::Unit() const { return cbCanvasUnit->currentIndex(); }

// Page 0 holds the margins, page 1 the new size.
void TfrmImageCanvas::ShowMode() { FPages->setCurrentIndex(Relative() ? 0 : 1); }

void TfrmImageCanvas::SetCanvasColor(TColor color, bool transparent)
{
    // Only the low 24 bits are kept.
    FCanvasColor = color & 0xFFFFFF;
    chkCanvasTransparent->setChecked(transparent);
    // Called directly because setChecked emits toggled only when the state actually changes.
    ShowCanvasColor();
}

bool TfrmImageCanvas::CanvasTransparent() const { return chkCanvasTransparent->isChecked(); }

void TfrmImageCanvas::ShowCanvasColor()
{
    if (CanvasTransparent())
        cbCanvasColor->setIcon(QIcon());
    else
        ShowSwatch(*cbCanvasColor, FCanvasColor);
}

TCanvasMargins TfrmImageCanvas::Margins() const
{
    if (Relative())
        return {editLeft->value(), editRight->value(), editTop->value(), editBottom->value()};
    // Example: a picture 100 wide on a canvas 151 wide gives dw 51. Anchor column 1 gives left 25,
    // right 26; column 2 gives left 51, right 0. A shrink of 5, centred, gives left −2, right −3.
    const int dw = FCanvasWidth - FPictureWidth, dh = FCanvasHeight - FPictureHeight;
    const int left = Before(dw, AnchorColumn()), top = Before(dh, AnchorRow());
    return {left, dw - left, top, dh - top};
}

void TfrmImageCanvas::accept()
{
    const TCanvasMargins m = Margins();
    // Summed in long long so extreme values cannot overflow int, then clamped to at least one
    // pixel: a width of 10 with margins −6 and −6 gives −2, which is checked as 1.
    const long long w = std::max(1LL, (long long)FPictureWidth + m.Left + m.Right);
    const long long h = std::max(1LL, (long long)FPictureHeight + m.Top + m.Bottom);
    // If the picture is too large, an info box shows and the dialog stays open with its input.
    if (!DialogPictureSizeAllowed(w, h)) {
        ShowInfoBox(GetLangText(Txt::PictureTooLarge));
        return;
    }
    QDialog::accept();
}
