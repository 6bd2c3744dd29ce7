// Engine state: change flags, the bitmap snapshots, view properties and the objects attached
// to document rows.
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/ShapeKinds.h"
#include "shapes/RowCells.h"
#include "shapes/ShapeColor.h"

#include <set>

using namespace DocumentCells;

void TImageDraw::SetChanged(bool IsSaveUndo)
{
    FChanged = true;
    if (IsSaveUndo) FModified = true;
    if (OnChanged) OnChanged(this);
}

void TImageDraw::ShapeStateChanged()
{
    // Editing state (the current node, the handle mode) is no change of the document: no
    // changed flag, no undo step, no save question.
    if (OnShapeStateChanged) OnShapeStateChanged(this);
}

void TImageDraw::SrcBmpToSrcBmp_A()
{
    FSrcBmp_A.ShareFrom(FSrcBmp);
    FSrcBmp_AChanged = true;
    FAdjust = TAdjustAmounts{};
    if (OnSrcBmp_AChanged) OnSrcBmp_AChanged(this);
}

void TImageDraw::SrcBmpToOriBmp()
{
    FOriBmp.ShareFrom(FSrcBmp);
    FOriBmpThumbChanged = true;
    SetChanged(false);
    // The original is no longer the picture file's own bytes.
    if (FDT->PropCount() > propOriginalFileName)
        FDT->Props(propOriginalFileName)->SetText(QString());
    if (OnOriBmpChanged) OnOriBmpChanged(this);
}

void TImageDraw::SetTimeString(const QString& s)
{
    FTimeString = s;
    if (OnTimeStringChanged) OnTimeStringChanged(this);
}

void TImageDraw::SetControlMode(TControlMode mode)
{
    if (FControlMode == mode) return;
    FControlMode = mode;
    ControlsChanged();
}

void TImageDraw::SetScale(float scale)
{
    if (FScale == scale) return;
    FScale = scale;
    for (int i = 0; i < FDT->ItemCount(); ++i)
        if (TImgShape* shape = ShapeOfRow(FDT->Items(i))) shape->ViewScaleChanged();
}

int TImageDraw::OffsetHorz() const { return FOwner ? RoundHalfEven(FOwner->OffsetHorz()) : 0; }

int TImageDraw::OffsetVert() const { return FOwner ? RoundHalfEven(FOwner->OffsetVert()) : 0; }

void TImageDraw::InitBitmap()
{
    if (FBitmap->Width() != FSrcBmp.Width() || FBitmap->Height() != FSrcBmp.Height())
        FBitmap->SetSize(FSrcBmp.Width(), FSrcBmp.Height());
    const TRow& props = *FDT->PropertyRow();
    FCanvasTransparent = CellBool(props, propCanvasTransparent);
    FCanvasColor = FCanvasTransparent ? 0xFFFFFFFFu
                                      : Color32FromColor(ResolveSystemColor(
                                            TColor(CellInt(props, propCanvasColor, 0xFFFFFF))));
    FSrcBmpRect = TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()};
    // The watermark layer only takes memory while a watermark is shown.
    RenderWatermark();
}

bool TImageDraw::SetCanvasColor(TColor color, bool transparent)
{
    TRow& props = *FDT->PropertyRow();
    color &= 0xFFFFFF;
    if (CellBool(props, propCanvasTransparent) == transparent &&
        TColor(CellInt(props, propCanvasColor, 0xFFFFFF)) == color)
        return false;
    SetCellInt(props, propCanvasColor, int(color));
    SetCellBool(props, propCanvasTransparent, transparent);
    InitBitmap();
    SetChanged(true);
    Draw(); // the window repaints the background with the whole picture
    return true;
}

TImgShape* TImageDraw::ShapeOfRow(const TRow* row)
{
    return row ? static_cast<TImgShape*>(row->Data()) : nullptr;
}

void TImageDraw::BuildShapesFromRows()
{
    std::set<int> ids;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        // A damaged row whose id is missing or taken gets a new one: ids stay unique.
        if (!ids.insert(CellInt(*row, colShapeId)).second || CellInt(*row, colShapeId) <= 0) {
            SetCellInt(*row, colShapeId, TakeNextId());
            ids.insert(CellInt(*row, colShapeId));
        }
        BuildShapeOfRow(row);
    }
}

void TImageDraw::DiscardShapeOfRow(TRow* row)
{
    TImgShape* shape = ShapeOfRow(row);
    if (shape == FCurrentShape) SetCurrentShape(nullptr);
    if (shape) shape->UnSelect();
    delete shape;
    row->SetData(nullptr);
}

void TImageDraw::ShapeSelectionChanged(int shapeId, bool selected)
{
    if (selected)
        FSelectedIds->AddItem(shapeId);
    else
        FSelectedIds->RemoveItemByValue(shapeId);
    FSelectionReportDue = true;
}

void TImageDraw::SetCurrentShape(TImgShape* shape)
{
    FCurrentShape = shape;
    FShapeId = shape ? shape->Id() : -1;
    FObjectType = shape ? shape->ShapeType() : shNone;
}
