// Access to the shared per-maker file.
#include "appcore/ShareFile.h"

#include "appcore/Globals.h"
#include "datatable/DataTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Property cell 0 of the shared table holds the length of its rows' text as written. Its
// cipher envelope carries no check of its own, and a file cut inside the last cipher block
// still deciphers into the text cut short; the length shows the cut. Files without it (from
// before, or from another program of the maker) are read as they are.
constexpr int kRowsLengthProp = 0;

qsizetype RowsTextLength(const TDataTable& table)
{
    const QString text = table.ToString(true);
    const qsizetype header = text.startsWith(u'#') ? text.indexOf(u'#', 1) : -1;
    return header < 0 ? text.size() : text.size() - header - 1;
}

bool RowsWhole(const TDataTable& table)
{
    if (table.PropCount() <= kRowsLengthProp) return true;
    const QString recorded = table.Props(kRowsLengthProp)->Text();
    if (recorded.isEmpty()) return true;
    bool ok = false;
    const qlonglong length = recorded.toLongLong(&ok);
    return ok && length == RowsTextLength(table);
}

// The shared table as stored; unreadable or cut files are set aside, never overwritten.
std::unique_ptr<TDataTable> LoadShareTable()
{
    auto table = std::make_unique<TDataTable>(QString(), TColumnSet::Range(0, 103));
    LoadTableFileOrSetAside(*table, ShareFile, RowsWhole);
    table->SetFileName(ShareFile);
    return table;
}

int FindTagRow(const TDataTable& table, const QString& tag)
{
    for (int i = 0; i < table.ItemCount(); ++i) {
        const TRow* row = table.Items(i);
        if (row->ItemCount() > 0 && row->Text(0) == tag) return i;
    }
    return -1;
}

bool SaveShareTable(TDataTable& table)
{
    if (ShareFile.isEmpty()) return false;
    QDir().mkpath(QFileInfo(ShareFile).absolutePath());
    if (table.PropCount() <= kRowsLengthProp) table.SetPropCount(kRowsLengthProp + 1);
    table.Props(kRowsLengthProp)->SetText(QString::number(RowsTextLength(table)));
    return table.Save(true);
}

void PadRow(TRow& row, int cells)
{
    while (row.ItemCount() < cells)
        row.AddItem(QString());
}

} // namespace

bool ShareSetCells(const QString& tag, int cellA, const QString& textA, const QString& textB,
                   int cellB)
{
    if (cellA < 0) return false;
    auto table = LoadShareTable();
    int index = FindTagRow(*table, tag);
    TRow* row = nullptr;
    if (index < 0) {
        QStringList cells(ShareRowCellCount);
        cells[0] = tag;
        row = table->AddItem(cells);
    } else {
        row = table->Items(index);
    }
    PadRow(*row, std::max(cellA, cellB) + 1);
    row->Items(cellA)->SetText(textA);
    if (cellB >= 0) row->Items(cellB)->SetText(textB);
    return SaveShareTable(*table);
}

bool SharePutRow(const QString& tag, const TRow& row)
{
    // Cells go in through the table's escaping, so texts holding "," or "|" survive.
    QStringList texts;
    for (int i = 0; i < row.ItemCount(); ++i)
        texts.append(row.Text(i));
    auto table = LoadShareTable();
    const int index = FindTagRow(*table, tag);
    if (index >= 0)
        table->Items(index)->Init(texts);
    else
        table->AddItem(texts);
    return SaveShareTable(*table);
}

QString ShareGetCell(const QString& tag, int cellIndex)
{
    auto table = LoadShareTable();
    const int index = FindTagRow(*table, tag);
    if (index < 0 || cellIndex < 0 || cellIndex >= table->Items(index)->ItemCount())
        return QString();
    return table->Items(index)->Text(cellIndex);
}

std::unique_ptr<TRow> ShareGetRow(const QString& tag)
{
    auto table = LoadShareTable();
    const int index = FindTagRow(*table, tag);
    if (index < 0) return nullptr;
    // A free row of the displayed texts: no table, so nothing stays escaped.
    const TRow* stored = table->Items(index);
    QStringList texts;
    for (int i = 0; i < stored->ItemCount(); ++i)
        texts.append(stored->Text(i));
    auto copy = std::make_unique<TRow>();
    copy->Init(texts);
    return copy;
}
