#pragma once
// TCellList: the cells of one row, in column order, owned by the list.
//
// A cell keeps its address for as long as it is in the row (callers and change events hold
// TCell pointers across later edits of the row). Rows built in one go (from their text, as a
// copy, from a list) are the bulk of every table load, so such a row gets all its cells in one
// block instead of one allocation each; cells added one at a time later are allocated on
// their own. A block cell that is removed stays unused in its block until the row is rebuilt
// or cleared.
#include "datatable/Cell.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <vector>

class TCellList {
public:
    explicit TCellList(TRow* owner) : FOwner(owner) {}
    ~TCellList() { Clear(); }
    TCellList(const TCellList&) = delete;
    TCellList& operator=(const TCellList&) = delete;

    std::size_t size() const { return FCells.size(); }
    bool empty() const { return FCells.empty(); }
    TCell* operator[](std::size_t index) const { return FCells[index]; }
    TCell* front() const { return FCells.front(); }
    std::vector<TCell*>::const_iterator begin() const { return FCells.begin(); }
    std::vector<TCell*>::const_iterator end() const { return FCells.end(); }
    // Position of the cell, -1 when it is not in this list.
    int IndexOf(const TCell* cell) const;

    // ---- One cell at a time
    TCell* Append(QString storedText);
    // index 0..size(); the caller checks it.
    TCell* Insert(std::size_t index, QString storedText);
    // Both indexes inside the list; the caller checks them.
    void Move(std::size_t fromIndex, std::size_t toIndex);
    void Remove(std::size_t index);
    // Removes every cell whose flag is set (flags.size() == size()).
    void RemoveFlagged(const std::vector<bool>& flags);
    // order[i] is the former index of the cell that goes to position i (a permutation).
    void Reorder(const std::vector<int>& order);
    void Clear();

    // ---- The whole row at once, in one allocation
    // Replaces the cells by count empty cells and returns the first of them; the count cells
    // lie one after the other, so the caller may fill their texts by pointer arithmetic.
    TCell* AssignEmpty(std::size_t count);
    // Replaces the cells by the pieces of text split at every separator, taken verbatim.
    // An empty text gives one empty cell; a trailing separator a trailing empty cell.
    void AssignSplit(QStringView text, QChar separator);
    // Replaces the cells by copies of the stored texts of source's cells.
    void AssignStoredTexts(const TCellList& source);

private:
    // Fills cells (one per piece of text) with texts that share one buffer.
    static void SplitIntoSharedTexts(QStringView text, char16_t separator, TCell* cells);
    bool InBlock(const TCell* cell) const;
    void Destroy(TCell* cell);

    TRow* FOwner;
    std::vector<TCell*> FCells;
    std::unique_ptr<TCell[]> FBlock;
    std::size_t FBlockSize = 0;
};
