// The window's print button: the picture goes to the print dialog with its objects (or
// without them while Ctrl is held), both clipboards stay as they were, and the dialog's
// choices are kept in the settings.
#include "WindowFixture.h"

#include "app/ViewWidget.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImagePrintForm.h"
#include "dialogs/PrinterList.h"
#include "engine/ImageDraw.h"
#include "engine/ObjectClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowPrint = WindowFixture;

TEST_F(MainWindowPrint, PrintingHandsThePictureOverWithoutTouchingEitherClipboard)
{
    ASSERT_TRUE(StartActiveOn(120, 80));
    TfrmZorozOvarav& window = *FWindow;
    Find<QToolButton>(window, "sbShape3")->click(); // a rectangle over the picture
    Drag(*window.View(), At(window, 20, 20), At(window, 80, 60));
    ASSERT_EQ(window.ImageDraw()->ShapeCount(), 1);

    QApplication::clipboard()->setText(QStringLiteral("kept"));
    auto kept = std::make_shared<const TBitmap32>(3, 3, 0xFF123456u);
    TObjectClipboard::Instance().RasterCopy = kept;

    PrinterNamesHook() = [] { return QStringList(); }; // the PDF file only
    const QString pdf = TempPath(QStringLiteral("printed.pdf"));
    std::vector<QImage> printed;
    DialogExecHook() = [&](QDialog& dialog) {
        auto* print = qobject_cast<TfrmImagePrint*>(&dialog);
        EXPECT_NE(print, nullptr);
        if (!print) return int(QDialog::Rejected);
        printed.push_back(print->Picture().copy());
        print->SetPdfFileName(pdf);
        Find<QDoubleSpinBox>(*print, "seMarginLeft")->setValue(2.5);
        Find<QPushButton>(*print, "btnOk")->click();
        EXPECT_EQ(print->LastOutcome(), TPrintOutcome::Done);
        return int(QDialog::Rejected); // closed with Cancel: the margins are kept all the same
    };
    // A click carries the keys held with it.
    QTest::mouseClick(Find<QToolButton>(window, "sbPrint"), Qt::LeftButton, Qt::NoModifier);
    QTest::mouseClick(Find<QToolButton>(window, "sbPrint"), Qt::LeftButton, Qt::ControlModifier);
    DialogExecHook() = nullptr;
    PrinterNamesHook() = nullptr;

    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(QFile::exists(pdf));
    // The rectangle's outline is printed, except while Ctrl is held.
    const QRgb outline = printed[0].pixel(20, 40), plain = printed[1].pixel(20, 40);
    EXPECT_EQ(printed[0].size(), QSize(120, 80));
    EXPECT_NE(outline, plain);
    EXPECT_EQ(plain, GradientPicture(120, 80).pixel(20, 40) | 0xFF000000u);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(TObjectClipboard::Instance().RasterCopy, kept);
    EXPECT_EQ(ConfigText(ConfigCells::PrintMarginLeft), QStringLiteral("2.50"));
    EXPECT_TRUE(FInfos.isEmpty());
    TObjectClipboard::Instance().RasterCopy.reset();
}

} // namespace
