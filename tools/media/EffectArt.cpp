// Style layers of the one-click style effects: light, drops, hearts, snow and stars over black,
// so that the lighten-type blends add them to a photo.
#include "MediaArt.h"
#include "Noise.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace media {
namespace {

// The colour fades to the same hue at alpha 0 at the rim, so the spot blends softly into whatever
// lies under it. It leaves the pen set to NoPen, which later drawing in the same painter relies
// on.
void GlowSpot(QPainter& painter, QPointF centre, double radius, QColor colour)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    colour.setAlpha(0);
    g.setColorAt(1, colour);
    painter.setBrush(g);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, radius, radius);
}

void PaintSunshine(QPainter& painter, int w, int h)
{
    // The sun sits near the top left, so the rays fan right and down in Qt's y-down coordinates.
    const QPointF sun(w * 0.12, h * 0.1);
    GlowSpot(painter, sun, w * 0.9, QColor(255, 170, 60, 200));
    GlowSpot(painter, sun, w * 0.35, QColor(255, 236, 180, 255));
    // Rays fanning out from the sun.
    for (int i = 0; i < 14; ++i) {
        // Base angles run from 0.05 rad at i = 0 to 1.61 rad at i = 13, each nudged by up to 0.05
        // times the lattice value. Each ray is a sliver 0.04 rad wide.
        const double angle = 0.05 + i * 0.12 + LatticeValue(i, 0, 3) * 0.05;
        const double length = w * (0.8 + 0.5 * LatticeValue(i, 1, 3));
        QPainterPath ray;
        ray.moveTo(sun);
        ray.lineTo(sun + QPointF(std::cos(angle - 0.02), std::sin(angle - 0.02)) * length);
        ray.lineTo(sun + QPointF(std::cos(angle + 0.02), std::sin(angle + 0.02)) * length);
        ray.closeSubpath();
        // Centred on the sun with the ray's length as radius, so each ray fades to nothing at its
        // tip.
        QRadialGradient g(sun, length);
        g.setColorAt(0, QColor(255, 230, 170, 120));
        g.setColorAt(1, QColor(255, 200, 120, 0));
        painter.setBrush(g);
        // Drawn with the NoPen left by the GlowSpot calls above, so rays have no outline.
        painter.drawPath(ray);
    }
    // Lens flare rings along the diagonal.
    for (int i = 1; i <= 4; ++i) {
        // The flare centres step along the diagonal. At i = 4 the centre is 0.92 w, 0.9 h, and the
        // radius grows from 0.035 w to 0.08 w.
        const QPointF c = sun + QPointF(w * 0.2 * i, h * 0.2 * i);
        GlowSpot(painter, c, w * (0.02 + 0.015 * i), QColor(180, 220, 255, 90));
    }
}

void PaintSunny(QPainter& painter, int w, int h)
{
    // Two warm glows at the top-right corner and a dim brown one at the bottom left.
    GlowSpot(painter, QPointF(w * 0.85, h * 0.05), w * 1.1, QColor(255, 150, 40, 170));
    GlowSpot(painter, QPointF(w * 0.85, h * 0.05), w * 0.4, QColor(255, 230, 150, 230));
    GlowSpot(painter, QPointF(w * 0.1, h * 0.95), w * 0.5, QColor(120, 60, 20, 120));
}

void PaintDroplets(QPainter& painter, int w, int h)
{
    for (int i = 0; i < 80; ++i) {
        // Each drop uses lattice channels 0, 1 and 2 for x, y and size, with 11 as the third
        // argument. Other effects pass 21, 31 or 41 there.
        const double x = LatticeValue(i, 0, 11) * w;
        const double y = LatticeValue(i, 1, 11) * h;
        // The cube favours small drops. A lattice value of 0.5 gives r = 3 + 0.125 * 26 = 6.25.
        const double r = 3 + std::pow(LatticeValue(i, 2, 11), 3.0) * 26;
        // The gradient centre is offset toward the lower right, which shades the body as if lit.
        // The small white ellipse drawn at the upper left is the highlight.
        QRadialGradient body(QPointF(x + r * 0.3, y + r * 0.35), r * 1.2);
        body.setColorAt(0, QColor(40, 50, 60));
        body.setColorAt(0.75, QColor(90, 110, 130));
        body.setColorAt(1, QColor(200, 220, 240));
        painter.setPen(Qt::NoPen);
        painter.setBrush(body);
        painter.drawEllipse(QPointF(x, y), r, r * 1.08);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawEllipse(QPointF(x - r * 0.35, y - r * 0.4), r * 0.22, r * 0.16);
    }
}

void PaintHearts(QPainter& painter, int w, int h)
{
    for (int i = 0; i < 60; ++i) {
        const double x = LatticeValue(i, 0, 21) * w;
        const double y = LatticeValue(i, 1, 21) * h;
        const double s = 8 + LatticeValue(i, 2, 21) * 34;
        const int alpha = 70 + int(LatticeValue(i, 3, 21) * 150);
        // The three pinks cycle by index. Alpha is 70 plus up to 150 times the lattice value.
        const QColor colour = i % 3 == 0   ? QColor(255, 120, 170, alpha)
                              : i % 3 == 1 ? QColor(255, 70, 110, alpha)
                                           : QColor(255, 190, 210, alpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(HeartPath(QPointF(x, y), s));
    }
}

void PaintSnow(QPainter& painter, int w, int h)
{
    for (int i = 0; i < 320; ++i) {
        const double x = LatticeValue(i, 0, 31) * w;
        const double y = LatticeValue(i, 1, 31) * h;
        // The fourth power keeps most flakes tiny. A value of 0.5 gives r of about 1.24 and a glow
        // radius of about 2.2.
        const double r = 0.8 + std::pow(LatticeValue(i, 2, 31), 4.0) * 7;
        GlowSpot(painter, QPointF(x, y), r * 1.8, QColor(255, 255, 255, 230));
    }
    // A few six-armed flakes.
    painter.setPen(QPen(QColor(255, 255, 255, 230), 2, Qt::SolidLine, Qt::RoundCap));
    // Lattice channels 5, 6 and 7 keep these flakes independent of the dots above, which use
    // channels 0 to 2.
    for (int i = 0; i < 12; ++i) {
        const QPointF c(LatticeValue(i, 5, 31) * w, LatticeValue(i, 6, 31) * h);
        const double r = 8 + LatticeValue(i, 7, 31) * 14;
        for (int k = 0; k < 6; ++k) {
            // Six arms 60 degrees apart. Each has two side twigs at 0.6 r, angled 0.7 rad either
            // way and 0.3 r long.
            const double a = k * M_PI / 3;
            const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * r;
            painter.drawLine(c, tip);
            const QPointF mid = c + QPointF(std::cos(a), std::sin(a)) * r * 0.6;
            painter.drawLine(mid, mid + QPointF(std::cos(a + 0.7), std::sin(a + 0.7)) * r * 0.3);
            painter.drawLine(mid, mid + QPointF(std::cos(a - 0.7), std::sin(a - 0.7)) * r * 0.3);
        }
    }
}

void PaintStars(QPainter& painter, int w, int h)
{
    // Unlike the other layers, the star layer covers the black start with a dark navy background.
    painter.fillRect(QRect(0, 0, w, h), QColor(20, 24, 60));
    GlowSpot(painter, QPointF(w * 0.6, h * 0.4), w * 0.6, QColor(110, 70, 160, 120));
    for (int i = 0; i < 900; ++i) {
        const double x = LatticeValue(i, 0, 41) * w;
        const double y = LatticeValue(i, 1, 41) * h;
        const double b = LatticeValue(i, 2, 41);
        // Sixth powers make bright, large stars rare. With b = 0.5 the radius is about 0.56 and
        // the alpha is 187.
        const double r = 0.5 + std::pow(b, 6.0) * 4;
        GlowSpot(painter, QPointF(x, y), r * 2, QColor(255, 250, 230, int(120 + b * 135)));
    }
}

} // namespace

QImage MakeStyleLayer(const QString& name, int width, int height)
{
    // RGB32 filled with black, so anything not painted adds nothing under a lightening blend.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    // The name is matched by prefix, so "sunshine.jpg" matches here. A name that matches no
    // prefix, such as "star.jpg", falls through to the star field.
    if (name.startsWith(QLatin1String("sunshine")))
        PaintSunshine(painter, width, height);
    else if (name.startsWith(QLatin1String("sunny")))
        PaintSunny(painter, width, height);
    else if (name.startsWith(QLatin1String("droplet")))
        PaintDroplets(painter, width, height);
    else if (name.startsWith(QLatin1String("heart")))
        PaintHearts(painter, width, height);
    else if (name.startsWith(QLatin1String("snow")))
        PaintSnow(painter, width, height);
    else
        PaintStars(painter, width, height);
    return img;
}

QPainterPath HeartPath(QPointF c, double s)
{
    QPainterPath p;
    // Starts at the bottom tip, 0.9 s below c. It curves up the left lobe to the notch 0.45 s
    // above c, then mirrors down the right lobe back to the tip.
    p.moveTo(c.x(), c.y() + s * 0.9);
    p.cubicTo(c.x() - s * 1.4, c.y() - s * 0.1, c.x() - s * 0.6, c.y() - s * 1.2, c.x(),
              c.y() - s * 0.45);
    p.cubicTo(c.x() + s * 0.6, c.y() - s * 1.2, c.x() + s * 1.4, c.y() - s * 0.1, c.x(),
              c.y() + s * 0.9);
    return p;
}

} // namespace media
