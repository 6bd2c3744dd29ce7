#pragma once
// TDataTable: rows of text cells plus one property row, with a current-row cursor, searching,
// sorting, change notification, a text form, storage and a batch journal that can roll a
// group of changes back.
//
// Ownership: the table owns its property row and the rows it adopted or created. Rows listed
// by reference (RefItem) are only unlinked, never destroyed, by this table.
#include "datatable/Cell.h"
#include "datatable/ColumnSet.h"
#include "datatable/DataTableErrors.h"
#include "datatable/DataTableTypes.h"
#include "datatable/Row.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TBatchJournal;

class TDataTable {
public:
    explicit TDataTable(const QString& key = QString(), const TColumnSet& convertSet = {});
    ~TDataTable();
    TDataTable(const TDataTable&) = delete;
    TDataTable& operator=(const TDataTable&) = delete;

    // ---- Rows and properties
    TDataTables* Parent() const { return FParent; }
    int ItemCount() const { return int(FItems.size()); }
    // Throws EListError outside 0..ItemCount()-1.
    TRow* Items(int index) const;
    // Property cells; throws EListError outside 0..PropCount()-1.
    TCell* Props(int index) const;
    TRow* PropertyRow() const { return FPropertyRow.get(); }
    int PropCount() const { return FPropertyRow->ItemCount(); }
    // Replaces the property cells by count empty cells.
    void SetPropCount(int count);
    void AddPropCount(int count);
    // Name: text of property cell 0; Value: number of property cell 1. Writing adds the
    // property cells when the row is shorter.
    QString Name() const;
    void SetName(const QString& name);
    int Value() const;
    void SetValue(int value);

    // ---- Plain fields
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }
    void* Data2() const { return FData2; }
    void SetData2(void* data) { FData2 = data; }
    void* Data3() const { return FData3; }
    void SetData3(void* data) { FData3 = data; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    const TColumnSet& ConvertSet() const { return FConvertSet; }
    void SetConvertSet(const TColumnSet& columns) { FConvertSet = columns; }
    const TColumnSet& ReserveLFSet() const { return FReserveLFSet; }
    void SetReserveLFSet(const TColumnSet& columns) { FReserveLFSet = columns; }

    // ---- Storage options (bit 0 line-break mode, bit 1 protected, bit 2 text cipher)
    int IOMode() const { return FIOMode; }
    void SetIOMode(int mode) { FIOMode = mode; }
    bool IsLineBreakMode() const { return (FIOMode & 1) != 0; }
    const QString& Key() const { return FKey; }
    void SetKey(const QString& key) { FKey = key; }
    const QString& KeyCustom() const { return FKeyCustom; }
    void SetKeyCustom(const QString& key) { FKeyCustom = key; }
    bool IsAddVerifyCode() const { return FIsAddVerifyCode; }
    void SetIsAddVerifyCode(bool value) { FIsAddVerifyCode = value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }

    // ---- Cursor
    // Index of the current row, -1 for none.
    int RowIndex() const;
    // An index outside the list clears the current row. Fires OnRowIndexChanged on a change.
    void SetRowIndex(int index);
    int ColIndex() const { return FColIndex; }
    // -1 without rows, for a negative value or one beyond the last cell of row 0.
    void SetColIndex(int index);

    // ---- Change state and events
    bool DataChanged() const { return FDataChanged; }
    // true reports cmDirect; false clears the flag of the table and of all its rows.
    void SetDataChanged(bool value);
    bool InBatch() const { return FInBatch; }
    // Silences this table's own OnDataChanged (not the collection's).
    bool PreventEvent() const { return FPreventEvent; }
    void SetPreventEvent(bool value) { FPreventEvent = value; }
    const TRowIndexChangeEvent& OnRowIndexChanged() const { return FOnRowIndexChanged; }
    void SetOnRowIndexChanged(TRowIndexChangeEvent handler)
    {
        FOnRowIndexChanged = std::move(handler);
    }
    const TDataTableDataChangeEvent& OnDataChanged() const { return FOnDataChanged; }
    void SetOnDataChanged(TDataTableDataChangeEvent handler)
    {
        FOnDataChanged = std::move(handler);
    }
    const TRowDeletingEvent& OnRowDeleting() const { return FOnRowDeleting; }
    void SetOnRowDeleting(TRowDeletingEvent handler) { FOnRowDeleting = std::move(handler); }
    // Nestable; the EndUpdate that closes the outermost bracket reports its arguments once.
    void BeginUpdate();
    void EndUpdate(TDataTableChangeMode changeMode = cmNoTrigger, TRow* row = nullptr,
                   TCell* cell = nullptr, int data1 = -1, int data2 = -1);

    // ---- Adding, moving, removing rows (all report as noted in TDataTableChangeMode)
    // isCopy: adds a copy of the stored texts and the caller keeps row; otherwise the table
    // adopts row (taking it out of any table that held it). Returns the added row.
    TRow* AddItem(TRow* row, bool isCopy = false);
    // Adds a row from its text form: cells split at ",", taken verbatim (already escaped).
    TRow* AddItem(const QString& sRow);
    // Adds a row of the given texts, each escaped as by TCell::SetText.
    TRow* AddItem(const QStringList& texts);
    // Inserts before index (0..ItemCount(), else EListError).
    TRow* InsertItem(int index, TRow* row, bool isCopy = false);
    // Lists a row owned elsewhere; no new id, no notification.
    void RefItem(TRow* row);
    void AddEmptyItem(int count);
    // Throws EListError for an index outside the list.
    void MoveItem(int index, int toIndex);
    // Ignores an index outside the list.
    void RemoveItemByIndex(int index);
    // Removes the row if listed here; returns its former index or -1.
    int RemoveItem(TRow* row);
    // First row whose cell 0 has value / whose cell colIndex equals text case-insensitively.
    int RemoveItemByValue(int value);
    int RemoveItemByText(int colIndex, const QString& text);
    // Removes every row whose cell-0 value repeats an earlier row's.
    void RemoveRepeated();
    // Destroys all rows; the property row stays.
    void Clear();
    // Unlinks all rows without destroying them (for tables filled with RefItem); rows this
    // table owned become free rows that the caller must destroy.
    void Empty();

    // ---- Searching: first match or -1. Rows lacking the column never match; a non-number
    // in a compared cell throws EConvertError.
    int IndexOf(const TRow* row) const;
    int IndexOfId(int id) const;
    int IndexOfValue(int colIndex, int value) const;
    int IndexOfText(int colIndex, const QString& text) const;
    int IndexOfText(int colIndex1, const QString& text1, int colIndex2, const QString& text2) const;

    // ---- Bulk content
    // When both are positive, replaces the rows by rowCount rows of colCount empty cells.
    void Init(int rowCount, int colCount);
    // Rebuilds the table from its text form; reports cmTableInit once.
    void Init(const QString& sInit);
    // The text form; isSave writes stored (escaped) texts, otherwise displayed ones.
    QString ToString(bool isSave) const;
    // Writes values into the cells of the next row of a fill sequence (reset by Clear).
    void InitData(const QStringList& values);
    void InitData(const QStringList& values, int rowIndex);
    void CopyFrom(const TDataTable& source, bool includeProp = true, int maxCount = 0);
    // Appends copies of source's rows, at most maxCount (0 or less: all).
    void AppendFrom(const TDataTable& source, int maxCount = 0);
    // smValueInc/smValueDec: by the value of cell 0 (a row without cells counts as 0);
    // smCustom: by compare; smText leaves the rows in place. Reports cmSort.
    void Sort(TSortMode mode, const TRowCompare& compare = {});

    // ---- Storage (implemented in DataTableStorage.cpp)
    // Returns false when verification or decipherment failed.
    bool LoadFromStream(QIODevice& stream);
    void SaveToStream(const QString& s, QIODevice& stream);
    // The table is filled as before whatever the result: a missing or damaged file leaves it
    // empty (or, after a failed decipherment, with one empty row), then auto-created.
    TLoadResult Load(const QString& fileName, int autoCreateRowCount = 0,
                     int autoCreateCellCount = 0);
    // Returns false when writing failed.
    bool Save(bool isAs = false);
    bool SaveAs(const QString& fileName);
    void AppendFromFile(const QString& fileName, int maxCount = 0);

    // ---- Queries (none changes the table)
    TRow* GetRow(int colIndex, int value) const;
    TRow* GetRow(int colIndex1, int value1, int colIndex2, int value2) const;
    int GetRowCount(int colIndex, int value) const;
    int GetRowCount(int colIndex1, int value1, int colIndex2, int value2) const;
    // Sum of column values over rows minRowIndex..maxRowIndex; a maxRowIndex below -1 or
    // beyond the last row means the last row.
    qint64 SumBy(int colIndex, int minRowIndex = 0, int maxRowIndex = -2) const;
    // A free row of the stored texts of one column (an empty cell for a row lacking it).
    std::unique_ptr<TRow> MakeRow(int colIndex) const;
    // A free row of the indexes of the rows whose cell colIndex has value.
    std::unique_ptr<TRow> MakeIndexRow(int colIndex, int value) const;
    QStringList MakeStrings(int colIndex) const;
    QStringList MakeStrings(int colIndex, int vIndex, int v) const;
    // Copies of the matching rows, each with its source row index appended as an extra cell;
    // srcIndexColIndex is that cell's index in row 0, or -1 when nothing matched.
    std::unique_ptr<TDataTable> MakeDT(int colIndex, int value, int& srcIndexColIndex) const;
    std::unique_ptr<TDataTable> MakeDT(int colIndex, int value, int colIndex2, int value2,
                                       int& srcIndexColIndex) const;
    // Rows fromRow..toRow (-1: last) holding only the given columns, in ascending order.
    std::unique_ptr<TDataTable> MakeDT(const TByteSet& columns, int fromRow, int toRow) const;
    // Values 0..255 of column valueColIndex over the rows whose cell colIndex has value.
    TByteSet GetColValueSet(int colIndex, int value, int valueColIndex) const;
    // Indexes 0..255 of the rows whose cell colIndex has a value in valueSet.
    TByteSet GetRowSet(int colIndex, const TByteSet& valueSet) const;
    // Some row has row's cell count and equals it case-insensitively in the columns listed
    // in indexStr ("0,2,5"; empty: every column of row 0).
    bool RowIsExist(const TRow& row, const QString& indexStr = QString()) const;
    // Same non-zero row count, equal cell counts, equal columns (empty set: every column of
    // row 0); mode 0 compares values, mode 1 stored texts.
    bool SameOf(const TDataTable& other, const TCompareColumnSet& columns, int mode) const;
    // Copies column 0 of source into column toColIndex when both have the same row count.
    void PickDT(const TDataTable& source, int toColIndex);

    // ---- Batch journal: BatchRollback restores the rows, their order and texts (and the
    // property row) as they were at BatchStart; BatchCommit keeps the changes.
    void BatchStart();
    void BatchCommit();
    void BatchRollback();

private:
    friend class TRow;
    friend class TCell;
    friend class TDataTables;
    friend class TBatchJournal;

    // Reports a change: sets the data-changed flag, fires OnDataChanged, tells the collection.
    void NotifyChange(TDataTableChangeMode changeMode, TRow* row, TCell* cell, int data1 = -1,
                      int data2 = -1);
    void FireRowIndexChanged(int newIndex);
    // Primitive list edits: keep ids, the cursor cache and the batch journal right; no events.
    TRow* PlaceRow(int index, TRow* row, bool isCopy);
    TRow* TakeRowAt(int index, bool* wasCurrent = nullptr);
    void DisposeRow(TRow* row);
    void DetachRow(TRow* row);
    void ClearRows();
    // Reorders the rows to order (a permutation of the current rows).
    void ApplyOrder(std::vector<TRow*> order);
    QString ToText(bool isSave, bool lineBreaks) const;
    // The row has cell colIndex and it reads as value (a non-number throws EConvertError).
    static bool CellHasValue(const TRow* row, int colIndex, int value);
    std::unique_ptr<TDataTable> MakeMatchingDT(const std::function<bool(const TRow*)>& match,
                                               int& srcIndexColIndex) const;

    TDataTables* FParent = nullptr;
    void* FData = nullptr;
    void* FData2 = nullptr;
    void* FData3 = nullptr;
    std::vector<TRow*> FItems;
    QString FFileName;
    int FNextRowId = 1;
    int FTag = 0;
    std::unique_ptr<TRow> FPropertyRow;
    int FUpdateCount = 0;
    bool FDataChanged = false;
    mutable bool FRowIndexChanged = false;
    mutable int FRowIndex = -1;
    int FColIndex = -1;
    int FIOMode = 2;
    QString FKey;
    QString FKeyCustom;
    bool FIsAddVerifyCode = false;
    TColumnSet FConvertSet;
    TColumnSet FReserveLFSet;
    int FInitIndex = 0;
    std::unique_ptr<TBatchJournal> FBatch;
    bool FInBatch = false;
    bool FPreventEvent = false;
    TRowIndexChangeEvent FOnRowIndexChanged;
    TDataTableDataChangeEvent FOnDataChanged;
    TRowDeletingEvent FOnRowDeleting;
};
