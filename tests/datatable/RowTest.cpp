// Rows: splitting and joining, cell operations with their reports, sorting, update brackets.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Tests rows: splitting a text into cells and joining cells back, every cell edit with the exact
// change events it reports to the owning table, searching, sorting, nested update brackets, index
// errors and how a row finds its index. Most tests build a `TDataTable`, attach a `TTableEventLog`
// after setup so that only the operation under test is recorded, and compare the row's joined
// text. Columns in a table's `TColumnSet` store commas as character 0x1A, and `StoredTexts` shows
// the cells as stored. Table-driven cases carry a name or the input text so a failure shows which
// case failed.
TEST(RowText, InitSplitsVerbatim)
{
    const std::tuple<QString, QChar, QStringList> cases[] = {
        {"", u',', {""}},
        {"a,b,", u',', {"a", "b", ""}},
        {"a", u',', {"a"}},
        {",", u',', {"", ""}},
        {"a|b,c", u'|', {"a", "b,c"}},
        {QString("x") + QChar(0x1A), u',', {QString("x") + QChar(0x1A)}},
    };
    for (const auto& [text, separator, expected] : cases) {
        // Columns 0 to 2 are in the convert set, yet `Init` from a text with a separator stores
        // each piece as it is, with no comma conversion.
        TDataTable table(QString(), TColumnSet{0, 1, 2});
        // The old four cells must all go, including the fourth, which lies beyond the convert set.
        TRow* row = table.AddItem(QStringLiteral("old,cells,here,too"));
        row->Init(text, separator);
        EXPECT_EQ(StoredTexts(*row), expected) << text.toStdString();
    }
}

TEST(RowText, OtherInitFormsAndCopy)
{
    TDataTable table(QString(), TColumnSet{0});
    TRow* row = table.AddItem(QString());
    row->Init(QStringList{"a,b", "c|d"});
    // Initialising from a list converts only column 0's comma to 0x1A; column 1 is not in the set,
    // so "c|d" stays as written.
    EXPECT_EQ(StoredTexts(*row), (QStringList{QString("a") + QChar(0x1A) + "b", "c|d"}));
    row->Init(std::vector<int>{3, -4});
    EXPECT_EQ(StoredTexts(*row), (QStringList{"3", "-4"}));

    TRow empty;
    row->CopyFrom(empty);
    // Copying from a row with no cells leaves one empty cell.
    EXPECT_EQ(StoredTexts(*row), QStringList{""});

    TRow source;
    source.Init(QStringLiteral("p,q"));
    row->CopyFrom(source);
    EXPECT_EQ(StoredTexts(*row), (QStringList{"p", "q"}));
    // Copying a row onto itself must keep its cells.
    row->CopyFrom(*row);
    EXPECT_EQ(StoredTexts(*row), (QStringList{"p", "q"}));
}

TEST(RowText, ToStringRanges)
{
    TDataTable table(QString(), TColumnSet{1});
    TRow* row = table.AddItem(QStringList{"a", "b,c", "d", "e"});
    const QString stored = QString("b") + QChar(0x1A) + "c";
    // Each case is save form, separator, end and start; the third value works as an exclusive end
    // index, so (3, 1) gives cells 1 and 2, 99 clamps to the last cell, -1 runs to the end and a
    // negative start counts as 0.
    const std::tuple<bool, QChar, int, int, QString> cases[] = {
        {false, u',', -1, 0, "a,b,c,d,e"},
        {true, u',', -1, 0, "a," + stored + ",d,e"},
        {false, u'|', 3, 1, "b,c|d"},
        {false, u',', 99, 2, "d,e"},
        {false, u',', -1, -5, "a,b,c,d,e"},
        {false, u',', 2, 2, ""},
        {false, u',', 1, 3, ""},
    };
    for (const auto& [isSave, separator, count, start, expected] : cases)
        EXPECT_EQ(row->ToString(isSave, separator, count, start), expected)
            << count << " " << start;
}

// One row operation: its name, the change modes it must report in order, and the row's joined text
// afterwards.
struct TRowOpCase {
    const char* Name;
    std::function<void(TRow&)> Op;
    std::vector<TDataTableChangeMode> Expected;
    QString After;
};

TEST(RowEdit, EachOperationReportsOnce)
{
    const TRowOpCase cases[] = {
        {"AddItem", [](TRow& r) { r.AddItem(QStringLiteral("x")); }, {cmCellAdd}, "b,a,b,x"},
        {"AddInt", [](TRow& r) { r.AddItem(7); }, {cmCellAdd}, "b,a,b,7"},
        {"Insert", [](TRow& r) { r.InsertItem(0, 9); }, {cmCellAdd}, "9,b,a,b"},
        {"InsertEnd",
         [](TRow& r) { r.InsertItem(3, QStringLiteral("z")); },
         {cmCellAdd},
         "b,a,b,z"},
        {"Move", [](TRow& r) { r.MoveItem(0, 2); }, {cmCellMove}, "a,b,b"},
        {"MoveSame", [](TRow& r) { r.MoveItem(1, 1); }, {}, "b,a,b"},
        {"Remove", [](TRow& r) { r.RemoveItemByIndex(1); }, {cmCellDeleted}, "b,b"},
        {"RemoveText",
         [](TRow& r) { EXPECT_EQ(r.RemoveItemByText(QStringLiteral("A")), 1); },
         {cmCellDeleted},
         "b,b"},
        {"RemoveMissing",
         [](TRow& r) { EXPECT_EQ(r.RemoveItemByText(QStringLiteral("q")), -1); },
         {},
         "b,a,b"},
        {"Repeated", [](TRow& r) { r.RemoveRepeated(); }, {cmCellDeleted}, "b,a"},
        {"Clear", [](TRow& r) { r.Clear(); }, {cmRowClear}, ""},
        {"Init", [](TRow& r) { r.Init(QStringLiteral("k")); }, {cmRowInit}, "k"},
        {"Sort", [](TRow& r) { r.Sort(smText); }, {cmSort}, "a,b,b"},
        {"SortCustom", [](TRow& r) { r.Sort(smCustom); }, {cmSort}, "b,a,b"},
    };
    for (const auto& c : cases) {
        // A fresh table and row for each case, so no case sees another's events.
        TDataTable table;
        TRow* row = table.AddItem(QStringLiteral("b,a,b"));
        TTableEventLog log(table);
        c.Op(*row);
        EXPECT_EQ(log.Modes(), c.Expected) << c.Name;
        EXPECT_EQ(row->ToString(), c.After) << c.Name;
    }
}

TEST(RowEdit, NothingToDoReportsNothing)
{
    TDataTable table;
    TRow* row = table.AddItem(QStringLiteral("a,b"));
    row->Clear();
    TTableEventLog log(table);
    // Each call runs on a row with no cells, so none of them has anything to do.
    row->Clear();
    row->Sort(smText);
    row->RemoveRepeated();
    EXPECT_TRUE(log.Events.empty());
}

TEST(RowEdit, RemoveRepeatedIsCaseSensitiveAndKeepsFirst)
{
    TRow row;
    row.Init(QStringLiteral("a,b,a,B,b,c,a"));
    row.RemoveRepeated();
    EXPECT_EQ(row.ToString(), QStringLiteral("a,b,B,c"));
}

TEST(RowSearch, IndexOfValueAndText)
{
    TRow row;
    row.Init(QStringLiteral("5,Abc,5,-2"));
    EXPECT_EQ(row.IndexOfText(QStringLiteral("aBC")), 1);
    EXPECT_EQ(row.IndexOfText(QStringLiteral("x")), -1);
    // `IndexOf` converts cells in order, so the text at index 1 throws before -2 at index 3 is
    // reached.
    EXPECT_THROW((void)row.IndexOf(-2), EConvertError); // "Abc" is met before a match
    EXPECT_EQ(row.IndexOf(5), 0);
    EXPECT_EQ(row.RemoveItemByValue(5), 0);
    EXPECT_EQ(row.ToString(), QStringLiteral("Abc,5,-2"));
}

TEST(RowSort, Modes)
{
    const std::tuple<const char*, TSortMode, const char*> cases[] = {
        {"b,A,c,a", smText, "A,a,b,c"},     {"10,2,-1,2", smValueInc, "-1,2,2,10"},
        {"10,2,-1", smValueDec, "10,2,-1"}, {"3,1,2", smValueDec, "3,2,1"},
        {"c,a,b", smCustom, "c,a,b"},
    };
    for (const auto& [text, mode, expected] : cases) {
        TRow row;
        row.Init(QString::fromUtf8(text));
        row.Sort(mode);
        EXPECT_EQ(row.ToString(), QString::fromUtf8(expected)) << text;
    }
}

TEST(RowSort, BadNumberThrowsAndKeepsOrder)
{
    TRow row;
    row.Init(QStringLiteral("3,x,1"));
    EXPECT_THROW(row.Sort(smValueInc), EConvertError);
    // The failed conversion leaves the cells in their original order.
    EXPECT_EQ(row.ToString(), QStringLiteral("3,x,1"));
}

TEST(RowUpdate, BracketReportsOnceWithGivenMode)
{
    TDataTable table;
    TRow* row = table.AddItem(QStringLiteral("a,b"));
    TTableEventLog log(table);
    // Brackets nest: the inner `EndUpdate` only closes the inner level and reports nothing.
    row->BeginUpdate();
    row->BeginUpdate();
    row->Items(0)->SetText(QStringLiteral("x"));
    row->AddItem(QStringLiteral("y"));
    row->EndUpdate(cmCellEdit);
    EXPECT_TRUE(log.Events.empty());
    row->RemoveItemByIndex(1);
    // The outer close reports once with the mode and cell given here, covering every edit made
    // inside the bracket.
    row->EndUpdate(cmRowInit, row->Items(0));
    ASSERT_EQ(log.Modes(), std::vector{cmRowInit});
    EXPECT_EQ(log.Events[0].Cell, row->Items(0));
    row->EndUpdate(cmRowInit); // unbalanced: ignored
    EXPECT_EQ(log.Events.size(), 1u);
}

TEST(RowErrors, IndexesOutsideTheListThrowListError)
{
    TRow row;
    row.Init(QStringLiteral("a,b"));
    EXPECT_THROW((void)row.Items(2), EListError);
    EXPECT_THROW((void)row.Items(-1), EListError);
    // Inserting accepts an index equal to the cell count, so 3 fails only because this row has two
    // cells.
    EXPECT_THROW(row.InsertItem(3, 1), EListError);
    EXPECT_THROW(row.MoveItem(0, 2), EListError);
    EXPECT_THROW(row.RemoveItemByIndex(5), EListError);
    // None of the failed calls changed the row.
    EXPECT_EQ(row.ToString(), QStringLiteral("a,b"));
}

TEST(RowIndex, GetIndexPrefersTheReferencingTable)
{
    TDataTable owner, view;
    owner.AddItem(QStringLiteral("a"));
    TRow* row = owner.AddItem(QStringLiteral("b"));
    EXPECT_EQ(row->GetIndex(), 1);
    EXPECT_EQ(row->Items(0)->GetIndex(), 0);
    view.RefItem(row);
    // Once another table references the row, its index is taken from that table.
    EXPECT_EQ(row->GetIndex(), 0);
    EXPECT_EQ(row->RefParent(), &view);
    TRow free;
    EXPECT_EQ(free.GetIndex(), -1);
    view.Empty();
}

} // namespace
