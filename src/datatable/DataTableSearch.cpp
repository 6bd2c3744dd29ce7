// Linear searches over the rows of a table. Rows too short for the searched column never
// match; a non-number in a compared cell throws EConvertError.
#include "datatable/CellValue.h"
#include "datatable/DataTable.h"

bool TDataTable::CellHasValue(const TRow* row, int colIndex, int value)
{
    // A column outside the row never matches; the stored text, not the displayed one, is parsed.
    return colIndex >= 0 && colIndex < row->ItemCount() &&
           ParseCellInt(row->Items(colIndex)->StoredText()) == value;
}

namespace {

bool CellHasText(const TRow* row, int colIndex, const QString& text)
{
    // Compares the displayed text, ignoring case.
    return colIndex >= 0 && colIndex < row->ItemCount() &&
           row->Text(colIndex).compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace

int TDataTable::IndexOf(const TRow* row) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (FItems[std::size_t(i)] == row) return i;
    return -1;
}

int TDataTable::IndexOfId(int id) const
{
    // Returns the first row holding this id, or -1.
    for (int i = 0; i < ItemCount(); ++i)
        if (FItems[std::size_t(i)]->FId == id) return i;
    return -1;
}

int TDataTable::IndexOfValue(int colIndex, int value) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (CellHasValue(FItems[std::size_t(i)], colIndex, value)) return i;
    return -1;
}

int TDataTable::IndexOfText(int colIndex, const QString& text) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (CellHasText(FItems[std::size_t(i)], colIndex, text)) return i;
    return -1;
}

int TDataTable::IndexOfText(int colIndex1, const QString& text1, int colIndex2,
                            const QString& text2) const
{
    for (int i = 0; i < ItemCount(); ++i) {
        const TRow* row = FItems[std::size_t(i)];
        // Both cells must match within the same row; the first such row is returned.
        if (CellHasText(row, colIndex1, text1) && CellHasText(row, colIndex2, text2)) return i;
    }
    return -1;
}
