#pragma once
// Cells of the document table the engine reads and writes: property cells of the document and
// the leading columns of object rows.

namespace DocumentCells {

constexpr int kPropCount = 50;
constexpr int propOriginalFileName = 4;
constexpr int propBitsPerPixel = 5;
constexpr int propCanvasColor = 10;
constexpr int propCanvasTransparent = 14;

constexpr int colShapeId = 0;
constexpr int colShapeKind = 1;
constexpr int colShapeName = 2;

} // namespace DocumentCells
