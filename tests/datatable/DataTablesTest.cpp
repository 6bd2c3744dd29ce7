// Table collections: ownership of member tables, reports, copies.
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records the arguments of one collection callback.
struct TCollectionEvent {
    TDataTableChangeMode Mode;
    int Count;
    TDataTable* Table;
    int Index;
};

// Op runs on a collection holding "a" and "b". Count and Index are checked against the first event
// only, and NamesAfter is the member names in order afterwards.
struct TCollectionCase {
    const char* Name;
    std::function<void(TDataTables&)> Op;
    std::vector<TDataTableChangeMode> Expected;
    int Count;
    int Index;
    QStringList NamesAfter;
};

QStringList Names(const TDataTables& tables)
{
    QStringList names;
    for (int i = 0; i < tables.ItemCount(); ++i)
        names.append(tables.Items(i)->Name());
    return names;
}

// The table is made on the heap; adding it to a collection gives the collection its parent link,
// as OwnershipAndAdoption shows.
TDataTable* NamedTable(const char* name)
{
    auto* table = new TDataTable();
    table->SetName(QString::fromUtf8(name));
    return table;
}

TEST(DataTables, EachOperationReportsOnce)
{
    // The single table "s" is the member CopyFrom and Assign take. For RemoveMissing it is a table
    // that belongs to a different collection.
    TDataTables source;
    source.AddItem(NamedTable("s"));
    // Add reports count 1 at the new index 2. AddEmpty(2) reports count 2 at index -1, and
    // AddEmpty(0) reports nothing. RemoveItem returns the removed index, or -1 with no event for a
    // table that is not a member. Clear and Init report -1 and -1. CopyFrom and Assign report one
    // table copied. A row added to member 1 comes through as cmRowAdd with index 1.
    const TCollectionCase cases[] = {
        {"Add",
         [](TDataTables& t) { t.AddItem(NamedTable("c")); },
         {cmTableAdd},
         1,
         2,
         {"a", "b", "c"}},
        {"AddEmpty",
         [](TDataTables& t) { t.AddEmptyItem(2); },
         {cmTableAdd},
         2,
         -1,
         {"a", "b", "", ""}},
        {"AddEmpty0", [](TDataTables& t) { t.AddEmptyItem(0); }, {}, 0, 0, {"a", "b"}},
        {"Insert",
         [](TDataTables& t) { t.InsertItem(0, NamedTable("c")); },
         {cmTableAdd},
         1,
         0,
         {"c", "a", "b"}},
        {"Move", [](TDataTables& t) { t.MoveItem(0, 1); }, {cmTableMove}, 1, 1, {"b", "a"}},
        {"RemoveByTable",
         [](TDataTables& t) { EXPECT_EQ(t.RemoveItem(t.Items(1)), 1); },
         {cmTableDeleted},
         1,
         1,
         {"a"}},
        {"RemoveByIndex",
         [](TDataTables& t) { t.RemoveItemByIndex(0); },
         {cmTableDeleted},
         1,
         0,
         {"b"}},
        {"RemoveMissing",
         [&](TDataTables& t) { EXPECT_EQ(t.RemoveItem(source.Items(0)), -1); },
         {},
         0,
         0,
         {"a", "b"}},
        {"Clear", [](TDataTables& t) { t.Clear(); }, {cmTablesClear}, -1, -1, {}},
        {"Init",
         [](TDataTables& t) { t.Init(QStringLiteral("{}#x#")); },
         {cmTablesInit},
         -1,
         -1,
         {"x"}},
        {"CopyFrom", [&](TDataTables& t) { t.CopyFrom(source); }, {cmTablesInit}, 1, -1, {"s"}},
        {"Assign", [&](TDataTables& t) { t.Assign(source); }, {cmTablesInit}, 1, -1, {"s"}},
        {"MemberEdit",
         [](TDataTables& t) { t.Items(1)->AddItem(QStringLiteral("r")); },
         {cmRowAdd},
         1,
         1,
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        // A fresh collection is built for each case, so operations never see one another's
        // results.
        TDataTables tables;
        tables.AddItem(NamedTable("a"));
        tables.AddItem(NamedTable("b"));
        std::vector<TCollectionEvent> events;
        tables.SetOnDataChanged(
            [&](TDataTables*, TDataTableChangeMode m, int count, TDataTable* table, int index) {
                events.push_back({m, count, table, index});
            });
        c.Op(tables);
        std::vector<TDataTableChangeMode> modes;
        for (const auto& e : events)
            modes.push_back(e.Mode);
        EXPECT_EQ(modes, c.Expected) << c.Name;
        if (!events.empty()) {
            EXPECT_EQ(events[0].Count, c.Count) << c.Name;
            EXPECT_EQ(events[0].Index, c.Index) << c.Name;
        }
        EXPECT_EQ(Names(tables), c.NamesAfter) << c.Name;
    }
}

TEST(DataTables, OwnershipAndAdoption)
{
    TDataTables first, second;
    TDataTable* table = first.AddItem(NamedTable("t"));
    // Adding a table sets its parent to the collection.
    EXPECT_EQ(table->Parent(), &first);
    second.AddItem(table); // adopting moves the table
    EXPECT_EQ(first.ItemCount(), 0);
    EXPECT_EQ(table->Parent(), &second);

    TDataTable outside(QString(), TColumnSet{1});
    outside.SetName(QStringLiteral("o"));
    outside.AddItem(QStringList{"1", "a,b"});
    // The second argument adds a copy and leaves the outside table where it is. The copy has an
    // empty convert set but receives the stored text of the escaped column unchanged.
    TDataTable* copy = second.AddItem(&outside, true);
    EXPECT_NE(copy, &outside);
    EXPECT_TRUE(copy->ConvertSet().IsEmpty());
    EXPECT_EQ(copy->Name(), QString()); // the property row is not copied
    EXPECT_EQ(copy->Items(0)->Items(1)->StoredText(), outside.Items(0)->Items(1)->StoredText());

    delete second.Items(0); // a destroyed member leaves its collection
    EXPECT_EQ(second.ItemCount(), 1);
    // After the delete only index 0 is valid, so reading index 1, moving to 1, or inserting at 3
    // throws EListError.
    EXPECT_THROW((void)second.Items(1), EListError);
    EXPECT_THROW(second.MoveItem(0, 1), EListError);
    EXPECT_THROW(second.InsertItem(3, nullptr), EListError);
}

TEST(DataTables, DeletingFiresFirst)
{
    TDataTables tables;
    tables.AddItem(NamedTable("a"));
    tables.AddItem(NamedTable("b"));
    QString seen;
    // The handler still reads the table's name and its index before removal, so it fires while the
    // table still exists.
    tables.SetOnTableDeleting([&](bool isDelete, TDataTables*, TDataTable* table, int index) {
        EXPECT_TRUE(isDelete);
        seen = table->Name() + QString::number(index);
    });
    tables.RemoveItemByIndex(1);
    EXPECT_EQ(seen, QStringLiteral("b1"));
}

TEST(DataTables, CopiesAreComplete)
{
    TDataTables source;
    source.PropertyRow()->Init(QStringLiteral("p"));
    source.SetTag(9);
    TDataTable* member = source.AddItem(new TDataTable(QString(), TColumnSet{0}));
    member->SetName(QStringLiteral("m"));
    member->AddItem(QStringList{"a,b"});
    source.AddEmptyItem(1);

    TDataTables copy;
    // With the argument 1, only member m arrives, its column reading back as "a,b". The tag is not
    // copied, but Assign copies the tag and all members and makes the collection their parent.
    copy.CopyFrom(source, 1);
    ASSERT_EQ(copy.ItemCount(), 1);
    EXPECT_EQ(copy.Items(0)->Name(), QStringLiteral("m"));
    EXPECT_EQ(copy.Items(0)->Items(0)->Text(0), QStringLiteral("a,b"));
    EXPECT_EQ(copy.Tag(), 0);

    copy.Assign(source);
    EXPECT_EQ(copy.ToString(), source.ToString());
    EXPECT_EQ(copy.Tag(), 9);
    EXPECT_EQ(copy.Items(1)->Parent(), &copy);
}

TEST(DataTables, DataChangedFalseReachesMembers)
{
    TDataTables tables;
    TDataTable* table = tables.AddItem(nullptr);
    table->AddItem(QStringLiteral("x"));
    ASSERT_TRUE(tables.DataChanged());
    ASSERT_TRUE(table->DataChanged());
    // Clearing DataChanged on the collection clears it on each member too.
    tables.SetDataChanged(false);
    EXPECT_FALSE(tables.DataChanged());
    EXPECT_FALSE(table->DataChanged());

    // Between BeginUpdate and EndUpdate a member change does not mark the collection. EndUpdate
    // marks it.
    tables.BeginUpdate();
    table->AddItem(QStringLiteral("y"));
    EXPECT_FALSE(tables.DataChanged());
    tables.EndUpdate(cmTableAdd, 1, table);
    EXPECT_TRUE(tables.DataChanged());
}

} // namespace
