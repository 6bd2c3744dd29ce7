#pragma once
// The tool property table, Property.db in the data folder: the defaults every tool draws
// with, one row per TShapeType. Loaded at start, written at exit. Whatever the file holds,
// the table leaves here with a row for every tool, every cell the built-in defaults have,
// and every number in its range, so no panel reads out of range and no new object comes
// out invisible.
#include <QString>

class TDataTable;

// Loads the file into the table. A missing file gives the built-in defaults; a file that
// cannot be read is moved aside as "Property.db.bad" first. False only in that case.
bool LoadPropertyTable(TDataTable& table, const QString& fileName);
// Completes and clamps the table as described above.
void NormalisePropertyTable(TDataTable& table);
