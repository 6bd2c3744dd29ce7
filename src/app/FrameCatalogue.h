#pragma once
// The frames the window offers besides the drawn shapes: layered frames made of solid,
// bevelled and pattern rings (patterns from the pattern library), and mask frames whose masks
// are drawn here. Both are our own designs, described once in this table.
#include "datatable/DataTable.h"
#include "kit/Bitmap32.h"

#include <memory>

constexpr int kLayeredFrameCount = 3;
constexpr int kMaskFrameCount = 3;

// The frame table of layered frame index (0..kLayeredFrameCount - 1): rows 0 inner, 1 middle,
// 2 outer. Pattern rings take their picture from patterns (the pattern library, by name);
// without it a pattern ring is left out. The table does not own the pattern pictures.
std::unique_ptr<TDataTable> LayeredFrameTable(int index, const TDataTable* patterns);
// The mask of mask frame index (0..kMaskFrameCount - 1): white where the picture shows, black
// where the frame colour covers it.
TBitmap32 FrameMask(int index);
