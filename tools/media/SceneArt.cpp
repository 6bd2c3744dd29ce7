// The sample landscape and the sample watermark.
#include "MediaArt.h"
#include "Noise.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace media {
namespace {

// Colour with double channels, so blends and texture offsets may leave 0..255 until ToQRgb clamps
// them.
struct Rgb {
    double r, g, b;
};

Rgb MixRgb(const Rgb& a, const Rgb& b, double t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)};
}

QRgb ToQRgb(const Rgb& c)
{
    // Clamps before rounding; for example −12.3 becomes 0 and 255.6 becomes 255.
    auto ch = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    return qRgb(ch(c.r), ch(c.g), ch(c.b));
}

Rgb FromQRgb(QRgb c)
{
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

// Colours for every layer, plus the sun's position and size as fractions of the image (x and
// radius of the width, y of the height), plus the noise seed.
struct ScenePalette {
    Rgb skyTop, skyHorizon, sun, cloud, cloudShade, farHills, midHills, nearHills, water, grass,
        treeDark, treeLight;
    double sunX, sunY, sunRadius;
    std::uint32_t seed;
};

ScenePalette PaletteFor(int variant)
{
    // Value-initialised, so every field has a defined value before a variant sets them.
    ScenePalette p{};
    // Only variant 0 gives the day; any other value falls through to the evening palette.
    if (variant == 0) { // clear day
        p.skyTop = {38, 96, 186};
        p.skyHorizon = {196, 224, 246};
        p.sun = {255, 244, 205};
        p.cloud = {252, 252, 255};
        p.cloudShade = {176, 190, 214};
        p.farHills = {126, 150, 186};
        p.midHills = {78, 118, 112};
        p.nearHills = {70, 120, 58};
        p.water = {40, 84, 120};
        p.grass = {86, 140, 52};
        p.treeDark = {22, 58, 34};
        p.treeLight = {44, 92, 46};
        p.sunX = 0.74;
        p.sunY = 0.2;
        p.sunRadius = 0.035;
        // Each variant has its own seed, so the clouds, ridges, trees and grain differ between the
        // two scenes.
        p.seed = 17u;
        return p;
    }
    // warm evening
    p.skyTop = {52, 46, 118};
    p.skyHorizon = {255, 178, 112};
    p.sun = {255, 236, 170};
    p.cloud = {255, 196, 170};
    p.cloudShade = {150, 96, 128};
    p.farHills = {140, 104, 140};
    p.midHills = {88, 70, 96};
    p.nearHills = {66, 74, 52};
    p.water = {70, 54, 92};
    p.grass = {92, 104, 44};
    p.treeDark = {28, 30, 36};
    p.treeLight = {50, 54, 40};
    p.sunX = 0.3;
    p.sunY = 0.16;
    p.sunRadius = 0.045;
    p.seed = 29u;
    return p;
}

// Height of a ridge line above the water line, in pixels, at column x.
double Ridge(double x, double base, double amplitude, double scale, std::uint32_t seed, int h)
{
    // Samples Fbm along one fixed row, giving a one-dimensional profile between base and base +
    // amplitude of the height; with base 0.06, amplitude 0.09 and h 600 the ridge stands 36 to 90
    // pixels above the water line.
    return h * (base + amplitude * Fbm(x / scale, 0.37, seed, 5));
}

// Sharper peaks for the distant range: folded noise has creases at its maxima.
double PeakRidge(double x, double base, double amplitude, double scale, std::uint32_t seed, int h)
{
    // n is 1 where the noise is 0.5 and falls linearly to 0 at either end, so maxima become
    // creases; squaring narrows them into peaks.
    const double n = 1.0 - std::abs(2.0 * Fbm(x / scale, 0.73, seed, 5) - 1.0);
    return h * (base + amplitude * n * n);
}

// Sky, sun, clouds and the hill layers above the water line.
void PaintLand(QImage& img, const ScenePalette& p, int waterY)
{
    const int w = img.width();
    const int h = img.height();
    const double sunX = p.sunX * w, sunY = p.sunY * h, sunR = p.sunRadius * w;
    // Rows stop a few past the water line; PaintLake later repaints every row from waterY down to
    // shoreY.
    for (int y = 0; y < waterY + 4 && y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Runs from 0 at the top to 1 at the water line; the exponent 0.8 reaches the horizon
        // colour sooner than a linear ramp would.
        const double t = std::pow(std::clamp(double(y) / waterY, 0.0, 1.0), 0.8);
        for (int x = 0; x < w; ++x) {
            Rgb c = MixRgb(p.skyTop, p.skyHorizon, t);
            const double d = std::hypot(x - sunX, y - sunY);
            // A wide halo falling off over 0.22 of the width plus a tight one over 0.03; it is
            // clamped because right at the sun the sum reaches 1.35.
            const double glow = 0.55 * std::exp(-d / (0.22 * w)) + 0.8 * std::exp(-d / (0.03 * w));
            c = MixRgb(c, p.sun, Clamp01(glow));
            // Inside the disc the mix grows by half per pixel inward from the rim, so the edge
            // softens over two pixels.
            if (d < sunR) c = MixRgb(c, p.sun, Clamp01((sunR - d) / 2.0));
            // Clouds fade out toward the horizon.
            const double n = Fbm(x / 220.0, y / 70.0, p.seed + 5, 6);
            // Noise above 0.52 starts cloud, reaching full cover at 0.72; the (1 − t) factor
            // brings cover to zero at the horizon.
            const double cover = Clamp01((n - 0.52) / 0.2) * std::pow(1.0 - t, 0.6);
            if (cover > 0) {
                const double shade = Clamp01((Fbm(x / 90.0, y / 40.0, p.seed + 9, 4) - 0.3) * 1.6);
                c = MixRgb(c, MixRgb(p.cloudShade, p.cloud, shade), cover * 0.9);
            }
            // Each ridge is one y value per column; far, mid and near are tested in that order, so
            // a nearer hill overwrites the colour of a farther one and of the sky.
            const double far = waterY - PeakRidge(x, 0.1, 0.26, 260.0, p.seed + 21, h);
            const double mid = waterY - Ridge(x, 0.06, 0.09, 170.0, p.seed + 33, h);
            const double nearHill = waterY - Ridge(x, 0.0, 0.06, 110.0, p.seed + 45, h);
            if (y >= far) {
                // Haze is 0.3 at the ridge crest and eases to 0.05 by 90 rows below it, so the
                // range looks paler at its top.
                const double haze = 0.3 - 0.25 * Clamp01((y - far) / 90.0);
                const double tex = Fbm(x / 40.0, y / 25.0, p.seed + 22, 4) - 0.5;
                c = MixRgb(p.farHills, p.skyHorizon, haze);
                c = {c.r + tex * 18, c.g + tex * 18, c.b + tex * 18};
            }
            if (y >= mid) {
                const double tex = Fbm(x / 25.0, y / 18.0, p.seed + 34, 5) - 0.5;
                // Darkens by up to a quarter over the 60 rows below the mid ridge line.
                const double light = 1.0 - 0.25 * Clamp01((y - mid) / 60.0);
                c = MixRgb(p.midHills, p.skyHorizon, 0.15);
                c = {c.r * light + tex * 30, c.g * light + tex * 30, c.b * light + tex * 30};
            }
            if (y >= nearHill) {
                const double tex = Fbm(x / 12.0, y / 9.0, p.seed + 46, 5) - 0.5;
                // The channels get different texture weights, so the grain shifts hue slightly as
                // well as brightness.
                c = {p.nearHills.r + tex * 40, p.nearHills.g + tex * 46, p.nearHills.b + tex * 30};
            }
            line[x] = ToQRgb(c);
        }
    }
}

void PaintConifer(QPainter& painter, double x, double baseY, double height, const QColor& dark,
                  const QColor& light)
{
    // The trunk sits at the base, 0.12 of the crown width wide and 0.18 of the height tall.
    const double width = height * 0.42;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(58, 40, 28));
    painter.drawRect(QRectF(x - width * 0.06, baseY - height * 0.18, width * 0.12, height * 0.18));
    const int tiers = 4;
    // Four stacked triangles: tier 0 spans from the top down to 0.63 of the height above the base
    // with half-width 0.28 of the crown width, tier 3 from 0.4 down to 0.12 with half-width 0.52.
    // Later, wider tiers paint over earlier ones.
    for (int i = 0; i < tiers; ++i) {
        const double top = baseY - height * (1.0 - i * 0.2);
        const double bottom = baseY - height * 0.12 - (tiers - 1 - i) * height * 0.17;
        const double half = width * (0.28 + 0.24 * i / (tiers - 1));
        QPainterPath tier;
        tier.moveTo(x, top);
        tier.lineTo(x + half, bottom);
        tier.lineTo(x - half, bottom);
        tier.closeSubpath();
        // A horizontal gradient lit on the left and dark on the right, the same side for every
        // tree.
        QLinearGradient g(x - half, 0, x + half, 0);
        g.setColorAt(0, light);
        g.setColorAt(1, dark);
        painter.setBrush(g);
        painter.drawPath(tier);
    }
}

void PaintTrees(QImage& img, const ScenePalette& p, int waterY)
{
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dark = QColor::fromRgb(ToQRgb(p.treeDark));
    const QColor light = QColor::fromRgb(ToQRgb(p.treeLight));
    const int w = img.width();
    // A grove on the left shore and a few trees on the right.
    for (int i = 0; i < 26; ++i) {
        const double r = LatticeValue(i, 1, p.seed + 70);
        const double s = LatticeValue(i, 2, p.seed + 70);
        const bool left = i < 18;
        const double x = left ? w * (0.02 + 0.3 * r) : w * (0.8 + 0.18 * r);
        const double height = img.height() * (0.08 + 0.12 * s) * (left ? 1.0 : 0.8);
        // Bases stand 2 pixels below the water line; those rows are later replaced by the
        // reflection.
        PaintConifer(painter, x, waterY + 2, height, dark, light);
    }
}

// Water: the land mirrored about the water line, rippled and tinted.
void PaintLake(QImage& img, const ScenePalette& p, int waterY, int shoreY)
{
    // The snapshot is taken after the trees are drawn, so they are mirrored too, and reads never
    // see rows this loop has already rewritten.
    const QImage land = img.copy();
    const int w = img.width();
    const double sunX = p.sunX * w;
    for (int y = waterY; y < shoreY && y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // 0 at the water line and close to 1 at the shore; max(1, ...) keeps the division defined
        // if the two lines coincide.
        const double depth = double(y - waterY) / std::max(1, shoreY - waterY);
        for (int x = 0; x < w; ++x) {
            const double ripple = std::sin(y * 0.9 + Fbm(x / 30.0, y / 3.0, p.seed + 80, 3) * 9.0);
            // Ripples shift the mirrored sample sideways by up to 1.5 pixels near the land and up
            // to about 6.5 near the shore.
            const int sx = std::clamp(int(x + ripple * (1.5 + depth * 5.0)), 0, w - 1);
            // Mirror row: y = waterY reads waterY − 1 and y = waterY + 10 reads waterY − 11; the
            // clamp keeps reads on land rows even if the lake is deeper than the land is tall.
            const int sy = std::clamp(2 * waterY - y - 1, 0, waterY - 1);
            // Deeper water is tinted more, from 28% to nearly 58% of the water colour.
            Rgb c = MixRgb(FromQRgb(land.pixel(sx, sy)), p.water, 0.28 + depth * 0.3);
            // Glints in the sun's column.
            const double column = std::exp(-std::abs(x - sunX) / (0.06 * w));
            const double sparkle = Fbm(x / 6.0, y / 1.5, p.seed + 90, 2);
            if (sparkle > 0.72) c = MixRgb(c, p.sun, Clamp01((sparkle - 0.72) * 4.0) * column);
            line[x] = ToQRgb(c);
        }
    }
}

void PaintForeground(QImage& img, const ScenePalette& p, int shoreY)
{
    const int w = img.width(), h = img.height();
    // Starts h/20 above the shore because the bank rises up to 0.05 h above shoreY.
    for (int y = shoreY - h / 20; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double bank = shoreY - h * 0.05 * Fbm(x / 180.0, 0.5, p.seed + 100, 4);
            // Pixels above the bank keep the lake.
            if (y < bank) continue;
            const double blades = Fbm(x / 2.5, y / 18.0, p.seed + 101, 4) - 0.5;
            // Darkens from full brightness at the bank to about 55% at the bottom row.
            const double shade = 1.0 - 0.45 * Clamp01((y - bank) / (h - bank + 1.0));
            Rgb c = {p.grass.r * shade + blades * 60, p.grass.g * shade + blades * 70,
                     p.grass.b * shade + blades * 30};
            // A 3-row earth band along the bank edge.
            if (y - bank < 3) c = MixRgb(c, {70, 60, 40}, 0.5);
            // Scattered flowers.
            if (HashInts(x / 3, y / 3, p.seed + 102) % 900 == 0)
                c = (x / 3 + y / 3) % 2 ? Rgb{250, 230, 90} : Rgb{250, 250, 245};
            line[x] = ToQRgb(c);
        }
    }
}

void AddGrainAndVignette(QImage& img, std::uint32_t seed)
{
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double nx = (x - w / 2.0) / w, ny = (y - h / 2.0) / h;
            // nx and ny run from −0.5 to 0.5, so the corners darken to about 0.825 while the
            // centre stays at 1.
            const double vignette = 1.0 - 0.35 * (nx * nx + ny * ny);
            // Per-pixel grain of ±5 levels, the same on all three channels, so it changes
            // brightness and not hue.
            const double grain = (LatticeValue(x, y, seed) - 0.5) * 10.0;
            Rgb c = FromQRgb(line[x]);
            c = {c.r * vignette + grain, c.g * vignette + grain, c.b * vignette + grain};
            line[x] = ToQRgb(c);
        }
    }
}

} // namespace

QImage MakeSampleScene(int width, int height, int variant)
{
    const ScenePalette p = PaletteFor(variant);
    QImage img(width, height, QImage::Format_RGB32);
    // Any pixel that none of the painters below reaches stays black.
    img.fill(Qt::black);
    // For a height of 600 the water line is at row 360 and the shore at row 540.
    const int waterY = int(height * 0.6);
    const int shoreY = int(height * 0.9);
    // Order matters: trees go on the land, the lake mirrors both land and trees, the foreground
    // covers the lake's lower edge, and grain and vignette go over everything.
    PaintLand(img, p, waterY);
    PaintTrees(img, p, waterY);
    PaintLake(img, p, waterY, shoreY);
    PaintForeground(img, p, shoreY);
    AddGrainAndVignette(img, p.seed + 200);
    return img;
}

QImage MakeWatermark()
{
    // Transparent ARGB canvas; only the badge and its contents are drawn on it.
    QImage img(240, 96, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 3));
    painter.setBrush(QColor(20, 40, 70, 110));
    // Inset by 4 so the 3-pixel outline stays inside the 240 × 96 image.
    painter.drawRoundedRect(QRectF(4, 4, 232, 88), 18, 18);
    // A mountain and sun mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 90, 230));
    painter.drawEllipse(QPointF(46, 38), 12, 12);
    QPainterPath peaks;
    peaks.moveTo(16, 76);
    peaks.lineTo(40, 46);
    peaks.lineTo(52, 60);
    peaks.lineTo(64, 40);
    peaks.lineTo(84, 76);
    peaks.closeSubpath();
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawPath(peaks);
    // Two lines of text to the right of the mark: a bold 24-pixel title and a 14-pixel subtitle.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 235));
    painter.drawText(QRectF(92, 18, 140, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Sample"));
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRectF(92, 50, 140, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("watermark"));
    return img;
}

} // namespace media
