// Cutting, copying and deleting the selected pixels: the background with a hole and the
// cut-out, both smoothed along the selection's edge, and the clipboards they go to. Every
// rectangle is clipped to the picture before pixels are read or written.
#include "engine/ImageDraw.h"
#include "engine/ObjectClipboard.h"
#include "kit/Blend.h"
#include "shapes/ImgSelection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Fills the hole left in the background and every pixel of the cut-out that lies outside the
// region.
constexpr TColor32 kTransparentWhite = 0x00FFFFFFu;

// Copies the box of src (picture pixels) into a bitmap of its own.
TBitmap32 CopyOfBox(const TBitmap32& src, const TRect& box)
{
    // The caller must pass a box inside src, because rows and columns are read without checks. For
    // example, box {10,20,14,23} gives a 4x3 bitmap whose row y comes from picture row 20+y,
    // starting at column 10.
    TBitmap32 out(box.Width(), box.Height());
    for (int y = 0; y < box.Height(); ++y) {
        const TColor32* from = src.ScanLine(box.Top + y) + box.Left;
        std::copy(from, from + box.Width(), out.ScanLine(y));
    }
    return out;
}

} // namespace

// Fills the two bitmaps kept in FSelectionState: Z is the background with a hole, and F is the
// cut-out. Both are sized to the returned box, which GetSelectionBitmap and
// AutiAliasBmpZ_To_SrcBmp use later. The box is empty when there is no selection or when the
// region misses the picture.
TRect TImageDraw::MakeBitmapOfSelection()
{
    TImgSelection* selection = Selection();
    if (!selection) return TRect{};
    const TRect r = selection->RegionRect();
    // Grows the region's bounds by one pixel on each side for the edge smoothing, then clips to
    // the picture. For example, r {5,5,10,10} gives the 7x7 box {4,4,11,11}, and r.Left 0 clips
    // back to 0.
    const TRect box =
        IntersectRects(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}, FSrcBmpRect);
    if (box.IsEmpty()) return TRect{};
    TBitmap32& z = FSelectionState.AutiAliasBmpZ;
    TBitmap32& f = FSelectionState.AutiAliasBmpF;
    z = CopyOfBox(FSrcBmp, box);
    f = TBitmap32(box.Width(), box.Height(), kTransparentWhite);
    // Inside the region: a hole in the background, the picture's pixels in the cut-out.
    for (const QRect& q : selection->Region()) {
        // QRect right and bottom are inclusive, so +1 makes them exclusive like TRect.
        // Intersecting with box keeps the scanline offsets inside both bitmaps.
        const TRect part = IntersectRects(TRect{q.left(), q.top(), q.right() + 1, q.bottom() + 1},
                                          box);
        for (int y = part.Top; y < part.Bottom; ++y) {
            TColor32* zl = z.ScanLine(y - box.Top) + (part.Left - box.Left);
            TColor32* fl = f.ScanLine(y - box.Top) + (part.Left - box.Left);
            // Copying into F must come before the fill, or the cut-out would get the transparent
            // pixels instead of the picture's.
            std::copy(zl, zl + part.Width(), fl);
            std::fill(zl, zl + part.Width(), kTransparentWhite);
        }
    }
    // Both bitmaps have their pixel (0,0) at the box's corner, which is passed along with them.
    selection->AntiAliasing(z, f, box.Left, box.Top);
    return box;
}

// DestRect is reset first, so every early return leaves it empty. The result is F cropped to the
// region's bounds, without the one-pixel margin.
TBitmap32 TImageDraw::GetSelectionBitmap(TImgSelection& selection, TRect& DestRect)
{
    DestRect = TRect{};
    const TRect area = IntersectRects(selection.RegionRect(), FSrcBmpRect);
    if (area.IsEmpty()) return TBitmap32();
    DestRect = MakeBitmapOfSelection();
    // For example, area {5,5,10,10} and DestRect {4,4,11,11} give inF {1,1,6,6}, the 5x5 block
    // inside F.
    const TRect inF = OffsetRect(area, -DestRect.Left, -DestRect.Top);
    TBitmap32 pixels = CopyOfBox(FSelectionState.AutiAliasBmpF, inF);
    pixels.SetDrawMode(dmBlend);
    return pixels;
}

// ARect is the box from MakeBitmapOfSelection. The size written comes from Z, clipped to the
// picture, and Z's origin is ARect's corner.
void TImageDraw::AutiAliasBmpZ_To_SrcBmp(const TRect& ARect)
{
    const TBitmap32& z = FSelectionState.AutiAliasBmpZ;
    const TRect box = IntersectRects(
        TRect{ARect.Left, ARect.Top, ARect.Left + z.Width(), ARect.Top + z.Height()}, FSrcBmpRect);
    if (box.IsEmpty()) return;
    for (int y = box.Top; y < box.Bottom; ++y) {
        const TColor32* from = z.ScanLine(y - ARect.Top) + (box.Left - ARect.Left);
        std::copy(from, from + box.Width(), FSrcBmp.ScanLine(y) + box.Left);
    }
    // This flag makes the next SaveUndo store the raster. The A copy, the undo-marked change and
    // the redraw of box follow in that order.
    FSrcBmpChanged = true;
    SrcBmpToSrcBmp_A();
    SetChanged(true);
    DrawArea(box);
}

// Lifted pixels are copied as they are and rect stays empty, so a cut then leaves the picture
// alone. Otherwise rect is the box a cut writes back.
TRect TImageDraw::CopySelection(bool bMerged)
{
    TImgSelection* selection = Selection();
    if (!selection) return TRect{};
    TBitmap32 source;
    TRect rect;
    if (selection->HasLiftedPixels()) {
        source = selection->SelBitmap();
    } else {
        source = GetSelectionBitmap(*selection, rect);
        if (source.Empty()) return TRect{};
        if (bMerged) {
            // The objects over the selected pixels, read from the same clipped box.
            const TRect area = IntersectRects(selection->RegionRect(), FSrcBmpRect);
            // Starts fully transparent at picture size, so only drawn objects cover the pixels.
            TBitmap32 objects(FSrcBmp.Width(), FSrcBmp.Height(), 0);
            DrawTo(objects);
            for (int y = 0; y < source.Height(); ++y) {
                const TColor32* over = objects.ScanLine(area.Top + y) + area.Left;
                TColor32* line = source.ScanLine(y);
                for (int x = 0; x < source.Width(); ++x)
                    line[x] = BlendReg(over[x], line[x]);
            }
        }
    }
    TObjectClipboard& clipboard = TObjectClipboard::Instance();
    // Objects are emptied so the internal clipboard holds only the raster.
    clipboard.Objects.clear();
    clipboard.RasterCopy = std::make_shared<const TBitmap32>(source);
    // qGuiApp is null when no QGuiApplication exists; only the internal clipboard is set then.
    if (qGuiApp) {
        QClipboard* system = QGuiApplication::clipboard();
        system->clear();
        system->setImage(ImageOverWhite(source));
    }
    return rect;
}

void TImageDraw::CutSelection()
{
    // An empty rect, from lifted pixels or nothing to copy, leaves the background untouched.
    const TRect rect = CopySelection(false);
    if (!rect.IsEmpty()) AutiAliasBmpZ_To_SrcBmp(rect);
}

void TImageDraw::DeleteSelection()
{
    TImgSelection* selection = Selection();
    if (!selection) return;
    TRect rect;
    // The bitmap is discarded; the call is made for the Z bitmap and rect it fills. No clipboard
    // changes.
    if (GetSelectionBitmap(*selection, rect).Empty()) return;
    AutiAliasBmpZ_To_SrcBmp(rect);
}
