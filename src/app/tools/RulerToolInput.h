#pragma once
// The measuring ruler tool: a left drag from a free point draws a new ruler; a press on the
// ruler picks up its start, its end or (in the middle) the whole ruler and drags it. The
// right button opens the edit menu.
#include "app/tools/ToolInput.h"

std::unique_ptr<TToolHandler> MakeRulerToolHandler(TToolEnvironment& env);
