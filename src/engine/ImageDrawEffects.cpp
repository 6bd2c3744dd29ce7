// One-click effects previewed on the picture, a selection or a picture object: the untouched
// target is kept when the preview begins, every recomputation starts again from it, and the
// end either keeps the result as one undo step or puts the untouched target back.
#include "engine/EffectTable.h"
#include "engine/ImageDraw.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"

#include <QRegion>

#include <algorithm>
#include <vector>

namespace {

// The effects of the single-value dialog that honour a selection (blur to lightness), and
// the mosaic, whose dialog asks for the selection first.
bool HonoursSelection(TEffectMode mode)
{
    return (mode >= emBlur && mode <= emLightness) || mode == emMosaic;
}

// The pixels of work (covering box) go into raster inside the region, mixed with the raster
// by the distance from the untouched picture around the region: a pixel d steps (chessboard) inside
// takes d / (radius + 1) of the effect, so the effect fades out where it meets the untouched
// picture instead of ending in a step (the feathered mosaic). Where the region reaches the
// picture's edge nothing is untouched.
void FeatherInRegion(TBitmap32& raster, const TBitmap32& work, const TRect& box,
                     const QRegion& region, int radius)
{
    const int reach = radius + 1;
    const TRect around = IntersectRects(
        TRect{box.Left - reach, box.Top - reach, box.Right + reach, box.Bottom + reach},
        TRect{0, 0, raster.Width(), raster.Height()});
    const int w = around.Width(), h = around.Height();
    // Distance to the nearest untouched pixel, capped at reach: 0 outside the region.
    std::vector<int> d(std::size_t(w) * std::size_t(h), 0);
    auto at = [&](int x, int y) -> int& {
        return d[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    };
    const TArrayOfRect rects = RegionRects(region);
    for (const TRect& r : rects) {
        const TRect part = IntersectRects(r, around);
        for (int y = part.Top; y < part.Bottom; ++y)
            for (int x = part.Left; x < part.Right; ++x)
                at(x - around.Left, y - around.Top) = reach;
    }
    auto relax = [&](int x, int y, int nx, int ny) {
        if (nx >= 0 && ny >= 0 && nx < w && ny < h) at(x, y) = std::min(at(x, y), at(nx, ny) + 1);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, x - 1, y);
            relax(x, y, x - 1, y - 1);
            relax(x, y, x, y - 1);
            relax(x, y, x + 1, y - 1);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, x + 1, y);
            relax(x, y, x + 1, y + 1);
            relax(x, y, x, y + 1);
            relax(x, y, x - 1, y + 1);
        }
    for (const TRect& r : rects) {
        const TRect part = IntersectRects(r, box);
        for (int y = part.Top; y < part.Bottom; ++y) {
            TColor32* p = raster.ScanLine(y);
            const TColor32* e = work.ScanLine(y - box.Top);
            for (int x = part.Left; x < part.Right; ++x) {
                const int weight = at(x - around.Left, y - around.Top);
                TColor32 mixed = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const int o = int(p[x] >> shift & 0xFF);
                    const int f = int(e[x - box.Left] >> shift & 0xFF);
                    mixed |= TColor32(o + (f - o) * weight / reach) << shift;
                }
                p[x] = mixed;
            }
        }
    }
}

} // namespace

TImgShape* TImageDraw::PreviewShape() const
{
    TImgShape* shape = ShapeById(FEffect.SmallId);
    return shape && shape->ShapeType() == shSmall && shape->OwnPicture() ? shape : nullptr;
}

void TImageDraw::CancelPreviewRun()
{
    if (FEffect.Kind == TPreviewRun::Effect) EffectEnd(false);
    if (FEffect.Kind == TPreviewRun::Frame) FrameEnd(false);
}

bool TImageDraw::BeginPreviewRun(TPreviewRun::TKind kind, bool onPictureObject)
{
    FEffect.SmallId = -1;
    if (onPictureObject) {
        if (!FCurrentShape || FCurrentShape->ShapeType() != shSmall || !FCurrentShape->OwnPicture())
            return false;
        FEffect.SmallId = FCurrentShape->Id();
        FSrcBmp_T = *FCurrentShape->OwnPicture();
    } else {
        FSrcBmp_T = FSrcBmp;
    }
    FEffect.Touched = TRect{0, 0, FSrcBmp_T.Width(), FSrcBmp_T.Height()};
    FEffect.RasterChanged = FSrcBmpChanged;
    FEffect.Changed = FChanged;
    FEffect.Modified = FModified;
    FEffect.Kind = kind;
    return true;
}

bool TImageDraw::EffectBegin(bool OnPictureObject)
{
    CancelPreviewRun();
    const bool small = OnPictureObject && FEffectMode != emRotate;
    if (small) return BeginPreviewRun(TPreviewRun::Effect, true);
    bool undoOnCancel = false;
    if (FEffectMode == emRotate) {
        // The turn carries the objects and drops the selection: the current undo step
        // holds the document to start each preview from and to come back to.
        if (FModified || FUndoDT->Index() < 0) {
            FModified = true;
            SaveUndo();
        }
    } else if (HonoursSelection(FEffectMode) && Selection() && Selection()->HasLiftedPixels()) {
        // The lifted pixels go back into the picture first (an undo step), so the effect
        // shows on them; cancelling undoes that and they are lifted again.
        FlattenSelection(true);
        FModified = true;
        SaveUndo();
        undoOnCancel = true;
    }
    BeginPreviewRun(TPreviewRun::Effect, false);
    FEffect.UndoOnCancel = undoOnCancel;
    FEffect.RestoreStep = FEffectMode == emRotate;
    return true;
}

void TImageDraw::ShowPreviewResult(TBitmap32 result)
{
    if (FEffect.Small()) {
        if (TImgShape* shape = PreviewShape()) {
            const TRect before = shape->DrawBounds();
            shape->SetOwnPicture(result);
            MarkShapeGeometryChanged(*shape);
            DrawArea(UnionRects(before, shape->DrawBounds()));
        }
        return;
    }
    FSrcBmp = std::move(result);
    FSrcBmpChanged = true;
    Draw();
}

void TImageDraw::EffectDo(int Value, bool OptionChecked)
{
    if (FEffect.Kind != TPreviewRun::Effect) return;
    if (FEffectMode == emRotate) {
        // Back to the untouched document, then turned; positive values turn clockwise.
        Godo(true);
        RotateCustom(-float(Value));
        return;
    }
    TEffectValues values;
    values.Value = Value;
    values.OptionChecked = OptionChecked;
    values.Mask = &FEffect.MaskBmp;
    EffectDo2(values);
}

void TImageDraw::EffectDo2(const TEffectValues& Values)
{
    if (FEffect.Kind != TPreviewRun::Effect || FEffectMode == emRotate) return;
    TEffectValues values = Values;
    if (!values.Mask) values.Mask = &FEffect.MaskBmp;
    const bool selectionPart = !FEffect.Small() && Selection() &&
                               (HonoursSelection(FEffectMode) || FEffectMode == emMonochrome);
    if (!selectionPart) {
        if (!FEffect.Small() && PreviewInView(values)) return;
        TBitmap32 work = FSrcBmp_T;
        if (work.Empty()) return;
        ApplyEffect(FEffectMode, work, values);
        FEffect.Touched = TRect{0, 0, work.Width(), work.Height()};
        ShowPreviewResult(std::move(work));
        return;
    }
    // The selection's box of the untouched copy; only the pixels of its region go back.
    const TImgSelection& selection = *Selection();
    const TRect box =
        IntersectRects(selection.RegionRect(), TRect{0, 0, FSrcBmp_T.Width(), FSrcBmp_T.Height()});
    if (box.IsEmpty()) return;
    TBitmap32 work(box.Width(), box.Height());
    for (int y = box.Top; y < box.Bottom; ++y)
        std::copy_n(FSrcBmp_T.ScanLine(y) + box.Left, box.Width(), work.ScanLine(y - box.Top));
    ApplyEffect(FEffectMode, work, values);
    // Only what the last preview touched goes back to the untouched copy.
    TRect redraw = UnionRects(FEffect.Touched, box);
    if (FSrcBmp.Width() != FSrcBmp_T.Width() || FSrcBmp.Height() != FSrcBmp_T.Height()) {
        FSrcBmp = FSrcBmp_T;
        redraw = TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()};
    } else {
        for (int y = redraw.Top; y < redraw.Bottom; ++y)
            std::copy_n(FSrcBmp_T.ScanLine(y) + redraw.Left, redraw.Width(),
                        FSrcBmp.ScanLine(y) + redraw.Left);
    }
    FEffect.Touched = box;
    if (FEffectMode == emMosaic && values.OptionChecked)
        FeatherInRegion(FSrcBmp, work, box, selection.Region(), std::max(values.Value, 2));
    else
        CopyInRegion(FSrcBmp, work, TPoint{box.Left, box.Top}, selection.Region());
    FSrcBmpChanged = true;
    DrawArea(redraw);
}

void TImageDraw::EffectEnd(bool IsApply)
{
    if (FEffect.Kind != TPreviewRun::Effect) return;
    FEffect.Kind = TPreviewRun::None;
    if (FEffect.Small()) {
        TImgShape* shape = PreviewShape();
        if (IsApply) {
            SetChanged(true);
            SaveUndo();
        } else if (shape) {
            ShowPreviewResult(std::move(FSrcBmp_T));
        }
    } else if (IsApply) {
        CompletePartialPreview();
        SrcBmpToSrcBmp_A();
        FSrcBmpChanged = true;
        SetChanged(true);
        SaveUndo();
    } else if (FEffect.UndoOnCancel) {
        Undo();
    } else if (FEffect.RestoreStep) {
        Godo(true);
    } else {
        FSrcBmp = std::move(FSrcBmp_T);
        FSrcBmpChanged = FEffect.RasterChanged;
        Draw();
    }
    FSrcBmp_T = TBitmap32();
    FEffect.SmallId = -1;
    FEffect.Partial = false;
    FEffect.Shown = TRect();
}
