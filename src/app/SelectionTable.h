#pragma once
// The selection tool's options, Selection.db in the data folder: one row per kind of selection
// (the row index is the kind), cell 0 whether new selections of that kind smooth their
// edges when cut out ("-1" or "0"), cell 1 the magic wand's colour tolerance (0..255).
// Loaded at start and written at exit; whatever the file holds, the table leaves here with a
// row for every kind and both cells in range.
#include <QString>

class TDataTable;

namespace SelectionCells {
constexpr int cellAntialiasing = 0;
constexpr int cellTolerance = 1;
constexpr int kMaxTolerance = 255;
} // namespace SelectionCells

// Loads the file into the table. A missing file gives the built-in defaults; a file that
// cannot be read is moved aside as "Selection.db.bad" first. False only in that case.
bool LoadSelectionTable(TDataTable& table, const QString& fileName);
// Completes the rows and brings the values into range.
void NormaliseSelectionTable(TDataTable& table);
