#pragma once
// Mouse input of the paint tools: pencil, eraser, brush and clone stamp paint strokes into
// the picture (one undo step each), the fill tool floods on a click.
#include "app/tools/ToolInput.h"

std::unique_ptr<TToolHandler> MakePaintToolHandler(TShapeType tool, TToolEnvironment& env);
