// Adjustments that stay adjustable: the panel's amounts are document state, and the working
// raster is recomputed from the adjustment base each time they change, so moving every amount
// back to 0 gives the unadjusted picture again.
#include "engine/ImageDraw.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"

#include <algorithm>
#include <cmath>
#include <utility>

TAdjustAmounts TImageDraw::AdjustAmounts() const { return FAdjust; }

void TImageDraw::SetAdjustAmounts(const TAdjustAmounts& a) { FAdjust = a; }

void TImageDraw::ImageAdjust(const TAdjustAmounts& amounts)
{
    SetAdjustAmounts(amounts);
    // A base of another size than the raster is stale (it cannot happen after the geometry
    // edits, which carry or renew it); adjusting starts from the raster then.
    if (FSrcBmp_A.Width() != FSrcBmp.Width() || FSrcBmp_A.Height() != FSrcBmp.Height()) {
        FSrcBmp_A.ShareFrom(FSrcBmp);
        FSrcBmp_AChanged = true;
    }
    TImgSelection* selection = SelectionOnPicture() ? Selection() : nullptr;
    if (selection && selection->HasLiftedPixels()) {
        // Lifted pixels go back into the picture and its base, so the adjustment shows on them
        // and is not lost when the selection goes.
        const TBitmap32& lifted = selection->SelBitmap();
        const TPoint at = selection->SelBitmapOrigin();
        lifted.DrawTo(FSrcBmp_A, at.X, at.Y);
        selection->PutBackInto(FSrcBmp);
        FSrcBmp_AChanged = true;
    }
    const TRect box =
        selection ? IntersectRects(selection->RegionRect(), FSrcBmpRect) : FSrcBmpRect;
    if (box.IsEmpty()) return;

    TBitmap32 work(box.Width(), box.Height());
    for (int y = box.Top; y < box.Bottom; ++y) {
        const TColor32* from = std::as_const(FSrcBmp_A).ScanLine(y) + box.Left;
        std::copy(from, from + box.Width(), work.ScanLine(y - box.Top));
    }
    ApplyAdjustments(work, amounts, *FColorBalance);

    if (selection) {
        // Only the pixels inside the region take the adjusted colours, alpha included.
        CopyInRegion(FSrcBmp, work, TPoint{box.Left, box.Top}, selection->Region());
    } else {
        FSrcBmp = std::move(work);
    }
    FSrcBmpChanged = true;
    SetChanged(true);
    Draw();
}

void TImageDraw::ImageAdjustPreview(const TAdjustAmounts& amounts)
{
    // Without a view, over a selection, or with a stale base the plain path serves.
    const bool sameBase =
        FSrcBmp_A.Width() == FSrcBmp.Width() && FSrcBmp_A.Height() == FSrcBmp.Height();
    if (!FOwner || SelectionOnPicture() || !sameBase || FOwner->Scale() <= 0) {
        ImageAdjust(amounts);
        return;
    }
    SetAdjustAmounts(amounts);
    TRect area;
    int step = 1;
    if (!ViewedArea(area, step)) return;
    // The adjustments work pixel by pixel, so each sample is exactly what the full pass gives
    // there.
    const int sw = (area.Width() + step - 1) / step, sh = (area.Height() + step - 1) / step;
    TBitmap32 samples(sw, sh);
    for (int j = 0; j < sh; ++j) {
        // Read without taking the base for writing: it shares its pixels with the raster.
        const TColor32* from = std::as_const(FSrcBmp_A).ScanLine(area.Top + j * step) + area.Left;
        TColor32* s = samples.ScanLine(j);
        for (int i = 0; i < sw; ++i)
            s[i] = from[i * step];
    }
    ApplyAdjustments(samples, amounts, *FColorBalance);
    for (int y = area.Top; y < area.Bottom; ++y) {
        const TColor32* s = samples.ScanLine((y - area.Top) / step);
        TColor32* to = FSrcBmp.ScanLine(y) + area.Left;
        for (int x = 0; x < area.Width(); ++x)
            to[x] = s[x / step];
    }
    FSrcBmpChanged = true;
    DrawPixels(area);
}

bool TImageDraw::ViewedArea(TRect& area, int& step) const
{
    if (!FOwner || FOwner->Scale() <= 0) return false;
    const QPointF from = FOwner->ScreenToBitmap(0, 0);
    const QPointF to = FOwner->ScreenToBitmap(FOwner->ViewportWidth(), FOwner->ViewportHeight());
    area = IntersectRects(TRect{int(std::floor(from.x())), int(std::floor(from.y())),
                                int(std::ceil(to.x())), int(std::ceil(to.y()))},
                          FSrcBmpRect);
    // About one computed pixel per screen pixel.
    step = std::max(1, int(1.0 / FOwner->Scale()));
    return !area.IsEmpty();
}

bool TImageDraw::ImageRestoreEnabled() const
{
    // The objects keep their places on the working picture; after a crop or a canvas change
    // the original no longer lines up with them.
    return FOriBmp.Width() == FSrcBmp.Width() && FOriBmp.Height() == FSrcBmp.Height();
}

bool TImageDraw::ImageRestore()
{
    if (!ImageRestoreEnabled()) return false;
    if (TImgSelection* selection = Selection()) selection->DropLifted();
    FSrcBmp.ShareFrom(FOriBmp);
    FSrcBmpChanged = true;
    FSrcBmp_A.ShareFrom(FSrcBmp);
    FSrcBmp_AChanged = true;
    SetAdjustAmounts(TAdjustAmounts{});
    InitBitmap();
    SetChanged(true);
    Draw();
    return true;
}
