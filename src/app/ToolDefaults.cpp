/*
 * Reads the four tool tables from the data folder and writes three of them back. It reads and
 * writes the selection tool's kind through one row of the property table. The effects and pattern
 * libraries are built from the program folder on first request and then kept.
 */
#include "app/ToolDefaults.h"

#include "app/GradientTable.h"
#include "app/PropertyTable.h"
#include "app/SelectionTable.h"
#include "app/WindowServices.h"
#include "appcore/Globals.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ResourceLibraries.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/RowCells.h"

void TToolDefaults::Load()
{
    LoadPropertyTable(*FProperties, DataFileName(QStringLiteral("Property.db")));
    FillDefaultStyleTable(*FStyles);
    LoadGradientTable(*FGradients, DataFileName(QStringLiteral("Gradient.db")));
    LoadSelectionTable(*FSelectionOptions, DataFileName(QStringLiteral("Selection.db")));
    // Set only after all four tables have been read, so Save cannot write back a table that was
    // never loaded.
    FLoaded = true;
}

void TToolDefaults::Save()
{
    if (!FLoaded) return;
    // Styles is left out because Load fills it from built-in defaults, not from a file.
    for (TDataTable* table : {FProperties.get(), FGradients.get(), FSelectionOptions.get()})
        SaveDataTable(*table);
}

int TToolDefaults::SelectionKind() const
{
    // shShape value shSelection is used as a row index; a property table with too few rows reports
    // kind 0.
    if (shSelection >= FProperties->ItemCount()) return 0;
    return CellInt(*FProperties->Items(shSelection), ToolPropertyCells::cellStyleId);
}

void TToolDefaults::SetSelectionKind(int kind)
{
    // With too few rows, the new kind is dropped without notice.
    if (shSelection < FProperties->ItemCount())
        SetCellInt(*FProperties->Items(shSelection), ToolPropertyCells::cellStyleId, kind);
}

const TDataTable& TToolDefaults::EffectStyles() const
{
    // FEffectStyles is mutable so this const getter can build and keep the table on its first
    // call.
    if (!FEffectStyles) {
        FEffectStyles = std::make_unique<TDataTable>();
        LoadEffectStyles(*FEffectStyles, AppDirPath());
    }
    return *FEffectStyles;
}

TDataTable& TToolDefaults::Patterns()
{
    // Built on the first call and returned from then on; every call hands out the same table.
    if (!FPatterns) {
        FPatterns = std::make_unique<TDataTable>();
        LoadPatterns(*FPatterns, AppDirPath());
    }
    return *FPatterns;
}
