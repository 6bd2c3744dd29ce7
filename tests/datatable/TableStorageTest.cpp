// Stream and file forms of TDataTable and TDataTables.
#include "datatable/DataTable.h"
#include "datatable/DataTables.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Column 1 is the converted column in every table these tests build, so the cell "a,b|c" in that
// column holds both separators. The tests expect it back unchanged.
constexpr int ConvertedColumn = 1;

// Source and target tables are built with the same mode, verification flag and key. Only then does
// a stream written by one read back in the other, as the mismatched case in
// AppendFromFileUsesThisTablesStorageOptions shows.
std::unique_ptr<TDataTable> MakeTable(int ioMode, bool verify, const QString& key = "Key")
{
    auto table = std::make_unique<TDataTable>(key, TColumnSet{ConvertedColumn});
    table->SetIOMode(ioMode);
    table->SetIsAddVerifyCode(verify);
    return table;
}

// Two rows hold the hard cases: separators inside a converted cell, a cell given by Unicode
// escapes, and an empty cell between numbers. The name and value go into the property row.
void Fill(TDataTable& table)
{
    table.SetName(QStringLiteral("Sample"));
    table.SetValue(5);
    table.AddItem(QStringList{"x", "a,b|c", QStringLiteral("\u4e2d\u6587")});
    table.AddItem(QStringList{"12", "", "-1"});
}

// SaveToStream is handed the table's own ToString(true) text, so the bytes written depend only on
// that text and the table's storage options.
QByteArray Write(TDataTable& table)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    table.SaveToStream(table.ToString(true), buffer);
    return bytes;
}

// The bytes are taken by value because the QBuffer points at them for as long as the read lasts.
bool Read(TDataTable& table, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return table.LoadFromStream(buffer);
}

// Only the mode of each report is kept. Comparing the list against an expected vector checks both
// which reports fired and how many.
struct EventLog {
    std::vector<TDataTableChangeMode> Modes;
    void Attach(TDataTable& table)
    {
        table.SetOnDataChanged([this](TDataTable*, TDataTableChangeMode mode, TRow*, TCell*, int,
                                      int) { Modes.push_back(mode); });
    }
};

// Modes 0 to 7 are each tried with and without verification, which makes 16 round trips. Each must
// restore the text, name and rows and raise exactly one cmTableInit report.
TEST(TableStream, RoundTripsThroughEveryModeWithAndWithoutVerification)
{
    for (int mode = 0; mode <= 7; ++mode)
        for (bool verify : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " verify " << verify);
            auto source = MakeTable(mode, verify);
            Fill(*source);
            const QByteArray stored = Write(*source);

            auto target = MakeTable(mode, verify);
            EventLog log;
            log.Attach(*target);
            ASSERT_TRUE(Read(*target, stored));
            EXPECT_EQ(target->ToString(true), source->ToString(true));
            ASSERT_EQ(target->ItemCount(), 2);
            EXPECT_EQ(target->Items(0)->Text(ConvertedColumn), "a,b|c");
            EXPECT_EQ(target->Name(), "Sample");
            EXPECT_EQ(log.Modes, std::vector<TDataTableChangeMode>{cmTableInit});
            // Protected and text-cipher forms hide the text.
            EXPECT_EQ(stored.contains("Sample"), (mode & 6) == 0);
        }
}

TEST(TableStream, ProtectedFormWithEmptyKeyIsEncipheredAndDiffersEachTime)
{
    auto table = MakeTable(2, false, QString());
    Fill(*table);
    const QByteArray first = Write(*table);
    const QByteArray second = Write(*table);
    // Two writes of the same unchanged table give different bytes, yet both read back to the same
    // text.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains("Sample"));
    for (const QByteArray& stored : {first, second}) {
        auto target = MakeTable(2, false, QString());
        ASSERT_TRUE(Read(*target, stored));
        EXPECT_EQ(target->ToString(true), table->ToString(true));
    }
}

// A copy whose verification fails, a copy too short to carry a verification code, and an empty
// stream are each refused. No row is changed and no report is raised.
TEST(TableStream, RejectedVerificationLeavesTheTableUntouched)
{
    auto source = MakeTable(2, true);
    Fill(*source);
    QByteArray altered = Write(*source);
    // Only the final byte changes, so a failed load here comes from the verification check and not
    // from a truncated stream.
    altered[altered.size() - 1] = char(altered.back() + 1);

    struct Case {
        const char* Name;
        QByteArray Stored;
    };
    const Case cases[] = {
        {"last byte altered", altered}, {"six bytes", altered.left(6)}, {"empty", QByteArray()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto target = MakeTable(2, true);
        target->AddItem(QStringLiteral("kept,row"));
        const QString before = target->ToString(true);
        EventLog log;
        log.Attach(*target);
        EXPECT_FALSE(Read(*target, c.Stored));
        EXPECT_EQ(target->ToString(true), before);
        EXPECT_TRUE(log.Modes.empty());
    }
}

// Unlike a failed verification, these inputs do replace the old rows. The table ends up as a
// single row holding one empty cell.
TEST(TableStream, UndecipherableStreamReadsAsOneEmptyRowAndReportsFailure)
{
    struct Case {
        const char* Name;
        int Mode;
        QByteArray Stored;
    };
    // The cases are a payload too short to decipher, an unknown cipher id, a malformed UTF-8
    // sequence, and plain text read under the text-cipher mode 4.
    const Case cases[] = {
        {"five-byte protected payload", 2, QByteArray("\x10\x20\x30\x40\x50", 5)},
        {"unknown cipher id", 2, QByteArray(10, '\0').append(char(9)).append(QByteArray(20, 'x'))},
        {"not UTF-8", 0, QByteArray("#A#\xc3\x28")},
        {"text cipher over plain text", 4, QByteArray("#A#x,y")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto target = MakeTable(c.Mode, false);
        Fill(*target);
        EXPECT_FALSE(Read(*target, c.Stored));
        ASSERT_EQ(target->ItemCount(), 1);
        ASSERT_EQ(target->Items(0)->ItemCount(), 1);
        EXPECT_TRUE(target->Items(0)->Text(0).isEmpty());
    }
}

// Mode 1 writes CRLF after the property row and before each later row. Reading removes every CRLF,
// including one that was inside a cell.
TEST(TableStream, LineBreakModeWritesCrLfAndReadingDropsEveryPair)
{
    auto table = MakeTable(1, false);
    table->SetName("A");
    table->AddItem(QStringList{"x", "multi\r\nline"});
    table->AddItem(QStringList{"z", "w"});
    const QByteArray stored = Write(*table);
    // The property row has ten cells, "A" followed by nine empty ones, which gives nine commas.
    EXPECT_EQ(stored, QByteArray("#A,,,,,,,,,#\r\nx,multi\r\nline\r\n|z,w"));

    auto target = MakeTable(1, false);
    ASSERT_TRUE(Read(*target, stored));
    ASSERT_EQ(target->ItemCount(), 2);
    // A line break inside a cell does not survive the file.
    EXPECT_EQ(target->Items(0)->Text(ConvertedColumn), "multiline");
    EXPECT_EQ(target->Items(1)->Text(0), "z");
}

// The buffer is positioned two bytes from its end, yet the whole stream is still read, so
// LoadFromStream does not depend on the current position.
TEST(TableStream, ReadsTheWholeStreamFromItsStart)
{
    auto source = MakeTable(2, true);
    Fill(*source);
    QByteArray stored = Write(*source);
    QBuffer buffer(&stored);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(stored.size() - 2);
    auto target = MakeTable(2, true);
    ASSERT_TRUE(target->LoadFromStream(buffer));
    EXPECT_EQ(target->ToString(true), source->ToString(true));
}

// Every test gets a new temporary directory, so file names can be reused across tests without
// clashing.
class TableFile : public testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir FDir;
};

// Both a missing file and a zero-length file fill an empty table with the requested number of rows
// and cells. The file name is still recorded.
TEST_F(TableFile, MissingOrEmptyFileLoadsAsAutoCreatedRows)
{
    QFile empty(Path("empty.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString& name : {QStringLiteral("missing.db"), QStringLiteral("empty.db")}) {
        SCOPED_TRACE(name.toStdString());
        auto table = MakeTable(2, true);
        Fill(*table);
        // Load(path, 3, 4) replaces Fill's two rows with three new rows of four cells each.
        table->Load(Path(name), 3, 4);
        EXPECT_EQ(table->FileName(), Path(name));
        ASSERT_EQ(table->ItemCount(), 3);
        EXPECT_EQ(table->Items(2)->ItemCount(), 4);

        auto untouched = MakeTable(2, true);
        // A row count of 0 means no rows are created, even though a cell count is given.
        untouched->Load(Path(name), 0, 4);
        EXPECT_EQ(untouched->ItemCount(), 0);
    }
}

// Load's result separates three outcomes: lrMissing when there is nothing to read, lrLoaded on
// success, and lrDamaged when a file exists but cannot be used.
TEST_F(TableFile, LoadTellsAMissingFileFromADamagedOne)
{
    auto source = MakeTable(2, true);
    Fill(*source);
    ASSERT_TRUE(source->SaveAs(Path("good.db")));
    const QByteArray good = Contents(Path("good.db"));
    QByteArray altered = good;
    altered[altered.size() - 1] = char(altered.back() + 1);
    QByteArray undecipherable = good;
    undecipherable[5] = char(undecipherable[5] ^ 0x40); // a salt byte: the wrong key follows

    struct Case {
        const char* Name;
        const char* File;
        std::optional<QByteArray> Contents; // none: no such file
        const char* Key;
        TLoadResult Expected;
        int Rows; // afterwards, with 3 rows of 4 cells auto-created for an empty table
    };
    const Case cases[] = {
        {"missing", "missing.db", std::nullopt, "Key", lrMissing, 3},
        {"empty", "empty.db", QByteArray(), "Key", lrMissing, 3},
        {"good", "good.db", good, "Key", lrLoaded, 2},
        {"verification fails", "altered.db", altered, "Key", lrDamaged, 3},
        {"too short to verify", "short.db", good.left(6), "Key", lrDamaged, 3},
        // A failed decipherment reads as the empty text: one row of one empty cell.
        {"undecipherable", "undecipherable.db", undecipherable, "Key", lrDamaged, 1},
        {"other key", "good.db", good, "Other", lrDamaged, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Path(c.File);
        if (c.Contents) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.Contents);
        }
        auto table = MakeTable(2, true, c.Key);
        // Only the missing and empty cases get the three auto-created rows. A good file keeps its
        // own two rows.
        EXPECT_EQ(table->Load(path, 3, 4), c.Expected);
        EXPECT_EQ(table->ItemCount(), c.Rows);
        // Loading never touches the file, whatever it found.
        EXPECT_EQ(QFileInfo::exists(path), c.Contents.has_value());
        if (c.Contents) {
            EXPECT_EQ(Contents(path), *c.Contents);
        }
    }

    // A folder where the file should be cannot be read either.
    ASSERT_TRUE(QDir(FDir.path()).mkdir("folder.db"));
    // A folder counts as damaged, yet the table still gets its three auto-created rows.
    auto table = MakeTable(2, true);
    EXPECT_EQ(table->Load(Path("folder.db"), 3, 4), lrDamaged);
    EXPECT_EQ(table->ItemCount(), 3);
}

// Loading from a file raises one cmLoad report, where a stream load raises cmTableInit. The loaded
// table is left marked as unchanged.
TEST_F(TableFile, LoadReportsOnceAndLeavesTheTableUnchanged)
{
    auto source = MakeTable(2, true);
    Fill(*source);
    ASSERT_TRUE(source->SaveAs(Path("t.db")));
    // A successful SaveAs clears the changed flag.
    EXPECT_FALSE(source->DataChanged());

    auto table = MakeTable(2, true);
    table->AddItem(QStringLiteral("old,row"));
    EventLog log;
    log.Attach(*table);
    // The existing row is replaced by the file's rows. The 5, 5 sizes are not used because the
    // file is not empty.
    table->Load(Path("t.db"), 5, 5);
    EXPECT_EQ(log.Modes, std::vector<TDataTableChangeMode>{cmLoad});
    EXPECT_FALSE(table->DataChanged());
    EXPECT_EQ(table->ToString(true), source->ToString(true));
}

// Save with no argument skips a table whose changed flag is clear. Save(true) writes even an
// unchanged table.
TEST_F(TableFile, SaveWritesOnlyChangedTablesUnlessForced)
{
    auto table = MakeTable(2, false);
    Fill(*table);
    ASSERT_TRUE(table->SaveAs(Path("t.db")));
    const QByteArray first = Contents(Path("t.db"));
    ASSERT_FALSE(first.isEmpty());

    // Every protected write differs, so unchanged contents prove nothing was written.
    EXPECT_TRUE(table->Save());
    EXPECT_EQ(Contents(Path("t.db")), first);

    table->Items(0)->Items(0)->SetText("changed");
    EXPECT_TRUE(table->DataChanged());
    EXPECT_TRUE(table->Save());
    EXPECT_FALSE(table->DataChanged());
    const QByteArray second = Contents(Path("t.db"));
    EXPECT_NE(second, first);

    // The table is unchanged here, so the new bytes can only come from a forced write.
    EXPECT_TRUE(table->Save(true));
    EXPECT_NE(Contents(Path("t.db")), second);

    auto reread = MakeTable(2, false);
    reread->Load(Path("t.db"));
    EXPECT_EQ(reread->Items(0)->Text(0), "changed");
}

// Each failed save returns false and leaves the changed flag set, so a later save will try again.
TEST_F(TableFile, SaveReportsFailureAndKeepsTheChangedFlag)
{
    auto table = MakeTable(2, false);
    Fill(*table);
    EXPECT_FALSE(table->Save(true)); // no file name
    EXPECT_FALSE(table->SaveAs(QString()));

    ASSERT_TRUE(QDir(FDir.path()).mkdir("folder"));
    // The targets are a path whose folder does not exist and an existing folder. The test also
    // checks that the folder survives the failed write.
    const QString targets[] = {Path("no/such/folder/t.db"), Path("folder")};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        table->SetDataChanged(true);
        EXPECT_FALSE(table->SaveAs(target));
        EXPECT_TRUE(table->DataChanged());
    }
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
}

// AppendFromFile deciphers the file with the target table's own mode and key. The rows read are
// added after the existing rows.
TEST_F(TableFile, AppendFromFileUsesThisTablesStorageOptions)
{
    auto source = MakeTable(6, true, "Other");
    for (int i = 0; i < 4; ++i)
        source->AddItem(QStringLiteral("%1,v").arg(i));
    ASSERT_TRUE(source->SaveAs(Path("rows.db")));

    struct Case {
        const char* Name;
        int MaxCount;
        int Expected;
    };
    // MaxCount 0 appends all four file rows, giving 1 + 4 = 5. MaxCount 2 appends only the first
    // two, giving 3. Either way, Items(1) is the file's first row, "0".
    const Case cases[] = {{"all", 0, 5}, {"two", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto table = MakeTable(6, true, "Other");
        table->AddItem(QStringLiteral("own,row"));
        table->AppendFromFile(Path("rows.db"), c.MaxCount);
        ASSERT_EQ(table->ItemCount(), c.Expected);
        EXPECT_EQ(table->Items(1)->Text(0), "0");
    }

    // Read with other storage options the file is undecipherable: nothing is appended.
    auto mismatched = MakeTable(2, false, "Other");
    mismatched->AddItem(QStringLiteral("own,row"));
    // Neither a file written with other options nor a missing file adds rows, and the own row
    // stays.
    mismatched->AppendFromFile(Path("rows.db"));
    EXPECT_EQ(mismatched->ItemCount(), 1);
    mismatched->AppendFromFile(Path("missing.db"));
    EXPECT_EQ(mismatched->ItemCount(), 1);
}

// The file is too large to read, so Load reports it as damaged and auto-creates rows.
// LoadFromStream on the same file refuses it and leaves the table as it was.
TEST_F(TableFile, OversizedFileIsNotRead)
{
    QFile huge(Path("huge.db"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 257 * 1024 * 1024 bytes is 269,484,032.
    ASSERT_TRUE(huge.resize(qint64(257) * 1024 * 1024)); // sparse: costs no disk
    huge.close();

    auto table = MakeTable(0, false);
    EXPECT_EQ(table->Load(Path("huge.db"), 2, 2), lrDamaged);
    EXPECT_EQ(table->ItemCount(), 2);

    QFile file(Path("huge.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto direct = MakeTable(0, false);
    Fill(*direct);
    const QString before = direct->ToString(true);
    EXPECT_FALSE(direct->LoadFromStream(file));
    EXPECT_EQ(direct->ToString(true), before);
}

TEST_F(TableFile, TextOfMoreCellsThanAnyTableHoldsIsRefused)
{
    // 32 Mi separators within the size limit: refused before a single cell is built.
    QByteArray separators("##");
    // The total is 2 + (33,554,432 - 2) bytes, followed by "|,", so the input stays within the
    // size limit and only the cell count is too large.
    separators.append(QByteArray(32 * 1024 * 1024 - 2, ','));
    separators.append("|,");
    QBuffer buffer(&separators);
    buffer.open(QIODevice::ReadOnly);
    auto table = MakeTable(0, false);
    Fill(*table);
    const QString before = table->ToString(true);
    EXPECT_FALSE(table->LoadFromStream(buffer));
    EXPECT_EQ(table->ToString(true), before);

    TDataTables tables;
    // The same buffer is given to the collection, which also refuses it and ends with no tables.
    EXPECT_FALSE(tables.LoadFromStream(buffer, 0));
    EXPECT_EQ(tables.ItemCount(), 0);
}

// The collection gets a first property cell of "Coll" and two named tables, each with two rows.
// The tables are handed to AddItem as raw pointers.
void FillCollection(TDataTables& tables)
{
    tables.PropertyRow()->Items(0)->SetText("Coll");
    for (const char* name : {"First", "Second"}) {
        auto* table = tables.AddItem(new TDataTable());
        table->SetName(name);
        table->AddItem(QStringLiteral("a,b"));
        table->AddItem(QStringLiteral("c,d"));
    }
}

TEST_F(TableFile, CollectionRoundTripsInBothModes)
{
    // A collection saved in mode 0 or 1 is written as exactly the UTF-8 of ToString(mode). After
    // loading, it holds the path and is marked unchanged.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        TDataTables tables;
        FillCollection(tables);
        const QString path = Path(QStringLiteral("c%1.dat").arg(mode));
        ASSERT_TRUE(tables.Save(path, mode));
        EXPECT_EQ(Contents(path), tables.ToString(mode).toUtf8());

        TDataTables loaded;
        ASSERT_TRUE(loaded.Load(path, mode));
        EXPECT_EQ(loaded.FileName(), path);
        EXPECT_FALSE(loaded.DataChanged());
        EXPECT_EQ(loaded.ToString(0), tables.ToString(0));
        ASSERT_EQ(loaded.ItemCount(), 2);
        EXPECT_EQ(loaded.Items(1)->Name(), "Second");
    }
}

TEST_F(TableFile, CollectionRefusesBadInputAndReportsFailedWrites)
{
    TDataTables tables;
    FillCollection(tables);
    // Loading a missing file fails and empties the collection, unlike a table, which auto-creates
    // rows.
    EXPECT_FALSE(tables.Load(Path("missing.dat"), 0));
    EXPECT_EQ(tables.ItemCount(), 0);

    FillCollection(tables);
    const QString before = tables.ToString(0);
    // The last byte is not valid UTF-8, so the load is refused and the collection's text stays as
    // it was.
    QByteArray notUtf8("{x}#A#\xff");
    QBuffer buffer(&notUtf8);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(tables.LoadFromStream(buffer, 0));
    EXPECT_EQ(tables.ToString(0), before);

    QByteArray target;
    QBuffer readOnly(&target);
    readOnly.open(QIODevice::ReadOnly);
    // The buffer is opened read-only, so the write fails and SaveToStream reports it.
    EXPECT_FALSE(tables.SaveToStream(readOnly, 0));
    EXPECT_FALSE(tables.Save(Path("no/such/folder/c.dat"), 0));
}

} // namespace
