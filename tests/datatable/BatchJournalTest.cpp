// The batch journal: commit keeps a group of changes, rollback restores the table as it was
// when the batch started.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds five rows, "0,a" to "4,e", with ids 1 to 5, as the rollback test checks below; every test
// starts from these.
struct TBatchFixture : ::testing::Test {
    TDataTable table{QString(), TColumnSet{1}};
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c", "d", "e"})
            table.AddItem(QStringList{QString::number(table.ItemCount()), name});
    }
    // The stored text form of the whole table; tests compare it before and after a batch to tell
    // whether everything came back.
    QString Saved() const { return table.ToString(true); }
};

TEST_F(TBatchFixture, RollbackRestoresOrderAndTexts)
{
    const QString before = Saved();
    std::vector<TRow*> rowsBefore;
    for (int i = 0; i < table.ItemCount(); ++i)
        rowsBefore.push_back(table.Items(i));

    // Trace of the steps: after the add and the insert at 0 the rows are [new, 0a, 1b, 2c, 3d, 4e,
    // 5f]. Removing index 2 drops "1,b", so Items(2) is "2,c" and Items(3) is "3,d".
    table.BatchStart();
    EXPECT_TRUE(table.InBatch());
    table.AddItem(QStringLiteral("5,f"));
    // The inserted row is passed as nullptr.
    table.InsertItem(0, nullptr);
    table.RemoveItemByIndex(2); // "1,b"
    table.Items(2)->Items(1)->SetText(QStringLiteral("C,changed"));
    // Two edits of one cell in a batch: rollback must bring back the text from before the first
    // edit, not the second.
    table.Items(2)->Items(1)->SetText(QStringLiteral("again"));
    table.MoveItem(3, 0); // "3,d" to the front
    table.BatchRollback();

    EXPECT_FALSE(table.InBatch());
    EXPECT_EQ(Saved(), before);
    // Rows that were not removed are the same rows, with their ids; the removed row
    // came back as a new row with a new id.
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(table.Items(i), rowsBefore[std::size_t(i)]) << i;
        EXPECT_EQ(table.Items(i)->Id(), i + 1);
    }
    EXPECT_EQ(table.Items(1)->Text(1), QStringLiteral("b"));
    // Ids 1 to 5 are taken by the kept rows, so a recreated row can only have a larger id.
    EXPECT_GT(table.Items(1)->Id(), 5);
}

TEST_F(TBatchFixture, CommitKeepsTheChanges)
{
    table.BatchStart();
    table.RemoveItemByIndex(0);
    table.Items(0)->Items(1)->SetText(QStringLiteral("B"));
    // Taken inside the batch, so the comparison after commit shows that committing changed
    // nothing.
    const QString during = Saved();
    table.BatchCommit();
    EXPECT_FALSE(table.InBatch());
    EXPECT_EQ(Saved(), during);
    table.BatchRollback(); // nothing open: nothing happens
    EXPECT_EQ(Saved(), during);
}

// Name labels the failure message of its case; Op runs inside an open batch.
struct TBatchOpCase {
    const char* Name;
    std::function<void(TDataTable&)> Op;
};

TEST_F(TBatchFixture, RollbackUndoesEveryKindOfChange)
{
    // Captured by reference and never reset, so rows it takes in one case stay in it for the cases
    // after.
    TDataTable other;
    FillRows(other, QStringLiteral("7,x|8,y"));
    const TBatchOpCase cases[] = {
        {"cell edits in a row bracket",
         [](TDataTable& t) {
             TRow* row = t.Items(1);
             row->BeginUpdate();
             row->Items(0)->SetValue(42);
             row->AddItem(QStringLiteral("extra"));
             row->EndUpdate(cmRowInit);
         }},
        {"row operations",
         [](TDataTable& t) {
             t.Items(0)->Sort(smText);
             t.Items(1)->Clear();
             t.Items(2)->Init(QStringLiteral("p,q,r"));
             t.Items(3)->MoveItem(0, 1);
             t.Items(4)->RemoveItemByIndex(0);
         }},
        {"table bracket",
         [](TDataTable& t) {
             t.BeginUpdate();
             t.AddItem(QStringLiteral("9,z"));
             t.RemoveItemByIndex(0);
             t.MoveItem(0, 2);
             t.EndUpdate(cmRowBatchAdd);
         }},
        {"clear", [](TDataTable& t) { t.Clear(); }},
        {"clear then refill",
         [](TDataTable& t) {
             t.Clear();
             FillRows(t, QStringLiteral("1,x|2,y"));
             t.Items(0)->Items(1)->SetText(QStringLiteral("edited"));
             t.RemoveItemByIndex(1);
         }},
        {"init from text", [](TDataTable& t) { t.Init(QStringLiteral("#n#1,x|2,y")); }},
        {"init by size", [](TDataTable& t) { t.Init(2, 2); }},
        {"copy", [&](TDataTable& t) { t.CopyFrom(other); }},
        {"append and empty rows",
         [&](TDataTable& t) {
             t.AppendFrom(other);
             t.AddEmptyItem(3);
         }},
        {"remove repeated",
         [](TDataTable& t) {
             t.Items(3)->Items(0)->SetValue(1);
             t.RemoveRepeated();
         }},
        {"sort then edit",
         [](TDataTable& t) {
             t.Sort(smValueDec);
             t.RemoveItemByIndex(0);
             t.Sort(smCustom,
                    [](const TRow* a, const TRow* b) { return a->Text(1).compare(b->Text(1)); });
             t.Items(0)->Items(1)->SetText(QStringLiteral("first"));
         }},
        {"property cells",
         [](TDataTable& t) {
             t.SetName(QStringLiteral("renamed"));
             t.Init(QStringLiteral("#p,q#1"));
         }},
        {"adopted by another table", [&](TDataTable& t) { other.AddItem(t.Items(2)); }},
        {"row destroyed directly", [](TDataTable& t) { delete t.Items(1); }},
    };
    // Rebuilds the fixture for each case. Clear is needed because SetUp only appends, and the
    // table would otherwise grow past five rows from case to case.
    for (const auto& c : cases) {
        TearDown();
        table.Clear();
        SetUp();
        // Set before the snapshot, so the "property cells" case has a name to bring back after it
        // renames the table.
        table.SetName(QStringLiteral("name"));
        const QString before = Saved();
        table.BatchStart();
        c.Op(table);
        table.BatchRollback();
        EXPECT_EQ(Saved(), before) << c.Name;
        EXPECT_FALSE(table.InBatch()) << c.Name;
    }
}

TEST_F(TBatchFixture, RowsWithoutCellsComeBackWithoutCells)
{
    // Row 5 has no cells at all. Rollback must not bring it back with the one cell the batch
    // added, nor with an empty placeholder cell.
    table.AddEmptyItem(1);
    table.BatchStart();
    table.Items(5)->AddItem(QStringLiteral("x"));
    table.RemoveItemByIndex(5);
    table.BatchRollback();
    ASSERT_EQ(table.ItemCount(), 6);
    EXPECT_EQ(table.Items(5)->ItemCount(), 0);
}

TEST_F(TBatchFixture, RollbackIsReportedAndNotJournalled)
{
    table.BatchStart();
    table.AddItem(QStringLiteral("9,z"));
    // Made after the add, so it sees only what rollback reports: undoing the one added row shows
    // up as a single deletion.
    TTableEventLog log(table);
    table.BatchRollback();
    EXPECT_EQ(log.Modes(), std::vector{cmRowDeleted});
    // The earlier rollback emptied the journal, so this rollback does nothing and the five rows
    // stay.
    table.BatchStart(); // a fresh batch has nothing to undo
    table.BatchRollback();
    EXPECT_EQ(table.ItemCount(), 5);
}

TEST_F(TBatchFixture, DestroyingATableWithAnOpenBatch)
{
    // The open batch holds both a changed cell text and a removed row when the table is destroyed.
    auto temporary = std::make_unique<TDataTable>();
    FillRows(*temporary, QStringLiteral("a|b"));
    temporary->BatchStart();
    temporary->Items(0)->Items(0)->SetText(QStringLiteral("x"));
    temporary->RemoveItemByIndex(1);
    temporary.reset(); // no leak, no use after free (checked by the sanitizers)
    SUCCEED();
}

} // namespace
