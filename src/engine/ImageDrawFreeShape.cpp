// Editing commands of the current free shape, on behalf of the window's free shape panel.
#include "engine/ImageDraw.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/RowCells.h"

#include "datatable/Row.h"

namespace {

TImgFreeShape* FreeShapeOf(TImgShape* shape) { return dynamic_cast<TImgFreeShape*>(shape); }

} // namespace

bool TImageDraw::FreeShapeDeleteNode()
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    if (!shape || shape->SelectPointCount() == 0) return false;
    const TRect before = shape->DrawBounds();
    shape->DeleteSelectPoints();
    if (shape->BezierCount() == 0) {
        // No segment left: the shape itself goes.
        TRow ids;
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
    if (!shape || !shape->SetCommonTangent(Value)) return false;
    SetChanged(true);
    return true;
}

bool TImageDraw::FreeShapeHideTangent()
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    if (!shape) return false;
    const TRect before = shape->DrawBounds();
    if (!shape->HideTangent()) return false;
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    RedrawShapeMove(before, shape->DrawBounds());
    return true;
}

bool TImageDraw::FreeShapeSetControlMode(int Mode)
{
    TImgFreeShape* shape = FreeShapeOf(FCurrentShape);
    // Skewing is not offered yet: its handles would resize the frame instead.
    if (!shape || (Mode != cmResizeRotate && Mode != cmPointDrag)) return false;
    if (shape->ControlMode() == Mode) return false;
    const TRect before = shape->DrawBounds();
    // Node editing and skewing work on an unturned shape.
    if (shape->ControlMode() == cmResizeRotate) shape->RotateToCurrent();
    shape->SetControlMode(Mode);
    shape->SetPointAdding(false);
    shape->CalcRect();
    shape->CalcPointsRatio();
    MarkShapeGeometryChanged(*shape);
    SetChanged(true);
    RedrawShapeMove(before, shape->DrawBounds());
    return true;
}
