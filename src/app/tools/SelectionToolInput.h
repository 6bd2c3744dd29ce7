#pragma once
// The selection tool: rectangles, ellipses, freehand lassos, rows and columns are dragged out;
// a magic-wand click takes the area of its colour; polygon and node lassos are built point by
// point. With a selection on the picture, Shift adds the new stroke to it and Alt cuts the
// stroke out of it; the panel's combine buttons do the same without a key.
#include "app/tools/ToolInput.h"

class TImgSelection;

// How a stroke combines with the selection there: it replaces it, adds to it or cuts out.
enum TSelectionCombine { scReplace, scAdd, scSubtract };

// objectTool answers presses on objects and the dragging of the selection itself.
std::unique_ptr<TToolHandler> MakeSelectionToolHandler(TToolEnvironment& env,
                                                       std::unique_ptr<TToolHandler> objectTool);

// The kinds of selection this tool builds a region for (the gradient kind is a tool of its
// own).
bool IsSelectionToolKind(int kind);

// A finished stroke too small to keep: a rectangle whose drag never moved (view pixels), an
// ellipse under 2 picture pixels either way, a wand that reached nothing, a lasso of fewer
// than 3 points. Rows and columns are always kept.
bool SelectionStrokeTooSmall(const TImgSelection& stroke, QPoint viewMoved, QPoint pictureMoved);
