/*
 * Keeps an ordered list of tables that the collection owns and deletes when they are removed,
 * cleared or the collection is destroyed. The list primitives Adopt, DetachTable, DisposeTable and
 * ClearTables keep each member's FParent pointing here; the public operations call them and then
 * report through NotifyChange. NotifyChange marks the collection changed and calls FOnDataChanged,
 * but does nothing while a BeginUpdate is open, so the EndUpdate that brings the count back to
 * zero reports once for the whole update. A property row of its own holds collection-wide cells.
 */
#include "datatable/DataTables.h"

namespace {
// Number of empty cells a new collection's property row starts with.
constexpr int kDefaultPropCount = 10;

// A full copy of a member table: properties, rows and how its cells are escaped.
TDataTable* CopyOfTable(const TDataTable& source)
{
    // The copy has an empty key but the source's convert set, reserve LF set and IO mode, and
    // starts marked unchanged.
    auto* copy = new TDataTable(QString(), source.ConvertSet());
    copy->SetReserveLFSet(source.ReserveLFSet());
    copy->SetIOMode(source.IOMode());
    copy->CopyFrom(source, true, 0);
    copy->SetDataChanged(false);
    return copy;
}
} // namespace

TDataTables::TDataTables() : FPropertyRow(std::make_unique<TRow>())
{
    // Id 0 and the property flag mark this row as the collection's property row.
    FPropertyRow->FId = 0;
    FPropertyRow->FIsProp = true;
    FPropertyRow->FItems.AssignEmpty(kDefaultPropCount);
}

TDataTables::~TDataTables() { ClearTables(); }

TDataTable* TDataTables::Items(int index) const
{
    // An out-of-range index throws rather than returning null.
    if (index < 0 || index >= ItemCount()) ThrowListIndexError(index, ItemCount());
    return FItems[std::size_t(index)];
}

int TDataTables::IndexOf(const TDataTable* table) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (FItems[std::size_t(i)] == table) return i;
    return -1;
}

void TDataTables::SetDataChanged(bool value)
{
    // Setting reports cmDirect; clearing reports nothing and also clears the property row and
    // every member table.
    if (value) {
        FDataChanged = true;
        NotifyChange(cmDirect, -1, nullptr, -1);
        return;
    }
    FDataChanged = false;
    FPropertyRow->FDataChanged = false;
    for (TDataTable* table : FItems)
        table->SetDataChanged(false);
}

void TDataTables::NotifyChange(TDataTableChangeMode changeMode, int tableCount, TDataTable* table,
                               int index)
{
    // While an update is open the change is neither reported nor marked; EndUpdate does both once.
    if (FUpdateCount != 0) return;
    FDataChanged = true;
    // A caller passing -1 with a table gets that table's current position reported.
    if (index == -1 && table) index = IndexOf(table);
    if (FOnDataChanged) FOnDataChanged(this, changeMode, tableCount, table, index);
}

void TDataTables::BeginUpdate() { ++FUpdateCount; }

void TDataTables::EndUpdate(TDataTableChangeMode changeMode, int tableCount, TDataTable* table,
                            int index)
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount == 0) NotifyChange(changeMode, tableCount, table, index);
}

// ---- List primitives

TDataTable* TDataTables::Adopt(int index, TDataTable* table, bool isCopy)
{
    TDataTable* placed = nullptr;
    // Null gives a new empty table; a copy gets neither the source's convert set nor its property
    // cells.
    if (!table) {
        placed = new TDataTable();
    } else if (isCopy) {
        // A copy starts with an empty convert set and without the source's property cells.
        placed = new TDataTable();
        placed->CopyFrom(*table, false, 0);
        placed->SetDataChanged(false);
    } else {
        placed = table;
        if (placed->FParent) placed->FParent->DetachTable(placed);
        // Detaching from this same collection may shorten the list: a table at 0 of two inserted
        // at 2 lands at 1, the end.
        index = std::min(index, ItemCount());
    }
    placed->FParent = this;
    FItems.insert(FItems.begin() + index, placed);
    return placed;
}

void TDataTables::DisposeTable(TDataTable* table)
{
    table->FParent = nullptr;
    delete table;
}

void TDataTables::DetachTable(TDataTable* table)
{
    // The table is only unlinked, never deleted.
    const int index = IndexOf(table);
    if (index >= 0) FItems.erase(FItems.begin() + index);
    table->FParent = nullptr;
}

void TDataTables::ClearTables()
{
    // The list is emptied before any table is deleted, so it never holds a deleted pointer.
    const std::vector<TDataTable*> tables = std::move(FItems);
    FItems.clear();
    for (TDataTable* table : tables)
        DisposeTable(table);
}

// ---- Operations

TDataTable* TDataTables::AddItem(TDataTable* table, bool isCopy)
{
    TDataTable* added = Adopt(ItemCount(), table, isCopy);
    NotifyChange(cmTableAdd, 1, added, -1);
    return added;
}

void TDataTables::AddEmptyItem(int count)
{
    if (count <= 0) return;
    for (int i = 0; i < count; ++i)
        Adopt(ItemCount(), nullptr, false);
    NotifyChange(cmTableAdd, count, nullptr, -1);
}

TDataTable* TDataTables::InsertItem(int index, TDataTable* table)
{
    // index may equal ItemCount(), which appends.
    if (index < 0 || index > ItemCount()) ThrowListIndexError(index, ItemCount());
    TDataTable* added = Adopt(index, table, false);
    NotifyChange(cmTableAdd, 1, added, -1);
    return added;
}

void TDataTables::MoveItem(int index, int toIndex)
{
    // Equal indexes return before the bounds checks, so they never throw; toIndex is the table's
    // final position.
    if (index == toIndex) return;
    if (index < 0 || index >= ItemCount()) ThrowListIndexError(index, ItemCount());
    if (toIndex < 0 || toIndex >= ItemCount()) ThrowListIndexError(toIndex, ItemCount());
    TDataTable* table = FItems[std::size_t(index)];
    FItems.erase(FItems.begin() + index);
    FItems.insert(FItems.begin() + toIndex, table);
    NotifyChange(cmTableMove, 1, table, toIndex);
}

int TDataTables::RemoveItem(TDataTable* table, int index)
{
    // A negative index means search by pointer; RemoveItemByIndex passes null with an index
    // instead.
    if (index < 0) index = IndexOf(table);
    if (index < 0 || index >= ItemCount()) return -1;
    TDataTable* removed = FItems[std::size_t(index)];
    if (FOnTableDeleting) {
        FOnTableDeleting(true, this, removed, index);
        // The handler may have changed the list, so the table is found again; if it is gone
        // nothing more is done.
        if (index >= ItemCount() || FItems[std::size_t(index)] != removed) index = IndexOf(removed);
        if (index < 0) return -1;
    }
    FItems.erase(FItems.begin() + index);
    DisposeTable(removed);
    // The table is already deleted, so only its former index is reported.
    NotifyChange(cmTableDeleted, 1, nullptr, index);
    return index;
}

void TDataTables::RemoveItemByIndex(int index)
{
    if (index >= 0) RemoveItem(nullptr, index);
}

void TDataTables::Clear()
{
    if (FItems.empty()) return;
    ClearTables();
    NotifyChange(cmTablesClear, -1, nullptr, -1);
}

void TDataTables::CopyFrom(const TDataTables& source, int maxCount)
{
    // Copying into itself changes nothing. The old tables go without notification and one
    // cmTablesInit reports the n copies.
    if (&source == this) return;
    const int n = maxCount > 0 ? std::min(maxCount, source.ItemCount()) : source.ItemCount();
    ClearTables();
    for (int i = 0; i < n; ++i) {
        TDataTable* copy = CopyOfTable(*source.FItems[std::size_t(i)]);
        copy->FParent = this;
        FItems.push_back(copy);
    }
    NotifyChange(cmTablesInit, n, nullptr, -1);
}

void TDataTables::Assign(const TDataTables& source)
{
    if (&source == this) return;
    // Inside the update CopyFrom's own notification is held back, so the property cells and tag
    // are copied before the single report.
    BeginUpdate();
    CopyFrom(source, 0);
    FPropertyRow->FItems.AssignStoredTexts(source.FPropertyRow->FItems);
    FTag = source.FTag;
    EndUpdate(cmTablesInit, ItemCount(), nullptr, -1);
}
