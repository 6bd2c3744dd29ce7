#include "engine/DefaultShapeTables.h"

#include "datatable/DataTable.h"
#include "engine/ShapeKinds.h"
#include "engine/ToolPropertyCells.h"
#include "kit/Color32.h"
#include "shapes/ImageLine.h"
#include "shapes/ImageText.h"
#include "shapes/ShapeColumns.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr int kTypeCount = int(shCustomStyle) + 1;
constexpr int kPropertyCells = 40 - kPropertyColumnOffset;

using namespace ShapeColumns;
using namespace TextColumns;
using namespace LineColumns;

// Rows of the brush and the clone stamp: the flow in percent.
constexpr int colBrushFlow = ToolPropertyCells::cellBrushFlow + kPropertyColumnOffset;

// The paint tools have no objects, so no line in the kind table; they paint with the fill
// colour.
constexpr std::pair<TShapeType, TShapeLook> kPaintToolLooks[] = {
    {shPencil, {kRed, kRed, 3, true, false, 255}},
    {shEraser, {kRed, kWhite, 20, true, false, 255}},
    {shCloneStamp, {kRed, kWhite, 20, true, false, 255}},
    {shBrush, {kRed, kRed, 20, true, false, 255}},
    {shFill, {kRed, kRed, 1, false, true, 255}},
};

TShapeLook LookOf(TShapeType type)
{
    if (const TShapeKind* kind = FindShapeKind(type)) return kind->Look;
    for (const auto& [tool, look] : kPaintToolLooks)
        if (tool == type) return look;
    return {};
}

void Put(QStringList& cells, int column, const QString& text)
{
    const int cell = column - kPropertyColumnOffset;
    while (cells.size() <= cell)
        cells.append(QString());
    cells[cell] = text;
}

void Put(QStringList& cells, int column, int value) { Put(cells, column, QString::number(value)); }

using TStyleColumns = std::initializer_list<std::pair<int, int>>;

// The columns the built-in styles of a kind define, style by style; the kind table says how
// many styles a kind has, and a style not listed here has nothing of its own beyond its index.
struct TStyleSet {
    TShapeType Type;
    // Defines the columns of style i (may leave all empty).
    std::initializer_list<TStyleColumns> Columns;
};

const TStyleSet kStyleSets[] = {
    // Arrows: the heads of each line type (end types mean different things by line type).
    {shArrow,
     {{{colEndType, 2}, {colLineType, 0}},   // head at the end
      {{colEndType, 3}, {colLineType, 0}},   // heads at both ends
      {{colEndType, 4}, {colLineType, 0}},   // dot and head
      {{colEndType, 6}, {colLineType, 0}},   // head in the middle
      {{colEndType, 2}, {colLineType, 1}},   // curve: head at the end
      {{colEndType, 4}, {colLineType, 1}},   // curve: heads at both ends
      {{colEndType, 3}, {colLineType, 1}},   // curve: dot and head
      {{colEndType, 0}, {colLineType, 2}},   // connector: head at the end
      {{colEndType, 2}, {colLineType, 2}},   // connector: heads at both ends
      {{colEndType, 1}, {colLineType, 2}},   // connector: dot and head
      {{colEndType, 0}, {colLineType, 3}},   // bent: head at the end
      {{colEndType, 2}, {colLineType, 3}},   // bent: heads at both ends
      {{colEndType, 1}, {colLineType, 3}}}}, // bent: dot and head
    // Lines: no heads; plain or with dots.
    {shLine,
     {{{colEndType, 0}, {colLineType, 0}},
      {{colEndType, 1}, {colLineType, 0}},
      {{colEndType, 5}, {colLineType, 0}},
      {{colEndType, 0}, {colLineType, 1}},
      {{colEndType, 6}, {colLineType, 1}},
      {{colEndType, 3}, {colLineType, 2}},
      {{colEndType, 5}, {colLineType, 2}},
      {{colEndType, 3}, {colLineType, 3}},
      {{colEndType, 5}, {colLineType, 3}}}},
};

const TStyleSet* StyleSetOf(TShapeType type)
{
    for (const TStyleSet& set : kStyleSets)
        if (set.Type == type) return &set;
    return nullptr;
}

} // namespace

QStringList DefaultPropertyCells(TShapeType type)
{
    const TShapeLook look = LookOf(type);
    QStringList cells;
    for (int i = 0; i < kPropertyCells; ++i)
        cells.append(QString());
    Put(cells, colFixed, 0);
    Put(cells, colHided, 0);
    Put(cells, colArrowType, 0);
    Put(cells, colColor, int(look.Color));
    Put(cells, colFillColor, int(look.FillColor));
    Put(cells, colOpacity, look.Opacity);
    Put(cells, colShadow, 0);
    Put(cells, colOutWidth, look.OutWidth);
    Put(cells, colAngle, 0);
    Put(cells, colIsOutline, look.IsOutline ? -1 : 0);
    Put(cells, colIsFill, look.IsFill ? -1 : 0);
    Put(cells, colPenStyle, 0);
    Put(cells, colStyleId, 0);
    if (type == shText || type == shCallout) {
        Put(cells, colFontName, QStringLiteral("Noto Sans CJK SC"));
        Put(cells, colFontSize, type == shText ? 28 : 20);
        Put(cells, colFontColor, int(type == shText ? kRed : kBlack));
        for (int column = colFontBold; column <= colLayout; ++column)
            Put(cells, column, 0); // plain, left aligned, top
        Put(cells, colAlignment, 0);
        Put(cells, colTextType, type == shCallout ? 1 : 0);
    }
    // Brush and clone stamp: the flow in percent.
    if (type == shBrush || type == shCloneStamp) Put(cells, colBrushFlow, 100);
    if (type == shArrow || type == shLine) {
        Put(cells, colEndType, type == shArrow ? 2 : 0);
        Put(cells, colLineType, 0);
    }
    return cells;
}

QStringList DefaultStyleCells(TShapeType type, int styleIndex)
{
    const TShapeKind* kind = FindShapeKind(type);
    if (!kind || kind->StyleCount == 0) return {};
    if (styleIndex < 0 || styleIndex >= kind->StyleCount) styleIndex = 0;
    const TStyleSet* set = StyleSetOf(type);
    QStringList cells;
    for (int i = 0; i < kFirstStyleColumn; ++i)
        cells.append(QString());
    cells[1] = QString::number(int(type));
    cells[2] = QString::number(styleIndex);
    if (set && styleIndex < int(set->Columns.size())) {
        for (const auto& [column, value] : *(set->Columns.begin() + styleIndex)) {
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = QString::number(value);
        }
    }
    // Callouts and text boxes tell their figure family apart by the text type.
    if (type == shCallout || type == shText) {
        while (cells.size() <= colTextType)
            cells.append(QString());
        cells[colTextType] = type == shCallout ? QStringLiteral("1") : QStringLiteral("0");
    }
    return cells;
}

void FillDefaultPropertyTable(TDataTable& table)
{
    table.Clear();
    for (int type = 0; type < kTypeCount; ++type)
        table.AddItem(DefaultPropertyCells(TShapeType(type)));
}

void FillDefaultStyleTable(TDataTable& table)
{
    table.Clear();
    for (const TShapeKind& kind : ShapeKinds())
        for (int i = 0; i < kind.StyleCount; ++i)
            table.AddItem(DefaultStyleCells(kind.Type, i));
}
