// Hot keys on a real server (Xvfb) under a window manager (openbox): the four capture keys are
// grabbed, a key another client holds is refused and reported, a key pressed through XTEST
// arrives (also with Caps Lock on), a key the user switched off stays off at the next start,
// and a keyboard mapping change moves the grab to the key's new place.
#include "capture/X11Hotkeys.h"
#include "capture/HotkeyTable.h"

#include "datatable/DataTable.h"
#include "support/SpinUntil.h"
#include "support/XServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const bool PlatformChosen = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

TWindowManager TheWindowManager;

constexpr uint32_t kControl = 0xffe3, kShift = 0xffe1, kCapsLock = 0xffe5;

class X11Hotkeys : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Display.Open());
        ASSERT_TRUE(TheWindowManager.Running());
        ASSERT_TRUE(Keys.Connected());
        Keys.OnPressed = [this](int id) { Pressed.append(id); };
    }
    // Ctrl+Shift+key typed through XTEST.
    void Chord(uint32_t keysym)
    {
        Display.Key(kControl, true);
        Display.Key(kShift, true);
        Display.Key(keysym);
        Display.Key(kShift, false);
        Display.Key(kControl, false);
    }
    TTestDisplay Display;
    TX11Hotkeys Keys;
    QList<int> Pressed;
};

TEST_F(X11Hotkeys, GrabsTheFourCaptureKeysAndReportsEachPress)
{
    TDataTable table;
    THotkeyTable hotkeys(table, Keys);
    hotkeys.Init();
    for (const THotkeyRowDefault& hotkey : kHotkeyRows) {
        EXPECT_TRUE(hotkeys.Grabbed(hotkey.Row)) << hotkey.Row;
        EXPECT_EQ(hotkeys.Key(hotkey.Row), hotkey.Key);
    }
    EXPECT_EQ(hotkeys.ShortcutText(5), QStringLiteral("Ctrl+Shift+S"));

    Chord('m');
    ASSERT_TRUE(SpinUntil([&] { return !Pressed.isEmpty(); }));
    EXPECT_EQ(hotkeys.RowOfGrab(Pressed.first()), 6);

    // Caps Lock on: the Lock variant of the grab takes the key.
    Pressed.clear();
    Display.Key(kCapsLock);
    Chord('f');
    Display.Key(kCapsLock);
    ASSERT_TRUE(SpinUntil([&] { return !Pressed.isEmpty(); }));
    EXPECT_EQ(hotkeys.RowOfGrab(Pressed.first()), 8);

    // Without Shift the key is not ours.
    Pressed.clear();
    Display.Key(kControl, true);
    Display.Key('s');
    Display.Key(kControl, false);
    SpinUntil([] { return false; }, 200);
    EXPECT_TRUE(Pressed.isEmpty());
}

TEST_F(X11Hotkeys, AKeyAnotherClientHoldsIsRefusedAndReported)
{
    TX11Hotkeys other;
    ASSERT_EQ(other.Grab(1, kHotkeyModifiers, 'S'), THotkeyResult::Grabbed);
    ASSERT_EQ(other.Grab(2, kHotkeyModifiers, 'Q'), THotkeyResult::Grabbed);

    TDataTable table;
    THotkeyTable hotkeys(table, Keys);
    hotkeys.Init();
    EXPECT_FALSE(hotkeys.Grabbed(5));
    EXPECT_TRUE(hotkeys.Wanted(5)) << "a key taken at start stays wanted for the next start";
    EXPECT_TRUE(hotkeys.Grabbed(6));
    EXPECT_EQ(hotkeys.SetEnabled(5, true), THotkeyResult::Taken);
    EXPECT_FALSE(hotkeys.Wanted(5));

    // A taken key is refused and the row keeps its key and its grab.
    EXPECT_EQ(hotkeys.SetKey(6, QLatin1Char('q')), THotkeyTable::TKeyChange::Taken);
    EXPECT_EQ(hotkeys.Key(6), 'M');
    EXPECT_TRUE(hotkeys.Grabbed(6));
    // Another row's key is refused too: one key starts one capture.
    EXPECT_EQ(hotkeys.SetKey(6, QLatin1Char('f')), THotkeyTable::TKeyChange::Taken);
    // A free key moves the grab at once.
    EXPECT_EQ(hotkeys.SetKey(6, QLatin1Char('w')), THotkeyTable::TKeyChange::Accepted);
    EXPECT_EQ(hotkeys.Key(6), 'W');
    Chord('w');
    ASSERT_TRUE(SpinUntil([&] { return !Pressed.isEmpty(); }));
    EXPECT_EQ(hotkeys.RowOfGrab(Pressed.first()), 6);
    // The old key went back to whoever asks.
    TX11Hotkeys third;
    EXPECT_EQ(third.Grab(1, kHotkeyModifiers, 'M'), THotkeyResult::Grabbed);
}

TEST_F(X11Hotkeys, AKeySwitchedOffStaysOffAtTheNextStart)
{
    TDataTable table;
    {
        THotkeyTable hotkeys(table, Keys);
        hotkeys.Init();
        EXPECT_EQ(hotkeys.SetEnabled(7, false), THotkeyResult::Grabbed);
        EXPECT_FALSE(hotkeys.Grabbed(7));
    }
    // The next start reads the table back from its text.
    TDataTable again;
    again.Init(table.ToString(true));
    THotkeyTable hotkeys(again, Keys);
    hotkeys.Init();
    EXPECT_FALSE(hotkeys.Wanted(7));
    EXPECT_FALSE(hotkeys.Grabbed(7));
    EXPECT_TRUE(hotkeys.Grabbed(5));
    // The key is free for other programs.
    TX11Hotkeys other;
    EXPECT_EQ(other.Grab(1, kHotkeyModifiers, 'A'), THotkeyResult::Grabbed);
}

TEST_F(X11Hotkeys, FollowsTheKeyToItsNewPlaceWhenTheMappingChanges)
{
    ASSERT_EQ(Keys.Grab(5, kHotkeyModifiers, 'S'), THotkeyResult::Grabbed);
    // Put "s" on a key code of its own that had no symbol, and take it off its old key.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode, count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, uint8_t(first), uint8_t(count)), nullptr);
    ASSERT_NE(map, nullptr);
    const int per = map->keysyms_per_keycode;
    std::vector<xcb_keysym_t> syms(xcb_get_keyboard_mapping_keysyms(map),
                                   xcb_get_keyboard_mapping_keysyms(map) + count * per);
    free(map);
    int oldCode = -1, freeCode = -1;
    for (int code = count - 1; code >= 0; --code) {
        bool empty = true;
        for (int k = 0; k < per; ++k) {
            empty = empty && syms[std::size_t(code * per + k)] == 0;
            if (syms[std::size_t(code * per + k)] == 's') oldCode = code;
        }
        if (empty && freeCode < 0) freeCode = code;
    }
    ASSERT_GE(oldCode, 0);
    ASSERT_GE(freeCode, 0);
    std::vector<xcb_keysym_t> moved = syms;
    for (int k = 0; k < per; ++k) {
        moved[std::size_t(freeCode * per + k)] = syms[std::size_t(oldCode * per + k)];
        moved[std::size_t(oldCode * per + k)] = 0;
    }
    xcb_change_keyboard_mapping(c, uint8_t(count), uint8_t(first), uint8_t(per), moved.data());
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    SpinUntil([] { return false; }, 300); // the mapping notice is read

    Chord('s');
    const bool arrived = SpinUntil([&] { return !Pressed.isEmpty(); });
    // The mapping goes back before anything is checked.
    xcb_change_keyboard_mapping(c, uint8_t(count), uint8_t(first), uint8_t(per), syms.data());
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    SpinUntil([] { return false; }, 300);
    EXPECT_TRUE(arrived);
}

} // namespace
