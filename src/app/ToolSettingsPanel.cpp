#include "app/ToolSettingsPanel.h"

int TPanelValues::CellInt(int cell, int fallback) const
{
    bool ok = false;
    // Text that is not a whole number after trimming gives fallback.
    const int value = Cells.value(cell).trimmed().toInt(&ok);
    return ok ? value : fallback;
}
