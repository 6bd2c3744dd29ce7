#pragma once
// Columns of an object's row in the document table that every kind shares. A kind's own
// columns (from kFirstKindColumn on) are named in the kind's header.
namespace ShapeColumns {

constexpr int colId = 0;
constexpr int colKind = 1;
constexpr int colName = 2;
constexpr int colFixed = 3;
constexpr int colHided = 4;
constexpr int colArrowType = 9; // lines and arrows
constexpr int colLeft = 10;
constexpr int colTop = 11;
constexpr int colRight = 12;
constexpr int colBottom = 13;
constexpr int colColor = 14;
constexpr int colFillColor = 15;
constexpr int colOpacity = 16;
constexpr int colShadow = 17;
constexpr int colOutWidth = 18;
constexpr int colAngle = 19;
constexpr int colIsOutline = 20;
constexpr int colIsFill = 21;
constexpr int colPenStyle = 22;
constexpr int colStyleId = 24;
constexpr int kFirstKindColumn = 25;
// The byte size of a picture object's picture block in the sidecar.
constexpr int colPictureBlockSize = 29;

} // namespace ShapeColumns
