/*
 * Builds the small pictures the control layer uses for handles, plus an 8 x 8 stripe pattern.
 * Squares and the arrow are set pixel by pixel. The disc and diamond are painted with antialiasing
 * by a QPainter on the image that AsQImage returns. The vertical arrow is the horizontal arrow
 * transposed. Each handle picture is switched to blend mode before it is returned.
 */
#include "engine/HandleGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

TBitmap32 Square(int size, TColor32 fill)
{
    // The one-pixel black border remains around the fill, so size 7 leaves a 5 x 5 interior.
    TBitmap32 b(size, size, clBlack32);
    for (int y = 1; y < size - 1; ++y)
        for (int x = 1; x < size - 1; ++x)
            b.SetPixel(x, y, fill);
    b.SetDrawMode(dmBlend);
    return b;
}

// An antialiased figure filled with fill and outlined in black on transparent.
TBitmap32 Figure(int size, TColor32 fill, const QPainterPath& path)
{
    TBitmap32 b(size, size, 0);
    QImage image = b.AsQImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(QColor::fromRgba(fill));
    painter.drawPath(path);
    painter.end();
    b.SetDrawMode(dmBlend);
    return b;
}

TBitmap32 Disc(TColor32 fill)
{
    QPainterPath path;
    // Coordinates at half pixels place the 1-pixel pen on pixel centres, so the outline stays
    // inside the 7 x 7 picture.
    path.addEllipse(QRectF(0.5, 0.5, 6.0, 6.0));
    return Figure(7, fill, path);
}

TBitmap32 Diamond()
{
    QPainterPath path;
    // The four corners are the midpoints of the edges of a 9 x 9 box.
    path.moveTo(4.5, 0.5);
    path.lineTo(8.5, 4.5);
    path.lineTo(4.5, 8.5);
    path.lineTo(0.5, 4.5);
    path.closeSubpath();
    return Figure(9, 0xFFFFFF00u, path);
}

// Blue double-headed arrow, 15 x 7: a 3-pixel shaft and a head at each end.
TBitmap32 HorizontalArrow()
{
    constexpr TColor32 blue = 0xFF0000FFu;
    TBitmap32 b(15, 7, 0);
    for (int x = 2; x <= 12; ++x)
        for (int y = 2; y <= 4; ++y)
            b.SetPixel(x, y, blue);
    // Column d of each head covers rows 3-d to 3+d, so the tip column has one pixel and column 3
    // fills all 7 rows. The head is mirrored at column 14-d.
    for (int d = 0; d <= 3; ++d) {
        for (int y = 3 - d; y <= 3 + d; ++y) {
            b.SetPixel(d, y, blue);
            b.SetPixel(14 - d, y, blue);
        }
    }
    b.SetDrawMode(dmBlend);
    return b;
}

TBitmap32 Transposed(const TBitmap32& src)
{
    // Pixel (x, y) goes to (y, x), so the 15 x 7 arrow becomes 7 x 15.
    TBitmap32 b(src.Height(), src.Width(), 0);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            b.SetPixel(y, x, src.Pixel(x, y));
    b.SetDrawMode(dmBlend);
    return b;
}

} // namespace

THandleGlyphs BuildHandleGlyphs()
{
    THandleGlyphs g;
    g.Y = Square(7, 0xFFFFFF00u);
    g.G = Square(7, 0xFF00FF00u);
    g.B = Square(7, 0xFF87CEEBu);
    g.W = Square(6, clWhite32);
    g.Y2 = Disc(clWhite32);
    g.G2 = Disc(0xFF00FF00u);
    g.Y3 = Diamond();
    g.AH = HorizontalArrow();
    g.AV = Transposed(g.AH);
    return g;
}

TBitmap32 BuildBrushBitmap()
{
    // Black rows per column x: the first and last y of up to two runs.
    struct TRun {
        int From, To;
    };
    // Each column has four black rows, and the black run starts one row higher per column,
    // wrapping at the bottom. This makes tiled copies join into continuous diagonal stripes.
    static const std::vector<TRun> kColumns[8] = {
        {{0, 3}}, {{0, 2}, {7, 7}}, {{0, 1}, {6, 7}}, {{0, 0}, {5, 7}},
        {{4, 7}}, {{3, 6}},         {{2, 5}},         {{1, 4}}};
    TBitmap32 b(8, 8, clWhite32);
    for (int x = 0; x < 8; ++x)
        for (const TRun& run : kColumns[x])
            for (int y = run.From; y <= run.To; ++y)
                b.SetPixel(x, y, clBlack32);
    return b;
}
