// Saving a document and opening it again: the picture in its own format, the sidecar with
// every object, the in-memory form, and what happens to sidecars that cannot be applied.
#include "support/EngineFixture.h"

#include "engine/DocumentCells.h"
#include "engine/FileCommit.h"
#include "engine/SidecarBlocks.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"
#include "shapes/RowCells.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace DocumentCells;

// A picture file of the kind its name says, with a pattern in it.
void MakePicture(const QString& path, TImageFormat format, int width = 64, int height = 48)
{
    // Red is 3 x and green is 5 y. At the default 64 x 48 both stay under 256, so the channels do
    // not run into each other.
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, 0xFF000000u | unsigned(x * 3) << 16 | unsigned(y * 5) << 8);
    ASSERT_TRUE(SaveBitmap32ToFile(picture, path, format, format == ifJpg ? 9 : 24));
}

// Creates the rectangle from row text and returns its id, so that tests can look it up again after
// reopening.
int AddRectangle(TImageDraw& engine, TRect frame, const QString& angle = QStringLiteral("0"))
{
    TRectangleRow row;
    row.Frame = frame;
    row.Angle = angle;
    return engine.CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0)->Id();
}

struct TSaveFixture : ::testing::Test {
    QTemporaryDir dir;
    TImgView32 view;
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(TSaveFixture, ObjectsAndPixelsSurviveClosingAndReopening)
{
    // Besides PNG, JPEG and BMP are tried. Some names carry '#' and ',', which the sidecar table
    // text also uses.
    for (const char* name : {"plain.png", "photo#1.png", "comma, and | bar.jpg", "old.bmp"}) {
        SCOPED_TRACE(name);
        const QString path = Path(name);
        MakePicture(path, GetImageFormatByExt(path));
        // The file's bytes before any edit, which the reopened OriBmpFileMS must match.
        const QByteArray originalBytes = ReadFile(path);
        int id = 0;
        {
            auto engine = OpenPicture(view, path);
            id = AddRectangle(*engine, {5, 6, 30, 20}, QStringLiteral("12.5"));
            // Both a new object and a pixel edit are made, with both changed flags set, so the
            // save writes the picture and the sidecar.
            engine->SrcBmp().SetPixel(1, 1, 0xFF123456u);
            engine->SetSrcBmpChanged(true);
            engine->SetChanged(true);
            const TSaveResult saved = engine->Save();
            ASSERT_TRUE(saved.Written) << saved.Error.toStdString();
            EXPECT_TRUE(saved.SidecarWritten);
            EXPECT_FALSE(engine->Changed());
        }
        auto reopened = OpenPicture(view, path);
        EXPECT_EQ(reopened->SidecarState(), TSidecarState::Applied);
        ASSERT_NE(reopened->ShapeById(id), nullptr);
        EXPECT_EQ(reopened->ShapeById(id)->SRect(), (TRect{5, 6, 30, 20}));
        EXPECT_FLOAT_EQ(reopened->ShapeById(id)->Angle(), 12.5f);
        EXPECT_EQ(reopened->SrcBmp().Pixel(1, 1), 0xFF123456u);
        // The original is the file as first opened, byte for byte.
        EXPECT_EQ(reopened->OriBmpFileMS(), originalBytes);
        // The edited pixel shows in SrcBmp but not in the original.
        EXPECT_EQ(reopened->OriBmp().Pixel(1, 1) == 0xFF123456u, false);
        EXPECT_FALSE(reopened->NotSaveDataFile());
    }
}

TEST_F(TSaveFixture, NumbersAreWrittenWithAPointInAnyLocale)
{
    const QLocale before;
    // The German locale writes decimals with a comma, the same character that separates the cells
    // in the sidecar text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString path = Path("locale.png");
    MakePicture(path, ifPng);
    {
        auto engine = OpenPicture(view, path);
        AddRectangle(*engine, {1, 1, 10, 10}, QStringLiteral("33.25"));
        ASSERT_TRUE(engine->Save().Written);
    }
    auto reopened = OpenPicture(view, path);
    // The default locale is restored only after reopening, so reading the file also ran under the
    // German locale.
    QLocale::setDefault(before);
    EXPECT_FLOAT_EQ(TImageDraw::ShapeOfRow(reopened->DT()->Items(0))->Angle(), 33.25f);
}

TEST_F(TSaveFixture, SavingKeepsTheCreationTimeAndTheCanvas)
{
    // A new 20 x 10 transparent document, built from a source that has no image file.
    TImageDrawSource source;
    source.Owner = &view;
    source.Width = 20;
    source.Height = 10;
    source.Transparent = true;
    TImageDraw engine(source);
    engine.InitBitmap();
    AddRectangle(engine, {2, 2, 8, 8});
    const QString png = Path("new.png");
    ASSERT_TRUE(engine.SaveAs(png).Written);
    const QString created = CellText(*engine.DT()->PropertyRow(), propCreated);
    EXPECT_FALSE(created.isEmpty());
    ASSERT_TRUE(engine.Save().Written);
    // The second save keeps the creation time that SaveAs wrote first.
    EXPECT_EQ(CellText(*engine.DT()->PropertyRow(), propCreated), created);
    // A transparent canvas keeps its alpha in PNG, and takes the canvas colour in JPEG.
    bool transparent = false;
    int depth = -1;
    // Pixel (15, 5) lies outside the rectangle from (2, 2) to (8, 8), so it shows only the canvas.
    EXPECT_EQ(LoadImageToBitmap32(png, transparent, depth)->Pixel(15, 5) >> 24, 0u);
    ASSERT_TRUE(engine.SaveAs(Path("new.jpg")).Written);
    EXPECT_EQ(LoadImageToBitmap32(Path("new.jpg"), transparent, depth)->Pixel(15, 5) >> 24, 255u);
}

TEST_F(TSaveFixture, TheOriginalIsExportedAsTheFileItWas)
{
    const QString path = Path("camera.jpg");
    MakePicture(path, ifJpg);
    auto engine = OpenPicture(view, path);
    EXPECT_EQ(engine->ExportGetFilterIndex(), 1);
    ASSERT_TRUE(engine->ExportOriBmpAs(Path("copy.jpg")));
    // Exporting to the same kind gives the opened file byte for byte, while a PNG export is
    // converted and begins with the PNG signature.
    EXPECT_EQ(ReadFile(Path("copy.jpg")), ReadFile(path));
    ASSERT_TRUE(engine->ExportOriBmpAs(Path("copy.png")));
    EXPECT_TRUE(ReadFile(Path("copy.png")).startsWith("\x89PNG"));
    EXPECT_GT(engine->CalcJpgFileSize(90), 100);
}

TEST_F(TSaveFixture, KindsThatCannotBeWrittenAreNeverReportedAsSaved)
{
    const QString path = Path("scan.tif");
    MakePicture(Path("scan.png"), ifPng);
    // PNG content under a .tif name, so the file opens but Save must refuse to write that kind.
    ASSERT_TRUE(QFile::rename(Path("scan.png"), path));
    const QByteArray before = ReadFile(path);
    auto engine = OpenPicture(view, path);
    AddRectangle(*engine, {1, 1, 5, 5});
    engine->SetChanged(true);
    const TSaveResult result = engine->Save();
    EXPECT_FALSE(result.Written);
    EXPECT_FALSE(result.Error.isEmpty());
    // A failed save leaves the document marked as changed and the file untouched.
    EXPECT_TRUE(engine->Changed());
    EXPECT_EQ(ReadFile(path), before);
    // The edits themselves are kept beside it.
    EXPECT_TRUE(result.SidecarWritten);
    EXPECT_EQ(OpenPicture(view, path)->ShapeCount(), 1);
}

TEST_F(TSaveFixture, SidecarsThatAreNotAppliedAreNeverOverwritten)
{
    const QString path = Path("pic.png");
    MakePicture(path, ifPng);
    {
        auto engine = OpenPicture(view, path);
        AddRectangle(*engine, {1, 1, 5, 5});
        ASSERT_TRUE(engine->Save().Written);
    }
    // The sidecar's path is the picture's path with ".vexa" appended.
    const QString sidecar = path + QStringLiteral(".vexa");
    const QByteArray written = ReadFile(sidecar);

    // Another program changed the picture: it opens as it is now.
    MakePicture(path, ifPng, 30, 30);
    auto stale = OpenPicture(view, path);
    EXPECT_EQ(stale->SidecarState(), TSidecarState::Stale);
    EXPECT_EQ(stale->ShapeCount(), 0);
    EXPECT_EQ(stale->Width(), 30);
    stale->SetChanged(true);
    ASSERT_TRUE(stale->Save().Written);
    // The save writes the picture but leaves the stale sidecar exactly as it was.
    EXPECT_EQ(ReadFile(sidecar), written);
    stale.reset();
    // ... unless the user asks for the sidecar anyway.
    MakePicture(path, ifPng, 30, 30);
    // The third argument applies the sidecar despite the mismatch, which brings the rectangle
    // back.
    EXPECT_EQ(OpenPicture(view, path, true)->ShapeCount(), 1);

    // A sidecar of a newer version is left as it is.
    QByteArray newer = written;
    // Only the leading marker text is changed, which is enough for the reader to report the
    // sidecar as Newer.
    WriteFile(sidecar, newer.replace("#13,", "#14,"));
    auto later = OpenPicture(view, path);
    EXPECT_EQ(later->SidecarState(), TSidecarState::Newer);
    // A Newer sidecar turns off sidecar writing, so the Save that follows leaves it untouched.
    EXPECT_TRUE(later->NotSaveDataFile());
    later->Save();
    EXPECT_EQ(ReadFile(sidecar), newer);
}

TEST_F(TSaveFixture, ASaveCutShortAfterItsSidecarIsRecognisedAndCanRebuildThePicture)
{
    const QString path = Path("pic.png");
    const QString sidecar = path + QStringLiteral(".vexa");
    MakePicture(path, ifPng);
    QByteArray firstPicture;
    {
        auto engine = OpenPicture(view, path);
        AddRectangle(*engine, {1, 1, 5, 5});
        ASSERT_TRUE(engine->Save().Written);
        firstPicture = ReadFile(path);
        AddRectangle(*engine, {8, 8, 20, 20});
        engine->SrcBmp().SetPixel(2, 2, 0xFF123456u);
        engine->SetSrcBmpChanged(true);
        ASSERT_TRUE(engine->Save().Written);
    }
    // The second save's sidecar beside the first save's picture: what a save killed between
    // its two renames leaves.
    WriteFile(path, firstPicture);
    const QByteArray newerSidecar = ReadFile(sidecar);
    {
        auto interrupted = OpenPicture(view, path);
        EXPECT_EQ(interrupted->SidecarState(), TSidecarState::Interrupted);
        EXPECT_EQ(interrupted->ShapeCount(), 0);
        EXPECT_TRUE(interrupted->NotSaveDataFile());
        interrupted->Save();
        EXPECT_EQ(ReadFile(sidecar), newerSidecar);
    }
    // Rebuilding: the sidecar applies, and the picture is written at the next save.
    WriteFile(path, firstPicture);
    // When forced, the second sidecar applies and the document is marked changed, so the next save
    // writes a picture that matches it.
    auto rebuilt = OpenPicture(view, path, true);
    EXPECT_EQ(rebuilt->SidecarState(), TSidecarState::Applied);
    EXPECT_EQ(rebuilt->ShapeCount(), 2);
    EXPECT_TRUE(rebuilt->Changed());
    ASSERT_TRUE(rebuilt->Save().Written);
    rebuilt.reset();
    auto reopened = OpenPicture(view, path);
    EXPECT_EQ(reopened->SidecarState(), TSidecarState::Applied);
    EXPECT_EQ(reopened->ShapeCount(), 2);
    // The pixel edited in the second save returns, so the picture was rebuilt from the sidecar's
    // contents.
    EXPECT_EQ(reopened->SrcBmp().Pixel(2, 2), 0xFF123456u);
}

TEST_F(TSaveFixture, FilesThatBelongTogetherAreAllWrittenBeforeAnyIsReplaced)
{
    const QString first = Path("first.bin");
    WriteFile(first, "old");
    // The second cannot be written: the first keeps its old bytes.
    TCommitResult result =
        WriteFilesThenCommit({{first, "new"}, {Path("missing-folder/second.bin"), "new"}});
    EXPECT_EQ(result.Committed, 0);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_EQ(ReadFile(first), "old");
    // No temporary file is left behind either: the folder holds only first.bin.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"first.bin"});

    result = WriteFilesThenCommit({{first, "new"}, {Path("second.bin"), "two"}});
    EXPECT_EQ(result.Committed, 2);
    EXPECT_EQ(ReadFile(first), "new");
    EXPECT_EQ(ReadFile(Path("second.bin")), "two");
}

TEST_F(TSaveFixture, FilesWrittenByAnotherProgramSinceReadingOrSavingAreNoticed)
{
    const QString path = Path("pic.png");
    const QString sidecar = path + QStringLiteral(".vexa");
    MakePicture(path, ifPng);
    auto engine = OpenPicture(view, path);
    EXPECT_FALSE(engine->ChangedOnDisk().Any());
    AddRectangle(*engine, {1, 1, 5, 5});
    ASSERT_TRUE(engine->Save().Written);
    // Files written by the document's own save are not counted as outside changes.
    EXPECT_FALSE(engine->ChangedOnDisk().Any()); // what it wrote itself

    const QByteArray ownPicture = ReadFile(path), ownSidecar = ReadFile(sidecar);
    const struct {
        const char* Name;
        std::function<void()> Write;
        bool Picture, Sidecar;
    } cases[] = {
        {"picture rewritten", [&] { MakePicture(path, ifPng, 30, 30); }, true, false},
        {"sidecar rewritten", [&] { WriteFile(sidecar, ownSidecar + "x"); }, false, true},
        {"picture removed", [&] { QFile::remove(path); }, true, false},
        {"both rewritten",
         [&] {
             MakePicture(path, ifPng, 30, 30);
             WriteFile(sidecar, "x");
         },
         true, true},
        {"the same bytes written again", [&] { WriteFile(path, ownPicture); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Write();
        const TDiskChanges changes = engine->ChangedOnDisk();
        EXPECT_EQ(changes.Picture, c.Picture);
        EXPECT_EQ(changes.Sidecar, c.Sidecar);
        // Both files are put back after each case, so the next case starts from the document's own
        // bytes.
        WriteFile(path, ownPicture);
        WriteFile(sidecar, ownSidecar);
    }

    // A save over them makes them this document's again; so does a new name.
    MakePicture(path, ifPng, 30, 30);
    ASSERT_TRUE(engine->Save().Written);
    EXPECT_FALSE(engine->ChangedOnDisk().Any());
    MakePicture(Path("other.png"), ifPng, 30, 30);
    // Pointing the document at another existing file clears the report, since that file becomes
    // the new reference.
    engine->SetSaveTarget(Path("other.png"));
    EXPECT_FALSE(engine->ChangedOnDisk().Any());
}

TEST_F(TSaveFixture, OldestSidecarsTakeTheRasterAsTheOriginal)
{
    const QString path = Path("ten.png");
    MakePicture(path, ifPng, 8, 4);
    TBitmap32 raster(8, 4, 0xFF00FF00u);
    // The sidecar is built by hand: the deflated raster first, then the table text with the
    // raster's size substituted for %1, then the table's length as four bytes, least significant
    // first.
    const QByteArray block = DeflateBmp32(raster);
    const QByteArray table = QStringLiteral("#10,5,%1#5,3,,0,0,,,,,,1,1,4,3,255,0,255,,,,,0,,0,0,0")
                                 .arg(block.size())
                                 .toUtf8();
    QByteArray sidecar = block + table;
    for (int i = 0; i < 4; ++i)
        sidecar.append(char((table.size() >> (8 * i)) & 0xFF));
    WriteFile(path + QStringLiteral(".vexa"), sidecar);
    auto engine = OpenPicture(view, path);
    ASSERT_EQ(engine->SidecarState(), TSidecarState::Applied);
    // The sidecar's green raster becomes both the current and the original picture, in place of
    // the file's pattern.
    EXPECT_EQ(engine->SrcBmp().Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(engine->OriBmp().Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(engine->ShapeCount(), 1);
}

TEST_F(TSaveFixture, WithoutSidecarOnlyThePictureIsWritten)
{
    const QString path = Path("only.png");
    MakePicture(path, ifPng);
    const QString sidecar = path + QStringLiteral(".vexa");
    WriteFile(sidecar, "left alone");
    auto engine = OpenPicture(view, path);
    // With sidecar writing turned off, Save writes the picture alone and leaves the existing
    // sidecar as it is.
    engine->SetNotSaveDataFile(true);
    AddRectangle(*engine, {1, 1, 20, 20});
    const QByteArray before = ReadFile(path);
    const TSaveResult result = engine->Save();
    EXPECT_TRUE(result.Written);
    EXPECT_FALSE(result.SidecarWritten);
    EXPECT_NE(ReadFile(path), before);
    EXPECT_EQ(ReadFile(sidecar), QByteArray("left alone"));
}

TEST_F(TSaveFixture, TheInMemoryFormBringsTheDocumentBack)
{
    const QString path = Path("tile.png");
    MakePicture(path, ifPng);
    auto engine = OpenPicture(view, path);
    const int id = AddRectangle(*engine, {3, 4, 9, 12});
    engine->SrcBmp().SetPixel(2, 2, 0xFFABCDEFu);
    // The stash holds the whole document in memory, including the unsaved pixel edit and the new
    // object.
    const QByteArray stash = engine->SaveToStream();
    engine.reset();
    TImageDrawSource source;
    source.Owner = &view;
    source.ImageFile = path;
    // The stash is given by pointer and has to stay alive while back is constructed from it.
    source.Document = &stash;
    TImageDraw back(source);
    EXPECT_EQ(back.ShapeById(id)->SRect(), (TRect{3, 4, 9, 12}));
    EXPECT_EQ(back.SrcBmp().Pixel(2, 2), 0xFFABCDEFu);
    EXPECT_EQ(back.FileType(), ifPng);
    // The original's bytes are read from ImageFile, so they equal the file on disk.
    EXPECT_EQ(back.OriBmpFileMS(), ReadFile(path));
}

} // namespace
