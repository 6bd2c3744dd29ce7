// Tables: rows and ids, reports of each operation, the current-row cursor, ownership of
// adopted and referenced rows, searching and sorting.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A table starts with no rows, ten property cells, IO mode 2 and no current row or column. Its
// property row has id 0.
TEST(TableBasics, NewTableDefaults)
{
    TDataTable table(QStringLiteral("key"), TColumnSet{2});
    EXPECT_EQ(table.ItemCount(), 0);
    EXPECT_EQ(table.PropCount(), 10);
    EXPECT_EQ(table.RowIndex(), -1);
    EXPECT_EQ(table.ColIndex(), -1);
    EXPECT_EQ(table.IOMode(), 2);
    EXPECT_EQ(table.Key(), QStringLiteral("key"));
    EXPECT_TRUE(table.ConvertSet().Contains(2));
    EXPECT_FALSE(table.InBatch());
    EXPECT_EQ(table.PropertyRow()->Id(), 0);
    EXPECT_TRUE(table.PropertyRow()->IsProp());
    EXPECT_EQ(table.Name(), QString());
    EXPECT_EQ(table.Value(), 0);
}

TEST(TableBasics, PropertyCells)
{
    TDataTable table;
    table.SetPropCount(0);
    EXPECT_EQ(table.Name(), QString());
    // Setting the value on a table with no property cells grows the property row to two cells.
    table.SetValue(7); // grows the property row as needed
    EXPECT_EQ(table.PropCount(), 2);
    EXPECT_EQ(table.Value(), 7);
    table.AddPropCount(3);
    EXPECT_EQ(table.PropCount(), 5);
    table.SetPropCount(4);
    // The four property cells print as four empty cells joined by three commas.
    EXPECT_EQ(table.PropertyRow()->ToString(), QStringLiteral(",,,"));
    // Property index 4 is past the last of the four cells, and the table has no rows, so both
    // calls throw EListError.
    EXPECT_THROW((void)table.Props(4), EListError);
    EXPECT_THROW((void)table.Items(0), EListError);
}

// Rows "a", "b" and "c" get ids 1, 2 and 3. Removing "c" does not free id 3: "d" gets 4, the
// inserted row gets 5, and the two empty rows get 6 and 7. Only Clear restarts the count at 1.
TEST(TableRows, IdsAreHandedOutOnceAndResetByClear)
{
    TDataTable table;
    FillRows(table, QStringLiteral("a|b|c"));
    EXPECT_EQ(table.Items(2)->Id(), 3);
    table.RemoveItemByIndex(2);
    EXPECT_EQ(table.AddItem(QStringLiteral("d"))->Id(), 4);
    EXPECT_EQ(table.InsertItem(0, nullptr)->Id(), 5);
    table.AddEmptyItem(2);
    EXPECT_EQ(table.Items(5)->Id(), 7);
    EXPECT_EQ(table.IndexOfId(4), 3);
    EXPECT_EQ(table.IndexOfId(3), -1);
    table.Clear();
    EXPECT_EQ(table.AddItem(QStringLiteral("e"))->Id(), 1);
}

TEST(TableRows, CopyKeepsCallerRowAdoptTakesIt)
{
    TDataTable source, target;
    TRow* row = source.AddItem(QStringLiteral("a,b"));
    // With the copy flag set, the row is duplicated and the source table keeps its own row.
    TRow* copy = target.AddItem(row, true);
    EXPECT_NE(copy, row);
    EXPECT_EQ(source.ItemCount(), 1);

    // Adopting a row of another table moves it: each row is listed and owned once.
    TRow* adopted = target.AddItem(row);
    EXPECT_EQ(adopted, row);
    EXPECT_EQ(row->Parent(), &target);
    EXPECT_EQ(source.ItemCount(), 0);
    EXPECT_EQ(RowTexts(target), (QStringList{"a,b", "a,b"}));

    auto* free = new TRow();
    free->Init(QStringLiteral("f"));
    target.InsertItem(1, free);
    EXPECT_EQ(target.IndexOf(free), 1);
    // Rows are numbered by the table that takes them: the copy is 1, the adopted row 2 and the
    // free row 3.
    EXPECT_EQ(free->Id(), 3);
}

TEST(TableRows, TextRowsAreVerbatimListRowsEscaped)
{
    // Column 0 is converted. The text row is split at its comma into two cells, while the list
    // item is kept as one cell containing the comma.
    TDataTable table(QString(), TColumnSet{0});
    table.AddItem(QStringLiteral("a,b"));
    table.AddItem(QStringList{"a,b"});
    EXPECT_EQ(table.Items(0)->ItemCount(), 2);
    EXPECT_EQ(table.Items(1)->ItemCount(), 1);
    EXPECT_EQ(table.Items(1)->Text(0), QStringLiteral("a,b"));
}

TEST(TableRows, DeletingARowDirectlyLeavesItsTable)
{
    TDataTable table;
    FillRows(table, QStringLiteral("a|b|c"));
    table.SetRowIndex(1);
    // Deleting a row removes it from its table, and because it was the current row, the
    // current-row index drops to -1.
    delete table.Items(1);
    EXPECT_EQ(RowTexts(table), (QStringList{"a", "c"}));
    EXPECT_EQ(table.RowIndex(), -1);
}

// Each case starts from rows "1|2|1". Expected lists the reports the operation should raise, in
// order, and After lists the texts the rows should hold afterwards.
struct TTableOpCase {
    const char* Name;
    std::function<void(TDataTable&)> Op;
    std::vector<TDataTableChangeMode> Expected;
    QStringList After;
};

TEST(TableEdit, EachOperationReportsOnce)
{
    TDataTable other;
    FillRows(other, QStringLiteral("x|y"));
    // Operations that change nothing, such as AddEmptyItem(0), a move to the same index, removal
    // past the end, or Init(0, 2), raise no report. The sort cases raise cmSort even when the
    // order stays the same.
    const TTableOpCase cases[] = {
        {"AddItem",
         [](TDataTable& t) { t.AddItem(QStringLiteral("d")); },
         {cmRowAdd},
         {"1", "2", "1", "d"}},
        {"Insert",
         [](TDataTable& t) { t.InsertItem(1, nullptr); },
         {cmRowAdd},
         {"1", "", "2", "1"}},
        {"AddEmpty",
         [](TDataTable& t) { t.AddEmptyItem(2); },
         {cmRowBatchAdd},
         {"1", "2", "1", "", ""}},
        {"AddEmpty0", [](TDataTable& t) { t.AddEmptyItem(0); }, {}, {"1", "2", "1"}},
        {"AppendFrom",
         [&](TDataTable& t) { t.AppendFrom(other, 1); },
         {cmRowBatchAdd},
         {"1", "2", "1", "x"}},
        {"Move", [](TDataTable& t) { t.MoveItem(0, 2); }, {cmRowMove}, {"2", "1", "1"}},
        {"MoveSame", [](TDataTable& t) { t.MoveItem(1, 1); }, {}, {"1", "2", "1"}},
        {"Remove", [](TDataTable& t) { t.RemoveItemByIndex(1); }, {cmRowDeleted}, {"1", "1"}},
        {"RemoveOutside", [](TDataTable& t) { t.RemoveItemByIndex(3); }, {}, {"1", "2", "1"}},
        {"RemoveValue",
         [](TDataTable& t) { EXPECT_EQ(t.RemoveItemByValue(1), 0); },
         {cmRowDeleted},
         {"2", "1"}},
        {"Repeated", [](TDataTable& t) { t.RemoveRepeated(); }, {cmRowBatchDeleted}, {"1", "2"}},
        {"Clear", [](TDataTable& t) { t.Clear(); }, {cmTableClear}, {}},
        {"InitText",
         [](TDataTable& t) { t.Init(QStringLiteral("#p#q|r")); },
         {cmTableInit},
         {"q", "r"}},
        {"InitSize", [](TDataTable& t) { t.Init(1, 2); }, {cmTableInit}, {","}},
        {"InitSize0", [](TDataTable& t) { t.Init(0, 2); }, {}, {"1", "2", "1"}},
        {"CopyFrom", [&](TDataTable& t) { t.CopyFrom(other); }, {cmTableInit}, {"x", "y"}},
        {"Sort", [](TDataTable& t) { t.Sort(smValueDec); }, {cmSort}, {"2", "1", "1"}},
        {"SortText", [](TDataTable& t) { t.Sort(smText); }, {cmSort}, {"1", "2", "1"}},
        {"Direct", [](TDataTable& t) { t.SetDataChanged(true); }, {cmDirect}, {"1", "2", "1"}},
    };
    for (const auto& c : cases) {
        TDataTable table;
        FillRows(table, QStringLiteral("1|2|1"));
        TTableEventLog log(table);
        c.Op(table);
        EXPECT_EQ(log.Modes(), c.Expected) << c.Name;
        EXPECT_EQ(RowTexts(table), c.After) << c.Name;
    }
}

TEST(TableEdit, ReportsCarryTheirData)
{
    TDataTable table;
    FillRows(table, QStringLiteral("a|b|c"));
    TTableEventLog log(table);
    // Removing index 0 after the move deletes "b", whose id is 2.
    TRow* moved = table.Items(0);
    table.MoveItem(0, 2);
    table.RemoveItemByIndex(0); // "b", id 2
    ASSERT_EQ(log.Events.size(), 2u);
    // A move report carries the moved row, its old index 0 and its new index 2.
    EXPECT_EQ(log.Events[0].Row, moved);
    EXPECT_EQ(log.Events[0].Data1, 0);
    EXPECT_EQ(log.Events[0].Data2, 2);
    // A deletion report carries no row, only the index 0 and the id 2 of the deleted row.
    EXPECT_EQ(log.Events[1].Row, nullptr);
    EXPECT_EQ(log.Events[1].Data1, 0);
    EXPECT_EQ(log.Events[1].Data2, 2);
}

TEST(TableEdit, RowDeletingFiresBeforeRemoval)
{
    TDataTable table;
    FillRows(table, QStringLiteral("a|b"));
    QString seen;
    // The deleting callback runs while the row is still in the table, so the table holds two rows
    // and the callback sees "b" at index 1.
    table.SetOnRowDeleting([&](bool isDelete, TDataTable* sender, TRow* row, int index) {
        EXPECT_TRUE(isDelete);
        EXPECT_EQ(sender->ItemCount(), 2);
        seen = row->Text(0) + QString::number(index);
    });
    table.RemoveItemByIndex(1);
    EXPECT_EQ(seen, QStringLiteral("b1"));
}

TEST(TableEdit, UpdateBracketReportsOnce)
{
    TDataTable table;
    TTableEventLog log(table);
    // BeginUpdate is called twice, so the first EndUpdate only closes the inner level and reports
    // nothing. Edits and removals inside the bracket are silent too.
    table.BeginUpdate();
    table.BeginUpdate();
    FillRows(table, QStringLiteral("a|b"));
    table.Items(0)->Items(0)->SetText(QStringLiteral("z"));
    table.EndUpdate(cmRowAdd);
    table.RemoveItemByIndex(1);
    EXPECT_TRUE(log.Events.empty());
    // Closing the outer level raises one report, with the mode and data given here. The table is
    // left marked as changed.
    table.EndUpdate(cmRowBatchAdd, nullptr, nullptr, 4, 5);
    ASSERT_EQ(log.Modes(), std::vector{cmRowBatchAdd});
    EXPECT_EQ(log.Events[0].Data1, 4);
    EXPECT_EQ(log.Events[0].Data2, 5);
    EXPECT_TRUE(table.DataChanged());
}

TEST(TableEdit, DataChangedFalseClearsRowsToo)
{
    TDataTable table;
    TRow* row = table.AddItem(QStringLiteral("a"));
    row->Items(0)->SetText(QStringLiteral("b"));
    table.SetName(QStringLiteral("n"));
    ASSERT_TRUE(row->DataChanged());
    // Clearing the table's changed flag also clears the flag of each row and of the property row.
    table.SetDataChanged(false);
    EXPECT_FALSE(table.DataChanged());
    EXPECT_FALSE(row->DataChanged());
    EXPECT_FALSE(table.PropertyRow()->DataChanged());
}

// ---- Current row

struct TCursorFixture : ::testing::Test {
    TDataTable table;
    std::vector<int> changes;
    // Rows "3|1|4|5" with the current row set to index 2. The report raised by that setup is
    // cleared, so each test sees only its own changes.
    void SetUp() override
    {
        FillRows(table, QStringLiteral("3|1|4|5"));
        table.SetOnRowIndexChanged([this](TDataTable*, int i) { changes.push_back(i); });
        table.SetRowIndex(2); // "4"
        changes.clear();
    }
    QString CurrentText() const { return table.Items(table.RowIndex())->Text(0); }
};

// The cursor stays on row "4" while removals, inserts, moves, sorts and appends shift its index.
// None of these raise a row-index report.
TEST_F(TCursorFixture, FollowsItsRowThroughEdits)
{
    table.RemoveItemByIndex(0);
    // Removing row 0 shifts "4" from index 2 to index 1.
    EXPECT_EQ(table.RowIndex(), 1);
    table.InsertItem(0, nullptr);
    table.InsertItem(0, nullptr);
    EXPECT_EQ(CurrentText(), QStringLiteral("4"));
    table.MoveItem(3, 0);
    EXPECT_EQ(CurrentText(), QStringLiteral("4"));
    table.Sort(smCustom, [](const TRow* a, const TRow* b) {
        // The custom comparer puts rows with more cells first.
        return int(b->ItemCount()) - int(a->ItemCount());
    });
    EXPECT_EQ(CurrentText(), QStringLiteral("4"));
    table.AddItem(QStringLiteral("9"));
    EXPECT_EQ(CurrentText(), QStringLiteral("4"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(TCursorFixture, RemovingTheCurrentRowClearsIt)
{
    table.RemoveItemByIndex(2);
    EXPECT_EQ(table.RowIndex(), -1);
    EXPECT_EQ(changes, std::vector{-1});
}

TEST_F(TCursorFixture, SettingAndClearing)
{
    // Setting the index the cursor already has raises no report.
    table.SetRowIndex(2);
    EXPECT_TRUE(changes.empty());
    table.SetRowIndex(0);
    // Index 17 is out of range and clears the cursor, which reports -1. Index -4 finds it already
    // at -1 and raises nothing.
    table.SetRowIndex(17);
    table.SetRowIndex(-4);
    EXPECT_EQ(changes, (std::vector{0, -1}));
    // The row that was current is no longer marked as current.
    EXPECT_FALSE(table.Items(0)->IsIndex());
    table.SetRowIndex(1);
    table.Clear();
    // Clear reports -1 only because a row was current before it.
    EXPECT_EQ(changes, (std::vector{0, -1, 1, -1}));
    EXPECT_EQ(table.RowIndex(), -1);
}

TEST_F(TCursorFixture, InitFromTextClearsIt)
{
    table.Init(QStringLiteral("#p#a|b"));
    EXPECT_EQ(table.RowIndex(), -1);
    EXPECT_EQ(changes, std::vector{-1});
}

TEST(TableCursor, ColIndexFollowsRowZero)
{
    TDataTable table;
    table.SetColIndex(0);
    EXPECT_EQ(table.ColIndex(), -1);
    FillRows(table, QStringLiteral("a,b,c|d"));
    // Row 0 has three cells, so column indexes 0 to 2 are kept and anything else becomes -1. With
    // no rows at all, even 0 is refused.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, -1}, {-2, -1}, {1, 1}};
    for (const auto& [value, expected] : cases) {
        table.SetColIndex(value);
        EXPECT_EQ(table.ColIndex(), expected) << value;
    }
}

// ---- Rows listed by reference

TEST(TableReferences, ViewsNeverDestroyOrDangle)
{
    // The owner is held in a unique_ptr so that it can be destroyed while a view still refers to
    // its rows.
    auto owner = std::make_unique<TDataTable>();
    FillRows(*owner, QStringLiteral("a|b|c"));
    {
        TDataTable view;
        // Referencing lists a row in the view without changing its parent. Listing the same row a
        // second time is ignored.
        view.RefItem(owner->Items(2));
        view.RefItem(owner->Items(0));
        view.RefItem(owner->Items(0)); // listed once only
        EXPECT_EQ(RowTexts(view), (QStringList{"c", "a"}));
        EXPECT_EQ(owner->Items(0)->Parent(), owner.get());

        // A change of a referenced row is heard by the view.
        TTableEventLog log(view);
        owner->Items(0)->Items(0)->SetText(QStringLiteral("A"));
        EXPECT_EQ(log.Modes(), std::vector{cmCellEdit});

        view.RemoveItemByIndex(0); // only unlinks
        EXPECT_EQ(owner->ItemCount(), 3);
        // Destroying a row in its owner also removes it from the view.
        owner->RemoveItemByIndex(0); // the view drops the destroyed row
        EXPECT_EQ(view.ItemCount(), 0);
        view.RefItem(owner->Items(0));
    } // the view's destruction leaves the owner's rows alone
    EXPECT_EQ(RowTexts(*owner), (QStringList{"b", "c"}));
    // After the view is destroyed, the owner's row keeps no reference parent.
    EXPECT_EQ(owner->Items(0)->RefParent(), nullptr);

    TDataTable view;
    view.RefItem(owner->Items(1));
    owner.reset(); // destroying the owner empties the view
    EXPECT_EQ(view.ItemCount(), 0);
}

TEST(TableReferences, EmptyUnlinksWithoutDestroying)
{
    TDataTable owner, view;
    FillRows(owner, QStringLiteral("a|b"));
    view.RefItem(owner.Items(0));
    view.RefItem(owner.Items(1));
    // Empty unlinks the referenced rows. They stay in the owner at their old indexes, with no
    // reference parent.
    view.Empty();
    EXPECT_EQ(view.ItemCount(), 0);
    EXPECT_EQ(owner.Items(0)->RefParent(), nullptr);
    EXPECT_EQ(owner.Items(0)->GetIndex(), 0);
}

// ---- Searching and sorting

TEST(TableSearch, FirstMatchOrMinusOne)
{
    // Column 1 is converted, so "Red,Blue" is one cell. Row 1 has only column 0.
    TDataTable table(QString(), TColumnSet{1});
    table.AddItem(QStringList{"5", "Red,Blue", "x"});
    table.AddItem(QStringList{"7"});
    table.AddItem(QStringList{"7", "green", "y"});
    EXPECT_EQ(table.IndexOfValue(0, 7), 1);
    EXPECT_EQ(table.IndexOfValue(0, 8), -1);
    // Text search ignores case: "red,blue" matches "Red,Blue", "GREEN" matches "green" and "Y"
    // matches "y".
    EXPECT_EQ(table.IndexOfText(1, QStringLiteral("red,blue")), 0);
    EXPECT_EQ(table.IndexOfText(1, QStringLiteral("GREEN")), 2); // row 1 lacks the column
    // With two column/text pairs a row must match both. Row 0 has "5" but "x" in column 2, so the
    // last search finds nothing.
    EXPECT_EQ(table.IndexOfText(0, QStringLiteral("7"), 2, QStringLiteral("Y")), 2);
    EXPECT_EQ(table.IndexOfText(0, QStringLiteral("5"), 2, QStringLiteral("y")), -1);
    EXPECT_EQ(table.IndexOfValue(-1, 7), -1);
    // Row 0's column 2 holds "x", which is not a number, so a value search there throws
    // EConvertError.
    EXPECT_THROW((void)table.IndexOfValue(2, 1), EConvertError);
    // Removing by text returns the index of the removed row. A second call finds no match and
    // returns -1.
    EXPECT_EQ(table.RemoveItemByText(1, QStringLiteral("GREEN")), 2);
    EXPECT_EQ(table.RemoveItemByText(1, QStringLiteral("GREEN")), -1);
}

TEST(TableSort, Modes)
{
    // The value sorts compare cell 0 numerically and keep the two rows with value 2 in their old
    // order. The text sort's expected order follows cell 1: a, b, c, d.
    const std::tuple<TSortMode, QStringList> cases[] = {
        {smValueInc, {"-3,c", "2,a", "2,d", "10,b"}},
        {smValueDec, {"10,b", "2,a", "2,d", "-3,c"}},
        {smText, {"2,a", "10,b", "-3,c", "2,d"}},
    };
    for (const auto& [mode, expected] : cases) {
        TDataTable table;
        FillRows(table, QStringLiteral("2,a|10,b|-3,c|2,d"));
        table.Sort(mode);
        EXPECT_EQ(RowTexts(table), expected) << int(mode);
    }
    TDataTable table;
    FillRows(table, QStringLiteral("2,a|10,b|-3,c"));
    table.Sort(smCustom,
               [](const TRow* a, const TRow* b) { return a->Text(1).compare(b->Text(1)) * -1; });
    EXPECT_EQ(RowTexts(table), (QStringList{"-3,c", "10,b", "2,a"}));
}

TEST(TableSort, BadNumberThrowsAndKeepsOrder)
{
    TDataTable table;
    FillRows(table, QStringLiteral("2|x|1"));
    // "x" cannot be read as a number, so both the sort and RemoveRepeated throw, and the rows keep
    // their order.
    EXPECT_THROW(table.Sort(smValueInc), EConvertError);
    EXPECT_THROW(table.RemoveRepeated(), EConvertError);
    EXPECT_EQ(RowTexts(table), (QStringList{"2", "x", "1"}));
}

TEST(TableErrors, BadIndexesThrowListError)
{
    TDataTable table;
    FillRows(table, QStringLiteral("a|b"));
    EXPECT_THROW((void)table.Items(2), EListError);
    // With two rows, 2 is not a valid target index for a move, and 3 is not a valid insert index.
    // Every failed call leaves the rows unchanged.
    EXPECT_THROW(table.MoveItem(0, 2), EListError);
    EXPECT_THROW(table.MoveItem(-1, 0), EListError);
    EXPECT_THROW(table.InsertItem(3, nullptr), EListError);
    EXPECT_EQ(RowTexts(table), (QStringList{"a", "b"}));
}

// ---- Bulk content

TEST(TableBulk, RemoveRepeatedKeepsFirstOfEachValue)
{
    TDataTable table;
    FillRows(table, QStringLiteral("1,a|2,b|1,c|3,d|2,e"));
    table.AddEmptyItem(1);
    std::vector<int> deleting;
    // Removal works from the back: the later duplicates "2,e" at index 4 and "1,c" at index 2 go,
    // and the first of each value stays. The empty row appended at the end also stays.
    table.SetOnRowDeleting([&](bool, TDataTable*, TRow*, int i) { deleting.push_back(i); });
    table.RemoveRepeated();
    EXPECT_EQ(RowTexts(table), (QStringList{"1,a", "2,b", "3,d", ""}));
    EXPECT_EQ(deleting, (std::vector{4, 2}));
}

TEST(TableBulk, CopyAndAppend)
{
    TDataTable source(QString(), TColumnSet{0});
    source.SetName(QStringLiteral("src"));
    source.AddItem(QStringList{"a,b"});
    FillRows(source, QStringLiteral("c|d"));

    TDataTable target;
    // Passing false leaves the source's name behind. The limit of 2 copies only the first two
    // rows, with their stored text unchanged.
    target.CopyFrom(source, false, 2);
    EXPECT_EQ(target.Name(), QString());
    EXPECT_EQ(target.ItemCount(), 2);
    EXPECT_EQ(target.Items(0)->Items(0)->StoredText(), source.Items(0)->Items(0)->StoredText());
    target.CopyFrom(source);
    EXPECT_EQ(target.Name(), QStringLiteral("src"));
    EXPECT_EQ(target.ItemCount(), 3);
    // The full copy replaces the earlier rows, and their ids start again at 1.
    EXPECT_EQ(target.Items(2)->Id(), 3);

    // A table can copy from itself, which here cuts it to two rows. Appending from itself then
    // doubles it to four, and the new rows get ids 3 and 4.
    target.CopyFrom(target, true, 2);
    EXPECT_EQ(target.ItemCount(), 2);
    target.AppendFrom(target);
    EXPECT_EQ(target.ItemCount(), 4);
    EXPECT_EQ(target.Items(3)->Id(), 4);
}

TEST(TableBulk, InitDataFillsRowsInTurn)
{
    TDataTable table;
    // Init(3, 2) makes three rows of two empty cells. Each InitData call without an index fills
    // the next row from cell 0. Extra values are dropped, and cells left over keep their text.
    table.Init(3, 2);
    table.InitData({"a", "b", "ignored"});
    table.InitData({"c"});
    // Index 2 writes to row 2, and index 9 is ignored. Neither call moves the running row, so the
    // next call without an index writes "d" over "x" in row 2.
    table.InitData({"x", "y"}, 2);
    table.InitData({"z"}, 9);
    EXPECT_EQ(RowTexts(table), (QStringList{"a,b", "c,", "x,y"}));
    table.InitData({"d"});
    table.InitData({"e"}); // beyond the last row: nothing
    EXPECT_EQ(RowTexts(table), (QStringList{"a,b", "c,", "d,y"}));
    table.Clear();
    // After Clear and a new Init, filling starts again at row 0.
    table.Init(1, 1);
    table.InitData({"f"});
    EXPECT_EQ(RowTexts(table), QStringList{"f"});
}

} // namespace
