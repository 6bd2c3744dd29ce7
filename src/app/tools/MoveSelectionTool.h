#pragma once
// The move tool: drags the pixels of the selection on the picture. The first move lifts them,
// leaving the background behind; with Alt the drag takes a copy and leaves the pixels where
// they were. Without a selection the tool does nothing.
#include "app/tools/ToolInput.h"

std::unique_ptr<TToolHandler> MakeMoveSelectionToolHandler(TToolEnvironment& env);
