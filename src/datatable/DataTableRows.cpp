// Adding, moving and removing the rows of a table, and the bulk operations built on them.
#include "datatable/BatchJournal.h"
#include "datatable/CellValue.h"
#include "datatable/DataTable.h"

#include <QSet>

#include <algorithm>
#include <unordered_map>

// ---- Primitives: every change of the row list passes through these, so the ids, the
// current-row cache and an open batch journal stay right.

TRow* TDataTable::PlaceRow(int index, TRow* row, bool isCopy)
{
    // A fresh row is built when row is null, a copy is asked for or row is a property row, taking
    // the stored texts of row when there is one; any other row is adopted as it is.
    TRow* placed = nullptr;
    if (!row || isCopy || row->FIsProp) {
        placed = new TRow(this);
        if (row) placed->CopyStoredTexts(*row);
    } else {
        placed = row;
        // Adopting a row listed elsewhere (or here) takes it out of that list first.
        if (placed->FRefParent) placed->FRefParent->DetachRow(placed);
        // A row owned here with no positive id has already been taken out of the list, so there is
        // nothing to detach.
        if (placed->FParent && placed->FId > 0) placed->FParent->DetachRow(placed);
        placed->FParent = this;
        placed->FRefParent = nullptr;
        placed->FIsIndex = false;
        // Detaching from this same table may shorten the list by one: a row at index 2 of three
        // placed at 3 ends up at index 2, the end.
        index = std::min(index, ItemCount());
    }
    // Ids count up from FNextRowId and are not reused until Clear, Empty or Init resets the
    // counter to 1.
    placed->FId = FNextRowId++;
    FItems.insert(FItems.begin() + index, placed);
    // Anything but an append shifts later rows, so the cached current-row index may be stale:
    // inserting at 0 into three rows gives 0 != 3 and sets the flag.
    if (index != ItemCount() - 1) FRowIndexChanged = true;
    if (FInBatch) FBatch->RecordAdded(index);
    return placed;
}

TRow* TDataTable::TakeRowAt(int index, bool* wasCurrent)
{
    // No bounds check: callers pass a valid index. The removal is journaled before the erase,
    // while the row is still at index.
    TRow* row = FItems[std::size_t(index)];
    if (FInBatch) FBatch->RecordRemoved(index, row);
    const bool current = row->FIsIndex;
    FItems.erase(FItems.begin() + index);
    // Taking out the current row leaves no current row; taking any other may shift it, so the
    // cache is marked for rechecking.
    if (current) {
        row->FIsIndex = false;
        FRowIndex = -1;
        FRowIndexChanged = false;
    } else {
        FRowIndexChanged = true;
    }
    // Only owned rows lose their id; a row listed by reference keeps the one its owner gave it.
    if (row->FParent == this) row->FId = -1;
    if (wasCurrent) *wasCurrent = current;
    return row;
}

void TDataTable::DisposeRow(TRow* row)
{
    // Only a row this table owns is deleted; for one listed by reference just the link is dropped.
    if (row->FParent == this) {
        row->FParent = nullptr;
        if (row->FRefParent == this) row->FRefParent = nullptr;
        delete row;
    } else if (row->FRefParent == this) {
        row->FRefParent = nullptr; // listed by reference: its owner destroys it
    }
}

void TDataTable::DetachRow(TRow* row)
{
    // The search is skipped only for an owned row with no positive id, which TakeRowAt has already
    // taken out; a row not found is passed to the journal's Forget when a journal exists.
    const bool mayBeListed = row->FRefParent == this || row->FParent != this || row->FId > 0;
    const int index = mayBeListed ? IndexOf(row) : -1;
    if (index >= 0)
        TakeRowAt(index);
    else if (FBatch)
        FBatch->Forget(row);
    // TakeRowAt leaves FRefParent alone, so the reference link is dropped here.
    if (row->FRefParent == this) row->FRefParent = nullptr;
}

void TDataTable::ClearRows()
{
    if (FInBatch) {
        // In a batch rows are taken from the end, so each journaled index is still valid when
        // recorded.
        for (int i = ItemCount() - 1; i >= 0; --i)
            DisposeRow(TakeRowAt(i));
    } else {
        // The list is moved out and emptied before any row is deleted, so it never holds a deleted
        // pointer; clear() makes the moved-from vector surely empty.
        const std::vector<TRow*> rows = std::move(FItems);
        FItems.clear();
        for (TRow* row : rows) {
            row->FIsIndex = false;
            DisposeRow(row);
        }
    }
    FRowIndex = -1;
    FRowIndexChanged = false;
}

void TDataTable::ApplyOrder(std::vector<TRow*> order)
{
    // order must hold the rows of the list. The journal gets, for each new position, the old index
    // of the row now there: A,B,C reordered to C,A,B records 2,0,1.
    if (FInBatch) {
        std::unordered_map<const TRow*, int> before;
        for (int i = 0; i < ItemCount(); ++i)
            before[FItems[std::size_t(i)]] = i;
        std::vector<int> previous;
        previous.reserve(order.size());
        for (const TRow* row : order)
            previous.push_back(before[row]);
        FBatch->RecordOrder(std::move(previous));
    }
    FItems = std::move(order);
    FRowIndexChanged = true;
}

// ---- Adding

TRow* TDataTable::AddItem(TRow* row, bool isCopy)
{
    // Appends, then reports the one row added.
    TRow* added = PlaceRow(ItemCount(), row, isCopy);
    NotifyChange(cmRowAdd, added, nullptr);
    return added;
}

TRow* TDataTable::AddItem(const QString& sRow)
{
    auto* row = new TRow(this);
    // The text is split into cells at each ','.
    row->AssignSplitCells(sRow, u',');
    return AddItem(row);
}

TRow* TDataTable::AddItem(const QStringList& texts)
{
    auto* row = new TRow(this);
    row->AssignEscapedTexts(texts);
    return AddItem(row);
}

TRow* TDataTable::InsertItem(int index, TRow* row, bool isCopy)
{
    // index may equal ItemCount(), which appends.
    if (index < 0 || index > ItemCount()) ThrowListIndexError(index, ItemCount());
    TRow* added = PlaceRow(index, row, isCopy);
    NotifyChange(cmRowAdd, added, nullptr);
    return added;
}

void TDataTable::RefItem(TRow* row)
{
    // Lists a row without owning it: no id, no parent change and no notification. Null rows,
    // property rows and rows already listed are ignored; a row referenced by another table is
    // taken out there first.
    if (!row || row->FIsProp || IndexOf(row) >= 0) return;
    if (row->FRefParent) row->FRefParent->DetachRow(row);
    row->FRefParent = this;
    FItems.push_back(row);
    if (FInBatch) FBatch->RecordAdded(ItemCount() - 1);
}

void TDataTable::AddEmptyItem(int count)
{
    if (count <= 0) return;
    FItems.reserve(FItems.size() + std::size_t(count));
    for (int i = 0; i < count; ++i)
        PlaceRow(ItemCount(), new TRow(this), false);
    // One notification covers all the rows added.
    NotifyChange(cmRowBatchAdd, nullptr, nullptr);
}

// ---- Moving and removing

void TDataTable::MoveItem(int index, int toIndex)
{
    // Equal indexes return before the bounds checks, so they never throw. toIndex is the final
    // position: A,B,C with MoveItem(0, 2) gives B,C,A.
    if (index == toIndex) return;
    if (index < 0 || index >= ItemCount()) ThrowListIndexError(index, ItemCount());
    if (toIndex < 0 || toIndex >= ItemCount()) ThrowListIndexError(toIndex, ItemCount());
    TRow* row = FItems[std::size_t(index)];
    FItems.erase(FItems.begin() + index);
    FItems.insert(FItems.begin() + toIndex, row);
    FRowIndexChanged = true;
    if (FInBatch) FBatch->RecordMoved(index, toIndex);
    NotifyChange(cmRowMove, row, nullptr, index, toIndex);
}

void TDataTable::RemoveItemByIndex(int index)
{
    // An out-of-range index is ignored; the deleting handler runs before anything changes.
    if (index < 0 || index >= ItemCount()) return;
    TRow* row = FItems[std::size_t(index)];
    if (FOnRowDeleting) {
        FOnRowDeleting(true, this, row, index);
        // The handler may have changed the list: find the row again.
        if (index >= ItemCount() || FItems[std::size_t(index)] != row) index = IndexOf(row);
        // The handler took the row out itself, so there is nothing left to do.
        if (index < 0) return;
    }
    row->PrepareChange();
    // Saved before TakeRowAt sets it to -1, so the notification reports the former index and id.
    const int id = row->FId;
    bool wasCurrent = false;
    TakeRowAt(index, &wasCurrent);
    DisposeRow(row);
    NotifyChange(cmRowDeleted, nullptr, nullptr, index, id);
    // Listeners hear that the current row is gone only after the deletion itself is reported.
    if (wasCurrent) FireRowIndexChanged(-1);
}

int TDataTable::RemoveItem(TRow* row)
{
    // Removes the first listed occurrence and returns its index, or -1 when the row is not listed.
    const int index = IndexOf(row);
    if (index >= 0) RemoveItemByIndex(index);
    return index;
}

int TDataTable::RemoveItemByValue(int value)
{
    // Only column 0 is searched; returns the index removed, or -1.
    const int index = IndexOfValue(0, value);
    if (index >= 0) RemoveItemByIndex(index);
    return index;
}

int TDataTable::RemoveItemByText(int colIndex, const QString& text)
{
    // Removes the first row whose cell matches text case-insensitively and returns its index, or
    // -1.
    const int index = IndexOfText(colIndex, text);
    if (index >= 0) RemoveItemByIndex(index);
    return index;
}

void TDataTable::RemoveRepeated()
{
    // Parse every key first (a bad number throws before anything is removed); a row repeats
    // when an earlier row has the same value in cell 0.
    std::vector<std::pair<int, TRow*>> repeated;
    QSet<int> seen;
    for (int i = 0; i < ItemCount(); ++i) {
        TRow* row = FItems[std::size_t(i)];
        // A row with no cells neither repeats nor claims a key.
        if (row->FItems.empty()) continue;
        const int key = ParseCellInt(row->FItems.front()->FText);
        if (seen.contains(key))
            repeated.emplace_back(i, row);
        else
            seen.insert(key);
    }
    if (repeated.empty()) return;
    // All removals sit in one update that ends with cmRowBatchDeleted.
    BeginUpdate();
    // Removed from last to first so earlier indexes stay valid: keys 5,7,5,5 list rows 2 and 3,
    // and row 3 goes first. A deleting handler may still move rows, so a row not at its recorded
    // index is looked up by pointer.
    for (auto it = repeated.rbegin(); it != repeated.rend(); ++it) {
        const auto [index, row] = *it;
        if (index < ItemCount() && FItems[std::size_t(index)] == row)
            RemoveItemByIndex(index);
        else
            RemoveItem(row);
    }
    EndUpdate(cmRowBatchDeleted);
}

void TDataTable::Clear()
{
    // Read before ClearRows resets the current row.
    const bool hadCurrent = RowIndex() != -1;
    if (!FItems.empty()) {
        ClearRows();
        // The id counter reset and cmTableClear only follow when there were rows.
        FNextRowId = 1;
        NotifyChange(cmTableClear, nullptr, nullptr);
    }
    FRowIndex = -1;
    FRowIndexChanged = false;
    if (hadCurrent) FireRowIndexChanged(-1);
    // The next InitData(values) starts again at row 0.
    FInitIndex = 0;
}

void TDataTable::Empty()
{
    if (FInBatch)
        for (int i = ItemCount() - 1; i >= 0; --i)
            TakeRowAt(i);
    // Owned rows are not deleted: they lose their parent and id and are left to the caller.
    for (TRow* row : FItems) {
        row->FIsIndex = false;
        if (row->FRefParent == this) row->FRefParent = nullptr;
        if (row->FParent == this) {
            row->FParent = nullptr; // now a free row of the caller's
            row->FId = -1;
        }
    }
    FItems.clear();
    FNextRowId = 1;
    FRowIndex = -1;
    FRowIndexChanged = false;
    FInitIndex = 0;
}

// ---- Bulk content

void TDataTable::InitData(const QStringList& values)
{
    // Fills rows in turn: after Clear or Init, three calls fill rows 0, 1 and 2; calls past the
    // last row do nothing.
    if (FInitIndex < 0 || FInitIndex >= ItemCount()) return;
    InitData(values, FInitIndex);
    ++FInitIndex;
}

void TDataTable::InitData(const QStringList& values, int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= ItemCount()) return;
    TRow* row = FItems[std::size_t(rowIndex)];
    // Only as many cells as both sides have: extra values are dropped and extra cells keep their
    // text.
    const int n = std::min(int(values.size()), row->ItemCount());
    for (int i = 0; i < n; ++i)
        row->FItems[std::size_t(i)]->SetText(values[i]);
}

void TDataTable::CopyFrom(const TDataTable& source, bool includeProp, int maxCount)
{
    // Copying into itself goes through a full snapshot, property cells included, because Clear
    // would destroy the source rows.
    if (&source == this) {
        TDataTable snapshot;
        snapshot.CopyFrom(*this, true, 0);
        CopyFrom(snapshot, includeProp, maxCount);
        return;
    }
    BeginUpdate();
    Clear();
    if (includeProp) {
        FPropertyRow->PrepareChange();
        FPropertyRow->FItems.AssignStoredTexts(source.FPropertyRow->FItems);
    }
    // maxCount <= 0 means every row; maxCount 5 with a three-row source copies 3.
    const int n = maxCount > 0 ? std::min(maxCount, source.ItemCount()) : source.ItemCount();
    FItems.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        PlaceRow(ItemCount(), source.FItems[std::size_t(i)], true);
    EndUpdate(cmTableInit);
}

void TDataTable::AppendFrom(const TDataTable& source, int maxCount)
{
    const int available = source.ItemCount(); // fixed first: source may be this table
    const int n = maxCount > 0 ? std::min(maxCount, available) : available;
    // Nothing to append means no notification.
    if (n <= 0) return;
    FItems.reserve(FItems.size() + std::size_t(n));
    for (int i = 0; i < n; ++i)
        PlaceRow(ItemCount(), source.FItems[std::size_t(i)], true);
    NotifyChange(cmRowBatchAdd, nullptr, nullptr);
}

void TDataTable::Sort(TSortMode mode, const TRowCompare& compare)
{
    if (mode == smValueInc || mode == smValueDec) {
        // Keys are parsed once, before anything moves; a row without cells counts as 0.
        std::vector<std::pair<int, TRow*>> keyed;
        keyed.reserve(FItems.size());
        for (TRow* row : FItems)
            keyed.emplace_back(row->FItems.empty() ? 0 : ParseCellInt(row->FItems[0]->FText), row);
        // The stable sort keeps equal keys in their old order: keys 3,1,3 increasing give the 1
        // row, then the first 3, then the second.
        if (mode == smValueInc)
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<TRow*> order;
        order.reserve(keyed.size());
        for (const auto& k : keyed)
            order.push_back(k.second);
        ApplyOrder(std::move(order));
    } else if (mode == smCustom && compare) {
        // A merge sort stays inside the list even when a comparison is inconsistent.
        std::vector<TRow*> order = FItems;
        // compare(a, b) < 0 is taken as a going before b.
        std::stable_sort(order.begin(), order.end(),
                         [&compare](const TRow* a, const TRow* b) { return compare(a, b) < 0; });
        ApplyOrder(std::move(order));
    }
    // Other modes, and smCustom without a compare, leave the order as it is but still report
    // cmSort.
    NotifyChange(cmSort, nullptr, nullptr);
}
