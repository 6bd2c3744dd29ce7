#pragma once
// TDataTables: an ordered collection of tables that it owns, with a property row of its own
// and a text form "{props}table&table...".
#include "datatable/DataTable.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;

class TDataTables {
public:
    TDataTables();
    ~TDataTables();
    TDataTables(const TDataTables&) = delete;
    TDataTables& operator=(const TDataTables&) = delete;

    int ItemCount() const { return int(FItems.size()); }
    // Throws EListError outside 0..ItemCount()-1.
    TDataTable* Items(int index) const;
    int IndexOf(const TDataTable* table) const;
    TRow* PropertyRow() const { return FPropertyRow.get(); }
    TCell* Props(int index) const { return FPropertyRow->Items(index); }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }
    bool IsEncrypt() const { return FIsEncrypt; }
    void SetIsEncrypt(bool value) { FIsEncrypt = value; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    bool DataChanged() const { return FDataChanged; }
    // false also clears the flags of every member table.
    void SetDataChanged(bool value);
    const TDataTablesDataChangeEvent& OnDataChanged() const { return FOnDataChanged; }
    void SetOnDataChanged(TDataTablesDataChangeEvent handler)
    {
        FOnDataChanged = std::move(handler);
    }
    const TTableDeletingEvent& OnTableDeleting() const { return FOnTableDeleting; }
    void SetOnTableDeleting(TTableDeletingEvent handler) { FOnTableDeleting = std::move(handler); }
    void BeginUpdate();
    void EndUpdate(TDataTableChangeMode changeMode = cmNoTrigger, int tableCount = -1,
                   TDataTable* table = nullptr, int index = -1);

    // isCopy: adds a new table (empty convert set) filled by CopyFrom without the property
    // row, and the caller keeps table; otherwise the collection adopts table.
    TDataTable* AddItem(TDataTable* table, bool isCopy = false);
    void AddEmptyItem(int count);
    // Inserts before index (0..ItemCount(), else EListError); adopts table.
    TDataTable* InsertItem(int index, TDataTable* table);
    // Throws EListError for an index outside the list.
    void MoveItem(int index, int toIndex);
    // Removes by table when index is negative, else by index; returns the index or -1.
    int RemoveItem(TDataTable* table, int index = -1);
    void RemoveItemByIndex(int index);
    void Clear();
    // Copies of the tables (with their property rows), at most maxCount (0 or less: all).
    void CopyFrom(const TDataTables& source, int maxCount = 0);
    // Copies tables, property row and tag.
    void Assign(const TDataTables& source);

    // mode 1 puts each table on a line of its own; reading ignores those line breaks.
    QString ToString(int mode = 0) const;
    void Init(const QString& sInit);

    // Storage (implemented in DataTableStorage.cpp): plain UTF-8, no envelope.
    bool LoadFromStream(QIODevice& stream, int mode);
    bool SaveToStream(QIODevice& stream, int mode);
    bool Load(const QString& fileName, int mode);
    bool Save(const QString& fileName, int mode);

private:
    friend class TDataTable;

    void NotifyChange(TDataTableChangeMode changeMode, int tableCount, TDataTable* table,
                      int index);
    TDataTable* Adopt(int index, TDataTable* table, bool isCopy);
    void DisposeTable(TDataTable* table);
    void DetachTable(TDataTable* table);
    void ClearTables();

    std::vector<TDataTable*> FItems;
    QString FFileName;
    bool FIsEncrypt = false;
    int FTag = 0;
    std::unique_ptr<TRow> FPropertyRow;
    bool FDataChanged = false;
    int FUpdateCount = 0;
    TDataTablesDataChangeEvent FOnDataChanged;
    TTableDeletingEvent FOnTableDeleting;
};
