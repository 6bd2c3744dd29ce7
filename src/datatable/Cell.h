#pragma once
// TCell: one text cell of a row. The empty text means "no value". The text can be read as a
// 32-bit integer or a boolean; numbers are written in plain decimal.
#include "datatable/DataTableTypes.h"

#include <QString>

class TCell {
public:
    explicit TCell(TRow* owner = nullptr) : FParent(owner) {}
    TCell(const TCell&) = delete;
    TCell& operator=(const TCell&) = delete;

    TRow* Parent() const { return FParent; }

    // The displayed text: in an escaped column of a table, U+001A and U+001B show as "," and "|".
    QString Text() const;
    // Escapes the text when the column asks for it, then stores it and reports cmCellEdit.
    // Writing the text that is already stored does nothing.
    void SetText(const QString& value);
    // The text exactly as stored (escaped), as written by the text form.
    const QString& StoredText() const { return FText; }

    // 0 for an empty text; throws EConvertError when the text is not a 32-bit integer.
    int Value() const;
    void SetValue(int value);
    // false for an empty text; "0" and "false" are false, other integers and "true" are true;
    // any other text throws EConvertError. Writes "-1" or "0".
    bool AsBool() const;
    void SetAsBool(bool value);

    bool IsEmpty() const { return FText.isEmpty(); }
    // Position in the row, -1 without a row.
    int GetIndex() const;

private:
    friend class TRow;
    friend class TCellList;
    friend class TDataTable;

    TRow* FParent = nullptr;
    QString FText;
};
