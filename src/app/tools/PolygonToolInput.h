#pragma once
// The polygon tool: generated figures (diamond, regular polygons, stars) are dragged out like
// any object; clicked polygons and polylines are built point by point.
#include "app/tools/ToolInput.h"

// objectTool answers everything except the building of a clicked polygon.
std::unique_ptr<TToolHandler> MakePolygonToolHandler(TToolEnvironment& env,
                                                     std::unique_ptr<TToolHandler> objectTool);
