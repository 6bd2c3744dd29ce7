// Access to the shared per-maker file.
#include "app/ShareFile.h"

#include "app/Globals.h"
#include "datatable/DataTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The shared table as stored; unreadable files are set aside, never overwritten.
std::unique_ptr<TDataTable> LoadShareTable()
{
    // Each public call loads the file afresh and, when it writes, saves it at once; nothing is
    // kept between calls.
    auto table = std::make_unique<TDataTable>(QString(), TColumnSet::Range(0, 103));
    LoadTableFileOrSetAside(*table, ShareFile);
    table->SetFileName(ShareFile);
    return table;
}

int FindTagRow(const TDataTable& table, const QString& tag)
{
    for (int i = 0; i < table.ItemCount(); ++i) {
        const TRow* row = table.Items(i);
        // Cell 0 holds the tag; the first matching row wins, so any later duplicates are never
        // read or changed.
        if (row->ItemCount() > 0 && row->Text(0) == tag) return i;
    }
    return -1;
}

bool SaveShareTable(TDataTable& table)
{
    // With no file name nothing is saved, and the change is lost.
    if (ShareFile.isEmpty()) return false;
    // Creates the folder first so that saving into a fresh location can succeed.
    QDir().mkpath(QFileInfo(ShareFile).absolutePath());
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
    // A negative cellB means only one cell is set; a negative cellA refuses the call.
    if (cellA < 0) return false;
    auto table = LoadShareTable();
    int index = FindTagRow(*table, tag);
    TRow* row = nullptr;
    if (index < 0) {
        // A new row gets ShareRowCellCount cells with the tag in cell 0.
        QStringList cells(ShareRowCellCount);
        cells[0] = tag;
        row = table->AddItem(cells);
    } else {
        row = table->Items(index);
    }
    // Grows the row to cover both indices: for cellA 5 and cellB 9 it ends with at least 10 cells.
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
    // The whole row is replaced by the given cells, so its cell 0 must hold the tag for FindTagRow
    // to find it later.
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
    // An unknown tag or a cell past the row's end both give an empty text.
    if (index < 0 || cellIndex < 0 || cellIndex >= table->Items(index)->ItemCount())
        return QString();
    return table->Items(index)->Text(cellIndex);
}

std::unique_ptr<TRow> ShareGetRow(const QString& tag)
{
    auto table = LoadShareTable();
    const int index = FindTagRow(*table, tag);
    // Null when no row carries the tag.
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
