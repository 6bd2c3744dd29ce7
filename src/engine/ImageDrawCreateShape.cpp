// Creating objects: interactively (CreateShape, DrawShape, CreateShapeOver), from the text
// of an object row (CreateShapeAuto), and the rows and ids they take.
#include "engine/DefaultShapeTables.h"
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/ShapeKinds.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace DocumentCells;

namespace {

constexpr int colStyleId = 24;

// Style rows are keyed by kind (column 1) and style index (column 2).
const TRow* FindStyleRow(const TDataTable* styles, TShapeType type, int styleIndex)
{
    if (!styles) return nullptr;
    for (int i = 0; i < styles->ItemCount(); ++i) {
        const TRow* row = styles->Items(i);
        if (CellInt(*row, 1, -1) == int(type) && CellInt(*row, 2, -1) == styleIndex) return row;
    }
    return nullptr;
}

void PutCell(QStringList& cells, int column, const QString& text)
{
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

} // namespace

QStringList TImageDraw::NewShapeCells(TShapeType type) const
{
    QStringList cells{QString(), QString::number(int(type)), QString()};
    // The tool's defaults: cell k is column k + 3. A missing or short row is completed from
    // the built-in defaults, so a new object never lacks a colour or a width.
    const QStringList defaults = DefaultPropertyCells(type);
    const TRow* tool =
        FPropDT && int(type) < FPropDT->ItemCount() ? FPropDT->Items(int(type)) : nullptr;
    for (int k = 0; k < int(defaults.size()); ++k) {
        const bool own = tool && k < tool->ItemCount();
        PutCell(cells, k + kPropertyColumnOffset, own ? tool->Text(k) : defaults[k]);
    }
    if (tool)
        for (int k = int(defaults.size()); k < tool->ItemCount(); ++k)
            PutCell(cells, k + kPropertyColumnOffset, tool->Text(k));

    const TShapeKind* kind = FindShapeKind(type);
    if (!kind || kind->StyleCount == 0) return cells;
    // The style's own columns, each at its column; an unknown style index takes style 0.
    const int styleIndex = cells.value(colStyleId).toInt();
    const TRow* style = FindStyleRow(FStyleDT, type, styleIndex);
    if (!style) style = FindStyleRow(FStyleDT, type, 0);
    QStringList styleCells;
    if (style) {
        for (int c = 0; c < style->ItemCount(); ++c)
            styleCells.append(style->Text(c));
    } else {
        styleCells = DefaultStyleCells(type, styleIndex);
    }
    for (int c = kFirstStyleColumn; c < int(styleCells.size()); ++c)
        if (!styleCells[c].isEmpty()) PutCell(cells, c, styleCells[c]);
    return cells;
}

int TImageDraw::TakeNextId()
{
    TRow& props = *FDT->PropertyRow();
    int id = std::max(CellInt(props, propNextId, 1), 1);
    // Ids are never reused: a damaged or older cell never hands out an id a row holds.
    for (int i = 0; i < FDT->ItemCount(); ++i)
        id = std::max(id, CellInt(*FDT->Items(i), colShapeId) + 1);
    SetCellInt(props, propNextId, id + 1);
    return id;
}

int TImageDraw::NewRowIndex() const
{
    const int count = FDT->ItemCount();
    if (count == 0) return 0;
    const TImgShape* last = ShapeOfRow(FDT->Items(count - 1));
    return IsSpecial(last) ? count - 1 : count;
}

bool TImageDraw::IsSpecial(const TImgShape* shape) const
{
    const TShapeKind* kind = shape ? FindShapeKind(shape->ShapeType()) : nullptr;
    return kind && kind->KeptLast;
}

TImgShape* TImageDraw::BuildShapeOfRow(TRow* row)
{
    DiscardShapeOfRow(row);
    std::unique_ptr<TImgShape> shape =
        CreateShapeOfKind(CellInt(*row, colShapeKind), this, CellInt(*row, colShapeId));
    if (!shape) return nullptr;
    shape->ReadFromRow(*row);
    shape->SetAntPattern(FBrushBitmap);
    if (FindShapeKind(shape->ShapeType())->FollowsPencilOptions) shape->SetFixed(!FPencilEditable);
    TImgShape* built = shape.release();
    row->SetData(built);
    return built;
}

void TImageDraw::MarkShapeGeometryChanged(TImgShape& shape)
{
    shape.SetChanged2(true);
    shape.SetModified2(true);
}

void TImageDraw::CreateShape(TShapeType AType)
{
    if (FShapeCreating) CreateShapeOver(true);
    const TShapeKind* kind = FindShapeKind(AType);
    if (!kind || !kind->DraggedOut) return;
    // A document has one crop frame or selection at a time, always its last row.
    if (kind->DarkensPicture) DeleteSelectionCropShape(true);
    QStringList cells = NewShapeCells(AType);
    cells[colShapeId] = QString::number(TakeNextId());
    const int index = NewRowIndex();
    TRow* row = FDT->AddItem(cells);
    if (FDT->IndexOf(row) != index) FDT->MoveItem(FDT->IndexOf(row), index);
    TImgShape* shape = BuildShapeOfRow(row);
    if (!shape) return;
    shape->SetCreating(true);
    if (kind->FollowsPencilOptions) {
        shape->SetFixed(!FPencilEditable);
        shape->SetKindProperty(QStringLiteral("Debounce"), FPencilDebounce);
    }
    if (kind->InitialisesPoints) shape->InitPoints(false);
    SetCurrentShape(shape);
    FShapeCreating = true;
    if (kind->DarkensPicture) Draw();
}

void TImageDraw::DrawShape(const TPointerState& pointer, int X1, int Y1, int X2, int Y2)
{
    FPointer = pointer;
    TImgShape* shape = FCurrentShape;
    if (!shape) return;
    const TRect before = shape->DrawBounds();
    if (FShapeCreating) {
        // A crop frame of fixed ratio takes its height from its width: downwards while the
        // pointer is below the start, upwards otherwise (level with it too).
        if (shape->ShapeType() == shCrop && FCropFixedRate > 0) {
            const int h = std::max(1, RoundHalfEven((std::abs(X2 - X1) + 1) / FCropFixedRate));
            Y2 = Y2 > Y1 ? Y1 + h - 1 : Y1 - h + 1;
        }
        shape->DragCreate(X1, Y1, X2, Y2, RectFromPoints(X1, Y1, X2, Y2), FPointer.Shift);
        shape->CalcPoints(true);
        MarkShapeGeometryChanged(*shape);
        RedrawShapeMove(before, shape->DrawBounds());
        return;
    }
    const int handle = shape->CurrentCtrIndex();
    if (handle < 0) return;
    if (handle == 0 && (shape->ControlMode() & cmResizeRotate)) {
        shape->RotateByHandle(X2, Y2);
    } else {
        // Not forced: points being dragged (a starburst's spike, a line's bend) keep the
        // shape the mouse gives them.
        shape->AdjustShape(X1, Y1, X2, Y2);
        shape->CalcPoints(false);
    }
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    RedrawShapeMove(before, shape->DrawBounds());
    if (OnShapeModified) OnShapeModified(this);
}

void TImageDraw::CreateShapeOver(bool bInvalid)
{
    TImgShape* shape = FCurrentShape;
    if (!FShapeCreating || !shape) {
        FShapeCreating = false;
        return;
    }
    FShapeCreating = false;
    const TShapeType type = shape->ShapeType();
    static const TShapeKind unlisted{};
    const TShapeKind* listed = FindShapeKind(type);
    const TShapeKind& kind = listed ? *listed : unlisted;
    const TRect bounds = shape->DrawBounds();
    if (bInvalid) {
        DeleteRowAt(RowIndexOfId(shape->Id()));
        FModified = false;
        if (kind.JoinsOpenEnds) FreeShapeClearAppendState();
        if (kind.CombinesWithPrevious)
            if (TImgShape* other = LastSpecialShape(type)) SetCurrentShape(other);
        if (kind.DarkensPicture)
            Draw();
        else
            DrawArea(bounds);
        return;
    }
    if (kind.CombinesWithPrevious && !FinishSelectionStroke(*shape)) return;
    shape->SetCreating(false);
    if (!listed || kind.SelectedWhenDrawn) {
        for (TImgShape* other : SelectedShapes())
            if (other != shape) other->UnSelect();
        shape->Select();
    }
    shape->DrawingEnded();
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    // A free shape drawn from the open end of another one becomes part of it.
    auto* joining = kind.JoinsOpenEnds ? dynamic_cast<TImgFreeShape*>(shape) : nullptr;
    if (joining && FreeShapeAppendTarget()) {
        RedrawShapeMove(bounds, shape->DrawBounds());
        AppendNewFreeShape(*joining);
        ShapeSelectStateChanged(true);
        return;
    }
    ShapeSelectStateChanged(true);
    RedrawShapeMove(bounds, shape->DrawBounds());
}

void TImageDraw::AdjustShapeOver()
{
    TImgShape* shape = FCurrentShape;
    if (!shape) return;
    shape->AdjustingEnded();
    MarkShapeGeometryChanged(*shape);
}

TImgShape* TImageDraw::CreateShapeAuto(const QString& S, const TBitmap32* ABitmap, int OffsetX,
                                       int OffsetY)
{
    const int index = NewRowIndex();
    TRow* row = FDT->AddItem(S);
    if (FDT->IndexOf(row) != index) FDT->MoveItem(FDT->IndexOf(row), index);
    SetCellInt(*row, colShapeId, TakeNextId());
    TImgShape* shape = BuildShapeOfRow(row);
    // Nothing is added that this build cannot show.
    if (!shape) {
        FDT->RemoveItemByIndex(FDT->IndexOf(row));
        return nullptr;
    }
    if (ABitmap) shape->SetOwnPicture(*ABitmap);
    if (OffsetX != 0 || OffsetY != 0) shape->OffsetShape(OffsetX, OffsetY);
    ClampNewShapeIntoPicture(*shape);
    MarkShapeGeometryChanged(*shape);
    if (!shape->Fixed()) shape->Select();
    return shape;
}

void TImageDraw::ClampNewShapeIntoPicture(TImgShape& shape)
{
    // An object that would start beyond the right or bottom edge is brought back so that
    // 20 pixels of it show.
    constexpr int kInside = 20;
    const TRect r = shape.SRect();
    const int dx = r.Left >= Width() ? Width() - kInside - r.Left : 0;
    const int dy = r.Top >= Height() ? Height() - kInside - r.Top : 0;
    if (dx != 0 || dy != 0) shape.OffsetShape(dx, dy);
}
