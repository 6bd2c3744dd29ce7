#pragma once
// The adjustment amounts in the document's property cells (undo steps and the sidecar):
// brightness, contrast, saturation, hue, red, green, blue, then preserve luminosity.
#include "datatable/DataTable.h"
#include "imaging/AdjustPipeline.h"

TAdjustAmounts ReadAdjustCells(const TRow& props);
void WriteAdjustCells(TRow& props, const TAdjustAmounts& amounts);
