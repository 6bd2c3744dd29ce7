// Cells: reading numbers and booleans, and how texts are escaped in a table's columns.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct TIntCase {
    const char* Text;
    int Expected;
};

// Each text is read through Value(). An empty text reads as 0, and spaces and a leading '+' are
// accepted. "$" and "0x" mark hex, so "$FF" gives 255. "$FFFFFFFF" gives -1 because it is taken as
// a 32-bit pattern, and a sign may come before the prefix, as in "-$10" = -16.
TEST(CellValue, ReadsIntegers)
{
    const TIntCase cases[] = {
        {"", 0},
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {" 12 ", 12},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$FF", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
    };
    // A fresh free-standing cell is used for each case, so no column escaping touches the text,
    // and the streamed text names the case that fails.
    for (const auto& c : cases) {
        TCell cell;
        cell.SetText(QString::fromUtf8(c.Text));
        EXPECT_EQ(cell.Value(), c.Expected) << c.Text;
    }
}

TEST(CellValue, NonIntegersThrowConvertError)
{
    // Each of these throws EConvertError instead of giving a cut-down number: a value one past
    // either 32-bit limit, a fraction, trailing letters, a bare prefix or sign, an inner space,
    // and nine hex digits ("$1FFFFFFFF"). Eight hex digits wrap to -1 instead.
    for (const char* text :
         {"a", "1.5", "2147483648", "-2147483649", "12a", "$", "0x", "-", "1 2", "$1FFFFFFFF"}) {
        TCell cell;
        cell.SetText(QString::fromUtf8(text));
        // The cast to void drops the result, so only the throw is checked.
        EXPECT_THROW((void)cell.Value(), EConvertError) << text;
    }
}

TEST(CellValue, ReadsAndWritesBooleans)
{
    // AsBool reads empty and "0" as false and any other integer, such as 5, as true. It accepts
    // true and false in any letter case and ignores spaces around a number.
    const std::pair<const char*, bool> cases[] = {{"", false},    {"0", false},   {"-1", true},
                                                  {"5", true},    {"true", true}, {"FALSE", false},
                                                  {"True", true}, {" 0 ", false}};
    for (const auto& [text, expected] : cases) {
        TCell cell;
        cell.SetText(QString::fromUtf8(text));
        EXPECT_EQ(cell.AsBool(), expected) << text;
    }
    TCell bad;
    bad.SetText(QStringLiteral("maybe"));
    EXPECT_THROW((void)bad.AsBool(), EConvertError);

    // Writing goes the other way: true is stored as "-1", false as "0", and SetValue stores the
    // decimal text.
    TCell cell;
    cell.SetAsBool(true);
    EXPECT_EQ(cell.StoredText(), QStringLiteral("-1"));
    cell.SetAsBool(false);
    EXPECT_EQ(cell.StoredText(), QStringLiteral("0"));
    cell.SetValue(-123);
    EXPECT_EQ(cell.StoredText(), QStringLiteral("-123"));
}

// Column picks the cell and IOMode is the table's mode. Written is what SetText gets, Stored is
// what StoredText() then holds, and Displayed is what Text() gives back.
struct TEscapeCase {
    int Column;
    int IOMode;
    QString Written;
    QString Stored;
    QString Displayed;
};

TEST(CellEscaping, ConvertedColumnsEscapeAndShowBack)
{
    // Columns 0 and 1 are escaped; column 1 also keeps its line breaks; column 2 is plain.
    const QChar comma(0x1A), bar(0x1B);
    // In column 0 under mode 2, a comma is stored as 0x1A and '|' as 0x1B, and Text() turns them
    // back. Line feeds, tabs and carriage returns become spaces and stay spaces. Column 1 is in
    // the reserve-LF set, so it keeps its line breaks. Control characters, 0x1A and 0x1B among
    // them, also become spaces, so five of them give five spaces. Column 2 is outside the convert
    // set and keeps even a written 0x1A.
    const TEscapeCase cases[] = {
        {0, 2, "a,b|c", QString("a") + comma + "b" + bar + "c", "a,b|c"},
        {2, 2, "a,b|c", "a,b|c", "a,b|c"},
        {0, 2, "x\ny\tz\r", "x y z ", "x y z "},
        {1, 2, "x\ny\tz", "x\ny\tz", "x\ny\tz"},
        {0, 3, "x\r\ny", "x\r\ny", "x\r\ny"}, // line-break mode keeps them everywhere
        {0, 2, QString(QChar(1)) + comma + bar + QChar(0x1F) + QChar(0x0B), "     ", "     "},
        {2, 2, QString("p") + comma, QString("p") + comma, QString("p") + comma},
        {0, 2, "", "", ""},
    };
    for (const auto& c : cases) {
        // The table is rebuilt for every case, so the modes of one case never carry into the next.
        TDataTable table(QString(), TColumnSet{0, 1});
        table.SetReserveLFSet(TColumnSet{1});
        table.SetIOMode(c.IOMode);
        // Two commas give three cells, indices 0 to 2, so every Column used here exists.
        TRow* row = table.AddItem(QStringLiteral(",,"));
        row->Items(c.Column)->SetText(c.Written);
        EXPECT_EQ(row->Items(c.Column)->StoredText(), c.Stored) << c.Written.toStdString();
        EXPECT_EQ(row->Items(c.Column)->Text(), c.Displayed) << c.Written.toStdString();
    }
}

TEST(CellEscaping, ColumnsBeyond103AreNeverEscaped)
{
    // The convert set covers columns 0 to 200, yet escaping stops at 103: column 103 stores the
    // comma as 0x1A and column 104 stores it as written.
    TDataTable table(QString(), TColumnSet::Range(0, 200));
    // 105 commas make 106 cells, so indices 103 and 104 exist.
    TRow* row = table.AddItem(QString(105, u','));
    row->Items(103)->SetText(QStringLiteral("a,b"));
    row->Items(104)->SetText(QStringLiteral("a,b"));
    EXPECT_EQ(row->Items(103)->StoredText(), QString("a") + QChar(0x1A) + "b");
    EXPECT_EQ(row->Items(104)->StoredText(), QStringLiteral("a,b"));
}

TEST(CellEscaping, FreeCellsStoreVerbatim)
{
    TCell cell;
    cell.SetText(QStringLiteral("a,b|\n"));
    EXPECT_EQ(cell.StoredText(), QStringLiteral("a,b|\n"));
    // A cell outside any row has index -1 and belongs to no column, so nothing in its text is
    // escaped.
    EXPECT_EQ(cell.GetIndex(), -1);
}

TEST(CellEdit, ReportsThroughRowTableAndCollection)
{
    TDataTables tables;
    TDataTable* table = tables.AddItem(nullptr);
    // The second table makes the reported collection index 0 pick out the edited table among
    // several.
    tables.AddItem(nullptr);
    TRow* row = table->AddItem(QStringLiteral("a,b"));
    // Adding the row set DataChanged. Clearing it here lets the checks below show that the edit
    // alone sets it again at the row, table and collection levels.
    table->SetDataChanged(false);

    std::vector<std::pair<TDataTableChangeMode, TCell*>> rowEvents;
    row->SetOnDataChanged(
        [&](TRow*, TDataTableChangeMode m, TCell* c) { rowEvents.emplace_back(m, c); });
    TTableEventLog log(*table);
    std::vector<std::pair<TDataTableChangeMode, int>> collectionEvents;
    tables.SetOnDataChanged(
        [&](TDataTables*, TDataTableChangeMode m, int count, TDataTable* t, int index) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(t, table);
            collectionEvents.emplace_back(m, index);
        });

    // One edit reports exactly once at each level. The row handler gets cmCellEdit with the cell.
    // The table event carries the row and cell, with Data1 and Data2 at -1. The collection handler
    // gets a count of 1, the table and index 0.
    TCell* cell = row->Items(1);
    cell->SetText(QStringLiteral("c"));
    ASSERT_EQ(rowEvents.size(), 1u);
    EXPECT_EQ(rowEvents[0], std::make_pair(cmCellEdit, cell));
    ASSERT_EQ(log.Events.size(), 1u);
    EXPECT_EQ(log.Events[0].Mode, cmCellEdit);
    EXPECT_EQ(log.Events[0].Row, row);
    EXPECT_EQ(log.Events[0].Cell, cell);
    EXPECT_EQ(log.Events[0].Data1, -1);
    EXPECT_EQ(log.Events[0].Data2, -1);
    ASSERT_EQ(collectionEvents.size(), 1u);
    EXPECT_EQ(collectionEvents[0], std::make_pair(cmCellEdit, 0));
    EXPECT_TRUE(row->DataChanged());
    EXPECT_TRUE(table->DataChanged());
    EXPECT_TRUE(tables.DataChanged());

    // The same text again, or a text that escapes to what is stored, changes nothing.
    cell->SetText(QStringLiteral("c"));
    // The event count stays at one because writing unchanged text fires nothing.
    EXPECT_EQ(log.Events.size(), 1u);
}

TEST(CellEdit, EscapedEqualTextIsNoChange)
{
    TDataTable table(QString(), TColumnSet{0});
    // Column 0 is escaped, so the row's first cell holds "a,b" in escaped form. Writing "a,b"
    // again escapes to that same text and fires no event.
    TRow* row = table.AddItem(QStringList{QStringLiteral("a,b")});
    TTableEventLog log(table);
    row->Items(0)->SetText(QStringLiteral("a,b"));
    EXPECT_TRUE(log.Events.empty());
}

TEST(CellEdit, PropertyRowReportsPropChangeAndPreventEventSilencesOnlyTheTable)
{
    TDataTables tables;
    TDataTable* table = tables.AddItem(nullptr);
    TTableEventLog log(*table);
    int collectionEvents = 0;
    tables.SetOnDataChanged([&](TDataTables*, TDataTableChangeMode m, int, TDataTable*, int) {
        EXPECT_EQ(m, cmPropChange);
        ++collectionEvents;
    });

    // The name lives in the property row, so setting it reports cmPropChange with PropertyRow() as
    // the row.
    table->SetName(QStringLiteral("A"));
    ASSERT_EQ(log.Modes(), std::vector{cmPropChange});
    EXPECT_EQ(log.Events[0].Row, table->PropertyRow());

    table->SetDataChanged(false);
    // PreventEvent keeps the second change out of the table's own log. DataChanged is still set,
    // the collection still receives a second cmPropChange, and the value is still stored.
    table->SetPreventEvent(true);
    table->SetValue(5);
    EXPECT_EQ(log.Events.size(), 1u);
    EXPECT_TRUE(table->DataChanged());
    EXPECT_EQ(collectionEvents, 2);
    EXPECT_EQ(table->Name(), QStringLiteral("A"));
    EXPECT_EQ(table->Value(), 5);
}

} // namespace
