// The shared per-maker file and this product's row in it.
#include "AppCoreFixture.h"

#include "appcore/Globals.h"
#include "appcore/ShareFile.h"

#include <QLocale>

namespace {

class ShareFileTest : public AppCoreTest {
protected:
    void SetUp() override
    {
        AppCoreTest::SetUp();
        MakeMediaFiles();
        InitGlobals("BrishkaFree", QString(), FAppDir);
    }
};

TEST_F(ShareFileTest, FirstStartAddsTheProductRowWithDateFormatAndDigits)
{
    auto row = ShareGetRow("BrishkaFree");
    ASSERT_TRUE(row);
    ASSERT_EQ(row->ItemCount(), 15);
    EXPECT_EQ(row->Text(2), DateFormat);
    EXPECT_EQ(row->Text(3), QString(DateSeparator));
    // The stored format must equal the system short-date format after normalisation. So a first
    // start takes its format from the locale, not from a fixed value.
    EXPECT_EQ(DateFormat,
              NormalizeShortDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat)));
    // Cell 4 of a fresh row holds exactly six characters, each of them a decimal digit.
    const QString digits = row->Text(4);
    EXPECT_EQ(digits.size(), 6);
    EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }));
}

TEST_F(ShareFileTest, LaterStartsTakeTheStoredDateFormat)
{
    // Overwrites the stored date format and separator.
    ASSERT_TRUE(ShareSetCells("BrishkaFree", 2, "yyyy/MM/dd", ".", 3));
    // ResetGlobals followed by InitGlobals acts as a later start. DateFormat and DateSeparator now
    // come from the stored row instead of the locale.
    ResetGlobals();
    InitGlobals("BrishkaFree", QString(), FAppDir);
    EXPECT_EQ(DateFormat, "yyyy/MM/dd");
    EXPECT_EQ(DateSeparator, QChar('.'));
}

TEST_F(ShareFileTest, RowsOfOtherProductsAreKept)
{
    ASSERT_TRUE(ShareSetCells("OtherProduct", 1, "77"));
    // A value holding a comma, a pipe and slashes must come back unchanged, both through
    // ShareGetCell and through the row itself.
    ASSERT_TRUE(ShareSetCells("BrishkaFree", 14, "/pictures/my, gallery|x/"));
    EXPECT_EQ(ShareGetCell("OtherProduct", 1), "77");
    EXPECT_EQ(ShareGetCell("BrishkaFree", 14), "/pictures/my, gallery|x/");
    EXPECT_EQ(ShareGetRow("BrishkaFree")->Text(14), "/pictures/my, gallery|x/");
    // Lookups that find nothing give an empty text: a cell the row lacks, an unknown tag, or an
    // index far past the row's end. ShareGetRow gives null for an unknown tag.
    EXPECT_EQ(ShareGetCell("OtherProduct", 14), "");
    EXPECT_EQ(ShareGetCell("Missing", 1), "");
    EXPECT_EQ(ShareGetCell("BrishkaFree", 99), "");
    EXPECT_FALSE(ShareGetRow("Missing"));
}

TEST_F(ShareFileTest, PutRowReplacesTheTaggedRowOrAppendsIt)
{
    TRow row;
    row.Init(QStringList{"Third", "1", "2"});
    ASSERT_TRUE(SharePutRow("Third", row));
    row.Init(QStringList{"Third", "9", "a,b|c"});
    // A second put with the same tag replaces the first row. The stored row has three cells, so
    // its length follows the row that was put, not the 15 of a product row.
    ASSERT_TRUE(SharePutRow("Third", row));
    auto stored = ShareGetRow("Third");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->ItemCount(), 3);
    EXPECT_EQ(stored->Text(1), "9");
    EXPECT_EQ(stored->Text(2), "a,b|c");
    // Putting another tag's row leaves the product's own row in place.
    EXPECT_TRUE(ShareGetRow("BrishkaFree"));
}

TEST_F(ShareFileTest, AnUnreadableSharedFileIsSetAsideNotOverwritten)
{
    const QByteArray garbage(64, '\x7f');
    // An unreadable file is copied byte for byte to the same name plus ".bad". A fresh file then
    // takes the new cell.
    WriteFile(ShareFile, garbage);
    ASSERT_TRUE(ShareSetCells("BrishkaFree", 1, "42"));
    EXPECT_EQ(ReadFile(ShareFile + ".bad"), garbage);
    EXPECT_EQ(ShareGetCell("BrishkaFree", 1), "42");
}

TEST_F(ShareFileTest, ASharedFileCutShortIsSetAsideLikeOtherDamage)
{
    ASSERT_TRUE(ShareSetCells("BrishkaFree", 14, "/pictures/gallery"));
    const QByteArray whole = ReadFile(ShareFile);
    // Cut inside the last cipher block a file still deciphers, into a shorter text.
    for (const int cut : {1, 2, 3, 5, 8, 17}) {
        SCOPED_TRACE(cut);
        // chopped drops that many bytes from the end of the file.
        const QByteArray shorter = whole.chopped(cut);
        WriteFile(ShareFile, shorter);
        EXPECT_EQ(ShareGetCell("BrishkaFree", 14), "");
        // The ".bad" copy is replaced in every round, so it always holds the latest damaged file.
        EXPECT_EQ(ReadFile(ShareFile + ".bad"), shorter);
        WriteFile(ShareFile, whole);
        // Restoring the whole file brings the value back, so setting a damaged file aside does not
        // touch the good file written later.
        EXPECT_EQ(ShareGetCell("BrishkaFree", 14), "/pictures/gallery");
    }

    // A file written without the recorded length (another program of the maker) still reads.
    TDataTable other(QString(), TColumnSet::Range(0, 103));
    other.Init(QStringLiteral("##Other,5"));
    ASSERT_TRUE(other.SaveAs(ShareFile));
    EXPECT_EQ(ShareGetCell("Other", 1), "5");
    ASSERT_TRUE(ShareSetCells("BrishkaFree", 1, "42"));
    // Writing this product's cell keeps the other program's row.
    EXPECT_EQ(ShareGetCell("Other", 1), "5");
    EXPECT_EQ(ShareGetCell("BrishkaFree", 1), "42");
}

} // namespace
