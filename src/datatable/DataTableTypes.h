#pragma once
// Enumerations and event types shared by cells, rows, tables and table collections.
#include <functional>

class TCell;
class TRow;
class TDataTable;
class TDataTables;

// What changed; reported by the change events. The ordinals are stable.
enum TDataTableChangeMode {
    cmNoTrigger,       // never reported by the library itself; for callers of EndUpdate
    cmLoad,            // table or collection Load
    cmSort,            // TRow::Sort, TDataTable::Sort
    cmDirect,          // SetDataChanged(true)
    cmPropChange,      // any change inside a property row
    cmCellAdd,         // TRow::AddItem, AddItemByText, InsertItem
    cmCellEdit,        // writing a cell's text, value or boolean
    cmCellDeleted,     // TRow::RemoveItem..., RemoveRepeated
    cmCellMove,        // TRow::MoveItem
    cmRowInit,         // TRow::Init, TRow::CopyFrom
    cmRowClear,        // TRow::Clear of a row that had cells
    cmRowAdd,          // TDataTable::AddItem, InsertItem
    cmRowBatchAdd,     // AppendFrom, AddEmptyItem
    cmRowDeleted,      // one row removed (Data1 = former index, Data2 = row id)
    cmRowBatchDeleted, // TDataTable::RemoveRepeated
    cmRowMove,         // TDataTable::MoveItem (Data1 = old index, Data2 = new index)
    cmTableInit,       // TDataTable::Init from text, CopyFrom, LoadFromStream
    cmTableClear,      // TDataTable::Clear of a table that had rows
    cmTableAdd,        // collection AddItem, AddEmptyItem, InsertItem
    cmTableDeleted,    // collection RemoveItem
    cmTableMove,       // collection MoveItem
    cmTablesInit,      // collection Init, CopyFrom, Assign
    cmTablesClear,     // collection Clear of a non-empty collection
};

enum TSortMode { smText, smValueInc, smValueDec, smCustom };

// What TDataTable::Load found. lrMissing: no file, or an empty one (nothing to keep).
// lrLoaded: the file was read. lrDamaged: the file exists but could not be read (unreadable,
// too large, failed verification or decipherment); a caller that writes defaults over it
// should first move it aside.
enum TLoadResult { lrMissing, lrLoaded, lrDamaged };

using TRowDataChangeEvent =
    std::function<void(TRow* sender, TDataTableChangeMode changeMode, TCell* cell)>;
using TRowIndexChangeEvent = std::function<void(TDataTable* sender, int newIndex)>;
using TDataTableDataChangeEvent =
    std::function<void(TDataTable* sender, TDataTableChangeMode changeMode, TRow* row, TCell* cell,
                       int data1, int data2)>;
// Fires before a row leaves a table; the row is still valid during the call.
using TRowDeletingEvent =
    std::function<void(bool isDelete, TDataTable* sender, TRow* row, int index)>;
using TDataTablesDataChangeEvent =
    std::function<void(TDataTables* sender, TDataTableChangeMode changeMode, int tableCount,
                       TDataTable* table, int index)>;
using TTableDeletingEvent =
    std::function<void(bool isDelete, TDataTables* sender, TDataTable* table, int index)>;
// Custom row order: negative when a goes before b, positive when after, 0 when equal.
using TRowCompare = std::function<int(const TRow* a, const TRow* b)>;
