// Printing: the layout of a picture on pages (sizes, places, bands of rows, refused margins)
// without a printer, and the print dialog writing PDF files that poppler reads back.
#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImagePrintForm.h"
#include "dialogs/PrintJob.h"
#include "dialogs/PrintLayout.h"
#include "dialogs/PrinterList.h"
#include "lang/Texts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An A4 page at 600 dpi with a printable area 100 pixels in from each edge.
TPrintMetrics A4At600()
{
    TPrintMetrics m;
    m.Dpi = 600;
    m.Paper = QSize(4960, 7016);
    m.Printable = QRect(100, 100, 4760, 6816);
    return m;
}

TEST(PrintLayout, PrintedSizeAndPagesOfEachSizeMode)
{
    struct TCase {
        const char* Name;
        int SizeMode, Fitting;
        double CustomWidth, CustomHeight; // cm
        QSize Picture;
        QSize Printed;
        int Pages;
    };
    // Margins 1 cm each (236 pixels): usable 4488 x 6544.
    const TCase cases[] = {
        // The picture keeps its size on screen: 600 rows at 96 per inch are 3750 at 600.
        {"original", 0, 0, 0, 0, {400, 600}, {2500, 3750}, 1},
        {"original tall", 0, 0, 0, 0, {400, 2000}, {2500, 12500}, 2},
        {"fit page, wide", 1, 0, 0, 0, {2000, 1000}, {4488, 2244}, 1},
        {"fit page, tall", 1, 0, 0, 0, {1000, 4000}, {1636, 6544}, 1},
        {"fit width, very tall", 1, 1, 0, 0, {100, 10000}, {4488, 448800}, 1},
        {"fit height", 1, 2, 0, 0, {2000, 1000}, {13088, 6544}, 1},
        {"custom", 2, 0, 10.16, 5.08, {10, 10}, {2400, 1200}, 1},
        {"custom over three pages", 2, 0, 5, 80, {50, 800}, {1181, 18898}, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPrintSettings s;
        s.MarginTop = s.MarginBottom = s.MarginLeft = s.MarginRight = 1.0;
        s.SizeMode = c.SizeMode;
        s.Fitting = c.Fitting;
        s.CustomWidth = c.CustomWidth;
        s.CustomHeight = c.CustomHeight;
        const TPrintLayout l = ComputePrintLayout(s, A4At600(), c.Picture, 96);
        EXPECT_FALSE(l.MarginsTooLarge);
        EXPECT_EQ(l.UsableWidth, 4488);
        EXPECT_EQ(l.UsableHeight, 6544);
        EXPECT_EQ(l.Printed, c.Printed);
        EXPECT_EQ(l.PageCount, c.Pages);
    }
}

TEST(PrintLayout, NinePlacesOnOnePage)
{
    TPrintSettings s;
    s.SizeMode = 0;
    s.MarginTop = s.MarginBottom = s.MarginLeft = s.MarginRight = 1.0;
    const TPrintMetrics m = A4At600();
    const QSize picture(96, 48); // 600 x 300 printer pixels
    const int xs[3] = {236, 236 + (4488 - 600) / 2, 4960 - 236 - 600};
    const int ys[3] = {236, 236 + (6544 - 300) / 2, 7016 - 236 - 300};
    for (int place = 0; place < 9; ++place) {
        SCOPED_TRACE(place);
        s.Position = place;
        const TPrintLayout l = ComputePrintLayout(s, m, picture, 96);
        const TPrintBand b = PrintBand(l, m, picture, 0);
        EXPECT_EQ(b.Target, QRect(xs[place % 3], ys[place / 3], 600, 300));
        EXPECT_EQ(b.SourceRows, 48);
    }
}

// Over several pages every row is printed once, bands never reach into the bottom margin, and
// their printed heights add up to the picture's.
TEST(PrintLayout, BandsCoverEveryRowOnceWithinTheUsableHeight)
{
    struct TCase {
        QSize Picture;
        double CustomHeight;
        int Position;
    };
    const TCase cases[] = {
        {{50, 800}, 80, 0},   {{50, 7}, 300, 2},   {{50, 1}, 500, 8},
        {{3, 30001}, 200, 7}, {{9, 997}, 56.6, 1},
    };
    const TPrintMetrics m = A4At600();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Picture.height());
        TPrintSettings s;
        s.SizeMode = 2;
        s.CustomWidth = 5;
        s.CustomHeight = c.CustomHeight;
        s.Position = c.Position;
        const TPrintLayout l = ComputePrintLayout(s, m, c.Picture, 96);
        ASSERT_GE(l.RowsPerPage, 1);
        EXPECT_EQ(l.PageCount, (c.Picture.height() + l.RowsPerPage - 1) / l.RowsPerPage);
        if (l.PageCount > 1) {
            EXPECT_EQ(l.Row, 0); // in the top row
        }
        int nextRow = 0, printed = 0;
        for (int page = 0; page < l.PageCount; ++page) {
            const TPrintBand b = PrintBand(l, m, c.Picture, page);
            EXPECT_EQ(b.SourceTop, nextRow);
            EXPECT_GE(b.SourceRows, 1);
            nextRow += b.SourceRows;
            printed += b.Target.height();
            // (A single row taller than the page is cut at the paper's edge.)
            if (l.PageCount > 1 && l.Printed.height() / c.Picture.height() <= l.UsableHeight) {
                EXPECT_EQ(b.Target.top(), l.MarginTop);
                EXPECT_LE(b.Target.bottom() + 1, m.Paper.height() - l.MarginBottom);
            }
        }
        EXPECT_EQ(nextRow, c.Picture.height());
        EXPECT_EQ(printed, l.Printed.height());
        EXPECT_EQ(PrintBand(l, m, c.Picture, l.PageCount).SourceRows, 0);
    }
}

TEST(PrintLayout, MarginsLeavingLessThanOneCentimetreAreRefused)
{
    struct TCase {
        double Top, Bottom, Left, Right;
        bool Refused;
    };
    // A4 is 21.0 x 29.7 cm (4960 x 7016 pixels; 1 cm is 236).
    const TCase cases[] = {
        {0.81, 0.81, 0.76, 0.76, false}, {1, 1, 10, 9.99, false}, {1, 1, 10, 10.01, true},
        {14.5, 14.5, 0, 0, true},        {999, 0, 0, 0, true},    {0, 0, 0, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Right);
        TPrintSettings s;
        s.MarginTop = c.Top;
        s.MarginBottom = c.Bottom;
        s.MarginLeft = c.Left;
        s.MarginRight = c.Right;
        for (int mode : {0, 1, 2}) {
            s.SizeMode = mode;
            s.CustomWidth = s.CustomHeight = 100;
            const TPrintLayout l = ComputePrintLayout(s, A4At600(), QSize(300, 20000), 96);
            EXPECT_EQ(l.MarginsTooLarge, c.Refused);
            EXPECT_GE(l.RowsPerPage, 1);
            if (c.Refused) {
                EXPECT_EQ(PrintBand(l, A4At600(), QSize(300, 20000), 0).SourceRows, 0);
            }
        }
    }
    EXPECT_EQ(PreviewPageSize(QSize(4960, 7016), QSize(263, 373)), QSize(263, 372));
    EXPECT_EQ(PreviewPageSize(QSize(7016, 4960), QSize(263, 373)), QSize(263, 186));
    EXPECT_EQ(PreviewPageSize(QSize(4000, 8000), QSize(263, 373)), QSize(187, 373));
}

// Only what lands on the paper is sent; a band with more pixels than its printed size is
// scaled down first, one enlarged by the printer keeps its own pixels.
TEST(PrintLayout, BandsSendOnlyTheirPixelsOnThePaper)
{
    QImage picture(100, 10, QImage::Format_RGB32);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 10; ++y)
            picture.setPixel(x, y, qRgb(x, y, 0));
    struct TCase {
        QRect Target;
        QRect Sent;
        QSize Pixels;
        QRgb FirstPixel;
        bool Scaled;
    };
    const TCase cases[] = {
        // Half off the left edge of a 600 x 400 paper: the right half of the columns.
        {{-500, 0, 1000, 100}, {0, 0, 500, 100}, {50, 10}, qRgb(50, 0, 0), false},
        // Off the right edge, from column 30 on a 10-times enlargement.
        {{300, 50, 1000, 100}, {300, 50, 300, 100}, {30, 10}, qRgb(0, 0, 0), false},
        // Shrunk: 50 x 5 pixels sent.
        {{10, 10, 50, 5}, {10, 10, 50, 5}, {50, 5}, 0, true},
        // Wholly off the paper: nothing.
        {{700, 0, 100, 10}, {}, {0, 0}, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Target.x());
        TPrintBand band;
        band.SourceRows = 10;
        band.Target = c.Target;
        const TBandPixels sent = PrintBandPixels(picture, band, QSize(600, 400));
        EXPECT_EQ(sent.Pixels.size(), c.Pixels);
        EXPECT_EQ(sent.Scaled, c.Scaled);
        if (sent.Pixels.isNull()) continue;
        EXPECT_EQ(sent.Target, c.Sent);
        if (!c.Scaled) {
            EXPECT_EQ(sent.Pixels.pixel(0, 0), c.FirstPixel);
        }
    }
}

// ---- The dialog, printing PDF files ----

template <class T> T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

int PdfPages(const QString& file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    if (!info.waitForFinished(30000)) return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Page (from 1) of the file drawn at dpi.
QImage PdfPage(const QString& file, int page, int dpi)
{
    const QString prefix = file + QStringLiteral("-page%1").arg(page);
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page),
                  QStringLiteral("-singlefile"), QStringLiteral("-png"), file, prefix});
    if (!render.waitForFinished(60000)) return {};
    return QImage(prefix + QStringLiteral(".png"));
}

bool Near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PrintToPdf : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // No system printer: the list offers the PDF file only.
        PrinterNamesHook() = [] { return QStringList(); };
        SetInfoBoxHandler([this](const QString& text, const QString&) { Infos << text; });
    }
    void TearDown() override
    {
        PrinterNamesHook() = nullptr;
        SetInfoBoxHandler(nullptr);
    }
    QString File(const QString& name) const { return Folder.filePath(name); }

    QTemporaryDir Folder;
    QStringList Infos;
};

// Red, with a blue top-left quarter: a turned or mirrored print shows.
QImage Marked(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(220, 20, 20));
    QPainter(&image).fillRect(0, 0, width / 2, height / 2, qRgb(20, 20, 220));
    return image;
}

TEST_F(PrintToPdf, EachSizeModeAndPlaceLandsWhereTheLayoutSays)
{
    struct TCase {
        const char* Mode; // radio of the size mode
        const char* Fitting;
        int Position;
    };
    std::vector<TCase> cases;
    for (int place = 0; place < 9; ++place)
        cases.push_back({"rdoSizeOriginal", "rdoSizeFitToPage", place});
    cases.push_back({"rdoSizeAuto", "rdoSizeFitToPage", 4});
    cases.push_back({"rdoSizeAuto", "rdoSizeFitToWidth", 8});
    // Fitted to the height, the wide picture reaches beyond the page's right edge.
    cases.push_back({"rdoSizeAuto", "rdoSizeFitToHeight", 0});
    cases.push_back({"rdoSizeCustom", "rdoSizeFitToPage", 5});
    constexpr int kDpi = 50;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.Mode << " " << c.Fitting << " " << c.Position);
        TPrintSettings start;
        start.SizeMode = 0;
        TfrmImagePrint dialog(Marked(240, 160), start, 96);
        ASSERT_EQ(Child<QComboBox>(dialog, "cbPrinter")->count(), 1); // the PDF file
        Child<QRadioButton>(dialog, c.Mode)->setChecked(true);
        Child<QRadioButton>(dialog, c.Fitting)->setChecked(true);
        Child<QDoubleSpinBox>(dialog, "seCustomWidth")->setValue(12); // 8 cm high
        dialog.findChild<QToolButton*>(QStringLiteral("Shape%1").arg(c.Position + 1))->click();
        const QString pdf = File(QStringLiteral("place%1.pdf").arg(i));
        dialog.SetPdfFileName(pdf);
        Child<QPushButton>(dialog, "btnOk")->click();
        ASSERT_EQ(dialog.LastOutcome(), TPrintOutcome::Done);
        EXPECT_EQ(dialog.Settings().Position, c.Position);
        EXPECT_EQ(PdfPages(pdf), 1);

        const TPrintMetrics m = dialog.Metrics();
        const TPrintBand band = PrintBand(dialog.Layout(), m, QSize(240, 160), 0);
        const QImage page = PdfPage(pdf, 1, kDpi);
        ASSERT_FALSE(page.isNull());
        const double k = double(kDpi) / m.Dpi;
        const QRectF shown(band.Target.x() * k, band.Target.y() * k, band.Target.width() * k,
                           band.Target.height() * k);
        EXPECT_NEAR(page.width(), m.Paper.width() * k, 1.5);
        // Points of the picture on the page: blue in the top-left quarter, else red.
        for (const QPointF& f :
             {QPointF(0.25, 0.25), QPointF(0.75, 0.75), QPointF(0.75, 0.25), QPointF(0.25, 0.75)}) {
            const QPoint p(int(shown.left() + f.x() * shown.width()),
                           int(shown.top() + f.y() * shown.height()));
            if (!page.rect().contains(p)) continue;
            const QRgb expected =
                f.x() < 0.5 && f.y() < 0.5 ? qRgb(20, 20, 220) : qRgb(220, 20, 20);
            EXPECT_TRUE(Near(page.pixel(p), expected)) << f.x() << "," << f.y();
        }
        // Just outside the picture the paper is white.
        for (const QPointF& out :
             {shown.topLeft() - QPointF(3, 3), shown.bottomRight() + QPointF(3, 3)})
            if (page.rect().contains(out.toPoint())) {
                EXPECT_TRUE(Near(page.pixel(out.toPoint()), qRgb(255, 255, 255), 8));
            }
    }
    EXPECT_TRUE(Infos.isEmpty());
}

// A picture three pages tall: every row once, in order, each page's band below the top
// margin. Rows are 0.1 inch high and of distinct colours, so poppler's pages show each.
TEST_F(PrintToPdf, ATallPictureGoesOverThreePagesWithNoRowMissingOrRepeated)
{
    const int rows = 250;
    QImage picture(20, rows, QImage::Format_RGB32);
    const auto colour = [](int y) { return qRgb(y % 10 * 25, y / 10 % 10 * 25, y / 100 * 80); };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, colour(y));
    TPrintSettings start;
    start.SizeMode = 2;
    start.Position = 8;                        // becomes top left over several pages
    TfrmImagePrint dialog(picture, start, 10); // 10 pixels an inch: rows 0.1 inch high
    EXPECT_EQ(dialog.Layout().PageCount, 3);
    EXPECT_EQ(dialog.Settings().Position, 0);
    EXPECT_FALSE(Child<QToolButton>(dialog, "Shape9")->isVisibleTo(&dialog));
    EXPECT_EQ(Child<QLabel>(dialog, "lblPageInfo")->text(), QStringLiteral("1/3"));
    Child<QToolButton>(dialog, "sbPageRight")->click();
    EXPECT_EQ(dialog.PageIndex(), 1);
    const QString pdf = File(QStringLiteral("tall.pdf"));
    dialog.SetPdfFileName(pdf);
    QStringList status;
    dialog.OnPage = [&](int) { status << Child<QLabel>(dialog, "lblMsg")->text(); };
    Child<QPushButton>(dialog, "btnOk")->click();
    ASSERT_EQ(dialog.LastOutcome(), TPrintOutcome::Done);
    ASSERT_EQ(PdfPages(pdf), 3);
    ASSERT_EQ(status.size(), 3);
    EXPECT_TRUE(status[2].endsWith(QStringLiteral("     3 / 3")));

    constexpr int kDpi = 40; // a row is 4 pixels
    std::vector<int> seen;
    for (int page = 1; page <= 3; ++page) {
        const QImage image = PdfPage(pdf, page, kDpi);
        ASSERT_FALSE(image.isNull());
        const TPrintBand band =
            PrintBand(dialog.Layout(), dialog.Metrics(), picture.size(), page - 1);
        const int x = int((band.Target.center().x()) * double(kDpi) / dialog.Metrics().Dpi);
        // Runs of at least two pixels of one row's colour; edges between rows may blend.
        int last = -1, run = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb c = image.pixel(x, y);
            int row = -1;
            const int r = (qRed(c) + 12) / 25, g = (qGreen(c) + 12) / 25, b = (qBlue(c) + 40) / 80;
            if (r < 10 && g < 10 && b < 4 && Near(c, colour(b * 100 + g * 10 + r), 6))
                row = b * 100 + g * 10 + r;
            if (row >= 0 && row == last) {
                if (++run == 2) seen.push_back(row);
            } else {
                run = 1;
            }
            last = row;
        }
    }
    // White paper below the last band reads as no row.
    std::vector<int> expected(rows);
    for (int y = 0; y < rows; ++y)
        expected[std::size_t(y)] = y;
    EXPECT_EQ(seen, expected);
}

TEST_F(PrintToPdf, MarginsThatLeaveNoPageAreRefusedUntilChanged)
{
    TfrmImagePrint dialog(Marked(100, 100), TPrintSettings(), 96);
    auto* ok = Child<QPushButton>(dialog, "btnOk");
    auto* message = Child<QLabel>(dialog, "lblMarginError");
    EXPECT_FALSE(message->isVisibleTo(&dialog));
    Child<QDoubleSpinBox>(dialog, "seMarginLeft")->setValue(20.5);
    EXPECT_TRUE(message->isVisibleTo(&dialog));
    EXPECT_FALSE(ok->isEnabled());
    const QString pdf = File(QStringLiteral("refused.pdf"));
    dialog.SetPdfFileName(pdf);
    dialog.PrintOrStop();
    EXPECT_FALSE(QFile::exists(pdf));
    // The preview shows the page without the picture.
    EXPECT_EQ(dialog.Preview().pixel(dialog.Preview().width() / 2, 40), qRgb(255, 255, 255));
    Child<QDoubleSpinBox>(dialog, "seMarginLeft")->setValue(2);
    EXPECT_FALSE(message->isVisibleTo(&dialog));
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_DOUBLE_EQ(dialog.Settings().MarginLeft, 2);
}

// While a job runs neither Cancel, Escape nor closing ends the dialog; the stop button ends
// the job, and no half-written file stays behind.
TEST_F(PrintToPdf, OnlyTheStopButtonEndsARunningJob)
{
    TPrintSettings start;
    start.SizeMode = 2;
    TfrmImagePrint dialog(Marked(20, 250), start, 10);
    ASSERT_EQ(dialog.Layout().PageCount, 3);
    const QString pdf = File(QStringLiteral("stopped.pdf"));
    dialog.SetPdfFileName(pdf);
    dialog.show();
    bool stillOpen = false;
    dialog.OnPage = [&](int page) {
        if (page != 1) return;
        EXPECT_TRUE(dialog.Printing());
        EXPECT_FALSE(Child<QPushButton>(dialog, "btnCancel")->isVisible());
        EXPECT_FALSE(Child<QWidget>(dialog, "pnlSettings")->isEnabled());
        dialog.reject();
        dialog.close();
        stillOpen = dialog.isVisible() && dialog.result() == 0;
        Child<QPushButton>(dialog, "btnOk")->click(); // stop
    };
    Child<QPushButton>(dialog, "btnOk")->click();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.LastOutcome(), TPrintOutcome::Stopped);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(dialog.Printing());
    EXPECT_TRUE(Child<QPushButton>(dialog, "btnCancel")->isVisible());
    Child<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PrintToPdf, CustomSizeKeepsItsRatioAndTheOrientationTurnsThePage)
{
    TPrintSettings start;
    start.SizeMode = 2;
    TfrmImagePrint dialog(Marked(200, 100), start, 96);
    auto* width = Child<QDoubleSpinBox>(dialog, "seCustomWidth");
    auto* height = Child<QDoubleSpinBox>(dialog, "seCustomHeight");
    width->setValue(10);
    EXPECT_NEAR(height->value(), 5, 0.01);
    Child<QCheckBox>(dialog, "chkPreserveRatio")->setChecked(false);
    width->setValue(12);
    EXPECT_NEAR(height->value(), 5, 0.01);
    const QSize portrait = dialog.Metrics().Paper;
    Child<QRadioButton>(dialog, "rdoLandscape")->setChecked(true);
    EXPECT_EQ(dialog.Metrics().Paper, portrait.transposed());
    EXPECT_EQ(dialog.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GT(dialog.Preview().width(), dialog.Preview().height());
    Child<QRadioButton>(dialog, "rdoSizeAuto")->setChecked(true);
    EXPECT_FALSE(width->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rdoSizeFitToWidth")->isEnabled());
}

// The printer settings dialog runs on the dialog's printer: what is chosen there shows in
// the list and the orientation. A printer that vanished after it was listed fails to print
// with a message, never a crash.
TEST_F(PrintToPdf, PrinterSettingsAndAVanishedPrinter)
{
    ASSERT_TRUE(LoadLangTable());
    PrinterNamesHook() = [] { return QStringList{QStringLiteral("pe-test-no-such-printer")}; };
    TfrmImagePrint dialog(Marked(100, 100), TPrintSettings(), 96);
    auto* printers = Child<QComboBox>(dialog, "cbPrinter");
    ASSERT_EQ(printers->count(), 2);
    EXPECT_EQ(printers->itemText(1), GetLangText(Txt::PrintToPdf));
    printers->setCurrentIndex(1); // the PDF file
    EXPECT_TRUE(Child<QLineEdit>(dialog, "editFileName")->isVisibleTo(&dialog));
    const QSize portrait = dialog.Metrics().Paper;
    int asked = 0;
    DialogExecHook() = [&](QDialog& d) {
        auto* setup = qobject_cast<QPrintDialog*>(&d);
        EXPECT_NE(setup, nullptr);
        if (!setup) return int(QDialog::Rejected);
        ++asked;
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    };
    Child<QPushButton>(dialog, "btnPrinterSetup")->click();
    DialogExecHook() = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rdoLandscape")->isChecked());
    EXPECT_EQ(dialog.Metrics().Paper, portrait.transposed());
    EXPECT_EQ(printers->currentIndex(), 1);

    printers->setCurrentIndex(0); // listed, but not there any more
    EXPECT_FALSE(Child<QLineEdit>(dialog, "editFileName")->isVisibleTo(&dialog));
    if (Child<QPushButton>(dialog, "btnOk")->isEnabled()) {
        Child<QPushButton>(dialog, "btnOk")->click();
        EXPECT_NE(dialog.LastOutcome(), TPrintOutcome::Done);
        EXPECT_EQ(Infos, QStringList{GetLangText(Txt::PrintPrintingFailed)});
    }
    EXPECT_FALSE(dialog.Printing());
}

} // namespace
