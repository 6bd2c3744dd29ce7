/*
 * Reads a cell as a trimmed integer. A cell past the end reads as empty and fails.
 */
#include "app/panels/ToolSettingsPanel.h"

int CellsInt(const QStringList& cells, int cell, int fallback)
{
    bool ok = false;
    const int value = cells.value(cell).trimmed().toInt(&ok);
    return ok ? value : fallback;
}
