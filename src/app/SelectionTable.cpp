#include "app/SelectionTable.h"

#include "app/Globals.h"
#include "datatable/DataTable.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <algorithm>

using namespace SelectionCells;

namespace {

constexpr int kKindCount = skColumn + 1;
constexpr int kDefaultTolerance = 32;

// Smoothing is offered where edges run slanted; rectangles, rows and columns never need it.
QString DefaultAntialiasing(int kind)
{
    return kind == skRectangle || kind == skRow || kind == skColumn ? QStringLiteral("0")
                                                                    : QStringLiteral("-1");
}

} // namespace

QString SelectionFileName()
{
    return AppDataDir.isEmpty() ? QString() : AppDataDir + QStringLiteral("Selection.db");
}

bool LoadSelectionTable(TDataTable& table, const QString& fileName)
{
    table.SetIsAddVerifyCode(true);
    const bool readable = fileName.isEmpty() || LoadTableFileOrSetAside(table, fileName);
    table.SetFileName(fileName);
    NormaliseSelectionTable(table);
    return readable;
}

void NormaliseSelectionTable(TDataTable& table)
{
    for (int kind = table.ItemCount(); kind < kKindCount; ++kind)
        table.AddItem(QStringList{DefaultAntialiasing(kind), QString::number(kDefaultTolerance)});
    for (int kind = 0; kind < kKindCount; ++kind) {
        TRow& row = *table.Items(kind);
        while (row.ItemCount() <= cellTolerance)
            row.AddItem(QString());
        bool ok = false;
        const int smooth = row.Text(cellAntialiasing).trimmed().toInt(&ok);
        SetCellText(row, cellAntialiasing,
                    ok ? (smooth != 0 ? QStringLiteral("-1") : QStringLiteral("0"))
                       : DefaultAntialiasing(kind));
        const int tolerance = row.Text(cellTolerance).trimmed().toInt(&ok);
        SetCellInt(row, cellTolerance,
                   ok ? std::clamp(tolerance, 0, kMaxTolerance) : kDefaultTolerance);
    }
}

bool SaveSelectionTable(TDataTable& table)
{
    if (table.FileName().isEmpty()) return false;
    return table.Save();
}
