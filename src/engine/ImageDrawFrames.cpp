// Frames around the picture or a picture object, previewed and then kept or dropped: each
// preview frames the untouched copy afresh, and the objects and guides are moved only by the
// change of the picture's place since the previous preview, so they end where the final frame
// puts the picture (or back where they were).
#include "engine/ImageDraw.h"

#include "engine/ResourceLibraries.h"
#include "imaging/EffectLayers.h"
#include "imaging/FrameFilters.h"
#include "imaging/ImageResize.h"
#include "imaging/PictureLimits.h"
#include "kit/Filters.h"
#include "shapes/RowCells.h"

#include <algorithm>

namespace {

// Frame table cells.
enum : int {
    cellOn = 0,
    cellSolid = 1,
    cellColor = 2,
    cellPatternBorder = 3,
    cellBevel = 5,
    cellBevelWidth = 6,
    cellTop = 10,
    cellLeft = 11,
    cellRight = 12,
    cellBottom = 13,
};

struct TMargins {
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool None() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
};

TMargins RowMargins(const TRow& row)
{
    // Negative margins would turn a ring inside out: they count as 0.
    return {std::max(CellInt(row, cellLeft), 0), std::max(CellInt(row, cellTop), 0),
            std::max(CellInt(row, cellRight), 0), std::max(CellInt(row, cellBottom), 0)};
}

// The rings of the table around picture, over a canvas of the canvas colour; at receives
// where the picture lies. All margins 0 (or a frame beyond the picture limits) give the
// picture itself.
TBitmap32 LayeredFrame(const TBitmap32& picture, const TDataTable& table, TColor32 canvas,
                       TPoint& at)
{
    at = TPoint{0, 0};
    TMargins total;
    for (int i = 0; i < table.ItemCount(); ++i) {
        const TRow& row = *table.Items(i);
        if (!CellBool(row, cellOn)) continue;
        const TMargins m = RowMargins(row);
        total.Left += m.Left;
        total.Top += m.Top;
        total.Right += m.Right;
        total.Bottom += m.Bottom;
    }
    const std::int64_t w = picture.Width() + total.Left + total.Right;
    const std::int64_t h = picture.Height() + total.Top + total.Bottom;
    if (total.None() || picture.Empty() || !PictureSizeAllowed(w, h)) return picture;

    // Ring i's outer rectangle grows from the one inside it by its own margins.
    std::vector<QRect> outer(std::size_t(table.ItemCount()));
    QRect r(int(total.Left), int(total.Top), picture.Width(), picture.Height());
    for (int i = 0; i < table.ItemCount(); ++i) {
        const TRow& row = *table.Items(i);
        if (CellBool(row, cellOn)) {
            const TMargins m = RowMargins(row);
            r.adjust(-int(m.Left), -int(m.Top), int(m.Right), int(m.Bottom));
        }
        outer[std::size_t(i)] = r;
    }
    TBitmap32 framed(int(w), int(h), canvas);
    for (int i = table.ItemCount() - 1; i >= 0; --i) {
        const TRow& row = *table.Items(i);
        if (!CellBool(row, cellOn) || RowMargins(row).None()) continue;
        const QRect& ring = outer[std::size_t(i)];
        if (CellBool(row, cellSolid)) {
            framed.FillRectS(ring, Color32FromColor(TColor(CellInt(row, cellColor))));
            if (CellBool(row, cellBevel))
                BevelFrame(framed, ring, int(RowMargins(row).Left), CellInt(row, cellBevelWidth));
        } else {
            framed.FillRectS(ring, canvas);
            if (const TBitmap32* pattern = RowPicture(&row))
                TilePattern(*pattern, framed, ring, CellBool(row, cellPatternBorder));
        }
    }
    picture.CopyTo(framed, int(total.Left), int(total.Top));
    at = TPoint{int(total.Left), int(total.Top)};
    return framed;
}

} // namespace

bool TImageDraw::FrameBegin(bool OnPictureObject)
{
    CancelPreviewRun();
    if (!BeginPreviewRun(TPreviewRun::Frame, OnPictureObject)) return false;
    if (!FEffect.Small()) FLastMoveOffsetX = FLastMoveOffsetY = 0;
    return true;
}

void TImageDraw::ShowFramed(TBitmap32 framed, TPoint at)
{
    if (FEffect.Small()) {
        TImgShape* shape = PreviewShape();
        if (!shape) return;
        const TRect r = shape->SRect();
        shape->SetOwnPicture(framed);
        shape->SetSRect(TRect{r.Left, r.Top, r.Left + framed.Width(), r.Top + framed.Height()});
        MarkShapeGeometryChanged(*shape);
        Draw();
        return;
    }
    FSrcBmp = std::move(framed);
    FSrcBmpChanged = true;
    ResetShapeLocation(at.X - FLastMoveOffsetX, at.Y - FLastMoveOffsetY);
    FLastMoveOffsetX = at.X;
    FLastMoveOffsetY = at.Y;
    InitBitmap();
    Draw();
    if (OnProcessingDone) OnProcessingDone(this, pmResize, false);
}

void TImageDraw::FrameDo0(const TDrawnFrame& Frame)
{
    if (FEffect.Kind != TPreviewRun::Frame) return;
    QPoint at;
    TBitmap32 framed = DrawnFrame(FSrcBmp_T, FFrameMode, Frame, at);
    ShowFramed(std::move(framed), TPoint{at.x(), at.y()});
}

void TImageDraw::FrameDo1(const TDataTable& DT)
{
    if (FEffect.Kind != TPreviewRun::Frame) return;
    const TColor32 canvas = FCanvasTransparent ? 0x00FFFFFFu : FCanvasColor;
    TPoint at;
    TBitmap32 framed = LayeredFrame(FSrcBmp_T, DT, canvas, at);
    ShowFramed(std::move(framed), at);
}

void TImageDraw::FrameDo2(int Percent, TColor Color)
{
    if (FEffect.Kind != TPreviewRun::Frame) return;
    TBitmap32 target = FSrcBmp_T;
    if (!FFrameMaskBmp.Empty() && !target.Empty()) {
        // Dark parts of the mask give the frame colour, light parts let the picture show.
        TBitmap32& mask = FFrameMaskFitted;
        if (mask.Width() != target.Width() || mask.Height() != target.Height()) {
            mask = FFrameMaskBmp;
            InvertRGB(mask, mask);
            ResizeBitmap32(mask, mask, target.Width(), target.Height());
        }
        TBitmap32 layer(target.Width(), target.Height(), Color32FromColor(Color));
        IntensityToAlpha(layer, mask);
        layer.SetDrawMode(dmBlend);
        layer.SetCombineMode(cmMerge);
        layer.SetMasterAlpha(unsigned(PercentAlpha(Percent)));
        layer.DrawTo(target, 0, 0);
    }
    ShowPreviewResult(std::move(target));
}

void TImageDraw::FrameEnd(bool IsApply)
{
    if (FEffect.Kind != TPreviewRun::Frame) return;
    FEffect.Kind = TPreviewRun::None;
    if (FEffect.Small()) {
        if (IsApply) {
            SetChanged(true);
            SaveUndo();
        } else if (PreviewShape()) {
            ShowFramed(std::move(FSrcBmp_T), TPoint{});
        }
    } else if (IsApply) {
        FSrcBmpChanged = true;
        SrcBmpToSrcBmp_A();
        SetChanged(true);
        SaveUndo();
    } else {
        FSrcBmp = std::move(FSrcBmp_T);
        FSrcBmpChanged = FEffect.RasterChanged;
        ResetShapeLocation(-FLastMoveOffsetX, -FLastMoveOffsetY);
        FLastMoveOffsetX = FLastMoveOffsetY = 0;
        FChanged = FEffect.Changed;
        FModified = FEffect.Modified;
        InitBitmap();
        Draw();
        if (OnProcessingDone) OnProcessingDone(this, pmResize, false);
    }
    FSrcBmp_T = TBitmap32();
    FEffect.SmallId = -1;
}
