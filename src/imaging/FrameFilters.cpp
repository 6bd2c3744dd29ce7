#include "imaging/FrameFilters.h"

#include "kit/ColorHsl.h"

#include <algorithm>

void BevelFrame(TBitmap32& bitmap, const QRect& rect, int margin, int width)
{
    if (width <= 0 || rect.isEmpty() || bitmap.Empty()) return;
    const int n = std::min({width, rect.width() / 2, rect.height() / 2});
    if (n <= 0) return;
    const TColor32 corner = bitmap.PixelS(rect.left(), rect.top());
    const int r = int(corner >> 16 & 0xFF), g = int(corner >> 8 & 0xFF), b = int(corner & 0xFF);
    const int step = ((std::max({r, g, b}) + std::min({r, g, b})) / 2) / (n + 3);
    if (step == 0) return;
    std::uint8_t h = 0, s = 0, l = 0;
    RGBtoHSLInt(corner, h, s, l);
    const int grow = n - margin;
    QRect ring = rect.adjusted(-grow, -grow, grow, grow);
    for (int i = 0; i < n && !ring.isEmpty(); ++i) {
        const TColor32 c = HSLtoRGBInt(h, s, std::max(int(l) - step * (i + 1), 0));
        // A one-pixel outline: top and bottom rows, left and right columns.
        bitmap.FillRectS(ring.left(), ring.top(), ring.right() + 1, ring.top() + 1, c);
        bitmap.FillRectS(ring.left(), ring.bottom(), ring.right() + 1, ring.bottom() + 1, c);
        bitmap.FillRectS(ring.left(), ring.top(), ring.left() + 1, ring.bottom() + 1, c);
        bitmap.FillRectS(ring.right(), ring.top(), ring.right() + 1, ring.bottom() + 1, c);
        ring.adjust(1, 1, -1, -1);
    }
}

namespace {

// The copy of a tile whose corner triangle x + y < size is transparent, drawn blended.
TBitmap32 Mitred(const TBitmap32& tile, int size)
{
    TBitmap32 m = tile;
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width() && x + y < size; ++x)
            m.SetPixel(x, y, m.Pixel(x, y) & 0x00FFFFFFu);
    m.SetDrawMode(dmBlend);
    return m;
}

} // namespace

void TilePattern(const TBitmap32& pattern, TBitmap32& dest, const QRect& rect, bool border)
{
    const QRect area = rect & dest.BoundsRect();
    if (pattern.Empty() || area.isEmpty()) return;
    const QRect kept = dest.ClipRect();
    dest.SetClipRect(area & kept);
    const int w = pattern.Width(), h = pattern.Height();
    if (!border) {
        for (int y = rect.top(); y <= rect.bottom(); y += h)
            for (int x = rect.left(); x <= rect.right(); x += w)
                pattern.DrawTo(dest, x, y);
        dest.SetClipRect(kept);
        return;
    }
    // The border is h thick on every edge; each edge turns the pattern a quarter further, so
    // its outer side faces out, and starts with a mitred tile at the corner it begins from.
    const int right = rect.right() + 1, bottom = rect.bottom() + 1;
    for (int x = rect.left(); x < right; x += w)
        pattern.DrawTo(dest, x, rect.top());
    TBitmap32 plain = pattern;
    plain.Rotate90();
    TBitmap32 mitred = Mitred(plain, h);
    for (int y = rect.top(), k = 0; y < bottom; y += w, ++k)
        (k == 0 ? mitred : plain).DrawTo(dest, right - h, y);
    plain.Rotate90();
    mitred.Rotate90();
    for (int x = right - w, k = 0; x + w > rect.left(); x -= w, ++k)
        (k == 0 ? mitred : plain).DrawTo(dest, x, bottom - h);
    plain.Rotate90();
    mitred.Rotate90();
    for (int y = bottom - w, k = 0; y + w > rect.top(); y -= w, ++k)
        (k == 0 ? mitred : plain).DrawTo(dest, rect.left(), y);
    mitred.Rotate90();
    mitred.DrawTo(dest, rect.left(), rect.top());
    dest.SetClipRect(kept);
}
