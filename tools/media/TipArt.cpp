// Brush tips (black shapes on white) and clip-art pictures (colour over transparency).
#include "MediaArt.h"
#include "Noise.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace media {
namespace {

// Edge length of every brush tip.
constexpr int kTipSize = 64;

// Alternates outer and inner radii over 2 × points vertices spaced π / points apart, starting
// straight up; with 5 points the vertices are 36° apart and the first outer point is at the top.
QPainterPath StarPath(QPointF c, double outer, double inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        const QPointF p = c + QPointF(std::cos(a), std::sin(a)) * r;
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// Gives each tip a white ground and a black, pen-less brush; draw may change the pen or brush for
// its own strokes.
QImage Tip(const std::function<void(QPainter&)>& draw)
{
    QImage img(kTipSize, kTipSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    draw(painter);
    return img;
}

// Centre of the tip, (32, 32).
const QPointF kCentre(kTipSize / 2.0, kTipSize / 2.0);

QImage SoftRound()
{
    return Tip([](QPainter& p) {
        // The gradient goes from black at the centre through dark grey at half radius to white at
        // the rim, so the tip fades out at its edge.
        QRadialGradient g(kCentre, kTipSize / 2.0);
        g.setColorAt(0, Qt::black);
        g.setColorAt(0.5, QColor(60, 60, 60));
        g.setColorAt(1, Qt::white);
        p.setBrush(g);
        p.drawEllipse(kCentre, kTipSize / 2.0, kTipSize / 2.0);
    });
}

QImage Chalk()
{
    // A solid disc of radius 28, then noise punches white holes wherever it exceeds 0.62; the
    // fixed seed gives the same grain each time.
    QImage img = Tip([](QPainter& p) { p.drawEllipse(kCentre, 28, 28); });
    for (int y = 0; y < kTipSize; ++y)
        for (int x = 0; x < kTipSize; ++x)
            if (Fbm(x / 3.0, y / 3.0, 61, 3) > 0.62) img.setPixel(x, y, qRgb(255, 255, 255));
    return img;
}

QImage Spray()
{
    return Tip([](QPainter& p) {
        for (int i = 0; i < 90; ++i) {
            const double a = LatticeValue(i, 0, 71) * 2 * M_PI;
            // The square root of a uniform value spreads the 90 dots evenly over the disc's area
            // instead of bunching them at the centre; angles and radii come from lattice rows 0
            // and 1 of seed 71.
            const double r = std::sqrt(LatticeValue(i, 1, 71)) * 29;
            p.drawEllipse(kCentre + QPointF(std::cos(a), std::sin(a)) * r, 1.4, 1.4);
        }
    });
}

QImage Leaf()
{
    return Tip([](QPainter& p) {
        QPainterPath leaf;
        leaf.moveTo(8, 56);
        // Two cubics from the stem corner (8, 56) to the tip (58, 6) and back bound a lens-shaped
        // leaf.
        leaf.cubicTo(10, 20, 40, 6, 58, 6);
        leaf.cubicTo(56, 30, 40, 56, 8, 56);
        p.drawPath(leaf);
        // A white pen line cuts a midrib across the black shape.
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(10, 54), QPointF(50, 14));
    });
}

QImage Grass()
{
    return Tip([](QPainter& p) {
        for (int i = 0; i < 7; ++i) {
            const double x = 8 + i * 8;
            // Each blade's tip leans up to 9 pixels either way and ends between y 4 and 24, so the
            // blades differ in height.
            const double lean = (LatticeValue(i, 0, 81) - 0.5) * 18;
            QPainterPath blade;
            blade.moveTo(x - 3, 63);
            // A blade goes up one side to its tip and back down the other, 6 pixels wide at the
            // bottom edge.
            blade.quadTo(x, 30, x + lean, 4 + LatticeValue(i, 1, 81) * 20);
            blade.quadTo(x + 1, 34, x + 3, 63);
            p.drawPath(blade);
        }
    });
}

QImage Hatch()
{
    return Tip([](QPainter& p) {
        p.setPen(QPen(Qt::black, 3));
        // Up-right diagonals 10 pixels apart; starting at −64 lets lines that begin left of the
        // tip still cross it.
        for (int i = -64; i < 64; i += 10)
            p.drawLine(QPointF(i, 64), QPointF(i + 64, 0));
    });
}

QImage Snowflake()
{
    return Tip([](QPainter& p) {
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        // Six arms 60° apart, each 28 long, with two 9-pixel branches at 17 along, angled 0.8
        // radians to either side.
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3;
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(kCentre, kCentre + dir * 28);
            const QPointF mid = kCentre + dir * 17;
            p.drawLine(mid, mid + QPointF(std::cos(a + 0.8), std::sin(a + 0.8)) * 9);
            p.drawLine(mid, mid + QPointF(std::cos(a - 0.8), std::sin(a - 0.8)) * 9);
        }
    });
}

QImage Clip(const std::function<void(QPainter&)>& draw)
{
    // Clip-art pictures are 128 × 128 on a transparent background.
    QImage img(128, 128, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return img;
}

QBrush Gloss(QColor top, QColor bottom)
{
    // A vertical gradient from y 8 to 120 in the painter's logical coordinates, so it follows any
    // transform in effect when a shape is filled.
    QLinearGradient g(0, 8, 0, 120);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

} // namespace

std::vector<BrushTip> MakeBrushTips()
{
    std::vector<BrushTip> tips;
    // Packs the name, captions and picture into a NamedPicture and appends the stepping settings
    // in BrushTip field order.
    auto add = [&](QString name, QString zh, QString en, QImage img, bool fixed, int step, int add,
                   bool preview) {
        tips.push_back({{std::move(name), std::move(zh), std::move(en), std::move(img)},
                        fixed,
                        step,
                        add,
                        preview});
    };
    // Tip 0 is the plain round tip: it has no picture and therefore no name.
    add(QString(), QStringLiteral("圆形"), QStringLiteral("Round"), QImage(), false, 4, 1, false);
    // Tips that are not fixed use steps of 2 to 5 with a stepAdd of 0 to 2, while the fixed tips
    // (star, heart, leaf, snowflake) use steps of 30 to 44; withPreview is set on six of the ten
    // tips.
    add(QStringLiteral("soft.bmp"), QStringLiteral("柔边"), QStringLiteral("Soft round"),
        SoftRound(), false, 5, 1, true);
    add(QStringLiteral("chalk.bmp"), QStringLiteral("粉笔"), QStringLiteral("Chalk"), Chalk(),
        false, 4, 1, true);
    add(QStringLiteral("spray.bmp"), QStringLiteral("喷溅"), QStringLiteral("Spray"), Spray(),
        false, 3, 2, false);
    add(QStringLiteral("star.bmp"), QStringLiteral("星形"), QStringLiteral("Star"),
        Tip([](QPainter& p) { p.drawPath(StarPath(kCentre, 30, 13, 5)); }), true, 40, 0, true);
    // The heart is placed 2 pixels below the centre.
    add(QStringLiteral("heart.bmp"), QStringLiteral("心形"), QStringLiteral("Heart"),
        Tip([](QPainter& p) { p.drawPath(HeartPath(kCentre + QPointF(0, 2), 26)); }), true, 36, 0,
        true);
    add(QStringLiteral("leaf.bmp"), QStringLiteral("树叶"), QStringLiteral("Leaf"), Leaf(), true,
        30, 0, false);
    add(QStringLiteral("grass.bmp"), QStringLiteral("草丛"), QStringLiteral("Grass"), Grass(),
        false, 2, 0, true);
    add(QStringLiteral("hatch.bmp"), QStringLiteral("斜线"), QStringLiteral("Hatch"), Hatch(),
        false, 3, 1, false);
    add(QStringLiteral("snowflake.bmp"), QStringLiteral("雪花"), QStringLiteral("Snowflake"),
        Snowflake(), true, 44, 0, true);
    return tips;
}

QImage MakeBrushPreview(const QImage& tip)
{
    // 32 × 32 and fully transparent, which is exactly what a null tip such as tip 0 gets back.
    QImage preview(32, 32, QImage::Format_ARGB32);
    preview.fill(Qt::transparent);
    if (tip.isNull()) return preview;
    // Ignores the aspect ratio; every tip made here is square, so nothing is distorted.
    const QImage small = tip.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            preview.setPixel(x, y, qRgba(30, 30, 30, 255 - qGray(small.pixel(x, y))));
    return preview;
}

std::vector<ClipartCategory> MakeCliparts()
{
    // A shared outline pen, semi-opaque with round ends and joins; lambdas that use it capture by
    // reference, which holds because Clip runs each lambda before it returns.
    const QPen outline(QColor(40, 40, 40, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    ClipartCategory shapes{QStringLiteral("形状"), QStringLiteral("Shapes"), {}};
    shapes.pictures.push_back({QStringLiteral("star.png"), QStringLiteral("星星"),
                               QStringLiteral("Star"), Clip([&](QPainter& p) {
                                   p.setPen(outline);
                                   p.setBrush(Gloss(QColor(255, 236, 120), QColor(240, 170, 20)));
                                   // Centred at y 68, four pixels low, so the top point lands at y
                                   // 10 and the lower points stay inside the picture.
                                   p.drawPath(StarPath(QPointF(64, 68), 58, 24, 5));
                               })});
    shapes.pictures.push_back({QStringLiteral("heart.png"), QStringLiteral("爱心"),
                               QStringLiteral("Heart"), Clip([&](QPainter& p) {
                                   p.setPen(outline);
                                   p.setBrush(Gloss(QColor(255, 120, 140), QColor(200, 20, 50)));
                                   p.drawPath(HeartPath(QPointF(64, 66), 52));
                               })});
    shapes.pictures.push_back({QStringLiteral("arrow.png"), QStringLiteral("箭头"),
                               QStringLiteral("Arrow"), Clip([&](QPainter& p) {
                                   QPainterPath arrow;
                                   // The shaft runs from x 8 to 70 between y 48 and 80; the head
                                   // widens to y 20..108 and points to x 120.
                                   arrow.moveTo(8, 48);
                                   arrow.lineTo(70, 48);
                                   arrow.lineTo(70, 20);
                                   arrow.lineTo(120, 64);
                                   arrow.lineTo(70, 108);
                                   arrow.lineTo(70, 80);
                                   arrow.lineTo(8, 80);
                                   arrow.closeSubpath();
                                   p.setPen(outline);
                                   p.setBrush(Gloss(QColor(120, 200, 255), QColor(20, 110, 200)));
                                   p.drawPath(arrow);
                               })});
    shapes.pictures.push_back({QStringLiteral("bubble.png"), QStringLiteral("对话框"),
                               QStringLiteral("Speech bubble"), Clip([&](QPainter& p) {
                                   QPainterPath bubble;
                                   bubble.addRoundedRect(QRectF(8, 12, 112, 76), 24, 24);
                                   QPainterPath tail;
                                   tail.moveTo(36, 80);
                                   tail.lineTo(24, 118);
                                   tail.lineTo(64, 84);
                                   tail.closeSubpath();
                                   p.setPen(outline);
                                   p.setBrush(QColor(255, 255, 255, 240));
                                   // Uniting gives one outline around box and tail, with no stroke
                                   // where the tail meets the box.
                                   p.drawPath(bubble.united(tail));
                               })});

    ClipartCategory symbols{QStringLiteral("符号"), QStringLiteral("Symbols"), {}};
    symbols.pictures.push_back(
        {QStringLiteral("check.png"), QStringLiteral("对勾"), QStringLiteral("Check mark"),
         Clip([](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(Gloss(QColor(120, 220, 120), QColor(30, 150, 60)));
             // The check and the cross share this disc of radius 58.
             p.drawEllipse(QPointF(64, 64), 58, 58);
             p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             // A thick white check; round joins keep its corner smooth.
             p.drawPolyline(QPolygonF({QPointF(34, 66), QPointF(56, 88), QPointF(96, 42)}));
         })});
    symbols.pictures.push_back({QStringLiteral("cross.png"), QStringLiteral("叉号"),
                                QStringLiteral("Cross"), Clip([](QPainter& p) {
                                    p.setPen(Qt::NoPen);
                                    p.setBrush(Gloss(QColor(255, 120, 110), QColor(200, 30, 30)));
                                    p.drawEllipse(QPointF(64, 64), 58, 58);
                                    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap));
                                    p.drawLine(QPointF(42, 42), QPointF(86, 86));
                                    p.drawLine(QPointF(86, 42), QPointF(42, 86));
                                })});
    symbols.pictures.push_back({QStringLiteral("warning.png"), QStringLiteral("注意"),
                                QStringLiteral("Warning"), Clip([&](QPainter& p) {
                                    QPainterPath tri;
                                    tri.moveTo(64, 8);
                                    tri.lineTo(122, 114);
                                    tri.lineTo(6, 114);
                                    tri.closeSubpath();
                                    p.setPen(outline);
                                    p.setBrush(Gloss(QColor(255, 226, 80), QColor(245, 170, 0)));
                                    p.drawPath(tri);
                                    p.setPen(Qt::NoPen);
                                    p.setBrush(QColor(40, 40, 40));
                                    // The dark bar and dot inside the triangle form an exclamation
                                    // mark.
                                    p.drawRoundedRect(QRectF(58, 40, 12, 46), 5, 5);
                                    p.drawEllipse(QPointF(64, 98), 7, 7);
                                })});
    symbols.pictures.push_back({QStringLiteral("note.png"), QStringLiteral("音符"),
                                QStringLiteral("Music note"), Clip([](QPainter& p) {
                                    p.setPen(Qt::NoPen);
                                    p.setBrush(QColor(90, 60, 170));
                                    // Two note heads with stems on their right sides, joined by a
                                    // slanted beam from (50, 20) to (114, 10), 18 pixels thick.
                                    p.drawEllipse(QPointF(38, 100), 18, 14);
                                    p.drawEllipse(QPointF(94, 88), 18, 14);
                                    p.drawRect(QRectF(50, 20, 8, 80));
                                    p.drawRect(QRectF(106, 10, 8, 78));
                                    QPainterPath beam;
                                    beam.moveTo(50, 20);
                                    beam.lineTo(114, 10);
                                    beam.lineTo(114, 28);
                                    beam.lineTo(50, 38);
                                    beam.closeSubpath();
                                    p.drawPath(beam);
                                })});

    ClipartCategory decorations{QStringLiteral("装饰"), QStringLiteral("Decorations"), {}};
    decorations.pictures.push_back({QStringLiteral("flower.png"), QStringLiteral("花"),
                                    QStringLiteral("Flower"), Clip([](QPainter& p) {
                                        p.setPen(Qt::NoPen);
                                        for (int k = 0; k < 8; ++k) {
                                            // save and restore keep each rotation about the centre
                                            // from adding to the previous one; eight petals 45°
                                            // apart reach from 8 to 58 pixels out from the centre.
                                            p.save();
                                            p.translate(64, 64);
                                            p.rotate(k * 45);
                                            p.setBrush(
                                                Gloss(QColor(255, 180, 220), QColor(230, 90, 160)));
                                            p.drawEllipse(QRectF(-13, -58, 26, 50));
                                            p.restore();
                                        }
                                        // The gradient centre sits up and left of the disc, giving
                                        // it a highlight.
                                        QRadialGradient centre(QPointF(60, 60), 20);
                                        centre.setColorAt(0, QColor(255, 240, 140));
                                        centre.setColorAt(1, QColor(240, 160, 30));
                                        p.setBrush(centre);
                                        p.drawEllipse(QPointF(64, 64), 18, 18);
                                    })});
    decorations.pictures.push_back(
        {QStringLiteral("sun.png"), QStringLiteral("太阳"), QStringLiteral("Sun"),
         Clip([](QPainter& p) {
             p.setPen(QPen(QColor(250, 170, 20), 7, Qt::SolidLine, Qt::RoundCap));
             // Twelve rays 30° apart, from radius 42 to 58, drawn before the disc of radius 34.
             for (int k = 0; k < 12; ++k) {
                 const double a = k * M_PI / 6;
                 const QPointF d(std::cos(a), std::sin(a));
                 p.drawLine(QPointF(64, 64) + d * 42, QPointF(64, 64) + d * 58);
             }
             QRadialGradient g(QPointF(56, 54), 40);
             g.setColorAt(0, QColor(255, 250, 180));
             g.setColorAt(1, QColor(255, 190, 30));
             p.setPen(Qt::NoPen);
             p.setBrush(g);
             p.drawEllipse(QPointF(64, 64), 34, 34);
         })});
    decorations.pictures.push_back({QStringLiteral("balloon.png"), QStringLiteral("气球"),
                                    QStringLiteral("Balloon"), Clip([](QPainter& p) {
                                        // The string is drawn first so the balloon body covers its
                                        // top end.
                                        p.setPen(QPen(QColor(90, 90, 90), 2));
                                        p.drawLine(QPointF(64, 92), QPointF(58, 126));
                                        QRadialGradient g(QPointF(50, 36), 56);
                                        g.setColorAt(0, QColor(140, 200, 255));
                                        g.setColorAt(1, QColor(30, 90, 210));
                                        p.setPen(Qt::NoPen);
                                        p.setBrush(g);
                                        p.drawEllipse(QRectF(26, 6, 76, 88));
                                        // A semi-transparent white highlight on the upper left of
                                        // the balloon.
                                        p.setBrush(QColor(255, 255, 255, 170));
                                        p.drawEllipse(QRectF(42, 20, 14, 22));
                                    })});
    decorations.pictures.push_back({QStringLiteral("ribbon.png"), QStringLiteral("丝带"),
                                    QStringLiteral("Ribbon"), Clip([&](QPainter& p) {
                                        p.setPen(outline);
                                        p.setBrush(
                                            Gloss(QColor(255, 110, 110), QColor(190, 20, 40)));
                                        QPainterPath left, right;
                                        // Two loops mirrored about x 64, each starting and ending
                                        // at the knot point (64, 60).
                                        left.moveTo(64, 60);
                                        left.cubicTo(30, 20, 6, 30, 14, 60);
                                        left.cubicTo(20, 84, 44, 80, 64, 60);
                                        right.moveTo(64, 60);
                                        right.cubicTo(98, 20, 122, 30, 114, 60);
                                        right.cubicTo(108, 84, 84, 80, 64, 60);
                                        p.drawPath(left);
                                        p.drawPath(right);
                                        QPainterPath tails;
                                        tails.moveTo(60, 64);
                                        tails.lineTo(40, 116);
                                        tails.lineTo(52, 110);
                                        tails.lineTo(58, 122);
                                        tails.lineTo(66, 64);
                                        tails.lineTo(80, 120);
                                        tails.lineTo(88, 110);
                                        tails.lineTo(100, 114);
                                        tails.lineTo(68, 60);
                                        tails.closeSubpath();
                                        p.drawPath(tails);
                                        // The knot is drawn last, over the ends of the loops and
                                        // tails.
                                        p.drawEllipse(QPointF(64, 60), 10, 10);
                                    })});
    // Categories come out in the order shapes, symbols, decorations.
    return {shapes, symbols, decorations};
}

} // namespace media
