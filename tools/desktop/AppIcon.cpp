/*
 * Describes the program icon once, as five shapes on a 256-unit square. Each shape carries both a
 * QPainter drawing and the SVG element for the same geometry. RenderAppIcon replays the painters
 * into a scaled raster, and AppIconSvg joins the SVG elements into a document. Both walk the same
 * Shapes() list in the same order, so the first shape is at the back and the last is on top. A
 * change to a shape's coordinates or colour has to be made in its lambda and in its SVG text
 * alike, since nothing compares the two.
 */
#include "AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <vector>

namespace {

// The drawing units. RenderAppIcon scales by size / Grid, so a 48 px icon uses 0.1875 and the
// 240-unit tile becomes 45 px. The SVG header hardcodes the same 256.
constexpr double Grid = 256;

// One shape: how QPainter draws it and the SVG element that draws the same.
struct TShape {
    // Draws in grid units and assumes the caller has already set the scale.
    std::function<void(QPainter&)> Paint;
    QString Svg;
};

// Gives #rrggbb with no alpha, so only opaque colours come through unchanged in the SVG.
QString Hex(const QColor& c) { return c.name(QColor::HexRgb); }

// Jade tile: a rounded square shaded from top to bottom.
const QColor TileTop(0x4C, 0xB8, 0x9F);
const QColor TileBottom(0x1D, 0x6F, 0x73);
const QColor Sun(0xFF, 0xE3, 0x8C);
const QColor FarHills(0xA9, 0xDC, 0xCB);
const QColor NearHills(0xF3, 0xFA, 0xF6);
const QColor Stroke(0xF2, 0x6B, 0x4F);

// Returned from a function so the painter and the SVG points string use one list of coordinates.
QPolygonF FarHillsOutline()
{
    return QPolygonF({{24, 176}, {84, 104}, {116, 140}, {150, 96}, {232, 176}});
}

QPolygonF NearHillsOutline()
{
    // The two end points at y 200 drop the outline straight down, so the filled area has a flat
    // base.
    return QPolygonF(
        {{24, 200}, {24, 170}, {70, 138}, {118, 176}, {166, 128}, {232, 188}, {232, 200}});
}

// Writes SVG points syntax, for example {24,176},{84,104} becomes "24,176 84,104". Whole numbers
// print without decimals.
QString SvgPoints(const QPolygonF& polygon)
{
    QStringList points;
    for (const QPointF& p : polygon)
        points.append(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    return points.join(QLatin1Char(' '));
}

std::vector<TShape> Shapes()
{
    // The 8-unit inset leaves a transparent margin around the tile. The SVG literal repeats 8, 240
    // and rx 52, so change them together.
    const QRectF tile(8, 8, 240, 240);
    const double radius = 52;
    // The brush stroke under the hills: a wave from left to right.
    QPainterPath wave;
    // The same control points appear as the path data of the last SVG element.
    wave.moveTo(48, 222);
    wave.cubicTo(92, 196, 140, 240, 208, 210);

    // The lambdas capture tile, radius and wave by value because the returned vector outlives this
    // function's locals.
    return {
        {[=](QPainter& p) {
             // A vertical gradient from y 8 to y 248. It matches the SVG's userSpaceOnUse gradient
             // with y1 8 and y2 248.
             QLinearGradient shade(0, tile.top(), 0, tile.bottom());
             shade.setColorAt(0, TileTop);
             shade.setColorAt(1, TileBottom);
             p.setPen(Qt::NoPen);
             p.setBrush(shade);
             p.drawRoundedRect(tile, radius, radius);
         },
         QStringLiteral("<defs><linearGradient id=\"tile\" x1=\"0\" y1=\"8\" x2=\"0\" y2=\"248\" "
                        "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"%1\"/>"
                        "<stop offset=\"1\" stop-color=\"%2\"/></linearGradient></defs>\n"
                        "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"52\" ry=\"52\" "
                        "fill=\"url(#tile)\"/>")
             .arg(Hex(TileTop), Hex(TileBottom))},
        {[](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(Sun);
             p.drawEllipse(QPointF(178, 70), 26, 26);
         },
         QStringLiteral("<circle cx=\"178\" cy=\"70\" r=\"26\" fill=\"%1\"/>").arg(Hex(Sun))},
        {[](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(FarHills);
             p.drawPolygon(FarHillsOutline());
         },
         QStringLiteral("<polygon points=\"%1\" fill=\"%2\"/>")
             .arg(SvgPoints(FarHillsOutline()), Hex(FarHills))},
        {[](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(NearHills);
             p.drawPolygon(NearHillsOutline());
         },
         QStringLiteral("<polygon points=\"%1\" fill=\"%2\"/>")
             .arg(SvgPoints(NearHillsOutline()), Hex(NearHills))},
        {[=](QPainter& p) {
             // The pen width of 14 is in grid units, so it scales with the icon just as
             // stroke-width does in the SVG.
             p.setPen(QPen(Stroke, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(Qt::NoBrush);
             p.drawPath(wave);
         },
         QStringLiteral("<path d=\"M48,222 C92,196 140,240 208,210\" fill=\"none\" stroke=\"%1\" "
                        "stroke-width=\"14\" stroke-linecap=\"round\"/>")
             .arg(Hex(Stroke))},
    };
}

} // namespace

QImage RenderAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The corners outside the rounded tile must stay clear, so the image starts fully transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One scale before any shape is drawn maps the whole grid onto size x size.
    painter.scale(size / Grid, size / Grid);
    for (const TShape& shape : Shapes())
        shape.Paint(painter);
    // The painter has to be finished before the image is converted and returned.
    painter.end();
    // Painting happens in premultiplied form. Callers get plain ARGB32.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString AppIconSvg()
{
    // The fixed width, height and viewBox match Grid, so the SVG uses the same coordinates as the
    // painter.
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                                 "height=\"256\" viewBox=\"0 0 256 256\">\n");
    // One element per line, in paint order, so SVG stacking matches the raster.
    for (const TShape& shape : Shapes())
        svg += shape.Svg + QLatin1Char('\n');
    return svg + QStringLiteral("</svg>\n");
}
