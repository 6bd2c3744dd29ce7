// Captures added to the gallery folder: the row at the top of the current category, the
// counter, file names that skip existing pictures and sidecars, and nothing written for an
// empty capture, a folder without a gallery or a catalogue that cannot be read.
#include "capture/GalleryOutput.h"

#include "datatable/DataTable.h"
#include "datatable/Row.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImageLoad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GalleryOutput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Dir = QDir(Folder.path());
        // Two categories, the second current, counter at 4.
        TDataTable catalogue;
        catalogue.Init(QStringLiteral("0,-1,Pictures,0,0,0|1,-1,Captures,0,0,2"));
        catalogue.SetPropCount(4);
        catalogue.Props(0)->SetValue(1);
        catalogue.Props(3)->SetValue(4);
        ASSERT_TRUE(catalogue.SaveAs(Dir.filePath(QStringLiteral("Catalog.dat"))));
        TDataTable pictures;
        pictures.Init(QStringLiteral("old,1,10,,t,t,4.png,0,0,0,0,4,0,0,2,2"));
        ASSERT_TRUE(pictures.SaveAs(Dir.filePath(QStringLiteral("1.dat"))));
        Picture = TBitmap32(30, 20);
        Picture.Clear(Color32(10, 200, 30));
    }
    void Touch(const QString& name)
    {
        Dir.mkpath(QStringLiteral("Files"));
        QFile file(Dir.filePath(QStringLiteral("Files/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    QTemporaryDir Folder;
    QDir Dir;
    TBitmap32 Picture;
};

TEST_F(GalleryOutput, AddsTheCaptureOnTopOfTheCurrentCategoryUnderTheNextFreeNumber)
{
    // 5.png is taken by a picture, 6.png by a sidecar left without its picture.
    Touch(QStringLiteral("5.png"));
    Touch(QStringLiteral("6.png.vexa"));
    const TGalleryAddResult result =
        AddCaptureToGallery(Dir.path(), Picture, cfPng, QStringLiteral("2026-12-13 23:30:00"));
    ASSERT_TRUE(result.Added) << result.Error.toStdString();
    EXPECT_EQ(result.FileName, QStringLiteral("7.png"));
    QFile kept(Dir.filePath(QStringLiteral("Files/5.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    bool transparent = false;
    int depth = 0;
    const auto written =
        LoadImageToBitmap32(Dir.filePath(QStringLiteral("Files/7.png")), transparent, depth);
    EXPECT_EQ(written->Width(), 30);
    EXPECT_EQ(written->Pixel(3, 3), Color32(10, 200, 30));

    TDataTable catalogue;
    ASSERT_EQ(catalogue.Load(Dir.filePath(QStringLiteral("Catalog.dat"))), lrLoaded);
    EXPECT_EQ(catalogue.Props(3)->Value(), 7);
    EXPECT_EQ(catalogue.Items(1)->Value(5), 3);
    TDataTable pictures;
    ASSERT_EQ(pictures.Load(Dir.filePath(QStringLiteral("1.dat"))), lrLoaded);
    ASSERT_EQ(pictures.ItemCount(), 2);
    const TRow& row = *pictures.Items(0);
    EXPECT_EQ(row.Text(6), QStringLiteral("7.png"));
    EXPECT_EQ(row.Value(1), int(ifPng));
    EXPECT_EQ(row.Value(11), 7);
    EXPECT_EQ(row.Value(14), 30);
    EXPECT_EQ(row.Value(15), 20);
    EXPECT_EQ(row.Text(4), QStringLiteral("2026-12-13 23:30:00"));
    EXPECT_EQ(row.Text(2).toLongLong(),
              QFileInfo(Dir.filePath(QStringLiteral("Files/7.png"))).size());
    EXPECT_EQ(pictures.Items(1)->Text(0), QStringLiteral("old"));

    // The next capture, as JPEG, takes the following number.
    EXPECT_EQ(AddCaptureToGallery(Dir.path(), Picture, cfJpg, QString()).FileName,
              QStringLiteral("8.jpg"));
}

TEST_F(GalleryOutput, WritesNothingWhenItCannotAddTheRow)
{
    const QStringList before = QDir(Dir.filePath(QStringLiteral("Files"))).entryList(QDir::Files);
    EXPECT_FALSE(AddCaptureToGallery(Dir.path(), TBitmap32(), cfPng, QString()).Added);

    QTemporaryDir noGallery;
    EXPECT_FALSE(AddCaptureToGallery(noGallery.path(), Picture, cfPng, QString()).Added);
    EXPECT_TRUE(
        QDir(noGallery.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // A damaged catalogue is neither used nor written over.
    QFile catalogue(Dir.filePath(QStringLiteral("Catalog.dat")));
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    catalogue.write("\x01\x02 not a table");
    catalogue.close();
    EXPECT_FALSE(AddCaptureToGallery(Dir.path(), Picture, cfPng, QString()).Added);
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    EXPECT_EQ(catalogue.readAll(), QByteArray("\x01\x02 not a table"));
    EXPECT_EQ(QDir(Dir.filePath(QStringLiteral("Files"))).entryList(QDir::Files), before);
}

} // namespace
