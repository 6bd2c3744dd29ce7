// The hot key table against a fake session: typed keys, keys no hot key may use, a session
// that takes no keys, and a table from an older run.
#include "capture/HotkeyTable.h"

#include "capture/FakeHotkeys.h"
#include "datatable/DataTable.h"

#include <gtest/gtest.h>

namespace {

TEST(HotkeyTable, TypedKeysAreLettersAndDigitsInUpperCase)
{
    TFakeHotkeys backend;
    TDataTable table;
    THotkeyTable hotkeys(table, backend);
    hotkeys.Init();
    using TKeyChange = THotkeyTable::TKeyChange;
    struct TCase {
        char16_t Typed;
        TKeyChange Result;
        int Key;
    };
    const TCase cases[] = {{u'b', TKeyChange::Accepted, 'B'}, {u'7', TKeyChange::Accepted, '7'},
                           {u'-', TKeyChange::NotAKey, '7'},  {u'[', TKeyChange::NotAKey, '7'},
                           {u'é', TKeyChange::NotAKey, '7'},  {u'Z', TKeyChange::Accepted, 'Z'}};
    for (const TCase& c : cases) {
        EXPECT_EQ(hotkeys.SetKey(5, QChar(c.Typed)), c.Result) << char(c.Typed);
        EXPECT_EQ(hotkeys.Key(5), c.Key) << char(c.Typed);
        EXPECT_EQ(backend.Held.value(5), c.Key) << "the grab follows the key at once";
    }
    // Another row's key is taken (by us): refused, the row keeps its own.
    EXPECT_EQ(hotkeys.SetKey(6, QLatin1Char('z')), TKeyChange::Taken);
    EXPECT_EQ(hotkeys.Key(6), 'M');
    EXPECT_EQ(backend.Held.value(6), 'M');
    // A row switched off only records its key.
    hotkeys.SetEnabled(7, false);
    EXPECT_EQ(hotkeys.SetKey(7, QLatin1Char('q')), TKeyChange::Accepted);
    EXPECT_FALSE(backend.Held.contains(7));
    EXPECT_EQ(hotkeys.Key(7), 'Q');
    // Rows that start no capture take nothing.
    EXPECT_EQ(hotkeys.SetKey(3, QLatin1Char('x')), TKeyChange::NotAKey);
}

TEST(HotkeyTable, ASessionWithoutKeysLeavesEveryRowWantedButUngrabbed)
{
    TFakeHotkeys backend;
    backend.Available = false;
    TDataTable table;
    THotkeyTable hotkeys(table, backend);
    hotkeys.Init();
    for (const THotkeyRowDefault& hotkey : kHotkeyRows) {
        EXPECT_TRUE(hotkeys.Wanted(hotkey.Row));
        EXPECT_FALSE(hotkeys.Grabbed(hotkey.Row));
        EXPECT_EQ(hotkeys.RowOfGrab(hotkey.Row), -1);
    }
    EXPECT_EQ(hotkeys.SetEnabled(5, true), THotkeyResult::Unavailable);
    EXPECT_FALSE(hotkeys.Wanted(5));
}

TEST(HotkeyTable, AnOlderTableGetsFixedModifiersAndUsableKeys)
{
    TFakeHotkeys backend;
    TDataTable table;
    // Ten rows from an earlier run: row 5 with Alt and "[", row 6 off with key "K", and grab
    // identifiers of a process long gone.
    table.Init(QStringLiteral("0,0,0,0|0,0,0,0|0,0,0,0|0,0,0,0|0,0,0,0|"
                              "-1,1,91,49153|0,6,75,49154|-1,6,0,0|-1,6,70,0|0,0,0,0"));
    ASSERT_EQ(table.ItemCount(), 10);
    THotkeyTable hotkeys(table, backend);
    hotkeys.Init();
    EXPECT_EQ(hotkeys.Modifiers(5), kHotkeyModifiers);
    EXPECT_EQ(hotkeys.Key(5), 'S');
    EXPECT_TRUE(hotkeys.Grabbed(5));
    EXPECT_FALSE(hotkeys.Wanted(6));
    EXPECT_FALSE(hotkeys.Grabbed(6));
    EXPECT_EQ(hotkeys.Key(6), 'K');
    EXPECT_EQ(hotkeys.Key(7), 'A');
    EXPECT_EQ(hotkeys.RowOfGrab(49154), -1);
    EXPECT_EQ(backend.Held.size(), 3);
    hotkeys.ReleaseAll();
    EXPECT_TRUE(backend.Held.isEmpty());
    EXPECT_TRUE(hotkeys.Wanted(5)) << "releasing at exit keeps what the user wants";
}

} // namespace
