// The text form of a table: "#" property cells "#" then the rows joined by "|" (by CR LF "|"
// in line-break mode, which also puts CR LF after the header). Cells are joined by ",".
// The form has no escape of its own: escaped columns keep "," and "|" out of the cells.
#include "datatable/DataTable.h"

#include "datatable/TextScan.h"

#include <algorithm>

QString TDataTable::ToString(bool isSave) const { return ToText(isSave, IsLineBreakMode()); }

namespace {

// Cells joined by ",".
qsizetype RowTextLength(const TCellList& cells)
{
    qsizetype length = cells.empty() ? 0 : qsizetype(cells.size()) - 1;
    for (const TCell* cell : cells)
        length += cell->StoredText().size();
    return length;
}

char16_t* Put(char16_t* at, QStringView text)
{
    return std::copy(text.utf16(), text.utf16() + text.size(), at);
}

} // namespace

QString TDataTable::ToText(bool isSave, bool lineBreaks) const
{
    const QStringView separator = lineBreaks ? QStringView(u"\r\n|") : QStringView(u"|");
    const QStringView afterHeader = lineBreaks ? QStringView(u"\r\n") : QStringView();
    // A displayed text is exactly as long as the stored one, so one pass sizes the whole text
    // and the next writes it in place.
    qsizetype length = 2 + RowTextLength(FPropertyRow->FItems) + afterHeader.size();
    if (!FItems.empty()) length += (qsizetype(FItems.size()) - 1) * separator.size();
    for (const TRow* row : FItems)
        length += RowTextLength(row->FItems);

    QString out(length, Qt::Uninitialized);
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    auto putRow = [&at, isSave](const TRow& row) {
        for (std::size_t i = 0; i < row.FItems.size(); ++i) {
            if (i > 0) *at++ = u',';
            char16_t* from = at;
            at = Put(at, row.FItems[i]->FText);
            if (!isSave && row.IsEscapedColumn(int(i))) {
                std::replace(from, at, char16_t(0x1A), u',');
                std::replace(from, at, char16_t(0x1B), u'|');
            }
        }
    };
    *at++ = u'#';
    putRow(*FPropertyRow);
    *at++ = u'#';
    at = Put(at, afterHeader);
    for (std::size_t r = 0; r < FItems.size(); ++r) {
        if (r > 0) at = Put(at, separator);
        putRow(*FItems[r]);
    }
    Q_ASSERT(at == reinterpret_cast<const char16_t*>(out.constData()) + length);
    return out;
}

void TDataTable::Init(const QString& sInit)
{
    const bool hadCurrent = RowIndex() != -1;
    ClearRows();
    FNextRowId = 1;
    FInitIndex = 0;

    const QStringView all(sInit);
    QStringView rows = all;
    bool hasRows = true;
    if (all.isEmpty()) {
        rows = QStringView(); // one row of one empty cell
    } else if (all.front() == u'#') {
        const qsizetype second = all.indexOf(u'#', 1);
        if (second > 0) {
            FPropertyRow->PrepareChange();
            FPropertyRow->AssignSplitCells(all.mid(1, second - 1), u',');
            rows = all.mid(second + 1);
            hasRows = !rows.isEmpty();
        }
    }
    if (hasRows) {
        // Rows are built here directly (no per-row notification); the table reports once.
        const char16_t* chars = rows.utf16();
        const char16_t* end = chars + rows.size();
        FItems.reserve(FItems.size() + 1 + TextScan::CountChar(chars, end, u'|'));
        for (const char16_t* piece = chars;;) {
            const char16_t* pieceEnd = TextScan::FindChar(piece, end, u'|');
            auto* row = new TRow(this);
            row->AssignSplitCells(QStringView(piece, pieceEnd), u',');
            PlaceRow(ItemCount(), row, false);
            if (pieceEnd == end) break;
            piece = pieceEnd + 1;
        }
    }
    NotifyChange(cmTableInit, nullptr, nullptr);
    if (hadCurrent) FireRowIndexChanged(-1);
}

void TDataTable::Init(int rowCount, int colCount)
{
    if (rowCount <= 0 || colCount <= 0) return;
    const bool hadCurrent = RowIndex() != -1;
    ClearRows();
    FNextRowId = 1;
    FInitIndex = 0;
    FItems.reserve(std::size_t(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        auto* row = new TRow(this);
        row->FItems.AssignEmpty(std::size_t(colCount));
        PlaceRow(ItemCount(), row, false);
    }
    NotifyChange(cmTableInit, nullptr, nullptr);
    if (hadCurrent) FireRowIndexChanged(-1);
}
