// Moving objects (with snapping to guides), sizing, alignment, drawing order and flipping.
#include "engine/ImageDraw.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <algorithm>

namespace {

// The snap of one axis: the offset that puts the moved frame's far edge, near edge or
// middle on the first guide within reach, or 0.
int SnapOffset(const TRow& guides, int start, int size, int moved)
{
    // The window is half the frame's size, capped at 15. For a 20-pixel frame the edges snap
    // within 9 pixels, and the middle only within 5 because it uses reach - 4. A frame under 10
    // pixels never snaps its middle, since abs() < reach - 4 cannot then hold.
    const int reach = std::min(size / 2, 15);
    const int nearEdge = start + moved;
    const int farEdge = nearEdge + size;
    const int middle = nearEdge + size / 2;
    // Guides are tried in row order and the first one in reach wins. For each guide the far edge
    // is tested before the near edge and the middle.
    for (int i = 0; i < guides.ItemCount(); ++i) {
        const int g = CellInt(guides, i);
        if (std::abs(g - farEdge) < reach) return g - farEdge;
        if (std::abs(g - nearEdge) < reach) return g - nearEdge;
        if (std::abs(g - middle) < reach - 4) return g - middle;
    }
    return 0;
}

} // namespace

// SnapToGuides measures from each shape's StartRect plus the pointer offset, so the start is reset
// here for every selected shape before a drag begins.
void TImageDraw::MovePrepare()
{
    for (TImgShape* shape : SelectedShapes(false))
        shape->ResetStart();
}

// Horizontal guides adjust Y and vertical guides adjust X, by changing X2/Y2 in place. Example:
// start.Top 100, Height 40, Y1 10, Y2 25 gives moved 15, near 115, far 155 and reach 15. A guide
// at 150 is 5 from the far edge, so Y2 becomes 20 and the bottom lands on 150.
void TImageDraw::SnapToGuides(const TImgShape& shape, int X1, int Y1, int& X2, int& Y2) const
{
    const TRect& start = shape.StartRect();
    Y2 += SnapOffset(*FGuidesRuler->HorzGuides(), start.Top, start.Height(), Y2 - Y1);
    X2 += SnapOffset(*FGuidesRuler->VertGuides(), start.Left, start.Width(), X2 - X1);
}

// Only the current shape moves, and only while it is selected. Snapping rewrites X2/Y2 before the
// move, and the old and new bounds are both redrawn.
void TImageDraw::MoveShape(const TPointerState& pointer, int X1, int Y1, int X2, int Y2)
{
    FPointer = pointer;
    TImgShape* shape = FCurrentShape;
    if (!shape || !shape->Selected()) return;
    SnapToGuides(*shape, X1, Y1, X2, Y2);
    if (shape->ShapeType() == shSelection) LiftSelection(static_cast<TImgSelection&>(*shape));
    const TRect before = shape->DrawBounds();
    shape->MoveShape(X1, Y1, X2, Y2);
    MarkShapeGeometryChanged(*shape);
    RedrawShapeMove(before, shape->DrawBounds());
    SetChanged(true);
    if (OnShapeModified) OnShapeModified(this);
}

// There is no snapping here. The area gathers each shape's bounds before and after its move, so
// one DrawArea repaints both the old and the new places.
void TImageDraw::MoveShapes(const TPointerState& pointer, int X1, int Y1, int X2, int Y2)
{
    FPointer = pointer;
    TRect area;
    for (TImgShape* shape : SelectedShapes(false)) {
        area = UnionRects(area, shape->DrawBounds());
        shape->MoveShape(X1, Y1, X2, Y2);
        MarkShapeGeometryChanged(*shape);
        area = UnionRects(area, shape->DrawBounds());
    }
    FModified = true;
    DrawArea(area);
    SetChanged(true);
}

// Shifts the selected shapes but neither redraws nor marks the document changed.
void TImageDraw::MoveShapesOver(int DX, int DY)
{
    for (TImgShape* shape : SelectedShapes(false)) {
        shape->MoveShapeOver(DX, DY);
        MarkShapeGeometryChanged(*shape);
    }
}

void TImageDraw::MoveShapeByArrowKey(int Key)
{
    static constexpr int kLeft = 37;
    // Accepts only 37..40: 37 and 39 give dx -1/+1, and 38 and 40 give dy -1/+1. For example, Key
    // 38 gives dx 0, dy -1.
    if (Key < kLeft || Key > kLeft + 3) return;
    const int dx = Key == 37 ? -1 : Key == 39 ? 1 : 0;
    const int dy = Key == 38 ? -1 : Key == 40 ? 1 : 0;
    TRect area;
    for (TImgShape* shape : SelectedShapes(false)) {
        if (shape->ShapeType() == shSelection) {
            auto& selection = static_cast<TImgSelection&>(*shape);
            selection.SetCopiedOnMoving(false);
            LiftSelection(selection);
        }
        area = UnionRects(area, shape->DrawBounds());
        shape->OffsetShape(dx, dy);
        shape->MoveShapeOver(dx, dy);
        MarkShapeGeometryChanged(*shape);
        area = UnionRects(area, shape->DrawBounds());
        SetChanged(true);
    }
    DrawArea(area);
    if (OnShapeModified) OnShapeModified(this);
}

// Sizes below 1 and the current size are ignored. The top-left corner stays put, so SRect
// (10,20,60,50) with W 30, H 10 becomes (10,20,40,30).
void TImageDraw::ShapeSetSize(int W, int H)
{
    TImgShape* shape = FCurrentShape;
    if (!shape || W < 1 || H < 1) return;
    if (shape->Width() == W && shape->Height() == H) return;
    const TRect before = shape->DrawBounds();
    const TRect r = shape->SRect();
    shape->SetSRect(TRect{r.Left, r.Top, r.Left + W, r.Top + H});
    shape->CalcPoints(true);
    MarkShapeGeometryChanged(*shape);
    RedrawShapeMove(before, shape->DrawBounds());
    SetChanged(true);
    if (OnShapeModified) OnShapeModified(this);
}

// Shifts every object, selected or not, together with all guides: horizontal guides by dy,
// vertical guides by dx. A zero offset does nothing.
void TImageDraw::ResetShapeLocation(int dx, int dy)
{
    if (dx == 0 && dy == 0) return;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        if (TImgShape* shape = ShapeOfRow(FDT->Items(i))) {
            shape->OffsetShape(dx, dy);
            MarkShapeGeometryChanged(*shape);
        }
    }
    for (int i = 0; i < FGuidesRuler->HorzGuides()->ItemCount(); ++i)
        SetCellInt(*FGuidesRuler->HorzGuides(), i, CellInt(*FGuidesRuler->HorzGuides(), i) + dy);
    for (int i = 0; i < FGuidesRuler->VertGuides()->ItemCount(); ++i)
        SetCellInt(*FGuidesRuler->VertGuides(), i, CellInt(*FGuidesRuler->VertGuides(), i) + dx);
    SetChanged(true);
}

// Mode 0 aligns left, 1 horizontal centre, 2 right, 3 top, 4 vertical centre and 5 bottom. Centres
// use integer halving: ref Left 0, Width 101 gives 50, and a shape at Left 10, Width 20 gives 20,
// so dx is 30.
void TImageDraw::AlignShape(int Mode)
{
    const std::vector<TImgShape*> shapes = SelectedShapes();
    if (shapes.empty() || Mode < 0 || Mode > 5) return;
    // One object aligns to the picture, several to the frame around them all.
    TRect ref{0, 0, Width(), Height()};
    if (shapes.size() > 1) {
        ref = TRect{};
        for (const TImgShape* shape : shapes)
            ref = UnionRects(ref, shape->SRect());
    }
    for (TImgShape* shape : shapes) {
        const TRect r = shape->SRect();
        int dx = 0;
        int dy = 0;
        switch (Mode) {
        case 0:
            dx = ref.Left - r.Left;
            break;
        case 1:
            dx = (ref.Left + ref.Width() / 2) - (r.Left + r.Width() / 2);
            break;
        case 2:
            dx = ref.Right - r.Right;
            break;
        case 3:
            dy = ref.Top - r.Top;
            break;
        case 4:
            dy = (ref.Top + ref.Height() / 2) - (r.Top + r.Height() / 2);
            break;
        default:
            dy = ref.Bottom - r.Bottom;
            break;
        }
        shape->OffsetShape(dx, dy);
        MarkShapeGeometryChanged(*shape);
    }
    SetChanged(true);
    Draw();
}

// Moves each listed row to position k in ascending k, so earlier positions stay settled. When the
// list holds every row, the table ends in exactly that order. A row not found is skipped.
void TImageDraw::ReorderRows(const std::vector<TRow*>& order)
{
    for (int k = 0; k < int(order.size()); ++k) {
        const int at = FDT->IndexOf(order[std::size_t(k)]);
        if (at != k && at >= 0) FDT->MoveItem(at, k);
    }
}

namespace {

// Crop frames and selections take no part in the drawing order: they stay last.
bool RowSelected(const TRow* row)
{
    // A row without a shape counts as unselected.
    const TImgShape* shape = TImageDraw::ShapeOfRow(row);
    return shape && shape->Selected();
}

bool RowLocked(const TRow* row)
{
    const TImgShape* shape = TImageDraw::ShapeOfRow(row);
    return shape && shape->Fixed();
}

} // namespace

// A stable split into unselected, selected and special rows, where each group keeps its own order.
// Selected rows end up just below the special ones.
void TImageDraw::BringToFront()
{
    if (ShapeEditableCount() < 2) return;
    std::vector<TRow*> rest, selected, special;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        (IsSpecial(ShapeOfRow(row)) ? special : RowSelected(row) ? selected : rest).push_back(row);
    }
    rest.insert(rest.end(), selected.begin(), selected.end());
    rest.insert(rest.end(), special.begin(), special.end());
    ReorderRows(rest);
    SetChanged(true);
    Draw();
}

// The same split as BringToFront, but selected rows go first, then the rest, then the special
// rows.
void TImageDraw::SendToBack()
{
    if (ShapeEditableCount() < 2) return;
    std::vector<TRow*> rest, selected, special;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        (IsSpecial(ShapeOfRow(row)) ? special : RowSelected(row) ? selected : rest).push_back(row);
    }
    selected.insert(selected.end(), rest.begin(), rest.end());
    selected.insert(selected.end(), special.begin(), special.end());
    ReorderRows(selected);
    SetChanged(true);
    Draw();
}

void TImageDraw::BringForward()
{
    if (ShapeEditableCount() < 2) return;
    std::vector<TRow*> rows, special;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        (IsSpecial(ShapeOfRow(row)) ? special : rows).push_back(row);
    }
    // The run at the top that is locked or selected has nowhere to go.
    int top = int(rows.size()) - 1;
    // Skips the run of locked or selected rows at the top. The row at top is then unselected and
    // unlocked, so only rows below it move.
    while (top >= 0 && (RowLocked(rows[std::size_t(top)]) || RowSelected(rows[std::size_t(top)])))
        --top;
    // Scanning downward lets a block of adjacent selected rows rise together: [A*, B*, C] gives
    // [A*, C, B*] and then [C, A*, B*].
    for (int i = top - 1; i >= 0; --i)
        if (RowSelected(rows[std::size_t(i)]))
            std::swap(rows[std::size_t(i)], rows[std::size_t(i + 1)]);
    rows.insert(rows.end(), special.begin(), special.end());
    ReorderRows(rows);
    SetChanged(true);
    Draw();
}

void TImageDraw::SendBackward()
{
    if (ShapeEditableCount() < 2) return;
    std::vector<TRow*> rows, special;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        (IsSpecial(ShapeOfRow(row)) ? special : rows).push_back(row);
    }
    int bottom = 0;
    while (bottom < int(rows.size()) &&
           (RowLocked(rows[std::size_t(bottom)]) || RowSelected(rows[std::size_t(bottom)])))
        ++bottom;
    // Mirrors BringForward by scanning upward: [A, B*, C*] gives [B*, A, C*] and then [B*, C*, A].
    for (int i = bottom + 1; i < int(rows.size()); ++i)
        if (RowSelected(rows[std::size_t(i)]))
            std::swap(rows[std::size_t(i)], rows[std::size_t(i - 1)]);
    rows.insert(rows.end(), special.begin(), special.end());
    ReorderRows(rows);
    SetChanged(true);
    Draw();
}

void TImageDraw::FlipShape(int Mode)
{
    TImgShape* shape = FCurrentShape;
    // Mode 0 passes false and any other value passes true. When FlipPicture returns false nothing
    // is marked or redrawn.
    if (!shape || !shape->FlipPicture(Mode != 0)) return;
    shape->SetDataChanged(true);
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    DrawArea(shape->DrawBounds());
}
