/*
 * Runs the print dialog. The constructor builds the widgets, fills the printer list, makes the
 * current printer and starts the custom size at the picture's size on screen. Each user change
 * goes through ReadSettings, which copies the widgets into FSettings and sets which controls are
 * enabled. Relayout then computes the layout from FSettings, the printer metrics and the picture
 * size, and DrawPreview paints the current page. FPending marks changes made by the code itself so
 * that the handlers ignore them, and FLoaded keeps every handler quiet until construction ends.
 * PrintOrStop runs the job on the GUI thread and pumps events after each page, so the same button
 * can stop it.
 */
#include "dialogs/ImagePrintForm.h"

#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "dialogs/DialogExec.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrinterList.h"
#include "lang/Texts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The preview page fits this box, in screen pixels.
constexpr QSize kPreviewBox(263, 373);
// The offset of the grey shadow, right and down, in pixels; the preview label is this much larger
// than kPreviewBox on each side.
constexpr int kShadow = 5;

// Sets the Qt object name and returns the same widget, so a widget can be created and named in one
// expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A centimetre box with two decimals, steps of 0.01 and a range from minimum to 999; custom sizes
// use a minimum of 0.01 and margins use 0.
QDoubleSpinBox* CmBox(QWidget* parent, const char* name, double minimum)
{
    auto* box = Named(new QDoubleSpinBox(parent), name);
    box->setDecimals(2);
    box->setSingleStep(0.01);
    box->setRange(minimum, 999);
    return box;
}

// The tag becomes the button's id in the group, which ReadSettings stores as checkedId, so the
// tags must match the values TPrintSettings uses.
QRadioButton* Radio(QWidget* parent, const char* name, TLangId text, QButtonGroup* group, int tag)
{
    auto* button = Named(new QRadioButton(GetLangText(text), parent), name);
    group->addButton(button, tag);
    return button;
}

} // namespace

// FScreenDpi falls back to 96 when the given value is zero or negative, so the centimetre
// conversions below never divide by zero or flip sign.
TfrmImagePrint::TfrmImagePrint(QImage picture, const TPrintSettings& settings, double screenDpi,
                               QWidget* parent)
    : QDialog(parent), FPicture(std::move(picture)), FSettings(settings),
      FScreenDpi(screenDpi > 0 ? screenDpi : 96)
{
    setObjectName(QStringLiteral("frmImagePrint"));
    setWindowTitle(GetLangText(Txt::PrintTitle));
    // The preview needs no more pixels than it shows.
    FPreviewPicture =
        FPicture.width() > 2 * kPreviewBox.height() || FPicture.height() > 2 * kPreviewBox.height()
            ? FPicture.scaled(2 * kPreviewBox.height(), 2 * kPreviewBox.height(),
                              Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : FPicture;
    // At this point FPreviewPicture is capped at twice the box height on each side (for example
    // 3000×2000 becomes 746×497), and smaller pictures are kept as they are. BuildControls must
    // run before the printer list is filled below.
    BuildControls();

    // The printers; the first is current.
    for (const QString& name : PrinterChoices())
        cbPrinter->addItem(name.isEmpty() ? GetLangText(Txt::PrintToPdf) : name, name);
    // The item data is the printer name, and an empty name stands for the PDF entry. Adding the
    // items emits currentIndexChanged, but PrinterChosen returns early while FLoaded is false.
    // FPrinter must exist before ShowSettings, which reads its orientation and copy count.
    FPrinter = MakePrinter(cbPrinter->itemData(0).toString());
    // The custom size starts as the picture's size on screen, in cm.
    FSettings.CustomWidth = FPicture.width() / FScreenDpi * 2.54;
    // For example, a 960-pixel width at 96 dpi is 10 inches, or 25.4 cm. These values replace
    // whatever custom size the settings held.
    FSettings.CustomHeight = FPicture.height() / FScreenDpi * 2.54;
    // The ratio is width over height, and a picture of zero height gives 1; CustomEdited uses it
    // to keep the proportions.
    FOriginalRatio =
        FSettings.CustomHeight > 0 ? FSettings.CustomWidth / FSettings.CustomHeight : 1;
    // The order matters: ShowSettings needs FPrinter, ReadMetrics fills the metrics that Relayout
    // uses, and FLoaded is set last so that no signal fired during these steps triggers a handler.
    ShowSettings();
    ReadMetrics();
    Relayout(true);
    FLoaded = true;
}

TfrmImagePrint::~TfrmImagePrint() = default;

// Every widget is created with a parent, so Qt deletes it with the dialog. The signals are
// connected at the end, after all widgets exist.
void TfrmImagePrint::BuildControls()
{
    pnlSettings = Named(new QWidget(this), "pnlSettings");
    QWidget* p = pnlSettings;

    gbPrinter = Named(new QGroupBox(GetLangText(Txt::PrintPrinter), p), "gbPrinter");
    cbPrinter = Named(new QComboBox(gbPrinter), "cbPrinter");
    btnPrinterSetup = Named(new QPushButton(GetLangText(Txt::PrintPrinterSettings), gbPrinter),
                            "btnPrinterSetup");
    lblFileName = Named(new QLabel(GetLangText(Txt::PrintFile), gbPrinter), "lblFileName");
    editFileName = Named(new QLineEdit(gbPrinter), "editFileName");
    btnFileName = Named(new QToolButton(gbPrinter), "btnFileName");
    btnFileName->setText(QStringLiteral("..."));
    auto* printerGrid = new QGridLayout(gbPrinter);
    printerGrid->addWidget(cbPrinter, 0, 0, 1, 2);
    printerGrid->addWidget(btnPrinterSetup, 0, 2);
    printerGrid->addWidget(lblFileName, 1, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(editFileName, 1);
    fileRow->addWidget(btnFileName);
    printerGrid->addLayout(fileRow, 1, 1, 1, 2);
    printerGrid->setColumnStretch(1, 1);

    gbImageSize = Named(new QGroupBox(GetLangText(Txt::PrintPictureSize), p), "gbImageSize");
    // There are two exclusive groups in one box: the size mode (0 original, 1 automatic, 2 custom)
    // and the fitting (0 page, 1 width, 2 height). A fitting therefore stays chosen while another
    // size mode is active.
    FSizeModes = new QButtonGroup(gbImageSize);
    FFittings = new QButtonGroup(gbImageSize);
    rdoSizeOriginal = Radio(gbImageSize, "rdoSizeOriginal", Txt::PrintOriginalSize, FSizeModes, 0);
    rdoSizeAuto = Radio(gbImageSize, "rdoSizeAuto", Txt::PrintFitAutomatically, FSizeModes, 1);
    rdoSizeCustom = Radio(gbImageSize, "rdoSizeCustom", Txt::PrintCustomSizeCm, FSizeModes, 2);
    rdoSizeFitToPage = Radio(gbImageSize, "rdoSizeFitToPage", Txt::PrintFitPage, FFittings, 0);
    rdoSizeFitToWidth = Radio(gbImageSize, "rdoSizeFitToWidth", Txt::PrintFitWidth, FFittings, 1);
    rdoSizeFitToHeight =
        Radio(gbImageSize, "rdoSizeFitToHeight", Txt::PrintFitHeight, FFittings, 2);
    lblWidth = Named(new QLabel(GetLangText(Txt::PrintWidth), gbImageSize), "lblWidth");
    lblHeight = Named(new QLabel(GetLangText(Txt::PrintHeight), gbImageSize), "lblHeight");
    seCustomWidth = CmBox(gbImageSize, "seCustomWidth", 0.01);
    seCustomHeight = CmBox(gbImageSize, "seCustomHeight", 0.01);
    chkPreserveRatio = Named(new QCheckBox(GetLangText(Txt::PrintKeepProportions), gbImageSize),
                             "chkPreserveRatio");
    chkPreserveRatio->setChecked(true);
    auto* sizeGrid = new QGridLayout(gbImageSize);
    sizeGrid->addWidget(rdoSizeOriginal, 0, 0, 1, 3);
    sizeGrid->addWidget(rdoSizeAuto, 1, 0, 1, 3);
    auto* fitRow = new QHBoxLayout;
    fitRow->addSpacing(16);
    for (QRadioButton* fit : {rdoSizeFitToPage, rdoSizeFitToWidth, rdoSizeFitToHeight})
        fitRow->addWidget(fit);
    fitRow->addStretch(1);
    sizeGrid->addLayout(fitRow, 2, 0, 1, 3);
    sizeGrid->addWidget(rdoSizeCustom, 3, 0, 1, 3);
    sizeGrid->addWidget(lblWidth, 4, 0);
    sizeGrid->addWidget(seCustomWidth, 4, 1);
    sizeGrid->addWidget(chkPreserveRatio, 4, 2, 2, 1);
    sizeGrid->addWidget(lblHeight, 5, 0);
    sizeGrid->addWidget(seCustomHeight, 5, 1);

    gbOrientation = Named(new QGroupBox(GetLangText(Txt::PrintOrientation), p), "gbOrientation");
    rdoPortrait =
        Named(new QRadioButton(GetLangText(Txt::PrintPortrait), gbOrientation), "rdoPortrait");
    rdoLandscape =
        Named(new QRadioButton(GetLangText(Txt::PrintLandscape), gbOrientation), "rdoLandscape");
    auto* orientationRow = new QVBoxLayout(gbOrientation);
    orientationRow->addWidget(rdoPortrait);
    orientationRow->addWidget(rdoLandscape);

    // The position grid: the chosen cell aqua, a cell under the pointer yellow.
    gbImagePosition =
        Named(new QGroupBox(GetLangText(Txt::PrintPicturePosition), p), "gbImagePosition");
    FPositions = new QButtonGroup(gbImagePosition);
    auto* positionGrid = new QGridLayout(gbImagePosition);
    positionGrid->setSpacing(2);
    // Cell id i sits at row i/3 and column i%3, so ids 0 to 2 form the top row that Relayout keeps
    // for pictures printed over several pages.
    for (int i = 0; i < 9; ++i) {
        auto* cell = new QToolButton(gbImagePosition);
        cell->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        cell->setCheckable(true);
        cell->setFixedSize(24, 18);
        cell->setStyleSheet(
            QStringLiteral("QToolButton { background: white; border: 1px solid gray; }"
                           "QToolButton:hover { background: yellow; }"
                           "QToolButton:checked { background: aqua; }"));
        FPositions->addButton(cell, i);
        positionGrid->addWidget(cell, i / 3, i % 3);
    }

    gbPageMargin = Named(new QGroupBox(GetLangText(Txt::PrintMarginsCm), p), "gbPageMargin");
    seMarginTop = CmBox(gbPageMargin, "seMarginTop", 0);
    seMarginBottom = CmBox(gbPageMargin, "seMarginBottom", 0);
    seMarginLeft = CmBox(gbPageMargin, "seMarginLeft", 0);
    seMarginRight = CmBox(gbPageMargin, "seMarginRight", 0);
    lblMarginError =
        Named(new QLabel(GetLangText(Txt::PrintMarginsTooLarge), gbPageMargin), "lblMarginError");
    lblMarginError->setWordWrap(true);
    lblMarginError->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto* marginGrid = new QGridLayout(gbPageMargin);
    marginGrid->addWidget(new QLabel(GetLangText(Txt::PrintTop), gbPageMargin), 0, 0);
    marginGrid->addWidget(seMarginTop, 0, 1);
    marginGrid->addWidget(new QLabel(GetLangText(Txt::PrintBottom), gbPageMargin), 0, 2);
    marginGrid->addWidget(seMarginBottom, 0, 3);
    marginGrid->addWidget(new QLabel(GetLangText(Txt::PrintLeft), gbPageMargin), 1, 0);
    marginGrid->addWidget(seMarginLeft, 1, 1);
    marginGrid->addWidget(new QLabel(GetLangText(Txt::PrintRight), gbPageMargin), 1, 2);
    marginGrid->addWidget(seMarginRight, 1, 3);
    marginGrid->addWidget(lblMarginError, 2, 0, 1, 4);

    gbCopies = Named(new QGroupBox(GetLangText(Txt::PrintCopiesBox), p), "gbCopies");
    seCopies = Named(new QSpinBox(gbCopies), "seCopies");
    seCopies->setRange(1, 999);
    auto* copiesRow = new QHBoxLayout(gbCopies);
    copiesRow->addWidget(Named(new QLabel(GetLangText(Txt::PrintCopies), gbCopies), "lblCopies"));
    copiesRow->addWidget(seCopies);
    copiesRow->addStretch(1);

    auto* settingsColumn = new QGridLayout(p);
    settingsColumn->setContentsMargins(0, 0, 0, 0);
    settingsColumn->addWidget(gbPrinter, 0, 0, 1, 2);
    settingsColumn->addWidget(gbImageSize, 1, 0, 1, 2);
    settingsColumn->addWidget(gbOrientation, 2, 0);
    settingsColumn->addWidget(gbImagePosition, 2, 1);
    settingsColumn->addWidget(gbPageMargin, 3, 0, 1, 2);
    settingsColumn->addWidget(gbCopies, 4, 0, 1, 2);

    // The preview page with its shadow, and the page buttons below it.
    Image = Named(new QLabel(this), "Image");
    Image->setFixedSize(kPreviewBox + QSize(kShadow, kShadow));
    Image->setAlignment(Qt::AlignCenter);
    lblPage = Named(new QLabel(GetLangText(Txt::PrintPages), this), "lblPage");
    lblPageInfo = Named(new QLabel(this), "lblPageInfo");
    sbPageLeft = Named(new QToolButton(this), "sbPageLeft");
    sbPageLeft->setArrowType(Qt::LeftArrow);
    sbPageLeft->setToolTip(GetLangText(Txt::PrintPreviousPage));
    sbPageRight = Named(new QToolButton(this), "sbPageRight");
    sbPageRight->setArrowType(Qt::RightArrow);
    sbPageRight->setToolTip(GetLangText(Txt::PrintNextPage));
    auto* pageRow = new QHBoxLayout;
    pageRow->addStretch(1);
    pageRow->addWidget(lblPage);
    pageRow->addWidget(lblPageInfo);
    pageRow->addWidget(sbPageLeft);
    pageRow->addWidget(sbPageRight);
    pageRow->addStretch(1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(Image);
    previewColumn->addLayout(pageRow);
    previewColumn->addStretch(1);

    lblMsg = Named(new QLabel(this), "lblMsg");
    lblMsg->hide();
    auto* buttons = new QDialogButtonBox(this);
    btnOk = Named(buttons->addButton(GetLangText(Txt::PrintPrint), QDialogButtonBox::ActionRole),
                  "btnOk");
    btnOk->setDefault(true);
    btnCancel =
        Named(buttons->addButton(GetLangText(Txt::PrintCancel), QDialogButtonBox::RejectRole),
              "btnCancel");

    auto* columns = new QHBoxLayout;
    columns->addWidget(pnlSettings, 1);
    columns->addLayout(previewColumn);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(lblMsg, 1);
    bottomRow->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottomRow);

    // The handler ignores changes made by the code and changes during construction; otherwise it
    // reads the widgets back and lays out again from the first page, because a new size can change
    // the page count.
    const auto redraw = [this] {
        if (FPending || !FLoaded) return;
        ReadSettings();
        Relayout(true);
    };
    // idToggled fires for both the button turned off and the button turned on; only the second
    // acts, so one choice redraws once.
    connect(FSizeModes, &QButtonGroup::idToggled, this, [redraw](int, bool on) {
        if (on) redraw();
    });
    connect(FFittings, &QButtonGroup::idToggled, this, [redraw](int, bool on) {
        if (on) redraw();
    });
    // Position and margin changes keep the page being viewed, unless Relayout finds that the page
    // index is now past the new page count.
    connect(FPositions, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (!on || FPending || !FLoaded) return;
        ReadSettings();
        Relayout(false);
    });
    for (QDoubleSpinBox* box : {seMarginTop, seMarginBottom, seMarginLeft, seMarginRight})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            if (FPending || !FLoaded) return;
            ReadSettings();
            Relayout(false);
        });
    // The custom size boxes go through CustomEdited, which may also set the other box.
    connect(seCustomWidth, &QDoubleSpinBox::valueChanged, this, [this] { CustomEdited(true); });
    connect(seCustomHeight, &QDoubleSpinBox::valueChanged, this, [this] { CustomEdited(false); });
    // Only rdoPortrait is connected: the two radio buttons share a parent and are auto-exclusive,
    // so a switch in either direction toggles rdoPortrait.
    connect(rdoPortrait, &QRadioButton::toggled, this, [this] { OrientationChosen(); });
    connect(cbPrinter, &QComboBox::currentIndexChanged, this, [this] { PrinterChosen(); });
    connect(btnPrinterSetup, &QPushButton::clicked, this, [this] { PrinterSetup(); });
    // The copy count goes straight to the printer and is not stored in FSettings.
    connect(seCopies, &QSpinBox::valueChanged, this, [this](int copies) {
        if (!FPending && FLoaded) FPrinter->setCopyCount(copies);
    });
    // When ChooseFile is unset, or the user cancels it and it returns an empty name, the file name
    // field keeps its old text.
    connect(btnFileName, &QToolButton::clicked, this, [this] {
        const QString file = ChooseFile ? ChooseFile(PdfFileName()) : QString();
        if (!file.isEmpty()) editFileName->setText(file);
    });
    // The page buttons clamp the index to the range 0 to PageCount−1 and only redraw the preview;
    // the layout is not recomputed.
    connect(sbPageLeft, &QToolButton::clicked, this, [this] {
        FPageIndex = std::max(0, FPageIndex - 1);
        DrawPreview();
    });
    connect(sbPageRight, &QToolButton::clicked, this, [this] {
        FPageIndex = std::min(FLayout.PageCount - 1, FPageIndex + 1);
        DrawPreview();
    });
    // btnOk has ActionRole and is not tied to accept, so clicking it leaves the dialog open;
    // PrintOrStop decides what the click does.
    connect(btnOk, &QPushButton::clicked, this, [this] { PrintOrStop(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Writes FSettings and the printer's state into the widgets under FPending, so no handler reacts.
// Indices out of range are clamped, so a Position of 12 shows cell 8. The closing ReadSettings
// copies back what the widgets actually hold, including values the spin boxes clamped or rounded.
void TfrmImagePrint::ShowSettings()
{
    FPending = true;
    const TPrintSettings& s = FSettings;
    if (QAbstractButton* mode = FSizeModes->button(std::clamp(s.SizeMode, 0, 2)))
        mode->setChecked(true);
    if (QAbstractButton* fit = FFittings->button(std::clamp(s.Fitting, 0, 2)))
        fit->setChecked(true);
    FPositions->button(std::clamp(s.Position, 0, 8))->setChecked(true);
    seMarginTop->setValue(s.MarginTop);
    seMarginBottom->setValue(s.MarginBottom);
    seMarginLeft->setValue(s.MarginLeft);
    seMarginRight->setValue(s.MarginRight);
    seCustomWidth->setValue(s.CustomWidth);
    seCustomHeight->setValue(s.CustomHeight);
    (FPrinter->pageLayout().orientation() == QPageLayout::Landscape ? rdoLandscape : rdoPortrait)
        ->setChecked(true);
    // A copy count below 1 is shown as 1.
    seCopies->setValue(std::max(1, FPrinter->copyCount()));
    // The file name row is visible only when the PDF entry is chosen.
    const bool pdf = PdfChosen();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFileName, editFileName, btnFileName})
        w->setVisible(pdf);
    FPending = false;
    ReadSettings();
}

void TfrmImagePrint::ReadSettings()
{
    TPrintSettings& s = FSettings;
    // checkedId is −1 when no button in the group is checked; max turns that into 0.
    s.SizeMode = std::max(0, FSizeModes->checkedId());
    s.Fitting = std::max(0, FFittings->checkedId());
    s.Position = std::max(0, FPositions->checkedId());
    s.MarginTop = seMarginTop->value();
    s.MarginBottom = seMarginBottom->value();
    s.MarginLeft = seMarginLeft->value();
    s.MarginRight = seMarginRight->value();
    s.CustomWidth = seCustomWidth->value();
    s.CustomHeight = seCustomHeight->value();
    ApplyEnabling();
}

// The fitting buttons are enabled only in size mode 1, and the custom size widgets only in mode 2;
// disabled widgets keep their values.
void TfrmImagePrint::ApplyEnabling()
{
    const bool fitted = FSettings.SizeMode == 1, custom = FSettings.SizeMode == 2;
    for (QWidget* w :
         std::initializer_list<QWidget*>{rdoSizeFitToPage, rdoSizeFitToWidth, rdoSizeFitToHeight})
        w->setEnabled(fitted);
    for (QWidget* w : std::initializer_list<QWidget*>{seCustomWidth, seCustomHeight,
                                                      chkPreserveRatio, lblWidth, lblHeight})
        w->setEnabled(custom);
}

// For example, with a ratio of 1.5, typing a width of 30 sets the height to 20. FPending makes the
// height box's own valueChanged return early instead of calling this method again.
void TfrmImagePrint::CustomEdited(bool width)
{
    if (FPending || !FLoaded) return;
    // The other box follows the picture's own ratio; setting it is no edit of its own.
    if (chkPreserveRatio->isChecked() && FOriginalRatio > 0) {
        FPending = true;
        if (width)
            seCustomHeight->setValue(seCustomWidth->value() / FOriginalRatio);
        else
            seCustomWidth->setValue(seCustomHeight->value() * FOriginalRatio);
        FPending = false;
    }
    ReadSettings();
    Relayout(true);
}

// Replaces the printer with one made from the chosen entry's data, carrying over the old
// orientation and copy count. Paper size and resolution come from the new printer, so the metrics
// are read again.
void TfrmImagePrint::PrinterChosen()
{
    if (FPending || !FLoaded) return;
    const QPageLayout::Orientation orientation = FPrinter->pageLayout().orientation();
    const int copies = FPrinter->copyCount();
    FPrinter = MakePrinter(cbPrinter->currentData().toString());
    FPrinter->setPageOrientation(orientation);
    FPrinter->setCopyCount(copies);
    ShowSettings();
    ReadMetrics();
    Relayout(true);
}

// For the PDF printer, the setup dialog first receives the current file name. The page range
// option is off because the layout decides the pages. If the user cancels, nothing changes.
void TfrmImagePrint::PrinterSetup()
{
    if (IsPdfPrinter(*FPrinter)) FPrinter->setOutputFileName(PdfFileName());
    QPrintDialog setup(FPrinter.get(), this);
    setup.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    setup.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (ExecDialog(setup) != QDialog::Accepted) return;
    // The list and the file follow what was chosen there.
    FPending = true;
    // FPending keeps PrinterChosen from replacing the printer that was just configured. If the
    // name is not in the list, the list keeps its current entry.
    const QString name = IsPdfPrinter(*FPrinter) ? QString() : FPrinter->printerName();
    const int index = cbPrinter->findData(name);
    if (index >= 0) cbPrinter->setCurrentIndex(index);
    if (IsPdfPrinter(*FPrinter) && !FPrinter->outputFileName().isEmpty())
        editFileName->setText(FPrinter->outputFileName());
    FPending = false;
    ShowSettings();
    ReadMetrics();
    Relayout(true);
}

// Swapping the orientation swaps the paper and printable rectangles, so the metrics are read again
// before the layout.
void TfrmImagePrint::OrientationChosen()
{
    if (FPending || !FLoaded) return;
    FPrinter->setPageOrientation(rdoPortrait->isChecked() ? QPageLayout::Portrait
                                                          : QPageLayout::Landscape);
    ReadMetrics();
    Relayout(true);
}

// All values are in the printer's device pixels. Paper keeps only its size, while Printable keeps
// its offset on the paper.
void TfrmImagePrint::ReadMetrics()
{
    FMetrics.Dpi = FPrinter->resolution();
    FMetrics.Paper = FPrinter->paperRect(QPrinter::DevicePixel).toRect().size();
    FMetrics.Printable = FPrinter->pageRect(QPrinter::DevicePixel).toRect();
}

// firstPage set to true returns the preview to page 0; otherwise the index is kept unless it is
// past the new page count.
void TfrmImagePrint::Relayout(bool firstPage)
{
    FLayout = ComputePrintLayout(FSettings, FMetrics, FPicture.size(), FScreenDpi);
    // A picture over several pages sits in the top row: a middle or bottom place becomes
    // top left, and only the top row is offered.
    if (FLayout.PageCount > 1 && FSettings.Position > 2) {
        FSettings.Position = 0;
        FPending = true;
        // Checking the cell under FPending keeps the position group's handler from running a
        // second layout. The layout is then computed again for the new position.
        FPositions->button(0)->setChecked(true);
        FPending = false;
        FLayout = ComputePrintLayout(FSettings, FMetrics, FPicture.size(), FScreenDpi);
    }
    for (int i = 3; i < 9; ++i)
        FPositions->button(i)->setVisible(FLayout.PageCount == 1);
    lblMarginError->setVisible(FLayout.MarginsTooLarge);
    // The button stays enabled while printing even when the margins are too large, because it then
    // serves as the stop button.
    btnOk->setEnabled(FPrinting || !FLayout.MarginsTooLarge);
    if (firstPage || FPageIndex >= FLayout.PageCount) FPageIndex = 0;
    DrawPreview();
}

// The page is fitted into kPreviewBox by PreviewPageSize. The reduced picture is drawn, but the
// full size is passed along so that positions and page bands match the real picture. The page is
// painted at the origin over a grey rectangle offset by kShadow, and the page label is 1-based,
// for example 2/3.
void TfrmImagePrint::DrawPreview()
{
    const QSize page = PreviewPageSize(FMetrics.Paper, kPreviewBox);
    FPreview =
        DrawPrintPreview(page, FMetrics, FLayout, FPreviewPicture, FPicture.size(), FPageIndex);
    QImage shown(page + QSize(kShadow, kShadow), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.fillRect(QRect(QPoint(kShadow, kShadow), page), QColor(0x80, 0x80, 0x80));
    painter.drawImage(0, 0, FPreview);
    painter.end();
    Image->setPixmap(QPixmap::fromImage(shown));
    lblPageInfo->setText(QStringLiteral("%1/%2").arg(FPageIndex + 1).arg(FLayout.PageCount));
    sbPageLeft->setEnabled(FPageIndex > 0);
    sbPageRight->setEnabled(FPageIndex < FLayout.PageCount - 1);
}

void TfrmImagePrint::SetPdfFileName(const QString& fileName) { editFileName->setText(fileName); }

// The PDF entry is the one whose item data is an empty string.
bool TfrmImagePrint::PdfChosen() const { return cbPrinter->currentData().toString().isEmpty(); }

// The name is trimmed, so a name of only spaces counts as empty.
QString TfrmImagePrint::PdfFileName() const { return editFileName->text().trimmed(); }

// Busy mode disables the whole settings panel and the page buttons, hides Cancel and relabels OK
// as Stop. The override cursor is pushed when busy is true and popped when it is false, so calls
// must come in pairs.
void TfrmImagePrint::SetBusy(bool busy)
{
    FPrinting = busy;
    pnlSettings->setEnabled(!busy);
    for (QWidget* w : std::initializer_list<QWidget*>{sbPageLeft, sbPageRight})
        w->setEnabled(!busy);
    btnCancel->setVisible(!busy);
    btnOk->setText(GetLangText(busy ? Txt::PrintStop : Txt::PrintPrint));
    lblMsg->setText(GetLangText(Txt::PrintPrinting));
    lblMsg->setVisible(busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmImagePrint::PrintOrStop()
{
    // While a job runs, the click only raises the flag that the page callback checks.
    if (FPrinting) {
        FStopRequested = true;
        return;
    }
    if (FLayout.MarginsTooLarge) return;
    const bool pdf = PdfChosen();
    // A printer listed but gone since (Qt falls back to its PDF writer for it).
    if (!pdf && (IsPdfPrinter(*FPrinter) || !FPrinter->isValid())) {
        FLastOutcome = TPrintOutcome::Failed;
        ShowInfoBox(GetLangText(Txt::PrintPrintingFailed));
        return;
    }
    // With no PDF file name, the user is asked once; if that is cancelled, a message is shown
    // instead of printing.
    if (pdf && PdfFileName().isEmpty() && ChooseFile) SetPdfFileName(ChooseFile(QString()));
    if (pdf && PdfFileName().isEmpty()) {
        ShowInfoBox(GetLangText(Txt::PrintChoosePdfFile));
        return;
    }
    // Real printers get an empty output name, so a file name left from an earlier PDF choice does
    // not redirect their output.
    FPrinter->setOutputFileName(pdf ? PdfFileName() : QString());
    FStopRequested = false;
    SetBusy(true);
    // Pumping events lets the busy state paint before the job blocks.
    QApplication::processEvents();
    // The callback runs once per page. It shows a status such as "page 2 / 5", calls OnPage and
    // pumps events, which is where a Stop click arrives. It then aborts the printer and returns
    // false to end the job if a stop was requested.
    FLastOutcome = SendPrintPages(*FPrinter, FPicture, FLayout, FMetrics, [this](int page) {
        lblMsg->setText(GetLangText(Txt::PrintPrintingPage) +
                        QStringLiteral("     %1 / %2").arg(page + 1).arg(FLayout.PageCount));
        if (OnPage) OnPage(page);
        QApplication::processEvents();
        if (FStopRequested) FPrinter->abort();
        return !FStopRequested;
    });
    // A stopped file is no picture of the page: it is not left behind half written.
    if (FLastOutcome == TPrintOutcome::Stopped && pdf) QFile::remove(PdfFileName());
    // A stopped job shows no message; only a failed one does.
    SetBusy(false);
    if (FLastOutcome == TPrintOutcome::Failed) ShowInfoBox(GetLangText(Txt::PrintPrintingFailed));
}

void TfrmImagePrint::reject()
{
    // Only the stop button ends a running job.
    if (FPrinting) return;
    QDialog::reject();
}

// Closing the window is also refused while a job is printing.
void TfrmImagePrint::closeEvent(QCloseEvent* event)
{
    if (FPrinting) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
