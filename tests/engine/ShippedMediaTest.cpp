// The libraries the build generates read back completely.
#include "support/LibraryFixtures.h"

#include "datatable/CipherEnvelope.h"
#include "engine/ResourceLibraries.h"
#include "engine/ZlibBlock.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// QFileInfo::absolutePath drops the last path element, so this is the directory that contains the
// media directory.
QString ProgramDir() { return QFileInfo(QStringLiteral(PE_MEDIA_DIR)).absolutePath(); }

TEST(ShippedMediaTest, EffectStylesCarryTheirStylePicturesOnly)
{
    TDataTable table;
    ASSERT_TRUE(LoadEffectStyles(table, ProgramDir()));
    ASSERT_GT(table.ItemCount(), 0);
    EXPECT_TRUE(table.Props(9)->AsBool());
    int styles = 0;
    for (int i = 0; i < table.ItemCount(); ++i) {
        const TRow* row = table.Items(i);
        SCOPED_TRACE(row->Text(4).toStdString());
        // Rows whose text column 14 is empty carry no second data. The other rows must carry both
        // pictures, 640 and 160 wide, and exactly six such rows are expected.
        if (row->Text(14).isEmpty()) {
            EXPECT_FALSE(row->Data2());
            continue;
        }
        ++styles;
        ASSERT_TRUE(RowPicture2(row) && RowPicture3(row));
        EXPECT_EQ(RowPicture2(row)->Width(), 640);
        EXPECT_EQ(RowPicture3(row)->Width(), 160);
    }
    EXPECT_EQ(styles, 6);
}

TEST(ShippedMediaTest, PatternsAndBrushTipsReadBack)
{
    TDataTable patterns;
    ASSERT_TRUE(LoadPatterns(patterns, ProgramDir()));
    ASSERT_GT(patterns.ItemCount(), 0);
    for (int i = 0; i < patterns.ItemCount(); ++i) {
        ASSERT_TRUE(RowPicture(patterns.Items(i)));
        EXPECT_EQ(RowPicture(patterns.Items(i))->Width(), 128);
    }
    TDataTable tips;
    ASSERT_TRUE(LoadBrushTips(tips, ProgramDir()));
    ASSERT_GT(tips.ItemCount(), 1);
    // Row 0 has neither a tip text nor a picture. Every later row has a picture.
    EXPECT_TRUE(tips.Items(0)->Text(14).isEmpty()); // the plain round tip
    EXPECT_FALSE(tips.Items(0)->Data());
    int withPreview = 0, withoutPreview = 0;
    for (int i = 1; i < tips.ItemCount(); ++i) {
        const TRow* row = tips.Items(i);
        ASSERT_TRUE(RowPicture(row));
        // A "0" in text column 16 marks a tip without a preview. Any other value requires a
        // preview that draws in blend mode.
        if (row->Text(16) == "0") {
            EXPECT_FALSE(row->Data2());
            ++withoutPreview;
        } else {
            ASSERT_TRUE(RowPicture2(row));
            EXPECT_EQ(RowPicture2(row)->DrawMode(), dmBlend);
            ++withPreview;
        }
    }
    EXPECT_GT(withPreview, 0);
    EXPECT_GT(withoutPreview, 0);
}

TEST(ShippedMediaTest, SamplePicturesAreThere)
{
    for (const char* name : {"Sample.jpg", "Sample1.jpg", "WMSample.png"}) {
        QImage img(QStringLiteral(PE_MEDIA_DIR "/") + name);
        EXPECT_FALSE(img.isNull()) << name;
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral(PE_MEDIA_DIR "/Cliparts.dat")).size() > 0);
}

// The clip-art container is unpacked by the gallery: its trailer leads to the entry table,
// a string envelope without key, and the entries are zlib streams in table order.
TEST(ShippedMediaTest, ClipartContainerUnpacksToTheCategoryTableAndPictures)
{
    QFile file(QStringLiteral(PE_MEDIA_DIR "/Cliparts.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype size = bytes.size();
    ASSERT_GT(size, 12);
    // If the byte two from the end is 20, base is -2, otherwise -9. For example, with size 1000
    // and base -2, position is 997 when byte 997 is 10, and 978 otherwise.
    const int base = quint8(bytes[size - 2]) == 20 ? -2 : -9;
    const qsizetype position =
        quint8(bytes[size + base - 1]) != 10 ? size + base - 20 : size + base - 1;
    // The four bytes before position hold the little-endian length of the entry table text, which
    // ends right before them.
    const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + position - 4);
    ASSERT_GT(length, 0);
    const qsizetype textAt = position - 4 - length;
    ASSERT_GE(textAt, 0);
    const auto text =
        TableCrypto::OpenStringEnvelope(QString::fromUtf8(bytes.mid(textAt, length)), QString());
    ASSERT_TRUE(text.has_value());
    TDataTable entries;
    entries.Init(*text);
    ASSERT_GT(entries.ItemCount(), 1);
    // The packed entries lie back to back from byte 0. Each row's value 2 is its packed size and
    // value 3 its unpacked size.
    qsizetype at = 0;
    int pictures = 0;
    for (int i = 0; i < entries.ItemCount(); ++i) {
        const TRow* row = entries.Items(i);
        const int packed = row->Value(2);
        const auto data = InflateZlib(QByteArrayView(bytes).sliced(at, packed));
        at += packed;
        ASSERT_TRUE(data.has_value()) << i;
        EXPECT_EQ(data->size(), row->Value(3));
        if (row->Text(1) == "IEStamp.db") {
            EXPECT_EQ(row->Text(0), "Media/Cliparts/");
            TDataTable stamp;
            QBuffer buffer;
            buffer.setData(*data);
            buffer.open(QIODevice::ReadOnly);
            ASSERT_TRUE(stamp.LoadFromStream(buffer));
            // The stamp table inside the container must read back with three rows, the last with
            // value 2 and a text.
            ASSERT_EQ(stamp.ItemCount(), 3);
            EXPECT_EQ(stamp.Items(2)->Value(0), 2);
            EXPECT_FALSE(stamp.Items(2)->Text(1).isEmpty());
        } else {
            EXPECT_TRUE(row->Text(0).startsWith("Media/Cliparts/"));
            EXPECT_FALSE(QImage::fromData(*data).isNull()) << row->Text(1).toStdString();
            ++pictures;
        }
    }
    // The packed entries must end exactly where the table text begins, so no bytes lie between or
    // are left over.
    EXPECT_EQ(at, textAt);
    EXPECT_GT(pictures, 0);
}

} // namespace
