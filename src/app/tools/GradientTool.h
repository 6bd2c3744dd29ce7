#pragma once
// Mouse input of the gradient tool (the selection tool's gradient kind): a drag from the
// press to the release point fills the picture, or only the selection, with the chosen
// gradient as one undo step. Shift keeps the drag at a multiple of 45 degrees; a click
// without a drag draws nothing.
#include "app/tools/ToolInput.h"

#include <QPoint>

// The release point of a drag from start to end, constrained to the nearest multiple of 45
// degrees (its length kept) when constrain is set.
QPoint GradientEndPoint(QPoint start, QPoint end, bool constrain);

std::unique_ptr<TToolHandler> MakeGradientToolHandler(TToolEnvironment& env);
