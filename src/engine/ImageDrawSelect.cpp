// The object selection: hit testing, clicking and selecting by mode, the selection report,
// cursors, counts and looking objects up.
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/RowCells.h"

using namespace DocumentCells;

namespace {

// Objects the pointer can reach: shown and not locked.
bool Reachable(const TImgShape* shape) { return shape && !shape->Fixed() && !shape->Hided(); }

} // namespace

// Returns null when no row has this id or the row has no object.
TImgShape* TImageDraw::ShapeById(int id) const
{
    const int index = RowIndexOfId(id);
    return index >= 0 ? ShapeOfRow(FDT->Items(index)) : nullptr;
}

// Linear search from the bottom row, returning the first match or -1.
int TImageDraw::RowIndexOfId(int id) const
{
    for (int i = 0; i < FDT->ItemCount(); ++i)
        if (CellInt(*FDT->Items(i), colShapeId, -1) == id) return i;
    return -1;
}

// Only the top row is checked. A crop or selection counts as present only while it is the last
// row.
TImgShape* TImageDraw::LastSpecialShape(TShapeType type) const
{
    if (FDT->ItemCount() == 0) return nullptr;
    TImgShape* last = ShapeOfRow(FDT->Items(FDT->ItemCount() - 1));
    return last && last->ShapeType() == type ? last : nullptr;
}

// Objects come in row order, bottom to top. With skipSpecial, crop and selection objects are left
// out.
std::vector<TImgShape*> TImageDraw::SelectedShapes(bool skipSpecial) const
{
    std::vector<TImgShape*> shapes;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape || !shape->Selected()) continue;
        if (skipSpecial && IsSpecial(shape)) continue;
        shapes.push_back(shape);
    }
    return shapes;
}

// Returns true with the hit object as the current shape. Otherwise it returns false with no
// current shape, since that was cleared first.
bool TImageDraw::LocateShape(const TPointerState& pointer, int XA, int YA, int X, int Y)
{
    FPointer = pointer;
    SetCurrentShape(nullptr);
    // Handles first (they may lie outside the body), then bodies, from the top down.
    for (int i = FDT->ItemCount() - 1; i >= 0; --i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (Reachable(shape) && shape->PtInControl(XA, YA)) {
            SetCurrentShape(shape);
            return true;
        }
    }
    for (int i = FDT->ItemCount() - 1; i >= 0; --i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (Reachable(shape) && shape->PtInShape(X, Y)) {
            SetCurrentShape(shape);
            return true;
        }
    }
    return false;
}

// selOne leaves only this object selected, selOneInvert toggles it, and selMulti adds it. An
// unknown id changes nothing, but the report and controls still update.
void TImageDraw::ClickShape(TSelectMode SelectMode, int ShapeId)
{
    TImgShape* shape = ShapeById(ShapeId);
    if (shape) {
        switch (SelectMode) {
        case selOne:
            for (TImgShape* other : SelectedShapes())
                if (other != shape) other->UnSelect();
            shape->Click();
            shape->Select();
            break;
        case selOneInvert:
            // Crop and selection objects are never unselected by the toggle. Clicking them again
            // re-clicks and reselects them.
            if (shape->Selected() && !IsSpecial(shape)) {
                shape->UnSelect();
                if (shape == FCurrentShape) SetCurrentShape(nullptr);
            } else {
                shape->Click();
                shape->Select();
            }
            break;
        case selMulti:
            shape->Click();
            shape->Select();
            break;
        default:
            break;
        }
    }
    ShapeSelectStateChanged(true);
    ControlsChanged();
}

void TImageDraw::SelectShape(TSelectMode SelectMode, int ShapeId)
{
    const TImgShape* given = ShapeById(ShapeId);
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        // Crop and selection objects are skipped in every mode, so none of these modes selects or
        // clears them.
        if (!shape || IsSpecial(shape)) continue;
        switch (SelectMode) {
        case selNone:
            shape->UnSelect();
            break;
        case selAll:
            if (!shape->Fixed()) shape->Select();
            break;
        case selInvert:
            // Every other unlocked object.
            if (shape->Fixed()) break;
            if (shape->Selected())
                shape->UnSelect();
            else
                shape->Select();
            break;
        case selSame:
            // With an unknown id, selSame changes nothing.
            if (!given || shape->Fixed()) break;
            if (shape->ShapeType() == given->ShapeType())
                shape->Select();
            else
                shape->UnSelect();
            break;
        default:
            break;
        }
    }
    // The current shape is dropped if the chosen mode unselected it.
    if (FCurrentShape && !FCurrentShape->Selected()) SetCurrentShape(nullptr);
    ShapeSelectStateChanged(true);
    ControlsChanged();
}

// Does nothing unless a report is due, and clears the flag so each flag yields one report. With
// exactly one object selected, the topmost selected object becomes the current shape.
void TImageDraw::ShapeSelectStateChanged(bool IsSetAsCurrentShape)
{
    if (!FSelectionReportDue) return;
    FSelectionReportDue = false;
    if (ObjectSelectedCount() == 1 && IsSetAsCurrentShape) {
        for (int i = FDT->ItemCount() - 1; i >= 0; --i) {
            TImgShape* shape = ShapeOfRow(FDT->Items(i));
            if (shape && shape->Selected()) {
                SetCurrentShape(shape);
                break;
            }
        }
    }
    // No event is sent when the only selected object is the pixel selection.
    const bool onlySelection =
        ObjectSelectedCount() == 1 && FCurrentShape && FCurrentShape->ShapeType() == shSelection;
    if (!onlySelection && OnShapeSelected) OnShapeSelected(this);
}

// Answers from the FSelectedIds list, not from the objects' own selected state.
bool TImageDraw::IsSelected(int ShapeId) const { return FSelectedIds->IndexOf(ShapeId) >= 0; }

TCursor TImageDraw::GetShapeCursor(const TPointerState& pointer, int XA, int YA, int X, int Y)
{
    FPointer = pointer;
    FCanvasDrag->ForgetPick();
    // The one selected free shape waiting for a node: on its outline or not.
    if (ObjectSelectedCount() == 1)
        if (auto* shape = dynamic_cast<TImgFreeShape*>(FCurrentShape);
            shape && shape->Selected() && shape->PointAdding())
            return shape->PtInPath(X, Y) ? crNodeOn : crNodeOff;
    // The ruler, then guides (exactly on a screen row or column).
    if (const TCursor picked = FGuidesRuler->Pick(XA, YA); picked != crDrawDefault) return picked;
    // Checks run in a fixed order, and the first cursor other than the default wins: node adding,
    // ruler and guides, canvas drag, handles, then bodies.
    if (const TCursor picked = FCanvasDrag->Pick(XA, YA); picked != crDrawDefault) return picked;
    // Handles change the cursor only when exactly one object is selected.
    if (ObjectSelectedCount() == 1) {
        for (int i = FDT->ItemCount() - 1; i >= 0; --i) {
            TImgShape* shape = ShapeOfRow(FDT->Items(i));
            if (Reachable(shape) && shape->PtInControl(XA, YA)) return shape->CurrentCursor();
        }
    }
    for (int i = FDT->ItemCount() - 1; i >= 0; --i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (Reachable(shape) && shape->PtInShape(X, Y)) return shape->CurrentCursor();
    }
    return crDrawDefault;
}

// Counts visible objects other than crop and selection. ShapeEditableCount also leaves out locked
// ones.
int TImageDraw::ShapeCount() const
{
    int count = 0;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        const TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (shape && !shape->Hided() && !IsSpecial(shape)) ++count;
    }
    return count;
}

int TImageDraw::ShapeEditableCount() const
{
    int count = 0;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        const TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (shape && !shape->Hided() && !shape->Fixed() && !IsSpecial(shape)) ++count;
    }
    return count;
}

int TImageDraw::ShapeSelectedCount() const
{
    const int count = ObjectSelectedCount();
    // One is subtracted for a crop or selection, never going below zero. Three selected with a
    // crop present gives 2.
    return CropExists() || SelectionExists() ? std::max(count - 1, 0) : count;
}

bool TImageDraw::CropExists() const { return LastSpecialShape(shCrop) != nullptr; }

bool TImageDraw::SelectionExists() const { return LastSpecialShape(shSelection) != nullptr; }

bool TImageDraw::SelectionBitmapExists() const
{
    const TImgShape* selection = LastSpecialShape(shSelection);
    return selection && selection->OwnPicture() != nullptr;
}

// Exact name match, giving the first row's id, or -1 when no row matches or the row has no id.
int TImageDraw::GetShapeIdByName(const QString& ShapeName) const
{
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        const TRow& row = *FDT->Items(i);
        if (CellText(row, colShapeName) == ShapeName) return CellInt(row, colShapeId, -1);
    }
    return -1;
}

