#pragma once
// The built-in defaults new objects start from: the tool property table (one row per
// TShapeType at the row index of the type; its cell k is the default of object column k + 3)
// and the style table (rows keyed by kind in column 1 and style index in column 2, with
// columns 25 onward laid out as in object rows). The window keeps its own copies of both;
// the engine falls back on these wherever a table, a row or a cell is missing, so a new
// object never comes out invisible.
#include "shapes/EngineTypes.h"

#include <QStringList>

class TDataTable;
class TRow;

// Object columns a property row covers start here (cell k is column k + 3).
constexpr int kPropertyColumnOffset = 3;
// Style rows define object columns from here on.
constexpr int kFirstStyleColumn = 25;

// A fresh property table with a row for every TShapeType.
void FillDefaultPropertyTable(TDataTable& table);
// A fresh style table with the built-in style rows of every kind.
void FillDefaultStyleTable(TDataTable& table);

// The cells of the default property row of a kind.
QStringList DefaultPropertyCells(TShapeType type);
// The built-in style row of a kind and style index, or of style 0 when that index has none;
// empty when the kind has no styles.
QStringList DefaultStyleCells(TShapeType type, int styleIndex);
