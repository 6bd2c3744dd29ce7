/*
 * Implements building and tearing down a table, the property cells, the cached current-row cursor,
 * change reporting and the batch calls. The cursor lives as an FIsIndex flag on one row, and
 * FRowIndex caches its position, rescanned only when FRowIndexChanged is set. Every change report
 * goes through NotifyChange. An open BeginUpdate bracket drops reports. Each report is passed on
 * to the parent collection. Batch mode exists exactly while FBatch holds a journal created by
 * BatchStart.
 */
#include "datatable/DataTable.h"

#include "datatable/BatchJournal.h"
#include "datatable/DataTables.h"

#include <algorithm>

namespace {
// A new table's property row starts with this many empty cells.
constexpr int kDefaultPropCount = 10;
}

TDataTable::TDataTable(const QString& key, const TColumnSet& convertSet)
    : FPropertyRow(std::make_unique<TRow>(this)), FKey(key), FConvertSet(convertSet)
{
    // Id 0 and FIsProp mark the property row; NotifyChange turns any report about it into
    // cmPropChange.
    FPropertyRow->FId = 0;
    FPropertyRow->FIsProp = true;
    FPropertyRow->FItems.AssignEmpty(kDefaultPropCount);
}

TDataTable::~TDataTable()
{
    // Batch mode ends and the journal is dropped before any row is disposed.
    FInBatch = false;
    FBatch.reset();
    // The rows are moved out first, so FItems is already empty while each row is disposed.
    const std::vector<TRow*> rows = std::move(FItems);
    FItems.clear();
    for (TRow* row : rows)
        DisposeRow(row);
    // The property row is destroyed later, as a member, so it is unlinked from this table here.
    FPropertyRow->FParent = nullptr;
    if (FParent) FParent->DetachTable(this);
}

TRow* TDataTable::Items(int index) const
{
    // A bad index throws EListError instead of reading outside the vector.
    if (index < 0 || index >= ItemCount()) ThrowListIndexError(index, ItemCount());
    return FItems[std::size_t(index)];
}

TCell* TDataTable::Props(int index) const { return FPropertyRow->Items(index); }

void TDataTable::SetPropCount(int count)
{
    FPropertyRow->PrepareChange();
    // A negative count leaves the property row without cells.
    FPropertyRow->FItems.AssignEmpty(std::size_t(std::max(count, 0)));
}

void TDataTable::AddPropCount(int count)
{
    FPropertyRow->PrepareChange();
    for (int i = 0; i < count; ++i)
        FPropertyRow->NewCell(QString());
}

QString TDataTable::Name() const { return PropCount() > 0 ? Props(0)->Text() : QString(); }

void TDataTable::SetName(const QString& name)
{
    // For example, with no property cells one empty cell is added so Props(0) exists.
    if (PropCount() < 1) AddPropCount(1 - PropCount());
    Props(0)->SetText(name);
}

int TDataTable::Value() const { return PropCount() > 1 ? Props(1)->Value() : 0; }

void TDataTable::SetValue(int value)
{
    // For example, with one property cell one more is added, then cell 1 takes the value.
    if (PropCount() < 2) AddPropCount(2 - PropCount());
    Props(1)->SetValue(value);
}

// ---- Cursor

int TDataTable::RowIndex() const
{
    // Lazy rescan: the first row flagged FIsIndex is the current row; with none flagged the result
    // is -1.
    if (FRowIndexChanged) {
        FRowIndexChanged = false;
        FRowIndex = -1;
        for (int i = 0; i < ItemCount(); ++i) {
            if (FItems[std::size_t(i)]->FIsIndex) {
                FRowIndex = i;
                break;
            }
        }
    }
    return FRowIndex;
}

void TDataTable::SetRowIndex(int index)
{
    // For example, index 5 with three rows becomes -1 and clears the current row.
    const int newIndex = (index < 0 || index >= ItemCount()) ? -1 : index;
    const int current = RowIndex();
    // No flags change and no event fires when the row stays the same.
    if (newIndex == current) return;
    if (current >= 0) FItems[std::size_t(current)]->FIsIndex = false;
    if (newIndex >= 0) FItems[std::size_t(newIndex)]->FIsIndex = true;
    FRowIndex = newIndex;
    FireRowIndexChanged(newIndex);
}

void TDataTable::SetColIndex(int index)
{
    // Only the cell count of row 0 bounds the column index.
    if (FItems.empty() || index < 0 || index >= FItems.front()->ItemCount())
        FColIndex = -1;
    else
        FColIndex = index;
}

void TDataTable::FireRowIndexChanged(int newIndex)
{
    if (FOnRowIndexChanged) FOnRowIndexChanged(this, newIndex);
}

// ---- Change state

void TDataTable::SetDataChanged(bool value)
{
    if (value) {
        FDataChanged = true;
        NotifyChange(cmDirect, nullptr, nullptr);
        return;
    }
    FDataChanged = false;
    FPropertyRow->FDataChanged = false;
    for (TRow* row : FItems)
        row->FDataChanged = false;
}

void TDataTable::NotifyChange(TDataTableChangeMode changeMode, TRow* row, TCell* cell, int data1,
                              int data2)
{
    // Inside an update bracket the report is dropped, not queued; EndUpdate reports once instead.
    if (FUpdateCount != 0) return;
    FDataChanged = true;
    if (row && row->FIsProp) changeMode = cmPropChange;
    // FPreventEvent silences only this handler; the collection below is still told.
    if (!FPreventEvent && FOnDataChanged) FOnDataChanged(this, changeMode, row, cell, data1, data2);
    if (FParent) FParent->NotifyChange(changeMode, 1, this, -1);
}

void TDataTable::BeginUpdate() { ++FUpdateCount; }

void TDataTable::EndUpdate(TDataTableChangeMode changeMode, TRow* row, TCell* cell, int data1,
                           int data2)
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount <= 0) return;
    // For example, after two BeginUpdate calls the first EndUpdate only lowers the count to 1; the
    // second reaches 0 and reports its own arguments.
    if (--FUpdateCount == 0) NotifyChange(changeMode, row, cell, data1, data2);
}

// ---- Batch

void TDataTable::BatchStart()
{
    // A second BatchStart keeps the first journal, so a rollback returns to the earliest start.
    if (FInBatch) return;
    FBatch = std::make_unique<TBatchJournal>(*this);
    FInBatch = true;
}

void TDataTable::BatchCommit()
{
    FInBatch = false;
    // Committing only discards the journal; the changes stay.
    FBatch.reset();
}

void TDataTable::BatchRollback()
{
    if (!FInBatch) return;
    // Out of batch mode first, so the undo work itself is not journalled.
    FInBatch = false;
    // The journal is moved out, so FBatch is null during the undo and the journal is destroyed on
    // return.
    const std::unique_ptr<TBatchJournal> journal = std::move(FBatch);
    journal->Rollback();
}
