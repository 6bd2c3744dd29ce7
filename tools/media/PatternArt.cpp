// Seamless fill patterns: every pattern wraps at its edges, so tiling shows no seams.
#include "MediaArt.h"
#include "Noise.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace media {
namespace {

// Edge length of every pattern; the periods used below (16- and 32-pixel blocks, nine ring cycles,
// noise cells of 4 to 64) each fit into it a whole number of times, which is what makes opposite
// edges match.
constexpr int kTile = 128;

// Scales each channel by f, rounds and clamps to 0..255; for example 176 at f 0.78 gives 137.28,
// stored as 137, and any product above 255 saturates.
QRgb Shade(int r, int g, int b, double f)
{
    auto c = [f](int v) { return qBound(0, int(std::lround(v * f)), 255); };
    return qRgb(c(r), c(g), c(b));
}

// Builds one opaque tile by asking pixel for every (x, y), row by row.
QImage PerPixel(const std::function<QRgb(int, int)>& pixel)
{
    QImage img(kTile, kTile, QImage::Format_RGB32);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            img.setPixel(x, y, pixel(x, y));
    return img;
}

// Noise that wraps every kTile pixels with the given number of lattice cells per tile.
double TileNoise(int x, int y, int cells, std::uint32_t seed, int octaves)
{
    // Maps the tile onto cells lattice cells and passes cells as the period, so x = 128 lands on
    // lattice index cells, which wraps to 0; Fbm doubles the period along with the frequency, so
    // finer octaves wrap too. With cells 4, pixel 32 is lattice coordinate 1.0.
    const double s = double(cells) / kTile;
    return Fbm(x * s, y * s, seed, octaves, cells);
}

QImage Wood()
{
    return PerPixel([](int x, int y) {
        const double n = TileNoise(x, y, 4, 5, 3);
        // Nine full sine cycles down the tile, so the rings meet at the top and bottom edges; the
        // coarse noise bends them.
        const double rings = std::sin((y / double(kTile)) * 2 * M_PI * 9 + n * 6.0);
        // The factor stays roughly within 0.58..0.98: ±0.14 from the rings plus ±0.06 of fine
        // grain.
        const double f = 0.78 + 0.14 * rings + 0.12 * (TileNoise(x, y, 32, 6, 2) - 0.5);
        return Shade(176, 120, 72, f);
    });
}

QImage Marble()
{
    return PerPixel([](int x, int y) {
        const double n = TileNoise(x, y, 4, 11, 5);
        // x + y gives diagonal bands with one cycle per tile along each axis; abs folds the sine
        // so each zero becomes a narrow dark vein.
        const double v = std::abs(std::sin((x + y) / double(kTile) * 2 * M_PI + n * 7.0));
        // A power below one lifts every value except those near zero, so only thin veins drop
        // toward 0.72 while the rest stays near full brightness.
        const double f = 0.72 + 0.28 * std::pow(v, 0.35);
        return Shade(236, 232, 226, f);
    });
}

QImage Paper()
{
    return PerPixel([](int x, int y) {
        const double f = 0.93 + 0.07 * TileNoise(x, y, 16, 13, 4);
        return Shade(250, 242, 222, f);
    });
}

QImage Gingham()
{
    return PerPixel([](int x, int y) {
        // Eight 16-pixel bands per axis, an even count, so the band parity continues correctly
        // across the tile edge.
        const bool bx = (x / 16) % 2 == 0, by = (y / 16) % 2 == 0;
        const int dark = int(bx) + int(by);
        // A one-pixel checker of 3% darkening; 128 is even, so it wraps as well.
        const double weave = ((x + y) % 2) ? 0.97 : 1.0;
        if (dark == 2) return Shade(200, 60, 70, weave);
        if (dark == 1) return Shade(236, 156, 160, weave);
        return Shade(252, 246, 244, weave);
    });
}

QImage Weave()
{
    return PerPixel([](int x, int y) {
        // 8-pixel cells alternate between horizontal and vertical threads, like a basket weave.
        const bool across = ((x / 8) + (y / 8)) % 2 == 0;
        const int along = across ? x % 8 : y % 8;
        // Brightness runs from 0.82 at a cell's edge to 1.0 at its middle, which rounds each
        // thread.
        const double thread = 0.82 + 0.18 * std::sin(along / 8.0 * M_PI);
        return Shade(196, 176, 140, thread + 0.05 * (TileNoise(x, y, 64, 17, 1) - 0.5));
    });
}

QImage Bricks()
{
    return PerPixel([](int x, int y) {
        const int row = y / 16;
        // Rows are 16 pixels high and odd rows shift by 16, half of a 32-pixel brick; the modulo
        // keeps the shifted column inside the tile.
        const int bx = (x + (row % 2) * 16) % kTile;
        const bool mortar = y % 16 < 2 || bx % 32 < 2;
        if (mortar) return Shade(206, 200, 190, 0.95 + 0.05 * TileNoise(x, y, 32, 19, 1));
        // One lattice value per brick, indexed by brick column (0..3) and row, gives each brick
        // its own steady tone.
        const double brick = 0.85 + 0.2 * LatticeValue(bx / 32, row, 23);
        return Shade(168, 74, 52, brick + 0.1 * (TileNoise(x, y, 32, 29, 2) - 0.5));
    });
}

QImage Drawn(QColor background, const std::function<void(QPainter&)>& draw)
{
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(background);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    // Draw once in each neighbouring tile position so that shapes crossing an edge wrap.
    for (int dy = -kTile; dy <= kTile; dy += kTile)
        for (int dx = -kTile; dx <= kTile; dx += kTile) {
            // Each of the nine offsets (−128, 0 and 128 on both axes) starts from the untranslated
            // painter, so any part of a shape drawn past one edge reappears at the opposite edge.
            painter.save();
            painter.translate(dx, dy);
            draw(painter);
            painter.restore();
        }
    return img;
}

QImage Dots()
{
    return Drawn(QColor(40, 70, 120), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 244, 220));
        // A staggered 4 × 4 grid: every other row moves 16 pixels right, giving a half-drop dot
        // pattern.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.drawEllipse(QPointF(x * 32 + (y % 2) * 16 + 8, y * 32 + 8), 6, 6);
    });
}

QImage Stripes()
{
    return Drawn(QColor(250, 236, 200), [](QPainter& p) {
        p.setPen(QPen(QColor(80, 150, 130), 10));
        for (int i = -4; i < 8; ++i)
            p.drawLine(QPointF(i * 32, 0), QPointF(i * 32 + kTile, kTile));
    });
}

QImage Waves()
{
    return Drawn(QColor(214, 236, 246), [](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        for (int row = 0; row < 4; ++row) {
            p.setPen(QPen(row % 2 ? QColor(60, 130, 190) : QColor(110, 170, 210), 5));
            QPainterPath wave;
            // Each row is a wave of four 32-pixel cubic segments that starts and ends on the same
            // y, so its ends join at x = 0 and x = 128.
            const double y = row * 32 + 16;
            wave.moveTo(0, y);
            for (int k = 0; k < 4; ++k)
                wave.cubicTo(k * 32 + 10, y - 12, k * 32 + 22, y + 12, k * 32 + 32, y);
            p.drawPath(wave);
        }
    });
}

QImage Flowers()
{
    return Drawn(QColor(246, 240, 250), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        // Two large flowers on one diagonal and two small ones on the other; entries 0 and 1 get
        // radius 14, entries 2 and 3 radius 8.
        const QPointF centres[] = {{32, 32}, {96, 96}, {96, 30}, {30, 98}};
        for (int i = 0; i < 4; ++i) {
            const QPointF c = centres[i];
            const double r = i < 2 ? 14 : 8;
            p.setBrush(i % 2 ? QColor(200, 120, 190) : QColor(236, 140, 150));
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * M_PI / 5;
                // Five petals 72° apart, each centred r from the middle with radius 0.7 r, so
                // neighbouring petals overlap.
                p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r, r * 0.7, r * 0.7);
            }
            p.setBrush(QColor(250, 210, 90));
            p.drawEllipse(c, r * 0.5, r * 0.5);
        }
    });
}

} // namespace

std::vector<NamedPicture> MakePatterns()
{
    // Each entry pairs a file name with Chinese and English captions and the generated tile.
    return {
        {QStringLiteral("wood.jpg"), QStringLiteral("木纹"), QStringLiteral("Wood"), Wood()},
        {QStringLiteral("marble.jpg"), QStringLiteral("大理石"), QStringLiteral("Marble"),
         Marble()},
        {QStringLiteral("paper.jpg"), QStringLiteral("纸张"), QStringLiteral("Paper"), Paper()},
        {QStringLiteral("gingham.jpg"), QStringLiteral("格子"), QStringLiteral("Gingham"),
         Gingham()},
        {QStringLiteral("weave.jpg"), QStringLiteral("编织"), QStringLiteral("Weave"), Weave()},
        {QStringLiteral("bricks.jpg"), QStringLiteral("砖墙"), QStringLiteral("Bricks"), Bricks()},
        {QStringLiteral("dots.jpg"), QStringLiteral("圆点"), QStringLiteral("Dots"), Dots()},
        {QStringLiteral("stripes.jpg"), QStringLiteral("斜纹"), QStringLiteral("Stripes"),
         Stripes()},
        {QStringLiteral("waves.jpg"), QStringLiteral("波浪"), QStringLiteral("Waves"), Waves()},
        {QStringLiteral("flowers.jpg"), QStringLiteral("花朵"), QStringLiteral("Flowers"),
         Flowers()},
    };
}

} // namespace media
