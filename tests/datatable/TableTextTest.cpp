// The text forms of a table and of a table collection.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The header holds the name, the value and eight empty properties (ten fields by default) between
// '#' marks, and the rows follow it joined by '|'.
TEST(TableText, WritesHeaderAndRows)
{
    TDataTable table;
    table.SetName(QStringLiteral("A"));
    table.SetValue(5);
    EXPECT_EQ(table.ToString(true), QStringLiteral("#A,5,,,,,,,,#"));
    FillRows(table, QStringLiteral("x,y|z,w"));
    EXPECT_EQ(table.ToString(true), QStringLiteral("#A,5,,,,,,,,#x,y|z,w"));
    // With IOMode 3 a line break follows the header and comes before each '|', so every row but
    // the first begins with its '|'.
    table.SetIOMode(3);
    EXPECT_EQ(table.ToString(true), QStringLiteral("#A,5,,,,,,,,#\r\nx,y\r\n|z,w"));
}

// Column 0 is in the column set. ToString(true) writes that cell's comma and bar in their stored
// form, and ToString(false) shows them as typed. Reading the saved text back restores the cell and
// gives the same saved text.
TEST(TableText, SaveWritesStoredTextsDisplayWritesShown)
{
    TDataTable table(QString(), TColumnSet{0});
    table.SetPropCount(1);
    table.AddItem(QStringList{"a,b|c", "d"});
    const QString stored = QString("a") + QChar(0x1A) + "b" + QChar(0x1B) + "c";
    EXPECT_EQ(table.ToString(true), "##" + stored + ",d");
    EXPECT_EQ(table.ToString(false), QStringLiteral("##a,b|c,d"));

    TDataTable copy(QString(), TColumnSet{0});
    copy.Init(table.ToString(true));
    EXPECT_EQ(copy.Items(0)->Text(0), QStringLiteral("a,b|c"));
    EXPECT_EQ(copy.ToString(true), table.ToString(true));
}

struct TInitCase {
    QString Text;
    QString Props; // property row after reading, as "a,b"
    QStringList Rows;
};

TEST(TableText, ReadsEveryShape)
{
    // The property row starts from this known text, so shapes without a full '#...#' header can be
    // seen to leave it untouched.
    const QString unchanged = QStringLiteral("keep,me");
    // An empty text gives one empty row. A header with nothing after it gives no rows, and a
    // trailing '|' adds an empty row. Text without a closing header '#' is all row text, '##'
    // empties the properties, and a '#' after the header stays inside the row.
    const TInitCase cases[] = {
        {"", unchanged, {""}},
        {"#p,q#", "p,q", {}},
        {"#p#a,b|c", "p", {"a,b", "c"}},
        {"#p#a|", "p", {"a", ""}},
        {"#p#|", "p", {"", ""}},
        {"a,b|c", unchanged, {"a,b", "c"}},
        {"#abc", unchanged, {"#abc"}},
        {"##x", "", {"x"}},
        {"#p#a#b", "p", {"a#b"}},
        {"#p#\r\nx\r\n|y", "p", {"\r\nx\r\n", "y"}}, // line breaks are the stream's business
    };
    for (const auto& c : cases) {
        TDataTable table;
        table.SetPropCount(0);
        table.PropertyRow()->Init(unchanged);
        // These old rows must be gone after Init whatever the shape.
        FillRows(table, QStringLiteral("old|rows"));
        TTableEventLog log(table);
        table.Init(c.Text);
        EXPECT_EQ(table.PropertyRow()->ToString(), c.Props) << c.Text.toStdString();
        EXPECT_EQ(RowTexts(table), c.Rows) << c.Text.toStdString();
        // Each Init raises exactly one cmTableInit, and the rows it reads are renumbered with Ids
        // from 1.
        EXPECT_EQ(log.Modes(), std::vector{cmTableInit}) << c.Text.toStdString();
        for (int i = 0; i < table.ItemCount(); ++i)
            EXPECT_EQ(table.Items(i)->Id(), i + 1);
    }
}

TEST(TableText, RoundTripOfEmptyAndLargeTables)
{
    TDataTable empty;
    TDataTable back;
    // An empty table's saved text reads back with no rows and the default ten properties.
    back.Init(empty.ToString(true));
    EXPECT_EQ(back.ItemCount(), 0);
    EXPECT_EQ(back.PropCount(), 10);

    // All four columns are in the set, so the ',' and '|' typed into column 1 survive the round
    // trip in every one of the 500 rows.
    TDataTable big(QString(), TColumnSet::Range(0, 3));
    for (int r = 0; r < 500; ++r)
        big.AddItem(QStringList{QString::number(r), "t,|" + QString::number(r), "", "x"});
    TDataTable copy(QString(), TColumnSet::Range(0, 3));
    copy.Init(big.ToString(true));
    EXPECT_EQ(copy.ToString(false), big.ToString(false));
    EXPECT_EQ(copy.Items(499)->Text(1), QStringLiteral("t,|499"));
}

// ---- Collections

TEST(TablesText, WritesPropertiesAndMembers)
{
    TDataTables tables;
    tables.PropertyRow()->Init(QStringLiteral("c,1"));
    TDataTable* a = tables.AddItem(nullptr);
    a->SetPropCount(1);
    a->SetName(QStringLiteral("A"));
    FillRows(*a, QStringLiteral("x,y|z"));
    TDataTable* b = tables.AddItem(nullptr);
    b->SetPropCount(2);
    b->SetIOMode(3); // members never carry their own line breaks
    FillRows(*b, QStringLiteral("w"));
    // The collection's property row comes first in braces, then each member's saved text, with '&'
    // between members. Member b's two empty properties give its '#,#' header.
    EXPECT_EQ(tables.ToString(), QStringLiteral("{c,1}#A#x,y|z&#,#w"));
    // Mode 1 adds a line break after the braces and before each '&'.
    EXPECT_EQ(tables.ToString(1), QStringLiteral("{c,1}\r\n#A#x,y|z&\r\n#,#w"));

    // Either form reads back to the same text. Members that are read take IOMode 0 and an empty
    // ConvertSet, and their Parent is the new collection.
    for (int mode : {0, 1}) {
        TDataTables back;
        back.Init(tables.ToString(mode));
        EXPECT_EQ(back.ToString(), tables.ToString()) << mode;
        EXPECT_EQ(back.Items(1)->IOMode(), 0);
        EXPECT_TRUE(back.Items(0)->ConvertSet().IsEmpty());
        EXPECT_EQ(back.Items(0)->Parent(), &back);
    }
}

struct TTablesInitCase {
    QString Text;
    QString Props;
    QStringList Tables; // each member's ToString(false)
};

TEST(TablesText, ReadsEveryShape)
{
    // This is the default property row of ten empty fields, kept when the text has no '{...}'
    // part.
    const QString unchanged = QStringLiteral(",,,,,,,,,");
    // A trailing or doubled '&' gives an empty member with the default header. Line breaks around
    // '&' are dropped but spaces are kept. A bare '\n' also starts a new member, and a '}' without
    // a '{' is member text.
    const TTablesInitCase cases[] = {
        {"{a}", "a", {}},
        {"{a,b}#p#x&#q#y", "a,b", {"#p#x", "#q#y"}},
        {"{a}#p#x&", "a", {"#p#x", "#,,,,,,,,,#"}},
        {"{a}\r\n#p#x\r\n&\r\n#q#y\r\n", "a", {"#p#x", "#q#y"}},
        {"{a}#p#one two&#q#three  four ", "a", {"#p#one two", "#q#three  four "}},
        {"{a}#p#x\ny", "a", {"#p#x", "#,,,,,,,,,#y"}},
        {"{a}#p#x&&#q#y", "a", {"#p#x", "#,,,,,,,,,#", "#q#y"}},
        {"#p#x&#q#y", unchanged, {"#p#x", "#q#y"}},
        {"", unchanged, {}},
        {"}#p#x", unchanged, {"#,,,,,,,,,#}#p#x"}},
    };
    for (const auto& c : cases) {
        TDataTables tables;
        // Two members exist before Init to show that Init replaces them.
        tables.AddEmptyItem(2);
        int inits = 0;
        tables.SetOnDataChanged([&](TDataTables*, TDataTableChangeMode m, int, TDataTable*, int) {
            EXPECT_EQ(m, cmTablesInit);
            ++inits;
        });
        tables.Init(c.Text);
        EXPECT_EQ(tables.PropertyRow()->ToString(), c.Props) << c.Text.toStdString();
        QStringList members;
        for (int i = 0; i < tables.ItemCount(); ++i)
            members.append(tables.Items(i)->ToString(false));
        EXPECT_EQ(members, c.Tables) << c.Text.toStdString();
        // One Init raises exactly one cmTablesInit.
        EXPECT_EQ(inits, 1);
    }
}

} // namespace
