// Named selections kept in the document: one row per name with the region as text and the
// smoothing choice, stored in the sidecar's selection block.
#include "engine/ImageDraw.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"
#include "shapes/RowCells.h"

#include <QStringList>

namespace {

// Cell indices of a row; every new row is padded to kCells cells.
constexpr int colName = 0, colRegion = 1, colAntialiasing = 2, kCells = 8;

// Names are escaped like every stored text, so "," and "|" never split a row.
void EscapeNames(TDataTable& table)
{
    // This runs before every read and write, so rows read from storage are treated the same way.
    TColumnSet columns = table.ConvertSet();
    columns.Include(colName);
    table.SetConvertSet(columns);
}

int RowOfName(const TDataTable& table, const QString& name)
{
    // Matching ignores case and takes the first row found, so "Photo" and "photo" share one row.
    for (int i = 0; i < table.ItemCount(); ++i)
        if (CellText(*table.Items(i), colName).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

// The method is const, yet it changes the table's convert set through the pointer.
QStringList TImageDraw::SelectionNames() const
{
    EscapeNames(*FSelectionDT);
    QStringList names;
    for (int i = 0; i < FSelectionDT->ItemCount(); ++i)
        names.append(CellText(*FSelectionDT->Items(i), colName));
    return names;
}

void TImageDraw::SaveSelection(const QString& sName)
{
    const TImgSelection* selection = Selection();
    // With no selection or an empty name, nothing is stored.
    if (!selection || sName.isEmpty()) return;
    EscapeNames(*FSelectionDT);
    const QString region = RegionString(selection->Region());
    // "-1" means on and "0" means off; LoadSelection treats any text but "0" as on.
    const QString antialiasing = FSelectionState.Antialiasing ? QStringLiteral("-1")
                                                              : QStringLiteral("0");
    const int index = RowOfName(*FSelectionDT, sName);
    // An existing row gets the new region and smoothing but keeps the spelling of the name it was
    // first saved with.
    if (index >= 0) {
        TRow& row = *FSelectionDT->Items(index);
        SetCellText(row, colRegion, region);
        SetCellText(row, colAntialiasing, antialiasing);
    } else {
        QStringList cells{sName, region, antialiasing};
        while (cells.size() < kCells)
            cells.append(QString());
        FSelectionDT->AddItem(cells);
    }
    // Marks the document changed without an undo step, since FModified is not set.
    SetChanged(false);
}

// Returns false for an unknown name, for a current shape that is not a TImgSelection, or for rects
// the selection rejects.
bool TImageDraw::LoadSelection(const QString& sName)
{
    EscapeNames(*FSelectionDT);
    const int index = RowOfName(*FSelectionDT, sName);
    if (index < 0) return false;
    const TRow& row = *FSelectionDT->Items(index);
    const QRegion region = RegionFromString(CellText(row, colRegion));
    // An empty cell also counts as on.
    const bool antialiasing = CellText(row, colAntialiasing) != QLatin1String("0");
    CreateShape(shSelection);
    auto* selection = dynamic_cast<TImgSelection*>(FCurrentShape);
    if (!selection) return false;
    selection->SetAntPattern(FBrushBitmap);
    // On failure, the unfinished shape goes to CreateShapeOver before false is returned.
    if (!selection->CreateRegionFromRects(antialiasing, RegionRects(region))) {
        CreateShapeOver(true);
        return false;
    }
    // The bounds are computed and creation ended before the shape is selected, reported and drawn.
    selection->CalcRect();
    selection->SetCreating(false);
    FShapeCreating = false;
    selection->Select();
    SetChanged(true);
    ShapeSelectStateChanged(true);
    Draw();
    return true;
}
