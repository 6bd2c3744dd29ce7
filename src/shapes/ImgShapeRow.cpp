// The object row: the columns every object reads and writes.
#include "shapes/ImgShape.h"
#include "shapes/RowCells.h"
#include "shapes/ShapeColumns.h"

#include "datatable/Row.h"

#include <algorithm>
#include <cmath>

using namespace ShapeColumns;

namespace {

// Rows come from files: coordinates and widths are kept in a range where sizes, centres and
// screen positions cannot overflow, and a pen never grows beyond any picture.
constexpr int kMaxCoordinate = 1 << 24;
constexpr int kMaxOutWidth = 4096;

int CoordinateCell(const TRow& row, int column)
{
    return std::clamp(CellInt(row, column), -kMaxCoordinate, kMaxCoordinate);
}

} // namespace

void TImgShape::ReadFromRow(const TRow& row)
{
    FLoading = true;
    FStyleId = CellInt(row, colStyleId);
    FFixed = CellBool(row, colFixed);
    FHided = CellBool(row, colHided);
    FColor = TColor(CellInt(row, colColor));
    FFillColor = TColor(CellInt(row, colFillColor));
    FOpacity = CellInt(row, colOpacity);
    FShadow = CellInt(row, colShadow);
    FOutWidth = std::clamp(CellInt(row, colOutWidth), 0, kMaxOutWidth);
    FAngle = float(CellFloat(row, colAngle));
    FIsOutline = CellBool(row, colIsOutline);
    FIsFill = CellBool(row, colIsFill);
    FPenStyle = CellInt(row, colPenStyle);
    FRect = TRect{CoordinateCell(row, colLeft), CoordinateCell(row, colTop),
                  CoordinateCell(row, colRight), CoordinateCell(row, colBottom)};
    ReadKindColumns(row);
    if (FShapeType == shCrop || FShapeType == shSelection) Select();
    FChanged2 = true;
    FModified2 = true;
    FCreating = false;
    FLoading = false;
}

void TImgShape::WriteToRow(TRow& row) const
{
    SetCellInt(row, colId, FId);
    // Only the low 7 bits carry the kind; keep whatever the higher bits hold.
    const int kind = (CellInt(row, colKind) & ~0x7F) | (int(FShapeType) & 0x7F);
    SetCellInt(row, colKind, kind);
    SetCellBool(row, colFixed, FFixed);
    SetCellBool(row, colHided, FHided);
    SetCellInt(row, colLeft, FRect.Left);
    SetCellInt(row, colTop, FRect.Top);
    SetCellInt(row, colRight, FRect.Right);
    SetCellInt(row, colBottom, FRect.Bottom);
    SetCellInt(row, colColor, int(FColor));
    SetCellInt(row, colFillColor, int(FFillColor));
    SetCellInt(row, colOpacity, FOpacity);
    SetCellInt(row, colShadow, FShadow);
    SetCellInt(row, colOutWidth, FOutWidth);
    SetCellFloat(row, colAngle, FAngle, 3);
    SetCellBool(row, colIsOutline, FIsOutline);
    SetCellBool(row, colIsFill, FIsFill);
    SetCellInt(row, colPenStyle, FPenStyle);
    SetCellInt(row, colStyleId, FStyleId);
    WriteKindColumns(row);
}

void TImgShape::ReadKindColumns(const TRow&) {}

void TImgShape::WriteKindColumns(TRow&) const {}
