// Composition of the view bitmap: working raster, watermark layer, objects.
#include "engine/ImageDraw.h"

#include "imaging/ParallelRanges.h"
#include "kit/PixelCopy.h"

#include <algorithm>
#include <atomic>

namespace {

// Below this many pixels starting a thread costs more than the copy it would share.
constexpr std::size_t kPixelsForThreadedCopy = std::size_t(1) << 20;

bool Intersects(const TRect& a, int width, int height)
{
    return a.Right > 0 && a.Bottom > 0 && a.Left < width && a.Top < height;
}

// Objects draw only where they can touch the target; the rest of the picture is left alone.
void DrawShapeIfVisible(TImgShape& shape, TBitmap32& target)
{
    if (Intersects(shape.DrawBounds(), target.Width(), target.Height())) shape.Draw(&target);
}

} // namespace

void TImageDraw::Draw()
{
    TBitmap32& view = *FBitmap;
    view.SetDrawMode(dmBlend);
    FSrcBmp.SetDrawMode(dmOpaque);
    const bool rasterCoversView =
        FSrcBmp.Width() == view.Width() && FSrcBmp.Height() == view.Height();
    if (rasterCoversView) {
        // An opaque copy replaces every pixel: no need to clear first. Large pictures are
        // copied on all cores: one core alone does not reach the memory's speed.
        const std::size_t pixels = std::size_t(view.Width()) * std::size_t(view.Height());
        const int threads = pixels >= kPixelsForThreadedCopy ? 0 : 1;
        std::atomic<bool> opaque{true};
        RunRangesInParallel(view.Height(), threads, [&](int begin, int end) {
            const std::size_t from = std::size_t(begin) * std::size_t(view.Width());
            const std::size_t count = std::size_t(end - begin) * std::size_t(view.Width());
            if (!CopyPixelsCheckingOpaque(FSrcBmp.Bits() + from, view.Bits() + from, count))
                opaque = false;
        });
        FComposingOpaque = opaque;
    } else {
        view.Clear(clTransparentWhite32);
        if (!FSrcBmp.Empty()) FSrcBmp.DrawTo(view, 0, 0);
    }
    // A crop frame in progress shows its dimmed preview here once crop frames exist.
    // The watermark merges over the raster, which keeps opaque pixels opaque.
    if (FWMEnabled && !FWMBmp.Empty()) FWMBmp.DrawTo(view, 0, 0);
    FShapeRasters.Begin(view, FComposingOpaque);
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (shape && !shape->Hided() && shape->ShapeType() != shCrop) FShapeRasters.Draw(*shape);
    }
    FShapeRasters.End();
    FComposingOpaque = false;
    if (FControlLayer) FControlLayer->Changed();
}

bool TImageDraw::KnownOpaque(const TBitmap32& bitmap) const
{
    return FComposingOpaque && &bitmap == FBitmap;
}

void TImageDraw::DrawTo(TBitmap32& ABitmap)
{
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape || shape->Hided()) continue;
        if (shape->ShapeType() == shCrop || shape->ShapeType() == shSelection) continue;
        DrawShapeIfVisible(*shape, ABitmap);
    }
}
