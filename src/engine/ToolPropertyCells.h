#pragma once
// Cells of the tool property table (Property.db): one row per TShapeType, at the row index of
// the type; cell k is the default of object column k + 3, so these numbers read the same in
// a tool's row and, offset by 3, in an object's row. Columns that mean different things by
// kind (a line's end type, a text's underline) share a cell.

namespace ToolPropertyCells {

constexpr int cellArrowType = 6;
constexpr int cellColor = 11;
constexpr int cellFillColor = 12;
constexpr int cellOpacity = 13;
constexpr int cellShadow = 14;
constexpr int cellOutWidth = 15; // brush tools: the brush diameter
constexpr int cellAngle = 16;
constexpr int cellIsOutline = 17;
constexpr int cellIsFill = 18;
constexpr int cellPenStyle = 19;
constexpr int cellStyleId = 21;
constexpr int cellFontName = 22;
constexpr int cellBrushFlow = 22; // brush and clone stamp: flow 0..100
constexpr int cellFontSize = 23;
constexpr int cellFontColor = 24;
constexpr int cellFontBold = 25;
constexpr int cellFontItalic = 26;
constexpr int cellFontUnderline = 27;
constexpr int cellAlignment = 28;
constexpr int cellLayout = 29;
constexpr int cellText = 36; // kept escaped as in object rows
// Lines and arrows.
constexpr int cellEndType = 27;
constexpr int cellLineType = 32;

// Ranges every value read from a file is brought into.
constexpr int kMinOutWidth = 1;
constexpr int kMaxOutWidth = 999;
constexpr int kMaxOpacity = 255;
constexpr int kPenStyleCount = 5; // solid, dash, dot, dash-dot, dash-dot-dot
constexpr int kArrowTypeCount = 3;
constexpr int kLineTypeCount = 4;
constexpr int kSelectionKindCount = 11; // 0 rectangle .. 10 single column

} // namespace ToolPropertyCells
