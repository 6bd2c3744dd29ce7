#pragma once
// The print dialog: the printer, orientation and copies, the printed size (original, fitted
// to the page, or custom in centimetres), one of nine positions on the page, the margins,
// and a preview of every page. A picture taller than the page at its original or custom size
// is printed in bands of rows over several pages. The dialog is handed the picture to print;
// it never reads the document or the clipboard.
#include "dialogs/PrintJob.h"
#include "dialogs/PrintLayout.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class TfrmImagePrint : public QDialog {
    Q_OBJECT
public:
    // screenDpi: the screen's pixels per inch, for the original size.
    TfrmImagePrint(QImage picture, const TPrintSettings& settings, double screenDpi,
                   QWidget* parent = nullptr);
    ~TfrmImagePrint() override;

    // The choices to keep (settings row 4), whichever way the dialog closed.
    TPrintSettings Settings() const { return FSettings; }
    QPrinter& Printer() const { return *FPrinter; }
    TPrintMetrics Metrics() const { return FMetrics; }
    TPrintLayout Layout() const { return FLayout; }
    int PageIndex() const { return FPageIndex; }
    // The preview page as drawn last.
    const QImage& Preview() const { return FPreview; }
    // The picture being printed.
    const QImage& Picture() const { return FPicture; }
    bool Printing() const { return FPrinting; }

    // The file the PDF printer writes.
    void SetPdfFileName(const QString& fileName);
    QString PdfFileName() const;
    // Asks where the PDF file goes (suggesting a name); empty when cancelled.
    std::function<QString(const QString& suggested)> ChooseFile;
    // Called as each page is sent, after its status line shows.
    std::function<void(int page)> OnPage;

    // The print button: prints, or stops the job while one runs.
    void PrintOrStop();
    TPrintOutcome LastOutcome() const { return FLastOutcome; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ShowSettings();
    void ReadSettings();
    void PrinterChosen();
    void PrinterSetup();
    void OrientationChosen();
    void CustomEdited(bool width);
    void ApplyEnabling();
    void ReadMetrics();
    void Relayout(bool firstPage);
    void DrawPreview();
    void SetBusy(bool busy);
    // The list's entry is the PDF file.
    bool PdfChosen() const;

    QImage FPicture;
    // The picture at most a little larger than the preview, for drawing it quickly.
    QImage FPreviewPicture;
    TPrintSettings FSettings;
    const double FScreenDpi;
    double FOriginalRatio = 1;
    std::unique_ptr<QPrinter> FPrinter;
    TPrintMetrics FMetrics;
    TPrintLayout FLayout;
    int FPageIndex = 0;
    QImage FPreview;
    bool FLoaded = false;
    bool FPending = false;
    bool FPrinting = false;
    bool FStopRequested = false;
    TPrintOutcome FLastOutcome = TPrintOutcome::Done;

    QWidget* pnlSettings = nullptr;
    QGroupBox* gbPrinter = nullptr;
    QComboBox* cbPrinter = nullptr;
    QPushButton* btnPrinterSetup = nullptr;
    QLabel* lblFileName = nullptr;
    QLineEdit* editFileName = nullptr;
    QToolButton* btnFileName = nullptr;
    QGroupBox* gbImageSize = nullptr;
    QButtonGroup* FSizeModes = nullptr;
    QButtonGroup* FFittings = nullptr;
    QRadioButton* rdoSizeOriginal = nullptr;
    QRadioButton* rdoSizeAuto = nullptr;
    QRadioButton* rdoSizeCustom = nullptr;
    QRadioButton* rdoSizeFitToPage = nullptr;
    QRadioButton* rdoSizeFitToWidth = nullptr;
    QRadioButton* rdoSizeFitToHeight = nullptr;
    QLabel* lblWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QDoubleSpinBox* seCustomWidth = nullptr;
    QDoubleSpinBox* seCustomHeight = nullptr;
    QCheckBox* chkPreserveRatio = nullptr;
    QGroupBox* gbOrientation = nullptr;
    QRadioButton* rdoPortrait = nullptr;
    QRadioButton* rdoLandscape = nullptr;
    QGroupBox* gbImagePosition = nullptr;
    QButtonGroup* FPositions = nullptr;
    QGroupBox* gbPageMargin = nullptr;
    QDoubleSpinBox* seMarginTop = nullptr;
    QDoubleSpinBox* seMarginBottom = nullptr;
    QDoubleSpinBox* seMarginLeft = nullptr;
    QDoubleSpinBox* seMarginRight = nullptr;
    QLabel* lblMarginError = nullptr;
    QGroupBox* gbCopies = nullptr;
    QSpinBox* seCopies = nullptr;
    QLabel* Image = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblPageInfo = nullptr;
    QToolButton* sbPageLeft = nullptr;
    QToolButton* sbPageRight = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
