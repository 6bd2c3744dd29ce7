// Library and package readers against hand-made files, sound and damaged.
#include "support/LibraryFixtures.h"

#include "engine/LibraryLayout.h"
#include "engine/ResourceLibraries.h"
#include "engine/ZlibBlock.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// JPEG blocks are lossy, so JPEG colours are compared with a tolerance of 12.
const QColor kRed(220, 30, 30), kGreen(30, 200, 60), kBlue(40, 60, 220);

// Effects: a named row, a row without a name, a named row with no block 2.
QByteArray EffectsLibrary()
{
    // Blocks lie back to back in row order. Cell 14 holds a row's name, and cells 15 and 16 hold
    // the sizes of its first and second blocks.
    const QByteArray a1 = CompressedPicture(kRed, 8, 6, "JPG");
    const QByteArray a2 = CompressedPicture(kGreen, 4, 3, "JPG");
    const QByteArray c1 = CompressedPicture(kBlue, 5, 5, "JPG");
    // The middle row has no cell 14, so its 999 sizes consume no bytes. The third row's second
    // block has size 0.
    const QString text = TableText({
        RowCells(
            {{14, "a.jpg"}, {15, QString::number(a1.size())}, {16, QString::number(a2.size())}}),
        RowCells({{2, "no picture"}, {15, "999"}, {16, "999"}}),
        RowCells({{14, "c.jpg"}, {15, QString::number(c1.size())}, {16, "0"}}),
    });
    // As the damaged cases show, a library without a marker ends in a four-byte little-endian
    // length of its text.
    return BuildLibraryBytes(a1 + a2 + c1, text);
}

TEST(LibraryReaderTest, RowsWithoutANameTakeNoBytesAndBlockTwoIsOptional)
{
    TDataTable table;
    ASSERT_TRUE(LoadResourceLibrary(table, EffectsLibrary(), rlEffects));
    ASSERT_EQ(table.ItemCount(), 3);
    // For effects, block 1 is read as Data2 and block 2 as Data3.
    const TBitmap32* a = RowPicture2(table.Items(0));
    const TBitmap32* a3 = RowPicture3(table.Items(0));
    ASSERT_TRUE(a && a3);
    EXPECT_EQ(a->Width(), 8);
    EXPECT_TRUE(NearColour(a->Pixel(3, 3), kRed, 12));
    EXPECT_EQ(a3->Width(), 4);
    EXPECT_TRUE(NearColour(a3->Pixel(1, 1), kGreen, 12));
    EXPECT_FALSE(table.Items(1)->Data2());
    EXPECT_FALSE(table.Items(1)->Data3());
    // The third row's block follows the first row's blocks directly.
    const TBitmap32* c = RowPicture2(table.Items(2));
    ASSERT_TRUE(c);
    EXPECT_TRUE(NearColour(c->Pixel(2, 2), kBlue, 12));
    EXPECT_FALSE(table.Items(2)->Data3());
}

TEST(LibraryReaderTest, EachLibraryKindAttachesItsPictures)
{
    const QByteArray pattern = CompressedPicture(kGreen, 16, 16, "JPG");
    TDataTable patterns;
    ASSERT_TRUE(LoadResourceLibrary(
        patterns,
        BuildLibraryBytes(
            pattern, TableText({RowCells({{14, "p"}, {15, QString::number(pattern.size())}})})),
        rlPatterns));
    // For patterns, block 1 becomes the row's own picture, read through RowPicture rather than
    // RowPicture2.
    ASSERT_TRUE(RowPicture(patterns.Items(0)));
    EXPECT_EQ(RowPicture(patterns.Items(0))->Width(), 16);

    // Brush tips: block 1 a compressed BMP, block 2 a plain PNG drawn in blend mode.
    const QByteArray tip = CompressedPicture(Qt::black, 12, 12, "BMP");
    const QByteArray preview = EncodedPicture(QColor(0, 0, 0, 128), 6, 6, "PNG");
    TDataTable brushes;
    // The second row's second block has size 0, so its first block is the second tip, which starts
    // right after the preview.
    ASSERT_TRUE(LoadResourceLibrary(
        brushes,
        BuildLibraryBytes(
            tip + preview + tip,
            TableText({RowCells({{14, "t"},
                                 {15, QString::number(tip.size())},
                                 {16, QString::number(preview.size())}}),
                       RowCells({{14, "u"}, {15, QString::number(tip.size())}, {16, "0"}})})),
        rlBrushes));
    const TBitmap32* tipBmp = RowPicture(brushes.Items(0));
    const TBitmap32* previewBmp = RowPicture2(brushes.Items(0));
    ASSERT_TRUE(tipBmp && previewBmp);
    // BMP is lossless, so the tip pixel is checked for exact opaque black.
    EXPECT_EQ(tipBmp->Pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(previewBmp->DrawMode(), dmBlend);
    // The plain PNG preview keeps its alpha of 128 within 1.
    EXPECT_TRUE(NearColour(previewBmp->Pixel(2, 2), QColor(0, 0, 0, 128), 1));
    EXPECT_TRUE(RowPicture(brushes.Items(1)));
    EXPECT_FALSE(brushes.Items(1)->Data2()); // block 2 of size 0: no Data2
}

TEST(LibraryReaderTest, PicturesLiveAsLongAsTheirRows)
{
    auto table = std::make_unique<TDataTable>();
    ASSERT_TRUE(LoadResourceLibrary(*table, EffectsLibrary(), rlEffects));
    // The row's data is shared-owned. Removing the row frees its pictures, and the old third row
    // is now at index 1. Destroying the table frees the rest.
    std::weak_ptr<void> holder = table->Items(0)->IData();
    EXPECT_FALSE(holder.expired());
    table->RemoveItemByIndex(0);
    EXPECT_TRUE(holder.expired());
    holder = table->Items(1)->IData();
    table.reset();
    EXPECT_TRUE(holder.expired());
}

TEST(LibraryReaderTest, MissingLibraryFilesLeaveTheTableAlone)
{
    QTemporaryDir dir;
    TDataTable table;
    table.AddItem(QStringList{"kept"});
    // The temporary directory is empty, so every loader fails. The table's earlier row is left in
    // place rather than cleared.
    EXPECT_FALSE(LoadEffectStyles(table, dir.path()));
    EXPECT_FALSE(LoadPatterns(table, dir.path()));
    EXPECT_FALSE(LoadBrushTips(table, dir.path()));
    ASSERT_EQ(table.ItemCount(), 1);
    EXPECT_EQ(table.Items(0)->Text(0), "kept");
}

// A picture package row: block 1 a 32-bit BMP as Data2, block 2 a JPEG as Data3.
QByteArray PicturePackage(bool withMarker)
{
    // In packages, cells 15 and 17 give the two block sizes. No name cell is set, yet every row is
    // read.
    const QByteArray b1 = CompressedPicture(QColor(10, 20, 30, 200), 6, 4, "BMP");
    const QByteArray b2 = CompressedPicture(kRed, 3, 3, "JPG");
    const QString text = TableText({
        RowCells({{15, QString::number(b1.size())}, {17, QString::number(b2.size())}}),
        RowCells({{15, QString::number(b1.size())}, {17, "0"}}),
    });
    // The marker is appended only when asked for, so PicturePackage(false) yields a package that
    // the stream reader must refuse.
    return BuildLibraryBytes(b1 + b2 + b1, text,
                             withMarker ? ContentPackageMarker() : QByteArray());
}

TEST(PackageReaderTest, PicturePackagesReadEveryRow)
{
    QByteArray bytes = PicturePackage(true);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TDataTable table;
    ASSERT_TRUE(LoadContentPackage(table, stream, cpPicture));
    ASSERT_EQ(table.ItemCount(), 2);
    ASSERT_TRUE(RowPicture2(table.Items(0)) && RowPicture3(table.Items(0)));
    EXPECT_EQ(RowPicture2(table.Items(0))->Width(), 6);
    EXPECT_TRUE(NearColour(RowPicture3(table.Items(0))->Pixel(1, 1), kRed, 12));
    EXPECT_TRUE(RowPicture2(table.Items(1)));
    EXPECT_FALSE(table.Items(1)->Data3());
}

TEST(PackageReaderTest, AStreamWithoutTheMarkerIsRefusedAndTheTableUntouched)
{
    QByteArray bytes = PicturePackage(false);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TDataTable table;
    table.AddItem(QStringList{"before"});
    EXPECT_FALSE(LoadContentPackage(table, stream, cpPicture));
    ASSERT_EQ(table.ItemCount(), 1);
    EXPECT_EQ(table.Items(0)->Text(0), "before");
}

TEST(PackageReaderTest, FilesAreReadWithoutCheckingTheMarker)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("frames.dat");
    TDataTable table;
    // Before the file exists the load fails. Afterwards, seven junk bytes in the marker's place do
    // not stop a file load.
    EXPECT_FALSE(LoadContentPackageFile(table, path, cpPicture));
    QByteArray bytes = PicturePackage(false);
    bytes.append("xxxxxxx"); // where the marker would be
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    EXPECT_TRUE(LoadContentPackageFile(table, path, cpPicture));
    EXPECT_EQ(table.ItemCount(), 2);
}

// An embedded frame table: a pattern ring (own block), a solid ring (none), a preview.
QByteArray EmbeddedFrameTable()
{
    const QByteArray ring = CompressedPicture(kGreen, 8, 8, "BMP");
    const QByteArray preview = CompressedPicture(kBlue, 10, 7, "JPG");
    // Table property 9 holds the preview's block size. The preview block follows the ring block.
    QStringList props(10);
    props[9] = QString::number(preview.size());
    // The first row takes a ring block through cell 19. The second row, which differs in cell 1,
    // takes no block despite its cell 19 of 12345, because its ring is solid.
    const QString text =
        TableText({RowCells({{0, "-1"}, {1, "0"}, {19, QString::number(ring.size())}}),
                   RowCells({{0, "-1"}, {1, "-1"}, {2, "255"}, {19, "12345"}})},
                  props);
    return BuildLibraryBytes(ring + preview, text);
}

TEST(PackageReaderTest, StylePackagesCarryAnEmbeddedFrameTableAndItsPreview)
{
    // The whole embedded library is deflated into one block of a style-package row. The second row
    // has a size of 50 but no name, so it takes no block.
    const QByteArray block = DeflateZlib(EmbeddedFrameTable());
    QByteArray bytes =
        BuildLibraryBytes(block,
                          TableText({RowCells({{14, "frame"}, {15, QString::number(block.size())}}),
                                     RowCells({{15, "50"}})}),
                          ContentPackageMarker());
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TDataTable table;
    ASSERT_TRUE(LoadContentPackage(table, stream, cpStyle));
    const TDataTable* frame = RowTable3(table.Items(0));
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->ItemCount(), 2);
    ASSERT_TRUE(RowPicture(frame->Items(0)));
    EXPECT_TRUE(NearColour(RowPicture(frame->Items(0))->Pixel(4, 4), kGreen, 0));
    EXPECT_FALSE(frame->Items(1)->Data()); // solid ring
    // The embedded table keeps the preview as its own Data. The outer row's Data2 is a separate
    // bitmap with the same pixels.
    const auto* preview = static_cast<const TBitmap32*>(frame->Data());
    const TBitmap32* copy = RowPicture2(table.Items(0));
    ASSERT_TRUE(preview && copy);
    EXPECT_NE(copy, preview);
    EXPECT_EQ(copy->Width(), 10);
    EXPECT_EQ(copy->Pixel(5, 3), preview->Pixel(5, 3));
    EXPECT_FALSE(table.Items(1)->Data3()); // no name: no block
}

TEST(PackageReaderTest, ImagePackagesDecodeAnyPictureKind)
{
    // A deflated PNG with alpha 60 is lossless, so its colour must match exactly.
    const QByteArray png = DeflateZlib(EncodedPicture(QColor(0, 0, 255, 60), 9, 5, "PNG"));
    QByteArray bytes = BuildLibraryBytes(
        png, TableText({RowCells({{14, "edge"}, {15, QString::number(png.size())}})}),
        ContentPackageMarker());
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TDataTable table;
    ASSERT_TRUE(LoadContentPackage(table, stream, cpImage));
    const TBitmap32* mask = RowPicture2(table.Items(0));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Width(), 9);
    EXPECT_EQ(mask->Height(), 5);
    EXPECT_TRUE(NearColour(mask->Pixel(0, 0), QColor(0, 0, 255, 60), 0));
}

QByteArray WithLength(QByteArray bytes, qint32 length)
{
    // Overwrites the last four bytes, where the library's text length sits, with a little-endian
    // value.
    qToLittleEndian<qint32>(length, bytes.data() + bytes.size() - 4);
    return bytes;
}

TEST(DamagedLibraryTest, DamageIsRefusedOrReadAsFarAsSound)
{
    const QByteArray good = EffectsLibrary();
    const QByteArray a1 = CompressedPicture(kRed, 8, 6, "JPG");
    const struct {
        const char* what;
        QByteArray bytes;
        // Every case must make the load return false, yet rows read before the damage keep their
        // pictures. The truncated second row leaves one such row.
        int picturesExpected; // rows of the result that got a Data2
    } cases[] = {
        {"empty file", QByteArray(), 0},
        {"shorter than the length", QByteArray("\x01\x02", 2), 0},
        {"negative text length", WithLength(good, -5), 0},
        {"text length past the start", WithLength(good, good.size()), 0},
        {"block larger than the file",
         BuildLibraryBytes(a1, TableText({RowCells({{14, "a"}, {15, "100000000"}})})), 0},
        {"size that is not a number",
         BuildLibraryBytes(a1, TableText({RowCells({{14, "a"}, {15, "12x"}})})), 0},
        {"negative size", BuildLibraryBytes(a1, TableText({RowCells({{14, "a"}, {15, "-3"}})})), 0},
        {"second row truncated",
         BuildLibraryBytes(a1, TableText({RowCells({{14, "a"}, {15, QString::number(a1.size())}}),
                                          RowCells({{14, "b"}, {15, "40"}})})),
         1},
        {"not zlib",
         BuildLibraryBytes("plainbytes", TableText({RowCells({{14, "a"}, {15, "10"}})})), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDataTable table;
        EXPECT_FALSE(LoadResourceLibrary(table, c.bytes, rlEffects));
        int pictures = 0;
        for (int i = 0; i < table.ItemCount(); ++i)
            pictures += table.Items(i)->Data2() != nullptr;
        EXPECT_EQ(pictures, c.picturesExpected);
    }
}

TEST(DamagedLibraryTest, EveryTruncationOfALibraryIsHandled)
{
    const QByteArray good = EffectsLibrary();
    // Every strict prefix of a sound library is refused. The embedded-table reader's result is
    // ignored, and only its surviving the input is checked.
    for (int cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        TDataTable table;
        EXPECT_FALSE(LoadResourceLibrary(table, good.left(cut), rlEffects));
        TDataTable package;
        LoadEmbeddedTable(package, good.left(cut)); // must not crash (sanitizers watch)
    }
}

TEST(DamagedLibraryTest, AnUndecodablePictureLeavesOnlyThatRowWithout)
{
    // The junk inflates cleanly but decodes to no picture. The load still reports success, and
    // only the first row lacks Data.
    const QByteArray junk = DeflateZlib("not a picture at all");
    const QByteArray c1 = CompressedPicture(kBlue, 5, 5, "JPG");
    const QByteArray bytes = BuildLibraryBytes(
        junk + c1, TableText({RowCells({{14, "a"}, {15, QString::number(junk.size())}}),
                              RowCells({{14, "b"}, {15, QString::number(c1.size())}})}));
    TDataTable table;
    EXPECT_TRUE(LoadResourceLibrary(table, bytes, rlPatterns));
    EXPECT_FALSE(table.Items(0)->Data());
    EXPECT_TRUE(table.Items(1)->Data());
}

TEST(ZlibBlockTest, InflationStopsAtTheCap)
{
    // One MiB of zeros deflates to under 4096 bytes. A cap of 1000 refuses it, a cap equal to its
    // full size accepts it, and half the stream fails even with the default cap.
    const QByteArray zeros(1 << 20, '\0');
    const QByteArray packed = DeflateZlib(zeros);
    EXPECT_LT(packed.size(), 4096);
    EXPECT_FALSE(InflateZlib(packed, 1000).has_value());
    const auto full = InflateZlib(packed, zeros.size());
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full, zeros);
    EXPECT_FALSE(InflateZlib(packed.left(packed.size() / 2)).has_value());
}

} // namespace
