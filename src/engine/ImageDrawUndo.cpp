// Undo and redo: steps stored into the journal, and a step applied back to the document.
#include "engine/AdjustCells.h"
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "shapes/RowCells.h"

#include <QStringList>

#include <algorithm>

using namespace DocumentCells;

namespace {

// Name stored with steps taken in effect-draw mode and handed back through OnGodoDone.
const QString kEffectDrawState = QStringLiteral("EffectDraw");

} // namespace

void TImageDraw::SetUndoJournal(TUndoJournal* journal)
{
    // A null journal falls back to the engine's own. Both markers go to -1 because no step in this
    // journal is known to match the bitmaps.
    FUndoDT = journal ? journal : FOwnUndoDT.get();
    FRasterStep = -1;
    FAdjustBaseStep = -1;
}

// Writes state into the property row so the snapshot carries it and Godo can read it back.
// Selected ids are joined with '.', for example 3 and 7 give "3.7".
void TImageDraw::WriteUndoStateCells()
{
    TRow& props = *FDT->PropertyRow();
    WriteAdjustCells(props, AdjustAmounts());
    SetCellInt(props, propToolKind, int(FToolType));
    QStringList ids;
    for (int i = 0; i < FSelectedIds->ItemCount(); ++i)
        ids.append(FSelectedIds->Text(i));
    SetCellText(props, propSelectedIds, ids.join(u'.'));
}

void TImageDraw::SaveUndo()
{
    // Nothing is stored unless SetChanged(true) or SaveUndoFirst has set FModified.
    if (!FModified) return;
    WriteShapesToRows();
    WriteUndoStateCells();
    auto snapshot = std::make_unique<TDataTable>();
    snapshot->CopyFrom(*FDT, true);
    // The index is read before Append; a negative one means this is the first step.
    const bool firstStep = FUndoDT->Index() < 0;
    TUndoStep& step = FUndoDT->Append(std::move(snapshot),
                                      FControlMode == cmEffectDraw ? kEffectDrawState : QString());
    // Only what changed is kept; the first step keeps everything.
    if (FSrcBmpChanged || firstStep) {
        FUndoDT->StoreRaster(TRasterTrack::Raster, FSrcBmp);
        FSrcBmpChanged = false;
    }
    if (FSrcBmp_AChanged || firstStep) {
        FUndoDT->StoreRaster(TRasterTrack::AdjustBase, FSrcBmp_A);
        FSrcBmp_AChanged = false;
    }
    // The bitmaps now match the new step, so later restores can use it as their base.
    FRasterStep = FAdjustBaseStep = FUndoDT->Index();
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        // Only shapes flagged as changed add pictures or contents to this step; their flags are
        // then cleared.
        if (!shape || !shape->DataChanged()) continue;
        // Copies, never the live pictures: later edits must not write into the journal.
        if (const TBitmap32* picture = shape->OwnPicture())
            step.Pictures[shape->Id()] = std::make_shared<const TBitmap32>(*picture);
        if (auto content = shape->SaveContent()) step.Contents[shape->Id()] = std::move(content);
        shape->SetDataChanged(false);
    }
    FModified = false;
    FSaveUndoDone = true;
}

void TImageDraw::DropUndoSteps(int steps)
{
    // The index is clamped at 0, so Index 5 with steps 7 gives 0. The bitmaps are not restored;
    // the markers claim they match that step.
    const int index = std::max(0, FUndoDT->Index() - steps);
    FUndoDT->SetIndex(index);
    FSrcBmpChanged = false;
    FRasterStep = FAdjustBaseStep = index;
}

void TImageDraw::SaveUndoFirst()
{
    // The flags are forced so SaveUndo neither returns early nor skips a raster, and the A copy is
    // synced first. The result is one full first step.
    FUndoDT->Clear();
    FModified = true;
    FSrcBmpChanged = true;
    SrcBmpToSrcBmp_A();
    SaveUndo();
}

// Applies the step at the current index; Undo and Redo move the index first. An index out of range
// does nothing.
void TImageDraw::Godo(bool NotSetChanged)
{
    const int index = FUndoDT->Index();
    if (index < 0 || index >= FUndoDT->Count()) return;
    FUndoRedoing = true;
    // Remembered so the same shape becomes current again if it comes back selected.
    const int previousId = FShapeId;
    FShapeCreating = false;
    // Nothing may keep pointing at the objects about to be freed.
    FreeShapes();
    FSelectedIds->Clear();

    // Pixels: only tiles that differ from what the bitmaps show are copied back.
    FUndoDT->RestoreRaster(TRasterTrack::Raster, index, FSrcBmp, FSrcBmpChanged ? -1 : FRasterStep);
    FUndoDT->RestoreRaster(TRasterTrack::AdjustBase, index, FSrcBmp_A,
                           FSrcBmp_AChanged ? -1 : FAdjustBaseStep);
    FSrcBmpChanged = FSrcBmp_AChanged = false;
    FRasterStep = FAdjustBaseStep = index;

    // The rows and the undo-state cells come back; file cells (original name, depth, saving
    // options, creation time) stay as they are now.
    const TUndoStep& step = FUndoDT->Step(index);
    const TRow& stepProps = *step.Snapshot->PropertyRow();
    TRow& props = *FDT->PropertyRow();
    // The next-id counter keeps the larger value, so ids given out before the undo are never
    // reused. For example, 12 now and 9 in the step keeps 12.
    const int nextId = CellInt(props, propNextId, 1);
    FDT->Clear();
    for (int i = 0; i < step.Snapshot->ItemCount(); ++i)
        FDT->AddItem(step.Snapshot->Items(i), true);
    // This relies on the undo-state cells lying between propAdjustFirst and propSelectedIds; every
    // other property cell stays as it is now.
    for (int cell = propAdjustFirst; cell <= propSelectedIds; ++cell)
        SetCellText(props, cell, CellText(stepProps, cell));
    SetCellInt(props, propNextId, std::max(nextId, CellInt(stepProps, propNextId, 1)));
    BuildShapesFromRows();
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape) continue;
        if (auto picture = FUndoDT->FindPicture(index, shape->Id())) shape->SetOwnPicture(*picture);
        if (auto content = FUndoDT->FindContent(index, shape->Id()))
            shape->RestoreContent(*content);
        shape->SetDataChanged(false);
    }

    const TAdjustAmounts amounts = ReadAdjustCells(props);
    SetAdjustAmounts(amounts);

    // The selection comes back only under the tool it was made with.
    const QString selectedIds = CellText(props, propSelectedIds);
    // Selection ids are split on '.', the separator WriteUndoStateCells used.
    if (!selectedIds.isEmpty() && CellInt(props, propToolKind) == int(FToolType)) {
        for (const QString& id : selectedIds.split(u'.', Qt::SkipEmptyParts))
            if (TImgShape* shape = ShapeById(id.toInt())) shape->Select();
    }
    if (TImgShape* previous = ShapeById(previousId); previous && previous->Selected())
        SetCurrentShape(previous);

    InitBitmap();
    if (!NotSetChanged) SetChanged(true);
    // This clears the FModified that SetChanged(true) sets, so the restored state is not stored
    // again as a new step.
    FModified = false;
    if (OnGodoDone)
        OnGodoDone(this, amounts.Brightness, amounts.Contrast, amounts.Saturation, amounts.Hue,
                   amounts.BalanceRed, amounts.BalanceGreen, amounts.BalanceBlue,
                   amounts.PreserveLuminosity, step.StateName);
    FUndoRedoing = false;
    FSelectionReportDue = true;
    ShapeSelectStateChanged(true);
    Draw();
}

void TImageDraw::Undo()
{
    // Index 0 holds the first, full step, so undo stops there.
    if (FUndoDT->Index() <= 0) return;
    FUndoDT->SetIndex(FUndoDT->Index() - 1);
    Godo(false);
}

void TImageDraw::Redo()
{
    // Redo stops at the last stored step.
    if (FUndoDT->Index() >= FUndoDT->Count() - 1) return;
    FUndoDT->SetIndex(FUndoDT->Index() + 1);
    Godo(false);
}
