#pragma once
// Mouse input of a running magic tool: the left button paints (the zoom lens also shrinks
// with the right one), the red-eye brush works by clicks, and the brush's square follows the
// pointer on the control layer. Mosaic, bokeh, colouring, colourise and red-eye record one
// undo step per stroke; the other tools one for their whole run when they are put away.
#include "app/tools/ToolInput.h"

std::unique_ptr<TToolHandler> MakeEffectBrushHandler(TToolEnvironment& env);
