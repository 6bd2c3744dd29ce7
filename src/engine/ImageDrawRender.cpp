// Composition of the view bitmap: working raster, watermark layer, objects. A change that
// touches a small part of the picture (dragging one object) recomposes only that part.
#include "engine/ImageDraw.h"

#include "imaging/ParallelRanges.h"
#include "kit/PixelCopy.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {

// Below this many pixels starting a thread costs more than the copy it would share.
constexpr std::size_t kPixelsForThreadedCopy = std::size_t(1) << 20;
const TRect kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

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

void TImageDraw::Draw() { Compose(TRect{0, 0, FBitmap->Width(), FBitmap->Height()}); }

void TImageDraw::DrawArea(const TRect& area)
{
    const TRect r = DrawPixelsOf(area);
    // Room for the handles around what was recomposed: the rotation handle stands 30 picture
    // pixels above an object, the glyphs are a few view pixels wide.
    if (!r.IsEmpty()) ControlsChanged(ViewAreaOf(r, int(std::ceil(40 * double(FScale))) + 12));
}

void TImageDraw::DrawPixels(const TRect& area) { DrawPixelsOf(area); }

TRect TImageDraw::DrawPixelsOf(const TRect& area)
{
    TBitmap32& view = *FBitmap;
    const bool rasterCoversView =
        FSrcBmp.Width() == view.Width() && FSrcBmp.Height() == view.Height();
    // The watermark layer is blended whole; a document showing one recomposes everything.
    if (!rasterCoversView || (FWMEnabled && !FWMBmp.Empty())) {
        Draw();
        return {};
    }
    const TRect r = IntersectRects(area, TRect{0, 0, view.Width(), view.Height()});
    if (!r.IsEmpty()) Compose(r);
    return r;
}

void TImageDraw::RedrawShapeMove(const TRect& before, const TRect& after)
{
    // Two areas far apart are composed apart; overlapping ones as one.
    const TRect both = UnionRects(before, after);
    const std::int64_t apart = std::int64_t(before.Width()) * before.Height() +
                               std::int64_t(after.Width()) * after.Height();
    if (std::int64_t(both.Width()) * both.Height() <= apart) {
        DrawArea(both);
    } else {
        DrawArea(before);
        DrawArea(after);
    }
}

void TImageDraw::Compose(const TRect& area)
{
    TBitmap32& view = *FBitmap;
    view.SetDrawMode(dmBlend);
    FSrcBmp.SetDrawMode(dmOpaque);
    const bool whole = area.Left == 0 && area.Top == 0 && area.Right == view.Width() &&
                       area.Bottom == view.Height();
    const bool rasterCoversView =
        FSrcBmp.Width() == view.Width() && FSrcBmp.Height() == view.Height();
    if (rasterCoversView) {
        // An opaque copy replaces every pixel: no need to clear first. Large areas are
        // copied on all cores: one core alone does not reach the memory's speed. The raster
        // is only read (it may share its pixels with the original).
        const TColor32* raster = std::as_const(FSrcBmp).Bits();
        TColor32* target = view.Bits();
        const std::size_t pixels = std::size_t(area.Width()) * std::size_t(area.Height());
        const int threads = pixels >= kPixelsForThreadedCopy ? 0 : 1;
        std::atomic<bool> opaque{true};
        const std::size_t stride = std::size_t(view.Width());
        RunRangesInParallel(area.Height(), threads, [&](int begin, int end) {
            if (whole) {
                const std::size_t from = std::size_t(begin) * stride;
                const std::size_t count = std::size_t(end - begin) * stride;
                if (!CopyPixelsCheckingOpaque(raster + from, target + from, count)) opaque = false;
                return;
            }
            for (int y = area.Top + begin; y < area.Top + end; ++y) {
                const std::size_t from = std::size_t(y) * stride + std::size_t(area.Left);
                if (!CopyPixelsCheckingOpaque(raster + from, target + from,
                                              std::size_t(area.Width())))
                    opaque = false;
            }
        });
        FComposingOpaque = opaque;
    } else {
        view.Clear(clTransparentWhite32);
        if (!FSrcBmp.Empty()) FSrcBmp.DrawTo(view, 0, 0);
    }
    // The watermark merges over the raster, which keeps opaque pixels opaque.
    if (FWMEnabled && !FWMBmp.Empty()) FWMBmp.DrawTo(view, 0, 0);
    FPaintClip = whole ? kEverywhere : area;
    FShapeRasters.Begin(view, FComposingOpaque, area, whole);
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape || shape->Hided() || shape->ShapeType() == shCrop) continue;
        if (!whole && IntersectRects(shape->DrawBounds(), area).IsEmpty()) continue;
        FShapeRasters.Draw(*shape);
    }
    FShapeRasters.End();
    DimOutsideCrop(area);
    FPaintClip = kEverywhere;
    FComposingOpaque = false;
    if (whole) {
        FViewChanges.Picture = area;
        FViewChanges.Controls = kEverywhere;
        if (OnViewChanged) OnViewChanged(this);
    } else {
        MarkPicture(area);
    }
}

void TImageDraw::MarkPicture(const TRect& area)
{
    FViewChanges.Picture = UnionRects(FViewChanges.Picture, area);
    if (OnViewChanged) OnViewChanged(this);
}

void TImageDraw::ControlsChanged() { ControlsChanged(kEverywhere); }

void TImageDraw::ControlsChanged(const TRect& viewArea)
{
    if (viewArea.IsEmpty()) return;
    FViewChanges.Controls = UnionRects(FViewChanges.Controls, viewArea);
    if (OnViewChanged) OnViewChanged(this);
}

TViewChanges TImageDraw::TakeViewChanges()
{
    const TViewChanges changes = FViewChanges;
    FViewChanges = TViewChanges{};
    return changes;
}

TRect TImageDraw::ViewAreaOf(const TRect& area, int margin) const
{
    // A view pixel shows the picture pixel its left edge lies in.
    const double s = FScale;
    return TRect{int(std::floor(area.Left * s)) + OffsetHorz() - margin,
                 int(std::floor(area.Top * s)) + OffsetVert() - margin,
                 int(std::ceil(area.Right * s)) + OffsetHorz() + margin,
                 int(std::ceil(area.Bottom * s)) + OffsetVert() + margin};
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
