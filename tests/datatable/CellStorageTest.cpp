// How rows keep their cells: cells built in one go share one allocation and their texts one
// buffer, yet every cell keeps its address while it is in the row and every text behaves as a
// QString of its own. Run under AddressSanitizer, a dangling cell or text shows up here.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(CellStorage, CellsKeepTheirAddressesThroughEveryRowEdit)
{
    struct Case {
        const char* Name;
        void (*Edit)(TRow&);
        QStringList Expected; // the row afterwards; a, c and e stay held throughout
    };
    const Case cases[] = {
        {"add", [](TRow& r) { r.AddItem(QStringLiteral("f")); }, {"a", "b", "c", "d", "e", "f"}},
        {"insert",
         [](TRow& r) { r.InsertItem(0, QStringLiteral("z")); },
         {"z", "a", "b", "c", "d", "e"}},
        {"move", [](TRow& r) { r.MoveItem(4, 0); }, {"e", "a", "b", "c", "d"}},
        {"remove", [](TRow& r) { r.RemoveItemByIndex(1); }, {"a", "c", "d", "e"}},
        {"remove then add",
         [](TRow& r) {
             r.RemoveItemByIndex(3);
             r.RemoveItemByIndex(1);
             r.AddItem(QStringLiteral("g"));
             r.InsertItem(1, QStringLiteral("h"));
         },
         {"a", "h", "c", "e", "g"}},
        {"remove repeated",
         [](TRow& r) {
             r.Items(3)->SetText(QStringLiteral("a"));
             r.RemoveRepeated();
         },
         {"a", "b", "c", "e"}},
        {"sort",
         [](TRow& r) {
             r.Sort(smText);
             r.Sort(smCustom);
         },
         {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDataTable table;
        table.Init(QStringLiteral("#p#e,c,a,d,b|x,y"));
        TRow* row = table.Items(0);
        row->Sort(smText); // a..e, every cell still in the block the text form gave
        TCell* held[] = {row->Items(0), row->Items(2), row->Items(4)};
        c.Edit(*row);
        EXPECT_EQ(StoredTexts(*row), c.Expected);
        const char* heldTexts[] = {"a", "c", "e"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(held[i]->Text(), QString::fromLatin1(heldTexts[i]));
            EXPECT_EQ(held[i]->GetIndex(), int(c.Expected.indexOf(heldTexts[i])));
        }
        EXPECT_EQ(StoredTexts(*table.Items(1)), (QStringList{"x", "y"}));
    }
}

TEST(CellStorage, TextsReadFromTheTextFormBehaveAsTextsOfTheirOwn)
{
    auto table = std::make_unique<TDataTable>();
    table->Init(QStringLiteral("#p#first,second,,third|"));
    TRow* row = table->Items(0);
    QString kept = row->Items(1)->Text();

    // Changing one cell, or a copy of its text, changes nothing else.
    row->Items(0)->SetText(row->Items(0)->Text() + QStringLiteral("-longer-than-before"));
    kept.append(QStringLiteral("!"));
    EXPECT_EQ(StoredTexts(*row), (QStringList{"first-longer-than-before", "second", "", "third"}));
    EXPECT_EQ(kept, QStringLiteral("second!"));

    // Every text ends in '\0' where it ends, as a QString must.
    for (int i = 0; i < row->ItemCount(); ++i) {
        const QString text = row->Items(i)->StoredText();
        EXPECT_EQ(
            std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(text.utf16())),
            std::size_t(text.size()))
            << i;
    }

    // Texts outlive their cells and table; a text that still shares the row's buffer is
    // copied before it changes, and the last holder of the buffer may grow into it.
    QString second = row->Items(1)->Text();
    QString third = row->Items(3)->Text();
    QString thirdTwin = third;
    row->RemoveItemByIndex(3);
    table.reset();
    third.append(QStringLiteral(" and a much longer ending"));
    EXPECT_EQ(third, QStringLiteral("third and a much longer ending"));
    EXPECT_EQ(thirdTwin, QStringLiteral("third"));
    thirdTwin = QString();
    second.append(QStringLiteral("!!"));
    EXPECT_EQ(second, QStringLiteral("second!!"));
    second.append(QString(40, u'x'));
    EXPECT_EQ(second, QStringLiteral("second!!") + QString(40, u'x'));
}

// The rows and cells of the text form, split the slow and obvious way.
QList<QStringList> ReferenceRows(const QString& rows)
{
    QList<QStringList> result;
    if (rows.isEmpty()) return result;
    for (const QString& row : rows.split(u'|'))
        result.append(row.split(u','));
    return result;
}

TEST(CellStorage, TextFormSplitsLikeAPlainSplitWhereverTheSeparatorsFall)
{
    // Separators at every offset from the scan's eight-character steps, in cells and rows of
    // every short length, with characters above Latin-1 in between.
    std::mt19937 random(1995);
    const char16_t alphabet[] = {u'a', u'b', u',', u'|', u'\u4e2d', u',', u'z'};
    for (int length = 0; length <= 80; ++length)
        for (int variant = 0; variant < 6; ++variant) {
            QString rows;
            for (int i = 0; i < length; ++i)
                rows.append(QChar(alphabet[random() % std::size(alphabet)]));
            SCOPED_TRACE(rows.toStdString());
            TDataTable table;
            table.Init(QStringLiteral("#p#") + rows);
            const QList<QStringList> expected = ReferenceRows(rows);
            ASSERT_EQ(table.ItemCount(), expected.size());
            for (int r = 0; r < table.ItemCount(); ++r)
                EXPECT_EQ(StoredTexts(*table.Items(r)), expected[r]) << "row " << r;
            EXPECT_EQ(table.ToString(true), QStringLiteral("#p#") + rows);
        }
}

TEST(CellStorage, RowOfMoreSeparatorsThanOneCountingStepHolds)
{
    // Far more separators than the scan counts in one step (65,535 steps of eight).
    TRow row;
    row.Init(QString(600000, u','));
    ASSERT_EQ(row.ItemCount(), 600001);
    EXPECT_TRUE(row.Items(600000)->IsEmpty());
}

TEST(CellStorage, TextFormOfTablesWithoutCellsOrRows)
{
    struct Case {
        const char* Name;
        void (*Build)(TDataTable&);
        QString Stored;
        QString Displayed;
    };
    const QString escaped = QString("a") + QChar(0x1A) + "b" + QChar(0x1B);
    const Case cases[] = {
        {"no property cells, no rows", [](TDataTable& t) { t.SetPropCount(0); }, "##", "##"},
        {"rows without cells",
         [](TDataTable& t) {
             t.SetPropCount(1);
             t.AddEmptyItem(3);
         },
         "##||", "##||"},
        {"line breaks, no rows",
         [](TDataTable& t) {
             t.SetPropCount(2);
             t.SetIOMode(1);
         },
         "#,#\r\n", "#,#\r\n"},
        {"line breaks, empty rows",
         [](TDataTable& t) {
             t.SetPropCount(0);
             t.SetIOMode(1);
             t.AddEmptyItem(2);
         },
         "##\r\n\r\n|", "##\r\n\r\n|"},
        {"escaped column shown plain",
         [](TDataTable& t) {
             t.SetConvertSet(TColumnSet{1});
             t.SetPropCount(1);
             t.Props(0)->SetText(QStringLiteral("p"));
             t.AddItem(QStringList{"x", "a,b|"});
             t.AddItem(QStringList{"y"});
         },
         "#p#x," + escaped + "|y", "#p#x,a,b||y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDataTable table;
        c.Build(table);
        EXPECT_EQ(table.ToString(true), c.Stored);
        EXPECT_EQ(table.ToString(false), c.Displayed);
    }
}

} // namespace
