// The text form of a table: "#" property cells "#" then the rows joined by "|" (by CR LF "|"
// in line-break mode, which also puts CR LF after the header). Cells are joined by ",".
// The form has no escape of its own: escaped columns keep "," and "|" out of the cells.
#include "datatable/DataTable.h"

QString TDataTable::ToString(bool isSave) const {
    return ToText(isSave, IsLineBreakMode());
}

QString TDataTable::ToText(bool isSave, bool lineBreaks) const {
    const QString separator = lineBreaks ? QStringLiteral("\r\n|") : QStringLiteral("|");
    // One pass to size the result, one to fill it: no reallocation on large tables.
    qsizetype length = 4 + FPropertyRow->ItemCount();
    for (const auto& cell : FPropertyRow->FItems)
        length += cell->FText.size();
    for (const TRow* row : FItems) {
        length += separator.size() + row->ItemCount();
        for (const auto& cell : row->FItems)
            length += cell->FText.size();
    }
    QString out;
    out.reserve(length);
    auto appendRow = [&out, isSave](const TRow& row) {
        for (int i = 0; i < row.ItemCount(); ++i) {
            if (i > 0) out += u',';
            out += isSave ? row.FItems[std::size_t(i)]->FText : row.DisplayText(i);
        }
    };
    out += u'#';
    appendRow(*FPropertyRow);
    out += u'#';
    if (lineBreaks) out += QStringLiteral("\r\n");
    for (std::size_t r = 0; r < FItems.size(); ++r) {
        if (r > 0) out += separator;
        appendRow(*FItems[r]);
    }
    return out;
}

void TDataTable::Init(const QString& sInit) {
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
            FPropertyRow->FItems.clear();
            FPropertyRow->AppendSplitCells(all.mid(1, second - 1), u',');
            rows = all.mid(second + 1);
            hasRows = !rows.isEmpty();
        }
    }
    if (hasRows) {
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = rows.indexOf(u'|', start);
            auto* row = new TRow(this);
            row->AppendSplitCells(rows.mid(start, end < 0 ? -1 : end - start), u',');
            PlaceRow(ItemCount(), row, false);
            if (end < 0) break;
            start = end + 1;
        }
    }
    NotifyChange(cmTableInit, nullptr, nullptr);
    if (hadCurrent) FireRowIndexChanged(-1);
}

void TDataTable::Init(int rowCount, int colCount) {
    if (rowCount <= 0 || colCount <= 0) return;
    const bool hadCurrent = RowIndex() != -1;
    ClearRows();
    FNextRowId = 1;
    FInitIndex = 0;
    FItems.reserve(std::size_t(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        auto* row = new TRow(this);
        row->FItems.reserve(std::size_t(colCount));
        for (int c = 0; c < colCount; ++c)
            row->NewCell(QString());
        PlaceRow(ItemCount(), row, false);
    }
    NotifyChange(cmTableInit, nullptr, nullptr);
    if (hadCurrent) FireRowIndexChanged(-1);
}
