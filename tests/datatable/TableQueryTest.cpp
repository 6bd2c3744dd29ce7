// Read-only queries: finding, counting, summing and extracting rows and columns.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Tests the read-only queries of a table: finding and counting rows by column values, summing a
// column over row ranges, turning a column into a row or a string list, extracting sub-tables by
// condition or by columns, building value and row sets, and comparing rows and tables. The fixture
// builds four rows of kind, amount and name, with column 2 in the convert set so the comma in
// "a,x" is stored as 0x1A. Most tests drive several argument combinations through one call,
// including out-of-range columns and rows. The last test checks that none of these queries fires
// an event or marks the data changed.
struct TQueryFixture : ::testing::Test {
    TDataTable table{QString(), TColumnSet{2}};
    void SetUp() override
    {
        // kind, amount, name
        table.AddItem(QStringList{"1", "10", "a,x"});
        table.AddItem(QStringList{"2", "20", "b"});
        table.AddItem(QStringList{"1", "30", "c"});
        table.AddItem(QStringList{"3", "40", "d"});
    }
};

TEST_F(TQueryFixture, FindAndCount)
{
    EXPECT_EQ(table.GetRow(0, 1), table.Items(0));
    // With two column-value pairs, both must match; row 0 has amount 10, so row 2 is found.
    EXPECT_EQ(table.GetRow(0, 1, 1, 30), table.Items(2));
    EXPECT_EQ(table.GetRow(0, 9), nullptr);
    EXPECT_EQ(table.GetRow(5, 1), nullptr);
    EXPECT_EQ(table.GetRowCount(0, 1), 2);
    EXPECT_EQ(table.GetRowCount(0, 1, 1, 10), 1);
    EXPECT_EQ(table.GetRowCount(0, 4), 0);
    table.AddItem(QStringLiteral("oops"));
    // The added row has no numeric column 0, so counting throws once the scan reaches it.
    EXPECT_THROW((void)table.GetRowCount(0, 7), EConvertError);
}

TEST_F(TQueryFixture, SumByRanges)
{
    // Each case is column, first row, last row and sum: rows are inclusive, -2 runs to the end, a
    // high end clamps, -1 or a start past the end gives 0, a negative start counts as 0, and a
    // missing column sums to 0.
    const std::tuple<int, int, int, qint64> cases[] = {
        {1, 0, -2, 100}, {1, 1, 2, 50},  {1, 0, 99, 100}, {1, 0, -1, 0},
        {1, 3, 1, 0},    {1, -5, 0, 10}, {0, 0, -2, 7},   {7, 0, -2, 0},
    };
    for (const auto& [col, from, to, expected] : cases)
        EXPECT_EQ(table.SumBy(col, from, to), expected) << col << " " << from << " " << to;

    TDataTable big;
    big.AddItem(QStringLiteral("2147483647"));
    big.AddItem(QStringLiteral("2147483647"));
    // Two INT_MAX values sum to 4294967294 with no 32-bit overflow.
    EXPECT_EQ(big.SumBy(0), 4294967294ll);
}

TEST_F(TQueryFixture, ColumnsAsRowsAndLists)
{
    EXPECT_EQ(table.MakeRow(2)->ToString(true),
              QString("a") + QChar(0x1A) + "x,b,c,d"); // stored texts
    EXPECT_EQ(table.MakeRow(2)->Parent(), nullptr);
    // Lists the indexes of the rows whose column 0 equals 1, here rows 0 and 2.
    EXPECT_EQ(table.MakeIndexRow(0, 1)->ToString(), QStringLiteral("0,2"));
    EXPECT_EQ(table.MakeIndexRow(0, 9)->ItemCount(), 0);
    EXPECT_EQ(table.MakeStrings(2), (QStringList{"a,x", "b", "c", "d"}));
    EXPECT_EQ(table.MakeStrings(2, 0, 1), (QStringList{"a,x", "c"}));
}

TEST_F(TQueryFixture, MakeDTByCondition)
{
    int srcCol = 0;
    auto one = table.MakeDT(0, 1, srcCol);
    // Each matching row gets its source row index as a last cell; srcCol reports where that cell
    // sits, here 3.
    EXPECT_EQ(RowTexts(*one), (QStringList{"1,10,a,x,0", "1,30,c,2"}));
    EXPECT_EQ(srcCol, 3);
    // The result keeps the source's convert set, and each row's Id is its source row index.
    EXPECT_TRUE(one->ConvertSet().Contains(2));
    EXPECT_EQ(one->Items(1)->Id(), 2);

    auto two = table.MakeDT(0, 1, 1, 30, srcCol);
    EXPECT_EQ(RowTexts(*two), QStringList{"1,30,c,2"});
    auto none = table.MakeDT(0, 8, srcCol);
    EXPECT_EQ(none->ItemCount(), 0);
    // With no match, srcCol is set to -1.
    EXPECT_EQ(srcCol, -1);
}

TEST_F(TQueryFixture, MakeDTByColumns)
{
    // The chosen columns come out in ascending order whatever the set order; a missing column is
    // skipped, an empty set gives one empty row per source row, -1 runs to the end and a start
    // past the end gives no rows.
    const std::tuple<TByteSet, int, int, QStringList> cases[] = {
        {TByteSet{0, 2}, 1, -1, {"2,b", "1,c", "3,d"}},
        {TByteSet{1, 0}, 0, 0, {"1,10"}},
        {TByteSet{1, 9}, 2, 99, {"30", "40"}},
        {TByteSet{}, 0, 1, {"", ""}},
        {TByteSet{0}, 3, 1, {}},
    };
    for (const auto& [columns, from, to, expected] : cases)
        EXPECT_EQ(RowTexts(*table.MakeDT(columns, from, to)), expected) << from << " " << to;
}

TEST_F(TQueryFixture, ValueAndRowSets)
{
    EXPECT_EQ(table.GetColValueSet(0, 1, 1), (TByteSet{10, 30}));
    table.AddItem(QStringList{"1", "300"});
    table.AddItem(QStringList{"1", "-1"});
    // Values outside 0 to 255, such as 300 and -1, are left out of the byte set.
    EXPECT_EQ(table.GetColValueSet(0, 1, 1), (TByteSet{10, 30}));
    EXPECT_EQ(table.GetRowSet(0, TByteSet{1, 3}), (TByteSet{0, 2, 3, 4, 5}));
    EXPECT_EQ(table.GetRowSet(1, TByteSet{255}), TByteSet{});
}

TEST_F(TQueryFixture, RowIsExist)
{
    TRow probe;
    // Columns are given as text: an empty text compares all columns, a space after a comma is
    // accepted, a column neither row has is skipped, and text matches ignore case.
    const std::tuple<QString, QString, bool> cases[] = {
        {"1,99,C", "0,2", true},  {"1,99,C", "", false},
        {"1,30,C", "", true},     {"1,30", "", false},     // cell counts differ
        {"2,20,q", "0, 1", true}, {"2,20,q", "0,7", true}, // a column neither row has is not
                                                           // compared
    };
    for (const auto& [row, columns, expected] : cases) {
        probe.Init(row);
        EXPECT_EQ(table.RowIsExist(probe, columns), expected) << row.toStdString();
    }
    probe.Init(QStringLiteral("a,x"));
    TDataTable escaped(QString(), TColumnSet{0});
    escaped.AddItem(QStringList{"A,X"});
    TRow shown;
    shown.AddItem(QStringLiteral("a,x"));
    // The stored row holds A, 0x1A, X, while the probe's cell is "a,x", so shown texts are
    // compared.
    EXPECT_TRUE(escaped.RowIsExist(shown));
}

TEST_F(TQueryFixture, SameOf)
{
    TDataTable other(QString(), TColumnSet{2});
    other.CopyFrom(table);
    // The third argument 0 compares the chosen columns as numbers, and 1 compares them as text; an
    // empty column set means all columns.
    EXPECT_TRUE(table.SameOf(other, TCompareColumnSet{0, 1}, 0));
    EXPECT_TRUE(table.SameOf(other, {}, 1));

    other.Items(1)->Items(2)->SetText(QStringLiteral("B"));
    other.Items(2)->Items(1)->SetText(QStringLiteral(" 30"));
    EXPECT_FALSE(table.SameOf(other, {}, 1));
    EXPECT_TRUE(table.SameOf(other, TCompareColumnSet{0, 1}, 0)); // " 30" is 30
    EXPECT_FALSE(table.SameOf(other, TCompareColumnSet{0, 1}, 1));
    // Column 2 holds names, so a numeric comparison throws.
    EXPECT_THROW((void)table.SameOf(other, TCompareColumnSet{2}, 0), EConvertError);

    other.RemoveItemByIndex(3);
    EXPECT_FALSE(table.SameOf(other, TCompareColumnSet{0}, 1));
    TDataTable a, b;
    EXPECT_FALSE(a.SameOf(b, {}, 1)); // empty tables are never the same
    a.AddItem(QStringLiteral("x,y"));
    b.AddItem(QStringLiteral("x"));
    // Rows with different cell counts differ even when only column 0 is compared.
    EXPECT_FALSE(a.SameOf(b, TCompareColumnSet{0}, 1));
}

TEST_F(TQueryFixture, PickDTCopiesColumnZero)
{
    TDataTable source;
    FillRows(source, QStringLiteral("p,1|q,2|r,3|s|t"));
    // Column 0 of each source row is copied into the given column only when the row counts match.
    table.PickDT(source, 2); // row counts differ: nothing
    EXPECT_EQ(table.MakeStrings(2), (QStringList{"a,x", "b", "c", "d"}));
    source.RemoveItemByIndex(4);
    table.PickDT(source, 9); // column missing in row 0: nothing
    table.PickDT(source, 2);
    EXPECT_EQ(table.MakeStrings(2), (QStringList{"p", "q", "r", "s"}));
}

TEST_F(TQueryFixture, QueriesDoNotChangeTheTable)
{
    TTableEventLog log(table);
    // The flag is cleared first so any change a query made would show.
    table.SetDataChanged(false);
    int srcCol = 0;
    (void)table.MakeDT(0, 1, srcCol);
    (void)table.MakeDT(TByteSet{0}, 0, -1);
    (void)table.MakeRow(0);
    (void)table.SumBy(1);
    EXPECT_TRUE(log.Events.empty());
    EXPECT_FALSE(table.DataChanged());
    EXPECT_EQ(table.ItemCount(), 4);
}

} // namespace
