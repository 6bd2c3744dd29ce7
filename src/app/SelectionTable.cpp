/*
 * Loads the selection option table and forces it into shape: one row per selection kind, each with
 * a smoothing flag and a tolerance. Missing rows get the defaults. Existing rows are padded to two
 * cells, and their values are parsed and normalised. LoadSelectionTable always normalises, even
 * when the file could not be read.
 */
#include "app/SelectionTable.h"

#include "appcore/Globals.h"
#include "datatable/DataTable.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <algorithm>

using namespace SelectionCells;

namespace {

constexpr int kDefaultTolerance = 32;

// Smoothing is offered where edges run slanted; rectangles, rows and columns never need it.
QString DefaultAntialiasing(int kind)
{
    // Rectangle, row and column selections start without smoothing; every other kind starts with
    // it.
    return kind == skRectangle || kind == skRow || kind == skColumn ? QStringLiteral("0")
                                                                    : QStringLiteral("-1");
}

} // namespace

bool LoadSelectionTable(TDataTable& table, const QString& fileName)
{
    const bool readable = LoadDataTable(table, fileName);
    NormaliseSelectionTable(table);
    return readable;
}

void NormaliseSelectionTable(TDataTable& table)
{
    // Adds only the missing rows at the end, with default values; rows already read are kept.
    for (int kind = table.ItemCount(); kind < ToolPropertyCells::kSelectionKindCount; ++kind)
        table.AddItem(QStringList{DefaultAntialiasing(kind), QString::number(kDefaultTolerance)});
    for (int kind = 0; kind < ToolPropertyCells::kSelectionKindCount; ++kind) {
        TRow& row = *table.Items(kind);
        while (row.ItemCount() <= cellTolerance)
            row.AddItem(QString());
        bool ok = false;
        // Any nonzero integer counts as on: "1" becomes "-1", "0" stays "0", and text that is not
        // a number takes the kind's default.
        const int smooth = row.Text(cellAntialiasing).trimmed().toInt(&ok);
        SetCellText(row, cellAntialiasing,
                    ok ? (smooth != 0 ? QStringLiteral("-1") : QStringLiteral("0"))
                       : DefaultAntialiasing(kind));
        const int tolerance = row.Text(cellTolerance).trimmed().toInt(&ok);
        // Example: 300 becomes 255, −5 becomes 0, and an unreadable cell becomes 32.
        SetCellInt(row, cellTolerance,
                   ok ? std::clamp(tolerance, 0, kMaxTolerance) : kDefaultTolerance);
    }
}
