/*
 * Keeps an open batch undoable. SnapshotRow saves a row's stored texts the first time the row is
 * touched, and the Record methods append structural entries in the order they happen. Rollback
 * replays those entries backwards on the table, then writes the saved texts back into every
 * snapshotted row still present, and empties the journal.
 */
#include "datatable/BatchJournal.h"

#include "datatable/DataTable.h"

// Copies each item's stored text, in item order, which is the form ReplaceStoredTexts takes back.
QStringList TBatchJournal::TextsOf(const TRow* row)
{
    QStringList texts;
    texts.reserve(row->ItemCount());
    for (int i = 0; i < row->ItemCount(); ++i)
        texts.append(row->Items(i)->StoredText());
    return texts;
}

void TBatchJournal::SnapshotRow(const TRow* row)
{
    // Later calls for the same row are ignored, so Rollback restores the state from before the
    // batch's first edit, not from before its last.
    if (FSnapshots.find(row) == FSnapshots.end()) FSnapshots.emplace(row, TextsOf(row));
}

// A is the index the new row took; Rollback removes the row at that index.
void TBatchJournal::RecordAdded(int index) { FEntries.push_back({bkAdded, index, -1, {}, {}}); }

void TBatchJournal::RecordRemoved(int index, const TRow* row)
{
    // The row's state before the batch: its snapshot if it was changed, else as it is now.
    QStringList texts;
    // Moving the snapshot into the entry also keeps the final restore loop in Rollback from
    // touching a row that has left the table.
    if (auto it = FSnapshots.find(row); it != FSnapshots.end()) {
        texts = std::move(it->second);
        FSnapshots.erase(it);
    } else {
        texts = TextsOf(row);
    }
    FEntries.push_back({bkRemoved, index, -1, std::move(texts), {}});
}

void TBatchJournal::RecordMoved(int fromIndex, int toIndex)
{
    FEntries.push_back({bkMoved, fromIndex, toIndex, {}, {}});
}

void TBatchJournal::RecordOrder(std::vector<int> previousIndex)
{
    FEntries.push_back({bkOrdered, -1, -1, {}, std::move(previousIndex)});
}

void TBatchJournal::Rollback()
{
    TDataTable& t = FTable;
    // Undoing newest first means each entry's indices match the table as it stood just after that
    // change.
    for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) {
        switch (it->Kind) {
        case bkAdded:
            if (it->A >= 0 && it->A < t.ItemCount()) {
                // A row added during the batch had no earlier state, so its snapshot must not be
                // restored once the row is gone.
                FSnapshots.erase(t.Items(it->A));
                t.RemoveItemByIndex(it->A);
            }
            break;
        case bkRemoved: {
            // The restored row is a new row of the table and gets a new id.
            auto* row = new TRow(&t);
            row->ReplaceStoredTexts(it->Texts);
            // Clamped to 0..count, so an index equal to the count appends the row.
            t.InsertItem(std::clamp(it->A, 0, t.ItemCount()), row);
            break;
        }
        case bkMoved:
            if (it->A >= 0 && it->A < t.ItemCount() && it->B >= 0 && it->B < t.ItemCount())
                t.MoveItem(it->B, it->A);
            break;
        case bkOrdered:
            if (int(it->Order.size()) == t.ItemCount()) {
                std::vector<TRow*> order(it->Order.size());
                for (std::size_t i = 0; i < order.size(); ++i)
                    order[std::size_t(it->Order[i])] = t.FItems[i];
                t.ApplyOrder(std::move(order));
                t.NotifyChange(cmSort, nullptr, nullptr);
            }
            break;
        }
    }
    // Rows still present get back the texts they had before their first change.
    for (auto& [constRow, texts] : FSnapshots) {
        auto* row = const_cast<TRow*>(constRow);
        row->ReplaceStoredTexts(texts);
        // Property rows report cmPropChange, and every other row reports cmRowInit.
        row->Changed(row->IsProp() ? cmPropChange : cmRowInit, nullptr);
    }
    FSnapshots.clear();
    FEntries.clear();
}
