// Editing commands of the current free shape, on behalf of the window's free shape panel,
// and joining a new free shape to the open end of another.
#include "engine/ImageDraw.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/RowCells.h"

#include "datatable/Row.h"

namespace {

// Returns null both for a null pointer and for any shape that is not a free shape, so each command
// below answers false when the current shape is not a free shape.
TImgFreeShape* FreeShapeOf(TImgShape* shape) { return dynamic_cast<TImgFreeShape*>(shape); }

} // namespace

bool TImageDraw::FreeShapeDeleteNode()
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    // With no selected nodes there is nothing to delete, and nothing is marked changed.
    if (!shape || shape->SelectPointCount() == 0) return false;
    // The bounds are taken before the edit so that RedrawShapeMove repaints both the old extent
    // and the new one.
    const TRect before = shape->DrawBounds();
    shape->DeleteSelectPoints();
    if (shape->BezierCount() == 0) {
        // No segment left: the shape itself goes.
        TRow ids;
        // The id goes into cell 0 of a one-row list, the form DeleteShapes takes, and its result
        // becomes this command's result.
        SetCellInt(ids, 0, shape->Id());
        return DeleteShapes(&ids);
    }
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    RedrawShapeMove(before, shape->DrawBounds());
    return true;
}

bool TImageDraw::FreeShapeSetCommonTangent(bool Value)
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    // A false answer from the shape means nothing changed, so nothing is marked changed; only the
    // controls are refreshed, not the picture.
    if (!shape || !shape->SetCommonTangent(Value)) return false;
    SetChanged(true);
    // The selected nodes show whether they are smooth.
    ControlsChanged();
    return true;
}

bool TImageDraw::FreeShapeHideTangent()
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    if (!shape) return false;
    const TRect before = shape->DrawBounds();
    // The bounds are read before HideTangent runs, because hiding the tangents can shrink the
    // drawn area that must be repainted.
    if (!shape->HideTangent()) return false;
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    RedrawShapeMove(before, shape->DrawBounds());
    return true;
}

bool TImageDraw::FreeShapeSetControlMode(int Mode)
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    // Only these three modes are accepted; any other value, or the mode already in force, leaves
    // the shape untouched and returns false.
    if (!shape || (Mode != cmResizeRotate && Mode != cmPointDrag && Mode != cmSkew)) return false;
    if (shape->ControlMode() == Mode) return false;
    const TRect before = shape->DrawBounds();
    // Node editing and skewing work on an unturned shape.
    if (shape->ControlMode() == cmResizeRotate) shape->RotateToCurrent();
    shape->SetControlMode(Mode);
    // A mode switch ends any pending node adding, and the frame and point ratios are then
    // recomputed for the new mode.
    shape->SetPointAdding(false);
    shape->CalcRect();
    shape->CalcPointsRatio();
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    RedrawShapeMove(before, shape->DrawBounds());
    // Nodes, the frame's handles or the skew arrows.
    ControlsChanged();
    return true;
}

bool TImageDraw::FreeShapeAddNode(int X, int Y)
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    // A node is added only while point adding is on and the pointer lies on the path.
    if (!shape || !shape->PointAdding() || !shape->PtInPath(X, Y)) return false;
    const TRect before = shape->DrawBounds();
    shape->AddNodePoint();
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    RedrawShapeMove(before, shape->DrawBounds());
    return true;
}

bool TImageDraw::FreeShapeCheckAppendState(const TPointerState& pointer, bool& bAppending)
{
    // Stores the pointer, then updates the append flags of at most one shape: the first open,
    // visible, unfixed free shape with segments whose flags differ from what the pointer now
    // touches. bAppending is set only when true is returned.
    FPointer = pointer;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        auto* shape = FreeShapeOf(ShapeOfRow(FDT->Items(i)));
        if (!shape || shape->Fixed() || shape->Hided() || shape->Closed() ||
            shape->BezierCount() == 0 || shape == (FShapeCreating ? FCurrentShape : nullptr))
            continue;
        const bool onFirst = shape->PtInFirstPoint(pointer.Point);
        // onLast is forced false when onFirst holds, so if both ends lie under the pointer the
        // shape appends from its start.
        const bool onLast = !onFirst && shape->PtInLastPoint(pointer.Point);
        // Flags that already match are skipped, so moving over the same end again does nothing and
        // returns false.
        if (onFirst == shape->AppendFromStartPoint() && onLast == shape->AppendFromEndPoint())
            continue;
        shape->SetAppendFromStartPoint(onFirst);
        shape->SetAppendFromEndPoint(onLast);
        bAppending = onFirst || onLast;
        ControlsChanged();
        return true;
    }
    return false;
}

void TImageDraw::FreeShapeClearAppendState()
{
    bool cleared = false;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        auto* shape = FreeShapeOf(ShapeOfRow(FDT->Items(i)));
        if (!shape || (!shape->AppendFromStartPoint() && !shape->AppendFromEndPoint())) continue;
        shape->SetAppendFromStartPoint(false);
        shape->SetAppendFromEndPoint(false);
        cleared = true;
    }
    // Controls are refreshed only if some shape actually had a flag set.
    if (cleared) ControlsChanged();
}

TImgFreeShape* TImageDraw::FreeShapeAppendTarget() const
{
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        auto* shape = FreeShapeOf(ShapeOfRow(FDT->Items(i)));
        // The first shape in table order with either flag wins.
        if (shape && (shape->AppendFromStartPoint() || shape->AppendFromEndPoint())) return shape;
    }
    return nullptr;
}

void TImageDraw::AppendNewFreeShape(TImgFreeShape& shape)
{
    TImgFreeShape* target = FreeShapeAppendTarget();
    // Nothing happens without a target, or when the new shape is itself the target.
    if (!target || target == &shape) return;
    // The union is taken before appending, because the new shape is deleted afterwards and its old
    // area must still be repainted.
    const TRect before = UnionRects(target->DrawBounds(), shape.DrawBounds());
    target->AppendShape(shape);
    MarkShapeGeometryChanged(*target);
    // The new shape lives on only as the target's segments.
    TRow ids;
    SetCellInt(ids, 0, shape.Id());
    DeleteShapes(&ids);
    // Afterwards the selection holds only the target, which becomes the current shape.
    for (TImgShape* other : SelectedShapes())
        if (other != target) other->UnSelect();
    target->Select();
    SetCurrentShape(target);
    RedrawShapeMove(before, target->DrawBounds());
}
