#pragma once
// The journal of an open batch of a table: the structural changes in order, and the first
// state of every row changed, so that the batch can be undone as one.
//
// Snapshots are keyed by row identity; a row that leaves the table takes its snapshot along
// into the journal entry of its removal, so a later row at the same address starts afresh.
#include <QStringList>

#include <unordered_map>
#include <vector>

class TDataTable;
class TRow;

class TBatchJournal {
public:
    explicit TBatchJournal(TDataTable& table) : FTable(table) {}

    // Keeps the row's texts unless a snapshot of it exists already.
    void SnapshotRow(const TRow* row);
    // The row no longer concerns the journal (destroyed without being listed).
    void Forget(const TRow* row) { FSnapshots.erase(row); }
    void RecordAdded(int index);
    void RecordRemoved(int index, const TRow* row);
    void RecordMoved(int fromIndex, int toIndex);
    // previousIndex[i]: where the row now at position i stood before a reordering.
    void RecordOrder(std::vector<int> previousIndex);

    // Undoes every recorded change on the table, last first, then restores edited rows.
    // The table must already be out of batch mode so the undo work is not journalled.
    void Rollback();

private:
    enum TKind { bkAdded, bkRemoved, bkMoved, bkOrdered };
    struct TEntry {
        TKind Kind;
        int A = -1;
        int B = -1;
        QStringList Texts;
        std::vector<int> Order;
    };

    static QStringList TextsOf(const TRow* row);

    TDataTable& FTable;
    std::vector<TEntry> FEntries;
    std::unordered_map<const TRow*, QStringList> FSnapshots;
};
