#pragma once
// The size of a frame being dragged out (selection, crop frame), written on the control layer
// next to the frame so the user sees it in picture pixels while dragging.
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"

#include <QString>

// "W × H".
QString SizeText(int width, int height);
// Black text on a white box just above the frame's top-left corner (view coordinates), or
// just inside the frame when there is no room above it. Needs a GUI application for fonts.
void DrawSizeLabel(TBitmap32& target, const TRect& frame, const QString& text);
