/*
 * Keeps the capture hot keys in rows of a data table and keeps each row's grab cell in step with
 * the backend's grabs. Init pads the table to its shape, sets defaults and grabs the keys the user
 * wants. SetEnabled and SetKey change a row through GrabRow and ReleaseRow, which write the grab
 * cell only after the backend answers. The destructor releases every grab that is still held.
 */
#include "capture/HotkeyTable.h"

#include "datatable/DataTable.h"

#include <QStringList>

using namespace HotkeyCells;

// A linear search of kHotkeyRows. Rows 0 to 4 and 9 give nothing, and callers use this as the test
// for whether a row is a hot key row at all.
std::optional<TSnapMode> HotkeyRowMode(int row)
{
    for (const THotkeyRowDefault& hotkey : kHotkeyRows)
        if (hotkey.Row == row) return hotkey.Mode;
    return std::nullopt;
}

THotkeyTable::THotkeyTable(TDataTable& table, THotkeyBackend& backend)
    : FTable(table), FBackend(backend)
{
}

THotkeyTable::~THotkeyTable() { ReleaseAll(); }

int THotkeyTable::Cell(int row, int cell) const
{
    // Rows or cells past the end read as 0, so a short or missing row counts as not wanted, not
    // grabbed and key 0.
    if (row < 0 || row >= FTable.ItemCount() || cell >= FTable.Items(row)->ItemCount()) return 0;
    return FTable.Items(row)->Value(cell);
}

void THotkeyTable::SetCell(int row, int cell, int value)
{
    FTable.Items(row)->Items(cell)->SetValue(value);
}

void THotkeyTable::Init()
{
    // Decided before any row is added: only a table that had no rows gets every key switched on,
    // and an existing table keeps what the user chose.
    const bool fresh = FTable.ItemCount() == 0;
    while (FTable.ItemCount() < kRowCount)
        FTable.AddItem(QStringList{});
    for (int row = 0; row < kRowCount; ++row)
        while (FTable.Items(row)->ItemCount() < kCellCount)
            FTable.Items(row)->AddItem(0);
    for (const THotkeyRowDefault& hotkey : kHotkeyRows) {
        if (fresh) SetCell(hotkey.Row, cellEnabled, -1);
        // The modifiers are rewritten at every start, whatever the table held.
        SetCell(hotkey.Row, cellModifiers, kHotkeyModifiers);
        // A key that no hot key may use (an older table's "[") falls back to the default.
        if (!IsHotkeyKey(Cell(hotkey.Row, cellKey))) SetCell(hotkey.Row, cellKey, hotkey.Key);
        // An identifier stored by an earlier run belongs to no grab now. Clearing it keeps
        // ReleaseRow from handing it to the backend.
        SetCell(hotkey.Row, cellGrabId, 0);
        // A grab that fails here leaves the enabled cell as it is, so the key is tried again at
        // the next start.
        if (Wanted(hotkey.Row)) GrabRow(hotkey.Row, Key(hotkey.Row));
    }
}

void THotkeyTable::ReleaseAll()
{
    for (const THotkeyRowDefault& hotkey : kHotkeyRows)
        ReleaseRow(hotkey.Row);
}

// Any nonzero value counts as wanted; the code itself writes -1.
bool THotkeyTable::Wanted(int row) const { return Cell(row, cellEnabled) != 0; }
// Grab identifiers are row numbers, which are at least 5, so 0 means no grab.
bool THotkeyTable::Grabbed(int row) const { return Cell(row, cellGrabId) >= 1; }
int THotkeyTable::Key(int row) const { return Cell(row, cellKey); }
int THotkeyTable::Modifiers(int row) const { return Cell(row, cellModifiers); }

QString THotkeyTable::ShortcutText(int row) const
{
    QStringList parts;
    const int modifiers = Modifiers(row);
    if (modifiers & hmCtrl) parts.append(QStringLiteral("Ctrl"));
    if (modifiers & hmShift) parts.append(QStringLiteral("Shift"));
    if (modifiers & hmAlt) parts.append(QStringLiteral("Alt"));
    // The key cell holds a character code: 'S' (83) with kHotkeyModifiers gives "Ctrl+Shift+S".
    parts.append(QString(QChar(Key(row))));
    return parts.join(QLatin1Char('+'));
}

int THotkeyTable::RowOfGrab(int id) const
{
    // An empty grab cell holds 0, so ids below 1 never match a row.
    if (id < 1) return -1;
    for (const THotkeyRowDefault& hotkey : kHotkeyRows)
        if (Cell(hotkey.Row, cellGrabId) == id) return hotkey.Row;
    return -1;
}

THotkeyResult THotkeyTable::GrabRow(int row, int key)
{
    // Releasing first means one row never holds two grabs. If the new grab fails, the row is left
    // with none and its key cell unchanged.
    ReleaseRow(row);
    // The row number identifies the grab: one grab per row, never 0.
    const THotkeyResult result = FBackend.Grab(row, Modifiers(row), key);
    if (result == THotkeyResult::Grabbed) {
        SetCell(row, cellGrabId, row);
        SetCell(row, cellKey, key);
    }
    return result;
}

void THotkeyTable::ReleaseRow(int row)
{
    if (!Grabbed(row)) return;
    FBackend.Release(Cell(row, cellGrabId));
    SetCell(row, cellGrabId, 0);
}

THotkeyResult THotkeyTable::SetEnabled(int row, bool enabled)
{
    // Rows that start no capture are refused without touching the table.
    if (!HotkeyRowMode(row)) return THotkeyResult::Unavailable;
    // Starting from Grabbed makes switching off report success.
    THotkeyResult result = THotkeyResult::Grabbed;
    if (enabled)
        result = GrabRow(row, Key(row));
    else
        ReleaseRow(row);
    // The row is marked on only when the grab succeeded; a failed switch-on writes 0 so the row
    // stays off.
    SetCell(row, cellEnabled, enabled && result == THotkeyResult::Grabbed ? -1 : 0);
    return result;
}

THotkeyTable::TKeyChange THotkeyTable::SetKey(int row, QChar character)
{
    // For example, 'a' becomes 'A', code 65.
    const int key = character.toUpper().unicode();
    if (!HotkeyRowMode(row) || !IsHotkeyKey(key)) return TKeyChange::NotAKey;
    // A row the user does not want only stores the key; nothing is grabbed.
    if (!Wanted(row)) {
        SetCell(row, cellKey, key);
        return TKeyChange::Accepted;
    }
    const int old = Key(row);
    const bool hadGrab = Grabbed(row);
    const THotkeyResult result = GrabRow(row, key);
    if (result == THotkeyResult::Grabbed) return TKeyChange::Accepted;
    // Only a row that held a grab takes its old key back, and the result of that grab is not
    // checked. Example: row 5 holds 'S', 'Q' comes back Taken, so 'S' is grabbed again and Taken
    // is returned.
    if (hadGrab) GrabRow(row, old);
    return result == THotkeyResult::Taken ? TKeyChange::Taken : TKeyChange::Unavailable;
}
