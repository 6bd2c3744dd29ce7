#pragma once
// TRow: an ordered list of cells, owned by the row. A row belongs to at most one table
// (Parent) and may in addition be listed by reference in another (RefParent), which then
// receives its notifications. Data..Data4 are free pointers the row does not own.
#include "datatable/Cell.h"
#include "datatable/CellList.h"
#include "datatable/DataTableTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TRow {
public:
    explicit TRow(TDataTable* owner = nullptr);
    // Leaves every table that lists the row, so a destroyed row is never left dangling.
    ~TRow();
    TRow(const TRow&) = delete;
    TRow& operator=(const TRow&) = delete;

    TDataTable* Parent() const { return FParent; }
    TDataTable* RefParent() const { return FRefParent; }
    int ItemCount() const { return int(FItems.size()); }
    // Throws EListError outside 0..ItemCount()-1.
    TCell* Items(int index) const;
    // Shorthands for Items(index)->Text() / Value().
    QString Text(int index) const;
    int Value(int index) const { return Items(index)->Value(); }

    // Unique within the owning table; -1 for a new free row, 0 for a property row.
    int Id() const { return FId; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }
    void* Data2() const { return FData2; }
    void SetData2(void* data) { FData2 = data; }
    void* Data3() const { return FData3; }
    void SetData3(void* data) { FData3 = data; }
    void* Data4() const { return FData4; }
    void SetData4(void* data) { FData4 = data; }
    // Shared user data, released when the row is destroyed.
    const std::shared_ptr<void>& IData() const { return FIData; }
    void SetIData(std::shared_ptr<void> data) { FIData = std::move(data); }
    bool IsProp() const { return FIsProp; }
    // This row is its table's current row.
    bool IsIndex() const { return FIsIndex; }
    bool DataChanged() const { return FDataChanged; }
    const TRowDataChangeEvent& OnDataChanged() const { return FOnDataChanged; }
    void SetOnDataChanged(TRowDataChangeEvent handler) { FOnDataChanged = std::move(handler); }

    // Replaces the cells by the pieces of sInit split at sSplitChar, stored verbatim (already
    // escaped). An empty text gives one empty cell. Reports cmRowInit.
    void Init(const QString& sInit, QChar sSplitChar = u',');
    // Replaces the cells by the texts (escaped as written through SetText). Reports cmRowInit.
    void Init(const QStringList& texts);
    // Replaces the cells by the numbers. Reports cmRowInit.
    void Init(const std::vector<int>& values);
    // Copies the stored texts of source (one empty cell when it has none). Reports cmRowInit.
    void CopyFrom(const TRow& source);

    // Append a cell (text escaped as by SetText); report cmCellAdd.
    TCell* AddItem(const QString& value);
    TCell* AddItemByText(const QString& value) { return AddItem(value); }
    TCell* AddItem(int value);
    // Insert a cell before index (0..ItemCount()); reports cmCellAdd.
    TCell* InsertItem(int index, const QString& value);
    TCell* InsertItem(int index, int value);
    void MoveItem(int srcIndex, int destIndex);
    void RemoveItemByIndex(int index);
    // Remove the first matching cell; return its former index or -1.
    int RemoveItemByValue(int value);
    int RemoveItemByText(const QString& value);
    // Removes every cell whose displayed text repeats (case-sensitively) an earlier cell's.
    void RemoveRepeated();
    // First cell whose value equals (throws EConvertError on a non-number on the way), or -1.
    int IndexOf(int value) const;
    // First cell whose displayed text equals case-insensitively, or -1.
    int IndexOfText(const QString& value) const;
    // Destroys all cells; reports cmRowClear when there were any.
    void Clear();

    // Joins cells startIndex..count-1 (count -1: all) with sSplitChar; isSave writes the
    // stored texts, otherwise the displayed ones.
    QString ToString(bool isSave = false, QChar sSplitChar = u',', int count = -1,
                     int startIndex = 0) const;
    // smText: displayed text, case-insensitive; smValueInc/smValueDec: by value (throws
    // EConvertError before reordering anything); smCustom: unchanged. Reports cmSort.
    void Sort(TSortMode mode);

    // Nestable; the EndUpdate that closes the outermost bracket reports changeMode once.
    void BeginUpdate();
    void EndUpdate(TDataTableChangeMode changeMode = cmNoTrigger, TCell* cell = nullptr);

    // Index in RefParent's list if set, else in Parent's list, else -1.
    int GetIndex() const;

private:
    friend class TCell;
    friend class TDataTable;
    friend class TDataTables;
    friend class TBatchJournal;

    // The table that hears this row's changes.
    TDataTable* NotifyTarget() const { return FRefParent ? FRefParent : FParent; }
    // Runs before any change: lets an open batch keep the row's earlier state.
    void PrepareChange();
    void Changed(TDataTableChangeMode changeMode, TCell* cell);
    bool IsEscapedColumn(int column) const;
    QString EscapeForColumn(int column, const QString& text) const;
    QString DisplayText(int column) const;
    TCell* NewCell(const QString& storedText) { return FItems.Append(storedText); }
    // Replaces the cells by one cell per piece of text split at separator, stored verbatim.
    void AssignSplitCells(QStringView text, QChar separator)
    {
        FItems.AssignSplit(text, separator);
    }
    void ReplaceStoredTexts(const QStringList& storedTexts);
    // Replaces the cells by the texts, each escaped for its column as SetText would.
    void AssignEscapedTexts(const QStringList& texts);
    // Replaces the cells by the stored texts of source (one empty cell when it has none).
    void CopyStoredTexts(const TRow& source);
    void CheckIndex(int index) const;

    TDataTable* FParent = nullptr;
    TDataTable* FRefParent = nullptr;
    TCellList FItems{this};
    int FId = -1;
    int FTag = 0;
    bool FIsProp = false;
    bool FIsIndex = false;
    void* FData = nullptr;
    void* FData2 = nullptr;
    void* FData3 = nullptr;
    void* FData4 = nullptr;
    std::shared_ptr<void> FIData;
    int FUpdateCount = 0;
    bool FDataChanged = false;
    TRowDataChangeEvent FOnDataChanged;
};
