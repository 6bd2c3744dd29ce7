/*
 * Fills an exposed part of the view buffer in layers. It first clips the area to the buffer and
 * fills the face colour in up to four bands around the picture. It then lays the chequerboard or
 * the opaque canvas colour under the picture and blends each source pixel over that.
 * Screen-to-picture mapping uses floor division, so positions left of or above the offset map to
 * negative picture coordinates. The source column for each screen column is computed once per
 * call, and a source row is fetched again only when it changes.
 */
#include "app/ViewCompose.h"

#include "app/Chequerboard.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int RoundEven(double v)
{
    // A NaN or infinite value gives 0, and the clamp to plus or minus 1e9 keeps the conversion to
    // int in range.
    if (!std::isfinite(v)) return 0;
    // In the default rounding mode, nearbyint rounds halves to even, so 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

// Straight-alpha source over an opaque destination, per channel:
//   out = (s * a + d * (255 - a) + 127) / 255, result opaque.
inline TColor32 BlendOverOpaque(TColor32 s, TColor32 d)
{
    const unsigned a = s >> 24;
    // A fully opaque or fully clear source skips the arithmetic.
    if (a == 255) return s;
    if (a == 0) return d;
    const unsigned na = 255 - a;
    auto mix = [&](int shift) {
        const unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value. For example, s 200, d 100 and a 128 give (25600
        // + 12700 + 127) / 255 = 150.
        return ((sc * a + dc * na + 127) / 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

void FillRect(TBitmap32& buffer, const QRect& r, TColor32 c)
{
    // r must lie inside the buffer. An inverted rectangle draws nothing because the loop and the
    // fill count do not run.
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(buffer.ScanLine(y) + r.left(), r.width(), c);
}

// Squares aligned to the picture's screen corner, so they stay put while repainting parts.
void FillChequer(TBitmap32& buffer, const QRect& r, const QRect& picture, int a)
{
    // A size below 1 becomes 1, which prevents a division by zero.
    a = std::max(a, 1);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // r lies inside picture, so the differences are never negative and integer division acts
        // as floor. Equal parity of column and row gives grey.
        const int k = (y - picture.top()) / a;
        TColor32* line = buffer.ScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x) {
            const int j = (x - picture.left()) / a;
            line[x] = ((j ^ k) & 1) == 0 ? ChequerGrey32 : ChequerWhite32;
        }
    }
}

// This uses floor rather than truncation, so -0.5 maps to -1 instead of 0.
int FloorDiv(double v, double scale) { return int(std::floor(v / scale)); }

} // namespace

QRect PictureScreenRect(const TViewPlacement& placement, int width, int height)
{
    const int left = RoundEven(placement.OffsetX);
    const int top = RoundEven(placement.OffsetY);
    const int right = RoundEven(placement.OffsetX + width * placement.Scale);
    const int bottom = RoundEven(placement.OffsetY + height * placement.Scale);
    // QRect's right and bottom are inclusive, hence the -1. For example, offset 10, width 3 and
    // scale 2 cover x 10 to 15.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect PictureAreaOnScreen(const TViewPlacement& placement, int left, int top, int right,
                          int bottom)
{
    // Screen x shows column floor((x - offset) / scale): the first screen pixel of a column
    // lies at or after offset + column * scale.
    const double s = placement.Scale;
    // The integer offset is added after the floor or ceil. PictureScreenRect instead rounds the
    // sum, so the two can differ by a pixel when the product is fractional.
    const int x0 = placement.OffsetX + int(std::floor(left * s));
    const int y0 = placement.OffsetY + int(std::floor(top * s));
    const int x1 = placement.OffsetX + int(std::ceil(right * s));
    const int y1 = placement.OffsetY + int(std::ceil(bottom * s));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

int ScreenToPictureX(const TViewPlacement& placement, int x)
{
    return FloorDiv(x - placement.OffsetX, placement.Scale);
}

int ScreenToPictureY(const TViewPlacement& placement, int y)
{
    return FloorDiv(y - placement.OffsetY, placement.Scale);
}

void ComposeView(TBitmap32& buffer, const QRect& exposed, const TBitmap32& picture,
                 const TViewPlacement& placement, const TViewBackground& background)
{
    const QRect area = exposed & QRect(0, 0, buffer.Width(), buffer.Height());
    if (area.isEmpty()) return;
    // With nothing to draw, the whole area gets the face colour. A NaN scale also fails the > 0
    // test.
    if (picture.Empty() || !(placement.Scale > 0)) {
        FillRect(buffer, area, background.FaceColor);
        return;
    }
    const QRect pictureRect = PictureScreenRect(placement, picture.Width(), picture.Height());
    const QRect inside = area & pictureRect;

    // Background around the picture: the parts of area outside pictureRect.
    if (inside.isEmpty()) {
        FillRect(buffer, area, background.FaceColor);
        return;
    }
    // Full-width strips go above and below inside, then narrower strips to its left and right on
    // inside's rows. Strips with no height or width draw nothing.
    FillRect(buffer, QRect(area.left(), area.top(), area.width(), inside.top() - area.top()),
             background.FaceColor);
    FillRect(buffer, QRect(QPoint(area.left(), inside.bottom() + 1), area.bottomRight()),
             background.FaceColor);
    FillRect(buffer,
             QRect(QPoint(area.left(), inside.top()), QPoint(inside.left() - 1, inside.bottom())),
             background.FaceColor);
    FillRect(buffer,
             QRect(QPoint(inside.right() + 1, inside.top()), QPoint(area.right(), inside.bottom())),
             background.FaceColor);

    // The canvas under the picture.
    if (background.CanvasTransparent)
        FillChequer(buffer, inside, pictureRect, background.ChequerSize);
    else
        FillRect(buffer, inside, background.CanvasColor | 0xFF000000u);

    // The picture, nearest neighbour: one source column per screen column, looked up once.
    std::vector<int> sourceX(std::size_t(inside.width()));
    // Clamped so that rounding at the picture's edges never reads past its first or last column.
    for (int x = inside.left(); x <= inside.right(); ++x)
        sourceX[std::size_t(x - inside.left())] =
            std::clamp(ScreenToPictureX(placement, x), 0, picture.Width() - 1);
    int lastSourceY = -1;
    const TColor32* source = nullptr;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Clamped like the columns, so the edge rows never read outside the picture.
        const int sy = std::clamp(ScreenToPictureY(placement, y), 0, picture.Height() - 1);
        // At scales above 1, neighbouring screen rows share a source row, so the scan line is
        // fetched only when the row changes.
        if (sy != lastSourceY) {
            source = picture.ScanLine(sy);
            lastSourceY = sy;
        }
        TColor32* line = buffer.ScanLine(y) + inside.left();
        // Each pixel is blended over the canvas already written to the buffer, so the result stays
        // opaque.
        for (int i = 0; i < inside.width(); ++i)
            line[i] = BlendOverOpaque(source[sourceX[std::size_t(i)]], line[i]);
    }
}
