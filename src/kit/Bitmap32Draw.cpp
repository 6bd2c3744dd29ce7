// Filling rectangles and drawing one bitmap onto another.
#include "kit/Bitmap32.h"
#include "kit/Blend.h"
#include "kit/DrawModeRow.h"
#include "kit/Resamplers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

// Combines one row of count source pixels into the destination row. The rule is picked by the
// source bitmap's draw mode, combine mode, master alpha and handler. DrawTo calls it once for each
// visible row.
void CombineRowByDrawMode(const TBitmap32& source, const TColor32* src, TColor32* dst, int count)
{
    if (count <= 0) return;
    switch (source.DrawMode()) {
    case dmOpaque:
        // memmove, not memcpy, so overlapping rows are still copied correctly.
        std::memmove(dst, src, std::size_t(count) * sizeof(TColor32));
        break;
    case dmBlend:
        if (source.MasterAlpha() == 0) break; // both rules give the destination unchanged
        if (source.CombineMode() == cmMerge)
            MergeLineEx(src, dst, count, source.MasterAlpha());
        else
            BlendLineEx(src, dst, count, source.MasterAlpha());
        break;
    case dmCustom: {
        // Without a handler there is nothing to combine with: the destination stays.
        const TPixelCombineEvent& combine = source.OnPixelCombine();
        if (!combine) break;
        const TColor32 master = source.MasterAlpha();
        for (int i = 0; i < count; ++i)
            combine(src[i], dst[i], master);
        break;
    }
    case dmTransparent: {
        // Alpha is masked off on both sides, so 0x00FF0000 matches an OuterColor of 0xFFFF0000.
        // Non-matching pixels are copied with their own alpha.
        const TColor32 key = source.OuterColor() & 0x00FFFFFFu;
        for (int i = 0; i < count; ++i)
            if ((src[i] & 0x00FFFFFFu) != key) dst[i] = src[i];
        break;
    }
    }
}

namespace {

// The part of [x1, x2) x [y1, y2) inside clip, computed without overflow whatever the
// coordinates (positions may come from files).
QRect ClipSpan(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
               const QRect& clip)
{
    // Reversed corners still give a rectangle: (10, 0)-(2, 5) becomes (2, 0)-(10, 5).
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const std::int64_t l = std::max<std::int64_t>(x1, clip.left());
    const std::int64_t t = std::max<std::int64_t>(y1, clip.top());
    // QRect's right and bottom are inclusive, hence the + 1, taken in 64 bits so a clip reaching
    // INT_MAX cannot overflow.
    const std::int64_t r = std::min<std::int64_t>(x2, std::int64_t(clip.right()) + 1);
    const std::int64_t b = std::min<std::int64_t>(y2, std::int64_t(clip.bottom()) + 1);
    if (l >= r || t >= b) return QRect();
    return QRect(int(l), int(t), int(r - l), int(b - t));
}

QRect ClipSpan(const QRect& r, const QRect& clip)
{
    // Turns the inclusive QRect into exclusive ends, again in 64 bits.
    return ClipSpan(r.left(), r.top(), std::int64_t(r.right()) + 1, std::int64_t(r.bottom()) + 1,
                    clip);
}

} // namespace

void TBitmap32::FillRectS(int x1, int y1, int x2, int y2, TColor32 c)
{
    FillRectS(ClipSpan(x1, y1, x2, y2, FClipRect), c);
}

void TBitmap32::FillRectS(const QRect& r, TColor32 c)
{
    const QRect area = ClipSpan(r, FClipRect);
    if (area.isEmpty()) return;
    // bottom() is inclusive, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        TColor32* row = ScanLine(y) + area.left();
        std::fill(row, row + area.width(), c);
    }
}

void TBitmap32::FillRectTS(int x1, int y1, int x2, int y2, TColor32 c)
{
    FillRectTS(ClipSpan(x1, y1, x2, y2, FClipRect), c);
}

void TBitmap32::FillRectTS(const QRect& r, TColor32 c)
{
    const unsigned alpha = c >> 24;
    // A fully transparent colour returns at once, and a fully opaque one is written as it is
    // through FillRectS.
    if (alpha == 0) return;
    if (alpha == 255) {
        FillRectS(r, c);
        return;
    }
    const QRect area = ClipSpan(r, FClipRect);
    if (area.isEmpty()) return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        TColor32* row = ScanLine(y) + area.left();
        if (FCombineMode == cmMerge)
            MergeLine1(c, row, area.width());
        else
            BlendLine1(c, row, area.width());
    }
}

void TBitmap32::DrawTo(TBitmap32& dst, int x, int y) const { DrawTo(dst, x, y, BoundsRect()); }

template <class Row>
void TBitmap32::DrawRows(TBitmap32& dst, int x, int y, const QRect& srcRect, const Row& row) const
{
    if (&dst == this) {
        // Drawing a bitmap onto itself reads pixels it has already written: use a copy.
        const TBitmap32 copy(*this);
        // The copy is a different object from dst, so this call skips the self check and draws
        // normally.
        copy.DrawRows(dst, x, y, srcRect, row);
        return;
    }
    // normalized() turns a source rectangle with negative width or height into a positive one
    // before clipping.
    const QRect wanted = srcRect.normalized();
    const QRect src = ClipSpan(wanted, BoundsRect());
    if (src.isEmpty()) return;
    // Where the clipped source lands, then clip that to the destination.
    const std::int64_t px = std::int64_t(x) + (std::int64_t(src.left()) - wanted.left());
    const std::int64_t py = std::int64_t(y) + (std::int64_t(src.top()) - wanted.top());
    const QRect area = ClipSpan(px, py, px + src.width(), py + src.height(), dst.ClipRect());
    if (area.isEmpty()) return;
    // Moves the source start by what destination clipping cut off. Example: px = -2 and
    // area.left() = 0 give sx = src.left() + 2.
    const int sx = int(src.left() + (area.left() - px));
    const int sy = int(src.top() + (area.top() - py));
    for (int r = 0; r < area.height(); ++r)
        row(ScanLine(sy + r) + sx, dst.ScanLine(area.top() + r) + area.left(), area.width());
}

void TBitmap32::DrawTo(TBitmap32& dst, int x, int y, const QRect& srcRect) const
{
    // Captures this so every row uses the source bitmap's settings.
    DrawRows(dst, x, y, srcRect, [this](const TColor32* from, TColor32* to, int count) {
        CombineRowByDrawMode(*this, from, to, count);
    });
}

void TBitmap32::CopyTo(TBitmap32& dst, int x, int y) const
{
    // Plain copy of each row, whatever this bitmap's draw mode.
    DrawRows(dst, x, y, BoundsRect(), [](const TColor32* from, TColor32* to, int count) {
        std::memmove(to, from, std::size_t(count) * sizeof(TColor32));
    });
}

void TBitmap32::DrawTo(TBitmap32& dst, const QRect& dstRect) const
{
    DrawTo(dst, dstRect, BoundsRect());
}

void TBitmap32::DrawTo(TBitmap32& dst, const QRect& dstRect, const QRect& srcRect) const
{
    if (&dst == this) {
        const TBitmap32 copy(*this);
        copy.DrawTo(dst, dstRect, srcRect);
        return;
    }
    const QRect d = dstRect.normalized();
    const QRect s = ClipSpan(srcRect.normalized(), BoundsRect());
    if (d.isEmpty() || s.isEmpty()) return;
    // If the destination is exactly the source's size, nothing is stretched: the unscaled DrawTo
    // draws it and honours the draw mode. The spans are compared in 64 bits.
    if (std::int64_t(d.right()) - d.left() == s.width() - 1 &&
        std::int64_t(d.bottom()) - d.top() == s.height() - 1) {
        DrawTo(dst, d.left(), d.top(), s);
        return;
    }
    // The stretch is clipped to the destination's ClipRect and sampled with this bitmap's
    // resampler.
    StretchTransfer(dst, d, dst.ClipRect(), *this, s, FResampler);
}
