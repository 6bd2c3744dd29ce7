#pragma once
// The pen tool: free shapes built node by node.
#include "app/tools/ToolInput.h"

// objectTool answers everything except the building of a free shape.
std::unique_ptr<TToolHandler> MakeFreeShapeToolHandler(TToolEnvironment& env,
                                                       std::unique_ptr<TToolHandler> objectTool);
