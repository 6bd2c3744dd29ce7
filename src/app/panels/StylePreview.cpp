/*
 * Builds a thumbnail object from a full row of cells: the kind, the tool's property cells, the
 * style's non-empty columns and the style id. The object reads that row and is then dragged out
 * over a frame of the target bitmap.
 */
#include "app/panels/StylePreview.h"

#include "datatable/DataTable.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ShapeKinds.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/ImgShape.h"

namespace {

QStringList StyleCellsOf(TShapeType type, const TDataTable* styles, int styleIndex)
{
    // Without a table, or without a row for this kind and style index, the built-in style's cells
    // are used instead.
    const TRow* row = styles ? styles->GetRow(1, int(type), 2, styleIndex) : nullptr;
    if (!row) return DefaultStyleCells(type, styleIndex);
    QStringList cells;
    for (int c = 0; c < row->ItemCount(); ++c)
        cells.append(row->Text(c));
    return cells;
}

} // namespace

std::unique_ptr<TImgShape> MakePreviewShape(TShapeType type, const QStringList& toolCells,
                                            const TDataTable* styles, int styleIndex,
                                            TBitmap32& target, const TRect& frame)
{
    std::unique_ptr<TImgShape> shape = CreateShapeOfKind(int(type), nullptr, 0);
    if (!shape) return nullptr;
    shape->SetBitmap32(&target);
    shape->SetThumbnail(true);
    // Three leading cells put tool cell k into column k + 3, with the kind number in column 1.
    QStringList cells{QString(), QString::number(int(type)), QString()};
    cells += toolCells;
    const QStringList styleCells = StyleCellsOf(type, styles, styleIndex);
    for (int c = kFirstStyleColumn; c < int(styleCells.size()); ++c) {
        while (cells.size() <= c)
            cells.append(QString());
        // Empty style cells leave the tool's value in place.
        if (!styleCells[c].isEmpty()) cells[c] = styleCells[c];
    }
    const int styleColumn = ToolPropertyCells::cellStyleId + kPropertyColumnOffset;
    while (cells.size() <= styleColumn)
        cells.append(QString());
    cells[styleColumn] = QString::number(styleIndex);
    TRow row;
    for (const QString& cell : cells)
        row.AddItem(cell);
    shape->ReadFromRow(row);
    // A thumbnail shows the look, not the tool's exact size or turn.
    shape->SetAngle(0);
    shape->SetOutWidth(std::min(shape->OutWidth(), 4));
    shape->SetKindProperty(QStringLiteral("FontSize"), 14);
    shape->SetKindPropertyStr(QStringLiteral("Text"), QStringLiteral("Aa"));
    shape->SetCreating(true);
    // The drag ends one pixel inside the frame's right and bottom edges.
    shape->DragCreate(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1, frame, false);
    shape->InitPoints(true);
    shape->CalcPoints(true);
    shape->SetCreating(false);
    return shape;
}

// With the strip's 53 by 62 bitmap, a line or arrow spans (8, 12) to (45, 50), and any other kind
// spans (8, 10) to (45, 52).
TRect PreviewFrame(TShapeType type, int width, int height)
{
    // Lines run corner to corner; boxes keep a margin for their outline and tails.
    if (type == shArrow || type == shLine) return {8, 12, width - 8, height - 12};
    return {8, 10, width - 8, height - 10};
}
