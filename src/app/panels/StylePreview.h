#pragma once
// Preview objects for the property panels: an object of a kind, with a tool's property
// cells and one of its styles, dragged out over a frame of a small bitmap, so that the
// object draws its own thumbnail (TImgShape::StartDraw).
#include "kit/Bitmap32.h"
#include "shapes/EngineTypes.h"
#include "shapes/Geometry.h"

#include <QStringList>

#include <memory>

class TDataTable;
class TImgShape;

// Null for a kind without objects. toolCells are the tool's property cells (cell k is
// column k + 3); the style's own columns come from styles (or the built-in style when the
// table has no such row).
std::unique_ptr<TImgShape> MakePreviewShape(TShapeType type, const QStringList& toolCells,
                                            const TDataTable* styles, int styleIndex,
                                            TBitmap32& target, const TRect& frame);
// The thumbnail's frame inside a bitmap of that size, by kind.
TRect PreviewFrame(TShapeType type, int width, int height);
