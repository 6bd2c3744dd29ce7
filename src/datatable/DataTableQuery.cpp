// Read-only queries over a table: finding, counting, summing and extracting rows and columns.
#include "datatable/CellValue.h"
#include "datatable/DataTable.h"

namespace {

// True when a value can be a member of a TByteSet, that is 0..255.
bool InByteRange(int v) { return v >= 0 && v < TByteSet::Size; }

} // namespace

TRow* TDataTable::GetRow(int colIndex, int value) const
{
    // CellHasValue skips rows lacking the column and throws EConvertError on a non-number, which
    // stops the search.
    for (TRow* row : FItems)
        if (CellHasValue(row, colIndex, value)) return row;
    return nullptr;
}

TRow* TDataTable::GetRow(int colIndex1, int value1, int colIndex2, int value2) const
{
    // The second cell is read only when the first matches, so a non-number in colIndex2 throws
    // only for rows that pass the first test.
    for (TRow* row : FItems)
        if (CellHasValue(row, colIndex1, value1) && CellHasValue(row, colIndex2, value2))
            return row;
    return nullptr;
}

int TDataTable::GetRowCount(int colIndex, int value) const
{
    int count = 0;
    for (const TRow* row : FItems)
        if (CellHasValue(row, colIndex, value)) ++count;
    return count;
}

int TDataTable::GetRowCount(int colIndex1, int value1, int colIndex2, int value2) const
{
    int count = 0;
    for (const TRow* row : FItems)
        if (CellHasValue(row, colIndex1, value1) && CellHasValue(row, colIndex2, value2)) ++count;
    return count;
}

qint64 TDataTable::SumBy(int colIndex, int minRowIndex, int maxRowIndex) const
{
    const int last = ItemCount() - 1;
    // For example, with 5 rows the default -2 becomes 4 and all rows are summed, while -1 stays -1
    // and sums nothing.
    if (maxRowIndex < -1 || maxRowIndex > last) maxRowIndex = last;
    qint64 sum = 0;
    // A negative minRowIndex starts at row 0; rows lacking the column add nothing.
    for (int i = std::max(minRowIndex, 0); i <= maxRowIndex; ++i) {
        const TRow* row = FItems[std::size_t(i)];
        if (colIndex >= 0 && colIndex < row->ItemCount()) sum += row->Items(colIndex)->Value();
    }
    return sum;
}

std::unique_ptr<TRow> TDataTable::MakeRow(int colIndex) const
{
    // The result has no table and holds exactly one cell per row, so positions line up with row
    // indexes.
    auto result = std::make_unique<TRow>();
    for (const TRow* row : FItems)
        result->NewCell(colIndex >= 0 && colIndex < row->ItemCount()
                            ? row->Items(colIndex)->StoredText()
                            : QString());
    return result;
}

std::unique_ptr<TRow> TDataTable::MakeIndexRow(int colIndex, int value) const
{
    auto result = std::make_unique<TRow>();
    for (int i = 0; i < ItemCount(); ++i)
        if (CellHasValue(FItems[std::size_t(i)], colIndex, value))
            result->NewCell(QString::number(i));
    return result;
}

QStringList TDataTable::MakeStrings(int colIndex) const
{
    QStringList list;
    list.reserve(ItemCount());
    for (const TRow* row : FItems)
        list.append(colIndex >= 0 && colIndex < row->ItemCount() ? row->Text(colIndex) : QString());
    return list;
}

QStringList TDataTable::MakeStrings(int colIndex, int vIndex, int v) const
{
    QStringList list;
    for (const TRow* row : FItems)
        if (CellHasValue(row, vIndex, v))
            list.append(colIndex >= 0 && colIndex < row->ItemCount() ? row->Text(colIndex)
                                                                     : QString());
    return list;
}

std::unique_ptr<TDataTable>
TDataTable::MakeMatchingDT(const std::function<bool(const TRow*)>& match,
                           int& srcIndexColIndex) const
{
    // The copy keeps this table's convert set but takes no key, file name or properties.
    auto result = std::make_unique<TDataTable>(QString(), FConvertSet);
    for (int i = 0; i < ItemCount(); ++i) {
        TRow* row = FItems[std::size_t(i)];
        if (!match(row)) continue;
        // PlaceRow copies the row into the result; the copy, not the source row, gets the source
        // index as an extra last cell.
        TRow* copy = result->PlaceRow(result->ItemCount(), row, true);
        copy->NewCell(QString::number(i));
    }
    // Read from row 0 only: if the first match had 3 cells, its index cell is 3. Rows with other
    // cell counts hold their index cell elsewhere.
    srcIndexColIndex = result->FItems.empty() ? -1 : result->FItems.front()->ItemCount() - 1;
    return result;
}

std::unique_ptr<TDataTable> TDataTable::MakeDT(int colIndex, int value, int& srcIndexColIndex) const
{
    return MakeMatchingDT([&](const TRow* row) { return CellHasValue(row, colIndex, value); },
                          srcIndexColIndex);
}

std::unique_ptr<TDataTable> TDataTable::MakeDT(int colIndex, int value, int colIndex2, int value2,
                                               int& srcIndexColIndex) const
{
    return MakeMatchingDT(
        [&](const TRow* row) {
            return CellHasValue(row, colIndex, value) && CellHasValue(row, colIndex2, value2);
        },
        srcIndexColIndex);
}

std::unique_ptr<TDataTable> TDataTable::MakeDT(const TByteSet& columns, int fromRow,
                                               int toRow) const
{
    auto result = std::make_unique<TDataTable>(QString(), FConvertSet);
    const int last = ItemCount() - 1;
    // A negative or too large toRow means the last row; a negative fromRow starts at 0.
    if (toRow < 0 || toRow > last) toRow = last;
    for (int i = std::max(fromRow, 0); i <= toRow; ++i) {
        const TRow* row = FItems[std::size_t(i)];
        // The new row is built with the result as parent, then adopted by PlaceRow, so the result
        // owns it.
        auto* picked = new TRow(result.get());
        // Columns past 255 can never be picked; a short source row just gives a shorter picked
        // row.
        for (int c = 0; c < row->ItemCount() && c < TByteSet::Size; ++c)
            if (columns.Contains(c)) picked->NewCell(row->Items(c)->StoredText());
        result->PlaceRow(result->ItemCount(), picked, false);
    }
    return result;
}

TByteSet TDataTable::GetColValueSet(int colIndex, int value, int valueColIndex) const
{
    TByteSet set;
    for (const TRow* row : FItems) {
        if (!CellHasValue(row, colIndex, value)) continue;
        // Rows lacking the value column are skipped, and values outside 0..255 are dropped at the
        // next step.
        if (valueColIndex < 0 || valueColIndex >= row->ItemCount()) continue;
        const int v = row->Items(valueColIndex)->Value();
        if (InByteRange(v)) set.Include(v);
    }
    return set;
}

TByteSet TDataTable::GetRowSet(int colIndex, const TByteSet& valueSet) const
{
    TByteSet set;
    // Only the first 256 rows are looked at, since their indexes must fit the set.
    for (int i = 0; i < ItemCount() && i < TByteSet::Size; ++i) {
        const TRow* row = FItems[std::size_t(i)];
        if (colIndex < 0 || colIndex >= row->ItemCount()) continue;
        // A value outside 0..255 is never contained, so such rows are left out.
        if (valueSet.Contains(row->Items(colIndex)->Value())) set.Include(i);
    }
    return set;
}

bool TDataTable::RowIsExist(const TRow& row, const QString& indexStr) const
{
    std::vector<int> columns;
    if (indexStr.trimmed().isEmpty()) {
        const int n = FItems.empty() ? 0 : FItems.front()->ItemCount();
        for (int c = 0; c < n; ++c)
            columns.push_back(c);
    } else {
        // Empty parts are skipped, so "0,,2" compares columns 0 and 2.
        for (const QString& part : indexStr.split(u','))
            if (!part.trimmed().isEmpty()) columns.push_back(ParseCellInt(part));
    }
    for (const TRow* candidate : FItems) {
        // Only candidates with exactly row's cell count are compared; the rest never match.
        if (candidate->ItemCount() != row.ItemCount()) continue;
        bool same = true;
        for (int c : columns) {
            if (c < 0 || c >= row.ItemCount()) continue; // neither row has that cell
            if (candidate->Text(c).compare(row.Text(c), Qt::CaseInsensitive) != 0) {
                same = false;
                break;
            }
        }
        // When no listed column lies inside the row, the first candidate with the same cell count
        // counts as a match.
        if (same) return true;
    }
    return false;
}

bool TDataTable::SameOf(const TDataTable& other, const TCompareColumnSet& columns, int mode) const
{
    if (ItemCount() == 0 || ItemCount() != other.ItemCount()) return false;
    std::vector<int> compared;
    if (columns.IsEmpty()) {
        for (int c = 0; c < FItems.front()->ItemCount(); ++c)
            compared.push_back(c);
    } else {
        // An explicit set can name only columns 0..49.
        for (int c = 0; c < TCompareColumnSet::Size; ++c)
            if (columns.Contains(c)) compared.push_back(c);
    }
    for (int i = 0; i < ItemCount(); ++i) {
        const TRow* a = FItems[std::size_t(i)];
        const TRow* b = other.FItems[std::size_t(i)];
        if (a->ItemCount() != b->ItemCount()) return false;
        for (int c : compared) {
            // Cell counts were found equal, so a column past a's cells is past b's too and is
            // skipped.
            if (c >= a->ItemCount()) continue;
            const TCell* ca = a->Items(c);
            const TCell* cb = b->Items(c);
            const bool equal =
                mode == 0 ? ca->Value() == cb->Value() : ca->StoredText() == cb->StoredText();
            if (!equal) return false;
        }
    }
    return true;
}

void TDataTable::PickDT(const TDataTable& source, int toColIndex)
{
    // Nothing is copied unless both tables have the same non-zero row count.
    if (ItemCount() == 0 || ItemCount() != source.ItemCount()) return;
    // The target column is checked against row 0 only; shorter later rows are skipped below.
    if (toColIndex < 0 || toColIndex >= FItems.front()->ItemCount()) return;
    for (int i = 0; i < ItemCount(); ++i) {
        const TRow* from = source.FItems[std::size_t(i)];
        TRow* to = FItems[std::size_t(i)];
        // Source rows without cells and target rows lacking the column are left unchanged.
        if (from->ItemCount() > 0 && toColIndex < to->ItemCount())
            to->Items(toColIndex)->SetText(from->Text(0));
    }
}
