// The selection of pixels in the document: finishing a tool's stroke into the selection,
// the magic wand, selecting the whole picture or inverting, lifting the pixels for a drag and
// putting them back, the marching ants and the rubber band of a stroke being built.
#include "engine/ImageDraw.h"
#include "engine/InvertingPen.h"
#include "engine/WandRegion.h"
#include "shapes/ImgSelection.h"

namespace {

// The type is checked before the dynamic_cast, so objects of other types return null without a
// cast.
TImgSelection* AsSelection(TImgShape* shape)
{
    return shape && shape->ShapeType() == shSelection ? dynamic_cast<TImgSelection*>(shape)
                                                      : nullptr;
}

} // namespace

// While an object is being drawn, a selection under construction takes precedence over the one in
// the top row.
TImgSelection* TImageDraw::Selection() const
{
    if (FShapeCreating)
        if (TImgSelection* building = AsSelection(FCurrentShape)) return building;
    return AsSelection(LastSpecialShape(shSelection));
}

// Returns true when the stroke stays as its own object: it is not a selection, or its new region
// was created. Returns false when it was merged into the existing selection or discarded.
bool TImageDraw::FinishSelectionStroke(TImgShape& shape)
{
    TImgSelection* stroke = AsSelection(&shape);
    if (!stroke) return true;
    stroke->SetAntPattern(FBrushBitmap);
    TImgSelection* existing = AsSelection(LastSpecialShape(shSelection));
    if (existing && existing != stroke) {
        // A stroke made with Shift or Alt changes the selection that was there.
        TSelectionStroke area = stroke->Stroke();
        area.Kind = stroke->StyleId();
        area.Frame = stroke->SRect();
        // The stroke's area and frame are copied out first, because deleting its row removes the
        // stroke object.
        DeleteRowAt(RowIndexOfId(stroke->Id()));
        // When expanding, lifted pixels are put back into the picture before the regions are
        // combined.
        if (FSelectionState.Expanding) FlattenSelection(true);
        const TRect before = existing->DrawBounds();
        existing->CombineRegion(FSelectionState.Antialiasing, FSelectionState.Expanding, area,
                                FSrcBmpRect);
        SetCurrentShape(existing);
        existing->Select();
        MarkShapeGeometryChanged(*existing);
        SetChanged(true);
        RedrawShapeMove(before, existing->DrawBounds());
        ControlsChanged();
        return false;
    }
    // A stroke whose region cannot be created is removed, and FModified is cleared.
    if (!stroke->CreateRegion(FSelectionState.Antialiasing, FSrcBmpRect)) {
        DeleteRowAt(RowIndexOfId(stroke->Id()));
        FModified = false;
        ControlsChanged();
        return false;
    }
    ControlsChanged();
    return true;
}

void TImageDraw::CalcSelectionWandPoints(int X, int Y)
{
    TImgSelection* selection = Selection();
    // Clicks outside the picture, or with no selection, do nothing.
    if (!selection || !FSrcBmpRect.Contains(X, Y)) return;
    selection->SetWandArea(WandRegion(FSrcBmp, X, Y, FSelectionState.WandTolerance));
    SetChanged(true);
}

void TImageDraw::SelectImage(bool bAll)
{
    TImgSelection* selection = Selection();
    if (!selection) {
        // Nothing selected yet: a selection of the whole picture is made.
        CreateShape(shSelection);
        selection = AsSelection(FCurrentShape);
        if (!selection) return;
        FShapeCreating = false;
        selection->SetCreating(false);
        selection->SetAntPattern(FBrushBitmap);
        bAll = true;
    }
    // An existing region that no longer touches the picture is treated as a request for the whole
    // picture.
    if (!bAll && IntersectRects(selection->RegionRect(), FSrcBmpRect).IsEmpty()) bAll = true;
    FlattenSelection(true);
    if (selection->CombineRegionAuto(FSelectionState.Antialiasing, bAll, FSrcBmpRect)) {
        selection->CalcRect();
        SetCurrentShape(selection);
        selection->Select();
        if (OnShapeModified) OnShapeModified(this);
    } else {
        // If combining leaves no region, the selection row is removed instead.
        DeleteRowAt(RowIndexOfId(selection->Id()));
        ShapeSelectStateChanged(true);
    }
    FModified = true;
    SetChanged(true);
    Draw();
}

void TImageDraw::FlattenSelection(bool IsResetAdjustValue)
{
    TImgSelection* selection = Selection();
    if (!selection || !selection->HasLiftedPixels()) return;
    const TRect area = selection->DrawBounds();
    selection->PutBackInto(FSrcBmp);
    // With IsResetAdjustValue the adjusted copy is rebuilt through SrcBmpToSrcBmp_A. Otherwise it
    // shares the source pixels and is flagged as changed.
    if (IsResetAdjustValue) {
        SrcBmpToSrcBmp_A();
    } else {
        FSrcBmp_A.ShareFrom(FSrcBmp);
        FSrcBmp_AChanged = true;
    }
    FSrcBmpChanged = true;
    SetChanged(true);
    // Only the selection's drawn area is redrawn.
    DrawArea(area);
}

void TImageDraw::LiftSelection(TImgSelection& selection)
{
    // Runs once per drag: the CopiedOnMoving flag is set before the work, so later calls return at
    // once.
    if (!selection.UseMoveSelection() || selection.CopiedOnMoving()) return;
    selection.SetCopiedOnMoving(true);
    if (!selection.HasLiftedPixels()) {
        TRect box;
        TBitmap32 pixels = GetSelectionBitmap(selection, box);
        // An empty selection bitmap lifts nothing, but the flag set above stays on.
        if (pixels.Empty()) return;
        const TRect region = IntersectRects(selection.RegionRect(), FSrcBmpRect);
        selection.SetLifted(std::move(pixels), TPoint{region.Left, region.Top});
        // Alt leaves the pixels where they were: the drag takes a copy.
        if (!FPointer.Alt) AutiAliasBmpZ_To_SrcBmp(box);
    } else if (FPointer.Alt) {
        // Each Alt-drag of lifted pixels leaves a copy of them behind.
        TBitmap32 copy = selection.SelBitmap();
        copy.DrawTo(FSrcBmp, selection.SelBitmapOrigin().X, selection.SelBitmapOrigin().Y);
        FSrcBmp_A.ShareFrom(FSrcBmp);
        FSrcBmp_AChanged = true;
        FSrcBmpChanged = true;
    }
}

bool TImageDraw::SelectionOnPicture() const
{
    const TImgSelection* selection = Selection();
    return selection && !IntersectRects(selection->DrawBounds(), FSrcBmpRect).IsEmpty();
}

// Returns false when there is no selection or one is being drawn, so no ant step or redraw happens
// then.
bool TImageDraw::StepSelectionAnts()
{
    TImgSelection* selection = Selection();
    if (!selection || FShapeCreating) return false;
    selection->StepAnts();
    ControlsChanged();
    return true;
}

void TImageDraw::PaintSelectionRubberBand(TBitmap32& buffer)
{
    // Drawn only while a selection stroke is being built, inverting the pixels beneath its
    // outline.
    if (!FShapeCreating) return;
    if (const TImgSelection* building = AsSelection(FCurrentShape))
        InvertStroke(buffer, building->RubberBand());
}
