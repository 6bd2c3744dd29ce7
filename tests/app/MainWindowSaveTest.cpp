// The main window's saving offscreen: names and questions, the kind a picture is written in,
// transparency, pictures that cannot be written or were damaged, and the unsaved-changes
// question.
#include "WindowFixture.h"

#include "app/Chequerboard.h"
#include "app/ViewCompose.h"
#include "app/ViewWidget.h"
#include "appcore/FileSizeText.h"
#include "dialogs/DialogExec.h"
#include "dialogs/JpgOptionForm.h"
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "imaging/JpegCodec.h"
#include "imaging/ImageLoad.h"
#include "shapes/RowCells.h"
#include "support/SamePixels.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QTest>

namespace {

using MainWindowSave = WindowFixture;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bits per pixel of a BMP file, from its header.
int BmpBitsPerPixel(const QString& path)
{
    const QByteArray bytes = FileBytes(path);
    return bytes.size() < 30 ? -1 : std::uint8_t(bytes[28]) | std::uint8_t(bytes[29]) << 8;
}

std::unique_ptr<TBitmap32> ReadBack(const QString& path)
{
    bool transparent = false;
    int bits = 0;
    return LoadImageToBitmap32(path, transparent, bits);
}

// Marks the open document changed, as an edit would.
void Edit(TfrmZorozOvarav& window)
{
    window.ImageDraw()->SrcBmp().SetPixel(0, 0, 0xFF0000FFu);
    window.ImageDraw()->SetChanged(true);
}

TEST_F(MainWindowSave, SaveAsNamesAndQuestions)
{
    const QString path = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 8));
    const QString existing = WritePicture(QStringLiteral("b.png"), GradientPicture(2, 2));
    TfrmZorozOvarav& window = StartWindow({path});

    // A name without a dot takes the extension of the chosen filter.
    FSaveName = TempPath(QStringLiteral("out"));
    FSaveFilter = 2;
    ASSERT_TRUE(window.SaveAs());
    const QString written = TempPath(QStringLiteral("out.png"));
    EXPECT_EQ(window.FileName(), written);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("out.png - 岚翠画图"));
    EXPECT_EQ(QImage(written).size(), QSize(8, 8));
    EXPECT_EQ(ConfigText(1, 31), written);

    // A name with a dot is used as typed; its unknown kind takes the filter's.
    FSaveName = TempPath(QStringLiteral("photo.old"));
    ASSERT_TRUE(window.SaveAs());
    EXPECT_EQ(QImage(FSaveName, "PNG").size(), QSize(8, 8));
    EXPECT_TRUE(FQuestions.isEmpty());

    // An existing file is asked about once (the dialog itself does not ask).
    FSaveName = existing;
    FAnswers = {TAnswer::Yes};
    EXPECT_TRUE(window.SaveAs());
    EXPECT_EQ(QImage(existing).size(), QSize(8, 8));
    EXPECT_EQ(FQuestions.size(), 1);
    FQuestions.clear();

    // A name that got its extension here is asked about once, and replaced only after a yes.
    WritePicture(QStringLiteral("c.png"), GradientPicture(2, 2));
    FSaveName = TempPath(QStringLiteral("c"));
    FAnswers = {TAnswer::No};
    EXPECT_FALSE(window.SaveAs());
    EXPECT_EQ(QImage(TempPath(QStringLiteral("c.png"))).size(), QSize(2, 2));
    FAnswers = {TAnswer::Yes};
    EXPECT_TRUE(window.SaveAs());
    EXPECT_EQ(QImage(TempPath(QStringLiteral("c.png"))).size(), QSize(8, 8));
    EXPECT_EQ(FQuestions.size(), 2);

    // The open document's own name is refused.
    FSaveName = TempPath(QStringLiteral("c.png"));
    FInfos.clear();
    EXPECT_FALSE(window.SaveAs());
    ASSERT_EQ(FInfos.size(), 1);
    EXPECT_TRUE(FInfos[0].contains(FSaveName));

    // A cancelled dialog saves nothing.
    FSaveName.clear();
    EXPECT_FALSE(window.SaveAs());
}

TEST_F(MainWindowSave, SaveWritesBackInThePictureFormat)
{
    const QString path = WritePicture(QStringLiteral("photo.jpg"), GradientPicture(32, 32), "JPEG");
    TfrmZorozOvarav& window = StartWindow({path});
    window.ImageDraw()->SrcBmp().Clear(0xFF0000FFu);
    window.ImageDraw()->Draw();
    window.ImageDraw()->SetChanged(true);
    ASSERT_TRUE(window.Save());
    EXPECT_FALSE(window.ImageDraw()->Changed());
    EXPECT_TRUE(FileBytes(path).startsWith("\xFF\xD8\xFF")); // still a JPEG
    const QColor centre = QImage(path).pixelColor(16, 16);
    EXPECT_LT(centre.red(), 8);
    EXPECT_GT(centre.blue(), 247);
}

// The quantisation tables of a JPEG file (every DQT segment, in order).
QByteArray QuantisationTables(const QByteArray& jpeg)
{
    QByteArray tables;
    for (int at = 2; at + 4 <= jpeg.size();) {
        if (std::uint8_t(jpeg[at]) != 0xFF) break;
        const int marker = std::uint8_t(jpeg[at + 1]);
        const int length = std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]);
        if (marker == 0xDB) tables += jpeg.mid(at + 4, length - 2);
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return tables;
}

QByteArray TablesOfQuality(int quality)
{
    QByteArray bytes;
    EncodeJpeg(TBitmap32(16, 16, 0xFF808080u), quality, bytes);
    return QuantisationTables(bytes);
}

TEST_F(MainWindowSave, JpegOptionsChooseTheQualityAndCanBeKeptOrCancelled)
{
    const QString path = WritePicture(QStringLiteral("photo.jpg"), GradientPicture(64, 48), "JPEG");
    TfrmZorozOvarav& window = StartWindow({path});
    TRow& props = *window.ImageDraw()->DT()->PropertyRow();
    int shown = 0;
    int kind = 0;
    bool keep = false;
    bool cancel = false;
    QString sizeShown;
    DialogExecHook() = [&](QDialog& dialog) {
        auto* form = qobject_cast<TfrmJpgOption*>(&dialog);
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        ++shown;
        Find<QComboBox>(dialog, "cbQuality")->setCurrentIndex(kind - 1);
        Find<QCheckBox>(dialog, "chkSameOnNext")->setChecked(keep);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->SizeText() != QStringLiteral("..."); }));
        sizeShown = form->SizeText();
        return int(cancel ? QDialog::Rejected : QDialog::Accepted);
    };
    // Every kind writes the encoder's tables of ten times that quality, and the size shown
    // is the estimate of that quality.
    for (kind = 1; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        Edit(window);
        ASSERT_TRUE(window.Save());
        EXPECT_EQ(shown, kind);
        EXPECT_EQ(QuantisationTables(FileBytes(path)), TablesOfQuality(kind * 10));
        EXPECT_EQ(sizeShown, FileSizeToText(window.ImageDraw()->CalcJpgFileSize(kind * 10)));
        EXPECT_EQ(CellInt(props, DocumentCells::propJpegQuality), kind);
    }
    // Cancel stops the save and leaves the file alone.
    cancel = true;
    kind = 2;
    Edit(window);
    const QByteArray before = FileBytes(path);
    EXPECT_FALSE(window.Save());
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(window.ImageDraw()->Changed());
    // Kept: later saves ask no more and keep the quality.
    cancel = false;
    kind = 3;
    keep = true;
    ASSERT_TRUE(window.Save());
    const int shownWhenKept = shown;
    Edit(window);
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(shown, shownWhenKept);
    EXPECT_EQ(QuantisationTables(FileBytes(path)), TablesOfQuality(30));
}

TEST_F(MainWindowSave, KeptJpegOptionsOutliveSwitchingWithoutASidecar)
{
    // Without a sidecar the document is read from its file again when it comes back.
    SetConfigBool(ConfigCells::NoSidecar, true);
    const QString path = WritePicture(QStringLiteral("photo.jpg"), GradientPicture(64, 48), "JPEG");
    TfrmZorozOvarav& window = StartWindow({path});
    int shown = 0;
    DialogExecHook() = [&](QDialog& dialog) {
        ++shown;
        Find<QComboBox>(dialog, "cbQuality")->setCurrentIndex(2);
        Find<QCheckBox>(dialog, "chkSameOnNext")->setChecked(true);
        return int(QDialog::Accepted);
    };
    Edit(window);
    ASSERT_TRUE(window.Save());
    ASSERT_TRUE(window.OpenImageFile(WritePicture(QStringLiteral("other.png"), GradientPicture(8, 8))));
    ASSERT_TRUE(window.OpenImageFile(path));
    Edit(window);
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(QuantisationTables(FileBytes(path)), TablesOfQuality(30));
}

TEST_F(MainWindowSave, HiddenJpegOptionsSaveAtKindNine)
{
    const QString path = WritePicture(QStringLiteral("photo.jpg"), GradientPicture(64, 48), "JPEG");
    TfrmZorozOvarav& window = StartWindow({path});
    SetCellInt(*window.ImageDraw()->DT()->PropertyRow(), DocumentCells::propJpegQuality, 4);
    SetConfigBool(ConfigCells::HideJpegOptions, true);
    DialogExecHook() = [](QDialog&) {
        ADD_FAILURE() << "no dialog expected";
        return int(QDialog::Rejected);
    };
    Edit(window);
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(QuantisationTables(FileBytes(path)), TablesOfQuality(90));
}

TEST_F(MainWindowSave, SavingAnUnchangedPictureWritesNothing)
{
    const QString jpeg = WritePicture(QStringLiteral("photo.jpg"), GradientPicture(64, 48), "JPEG");
    const QString tiff = WritePicture(QStringLiteral("scan.tif"), GradientPicture(8, 8), "TIFF");
    for (const QString& path : {jpeg, tiff}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = FileBytes(path);
        TfrmZorozOvarav& window = StartWindow({path});
        EXPECT_TRUE(window.Save());
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_TRUE(FQuestions.isEmpty());
        EXPECT_TRUE(FInfos.isEmpty());
    }
}

TEST_F(MainWindowSave, NewBmpPicturesHave24BitsOr32ToKeepATransparentCanvas)
{
    TfrmZorozOvarav& window = StartWindow();
    const struct {
        const char* canvas;
        const char* name;
        int bits;
    } cases[] = {{"0", "white.bmp", 24}, {"2", "clear.bmp", 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetConfigText(1, 3, QLatin1String(c.canvas)); // 2: a transparent canvas
        ASSERT_TRUE(window.NewPicture());
        FSaveName = TempPath(QLatin1String(c.name));
        FSaveFilter = 4;
        ASSERT_TRUE(window.SaveAs());
        EXPECT_EQ(BmpBitsPerPixel(FSaveName), c.bits);
    }
}

TEST_F(MainWindowSave, TransparentPicturesShowTheChequerboardAndKeepTheirAlpha)
{
    // One 8 x 8 block clear (stored black, so a file that keeps no alpha must not show its
    // colour) and one half-transparent pixel.
    QImage image = GradientPicture(16, 12);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    image.setPixel(2, 9, qRgba(200, 100, 50, 128));
    const QString path = WritePicture(QStringLiteral("in.png"), image);
    TfrmZorozOvarav& window = StartWindow({path});
    ASSERT_TRUE(window.ImageDraw()->CanvasTransparent());

    // The chequerboard shows under the clear pixels.
    window.SetZoom(400);
    ViewWidget& view = *window.View();
    view.viewport()->repaint();
    const TViewPlacement p = view.Placement();
    for (const QPoint& at : {QPoint(9, 1), QPoint(14, 6)}) {
        const TColor32 shown =
            view.ScreenBuffer().Pixel(p.OffsetX + at.x() * 4 + 1, p.OffsetY + at.y() * 4 + 1);
        EXPECT_TRUE(shown == ChequerGrey32 || shown == ChequerWhite32) << std::hex << shown;
    }

    const struct {
        const char* name;
        int filter;
        TColor32 clear; // what a clear pixel reads back as
        bool keepsHalf; // the half-transparent pixel keeps its alpha
    } cases[] = {
        {"out.png", 2, 0x00000000u, true},
        {"out.bmp", 4, 0x00000000u, true},
        {"out.gif", 3, 0x00FFFFFFu, false}, // the transparent index
        {"out.jpg", 1, 0xFFFFFFFFu, false}, // over the white canvas
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FSaveName = TempPath(QLatin1String(c.name));
        FSaveFilter = c.filter;
        ASSERT_TRUE(window.SaveAs());
        const auto back = ReadBack(FSaveName);
        ASSERT_NE(back, nullptr);
        EXPECT_LE(MaxChannelDifference(back->Pixel(11, 3), c.clear), 8)
            << std::hex << back->Pixel(11, 3);
        if (c.keepsHalf) {
            EXPECT_EQ(back->Pixel(2, 9), 0x80C86432u);
        }
    }
    EXPECT_TRUE(FInfos.isEmpty());

    // A palette picture with a transparent entry opens on a transparent canvas too; an opaque
    // picture does not.
    ASSERT_TRUE(window.OpenImageFile(TempPath(QStringLiteral("out.gif"))));
    EXPECT_TRUE(window.ImageDraw()->CanvasTransparent());
    ASSERT_TRUE(
        window.OpenImageFile(WritePicture(QStringLiteral("opaque.png"), GradientPicture(4, 4))));
    EXPECT_FALSE(window.ImageDraw()->CanvasTransparent());
}

TEST_F(MainWindowSave, KindsThatCannotBeWrittenOfferSaveAs)
{
    const QString tiff = WritePicture(QStringLiteral("scan.tif"), GradientPicture(8, 8), "TIFF");
    const QByteArray before = FileBytes(tiff);
    TfrmZorozOvarav& window = StartWindow({tiff});
    const QString offer = QStringLiteral("这种图片无法保存，是否另存为其他格式的图片？");
    Edit(window);

    FAnswers = {TAnswer::No};
    EXPECT_FALSE(window.Save());
    EXPECT_EQ(FQuestions, QStringList{offer});
    EXPECT_TRUE(window.ImageDraw()->Changed());

    FAnswers = {TAnswer::Yes};
    FSaveName = TempPath(QStringLiteral("scan.png"));
    FSaveFilter = 2;
    EXPECT_TRUE(window.Save());
    EXPECT_EQ(window.FileName(), FSaveName);
    EXPECT_EQ(QImage(FSaveName).size(), QSize(8, 8));
    EXPECT_EQ(FileBytes(tiff), before);
    EXPECT_TRUE(FInfos.isEmpty());
}

TEST_F(MainWindowSave, DamagedPictureIsToldAndNeverOverwrittenWithoutAsking)
{
    // Large enough that half the file is past the headers, in the picture data.
    const QString path = WritePicture(QStringLiteral("cut.jpg"), GradientPicture(256, 192), "JPEG");
    QByteArray bytes = FileBytes(path);
    bytes.truncate(bytes.size() / 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    TfrmZorozOvarav& window = StartWindow({path});
    EXPECT_EQ(window.FileName(), path);
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Width(), 256);
    EXPECT_EQ(FInfos, QStringList{QStringLiteral("该图片已损坏，只显示了能够读出的部分。")});

    // Unchanged: nothing is written and nothing asked.
    EXPECT_TRUE(window.Save());
    EXPECT_TRUE(FQuestions.isEmpty());

    // Changed: cancel keeps the file, no saves under another name, yes replaces it. The
    // document left for another picture and taken up again is still the damaged one.
    Edit(window);
    ASSERT_TRUE(window.OpenImageFile(WritePicture(QStringLiteral("other.png"), GradientPicture(8, 8))));
    ASSERT_TRUE(window.OpenImageFile(path));
    EXPECT_TRUE(window.ImageDraw()->Changed());
    FAnswers = {TAnswer::Cancel};
    EXPECT_FALSE(window.Save());
    EXPECT_EQ(FileBytes(path), bytes);
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_TRUE(FQuestions[0].startsWith(QStringLiteral("该图片已损坏。")));

    FAnswers = {TAnswer::No};
    FSaveName = TempPath(QStringLiteral("whole.jpg"));
    EXPECT_TRUE(window.Save());
    EXPECT_EQ(window.FileName(), FSaveName);
    EXPECT_EQ(FileBytes(path), bytes);

    // The saved copy is whole: saving it again asks nothing.
    Edit(window);
    EXPECT_TRUE(window.Save());
    EXPECT_EQ(FQuestions.size(), 2);

    ASSERT_TRUE(window.OpenImageFile(path));
    Edit(window);
    FAnswers = {TAnswer::Yes};
    EXPECT_TRUE(window.Save());
    EXPECT_NE(FileBytes(path), bytes);
    EXPECT_EQ(QImage(path).size(), QSize(256, 192));
}

TEST_F(MainWindowSave, FailedSaveKeepsTheDocumentChangedAndSaysSo)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(8, 8));
    TfrmZorozOvarav& window = StartWindow({path});
    window.ImageDraw()->SetChanged(true);
    FSaveName = TempPath(QStringLiteral("no/such/folder/x.png"));
    EXPECT_FALSE(window.SaveAs());
    EXPECT_TRUE(window.ImageDraw()->Changed());
    // The system's reason on a second line.
    ASSERT_EQ(FInfos.size(), 1);
    const QStringList lines = FInfos[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("图片保存失败。"));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(window.FileName(), path);
}

TEST_F(MainWindowSave, FilesChangedByAnotherProgramAreAskedAboutBeforeSaving)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(8, 8));
    const QString copy = TempPath(QStringLiteral("p (2).png"));
    TfrmZorozOvarav& window = StartWindow({path});
    Edit(window);
    ASSERT_TRUE(window.Save());
    EXPECT_TRUE(FQuestions.isEmpty()); // its own files, as it wrote them

    // Another program saves the picture; this window has edits of its own.
    WritePicture(QStringLiteral("p.png"), GradientPicture(5, 5));
    const QByteArray theirs = FileBytes(path);
    Edit(window);
    FAnswers = {TAnswer::Cancel};
    EXPECT_FALSE(window.Save());
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_TRUE(FQuestions[0].contains(QStringLiteral("p.png")));
    EXPECT_EQ(FileBytes(path), theirs);
    EXPECT_TRUE(window.ImageDraw()->Changed());

    // Keeping this version as a copy leaves theirs alone and goes on with the copy.
    FAnswers = {TAnswer::Yes};
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(FileBytes(path), theirs);
    EXPECT_EQ(QImage(copy).size(), QSize(8, 8));
    EXPECT_EQ(window.FileName(), copy);

    // Writing over theirs; then the window's own save asks nothing again.
    WritePicture(QStringLiteral("p (2).png"), GradientPicture(5, 5));
    Edit(window);
    FAnswers = {TAnswer::No};
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(QImage(copy).size(), QSize(8, 8));
    FQuestions.clear();
    Edit(window);
    ASSERT_TRUE(window.Save());
    EXPECT_TRUE(FQuestions.isEmpty());
}

TEST_F(MainWindowSave, UnsavedChangesAreAskedAboutBeforeClosing)
{
    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 8));
    const QString b = WritePicture(QStringLiteral("b.png"), GradientPicture(9, 9));
    TfrmZorozOvarav& window = StartWindow({a});
    window.ImageDraw()->SetChanged(true);

    // Opening another picture keeps this one open with its changes: nothing is asked yet.
    EXPECT_TRUE(window.OpenImageFile(b));
    EXPECT_EQ(window.FileName(), b);
    EXPECT_TRUE(FQuestions.isEmpty());
    FAnswers = {TAnswer::Cancel};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_EQ(FQuestions[0], QStringLiteral("是否保存对\"") + a + QStringLiteral("\"的修改？"));
    EXPECT_EQ(window.FileName(), a);

    // Yes saves first; an untitled picture goes through Save As.
    ASSERT_TRUE(window.NewPicture());
    EXPECT_EQ(window.FileName(), QStringLiteral("未命名1"));
    window.ImageDraw()->SetChanged(true);
    FAnswers = {TAnswer::Yes, TAnswer::No};
    FSaveName = TempPath(QStringLiteral("new.bmp"));
    EXPECT_TRUE(window.close());
    EXPECT_EQ(QImage(FSaveName).size(), QSize(600, 400));
}

} // namespace
