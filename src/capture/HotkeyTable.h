#pragma once
// The capture hot keys as the table "Hotkey.db" keeps them, and their grabs. Ten rows of four
// integer cells; rows 5 to 8 are used:
//   cell 0: the user wants the key (a key the user switched off stays off at every start)
//   cell 1: modifier flags (THotkeyModifier), always Ctrl+Shift
//   cell 2: the key, an upper-case letter or digit code
//   cell 3: the grab's identifier while the key is ours, else 0
#include "capture/HotkeyBackend.h"
#include "capture/SnapMode.h"

#include <QChar>
#include <QString>

#include <optional>

class TDataTable;

namespace HotkeyCells {
constexpr int cellEnabled = 0;
constexpr int cellModifiers = 1;
constexpr int cellKey = 2;
constexpr int cellGrabId = 3;
constexpr int kRowCount = 10;
constexpr int kCellCount = 4;
} // namespace HotkeyCells

// A hot key row: its row, its key when none was chosen, and the capture it starts.
struct THotkeyRowDefault {
    int Row;
    int Key; // the default key
    TSnapMode Mode;
};
// Rows 5 to 8: Ctrl+Shift+S rectangle, M menu, A active window, F full screen.
inline constexpr THotkeyRowDefault kHotkeyRows[] = {
    {5, 'S', smRect}, {6, 'M', smMenu}, {7, 'A', smActiveWindow}, {8, 'F', smFullScreen}};
inline constexpr int kHotkeyModifiers = hmCtrl | hmShift;

// The capture a row starts; nothing for rows that start none.
std::optional<TSnapMode> HotkeyRowMode(int row);

class THotkeyTable {
public:
    // table: the loaded "Hotkey.db" (saved by the owner); backend takes the keys.
    THotkeyTable(TDataTable& table, THotkeyBackend& backend);
    ~THotkeyTable();
    THotkeyTable(const THotkeyTable&) = delete;
    THotkeyTable& operator=(const THotkeyTable&) = delete;

    // Gives the table its shape and defaults (a new table wants every key), fixes the
    // modifiers, and grabs each key the user wants.
    void Init();
    // Releases every grab (cells 3 become 0); the table keeps what the user wants.
    void ReleaseAll();

    // The session lets the program take keys at all.
    bool SessionTakesKeys() const { return FBackend.TakesKeys(); }
    bool Wanted(int row) const;
    // The key is ours now.
    bool Grabbed(int row) const;
    int Key(int row) const;
    int Modifiers(int row) const;
    // "Ctrl+Shift+S", for menus.
    QString ShortcutText(int row) const;
    // The row whose grab has that identifier, or -1.
    int RowOfGrab(int id) const;

    // The check box of the options: switching on grabs the key; when that fails the row stays
    // off and the result says why. Switching off releases it.
    THotkeyResult SetEnabled(int row, bool enabled);
    // A character typed as the row's key. Refused (nothing) for a character that is not a
    // letter or digit; a lower-case letter becomes upper case. A wanted row grabs the new key
    // at once; when that fails the old key is grabbed back and the result says why.
    enum class TKeyChange { Accepted, NotAKey, Taken, Unavailable };
    TKeyChange SetKey(int row, QChar character);

private:
    THotkeyResult GrabRow(int row, int key);
    void ReleaseRow(int row);
    int Cell(int row, int cell) const;
    void SetCell(int row, int cell, int value);

    TDataTable& FTable;
    THotkeyBackend& FBackend;
};
