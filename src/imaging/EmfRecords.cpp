// EMF drawing records: lines and shapes, regions, text and bitmaps.
#include "imaging/EmfPlayer.h"
#include "imaging/MetafileDib.h"

#include <algorithm>
#include <cstdlib>

namespace metafile {

namespace {

// `count` points of 32-bit (wide) or 16-bit coordinates at `at`; false when not all there.
bool ReadPoints(const TRecordBytes& p, std::size_t at, std::uint64_t count, bool wide,
                QPolygonF& points)
{
    const std::size_t size = wide ? 8 : 4;
    if (!p.HasArray(at, count, size)) return false;
    points.clear();
    points.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t o = at + i * size;
        points.append(wide ? EmfPoint(p, o) : QPointF(p.I16(o), p.I16(o + 2)));
    }
    return true;
}

// Bounds, count, points.
void Poly(TMetafileCanvas& canvas, const TMetaRecord& r, bool wide, int kind)
{
    QPolygonF points;
    if (!ReadPoints(r.Params, 20, r.Params.U32(16), wide, points)) return;
    switch (kind) {
    case 2:
        canvas.PolyBezier(points);
        break;
    case 3:
        canvas.Polygon(points);
        break;
    case 4:
        canvas.Polyline(points);
        break;
    case 5:
        canvas.PolyBezierTo(points);
        break;
    case 6:
        canvas.PolylineTo(points);
        break;
    default:
        break;
    }
}

// Bounds, figure count, point total, the figures' counts, then the points.
void PolyPoly(TMetafileCanvas& canvas, const TMetaRecord& r, bool wide, bool polygons)
{
    const TRecordBytes& p = r.Params;
    const std::uint32_t figures = p.U32(16), total = p.U32(20);
    if (!p.HasArray(24, figures, 4)) return;
    const std::size_t at = 24 + std::size_t(figures) * 4;
    QPolygonF points;
    if (!ReadPoints(p, at, total, wide, points)) return;
    std::vector<QPolygonF> list;
    qsizetype next = 0;
    for (std::uint32_t i = 0; i < figures; ++i) {
        const std::uint32_t n = p.U32(24 + 4 * std::size_t(i));
        if (n > std::uint64_t(points.size() - next)) break; // counts beyond the points given
        list.push_back(points.mid(next, n));
        next += n;
    }
    if (polygons)
        canvas.PolyPolygon(list);
    else
        canvas.PolyPolyline(list);
}

// Bounds, count, points, then one type byte per point.
void PolyDraw(TMetafileCanvas& canvas, const TMetaRecord& r, bool wide)
{
    const TRecordBytes& p = r.Params;
    const std::uint32_t count = p.U32(16);
    QPolygonF points;
    if (!ReadPoints(p, 20, count, wide, points)) return;
    const std::size_t typesAt = 20 + std::size_t(count) * (wide ? 8 : 4);
    if (!p.Has(typesAt, count)) return;
    const std::vector<std::uint8_t> types(p.Data() + typesAt, p.Data() + typesAt + count);
    canvas.PolyDraw(points, types);
}

// Bounds, graphics mode, x and y scales, then the text block: reference point, character
// count, string offset, options, rectangle, advances offset.
void Text(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TRecordBytes& p = r.Params;
    if (!p.Has(0, 68)) return;
    const bool wide = r.Kind == 84;
    const std::uint32_t count = p.U32(36), options = p.U32(44);
    const TRecordBytes chars = EmfPart(p, p.U32(40), count * (wide ? 2u : 1u));
    if (count > 0x10000 || (count > 0 && chars.Size() == 0)) return;
    QString text;
    if (wide)
        for (std::uint32_t i = 0; i < count; ++i)
            text.append(QChar(char16_t(chars.U16(2 * i))));
    else
        text = DecodeCharSetText(reinterpret_cast<const char*>(chars.Data()), count,
                                 canvas.State().Font.CharSet);
    // Advances, with a vertical one after each when the options say so (0x2000).
    const std::uint32_t step = options & 0x2000 ? 8 : 4;
    const TRecordBytes advances = EmfPart(p, p.U32(64), count * step);
    std::vector<double> dx;
    if (advances.Size() != 0 && std::size_t(text.size()) == count)
        for (std::uint32_t i = 0; i < count; ++i)
            dx.push_back(advances.I32(std::size_t(i) * step));
    canvas.Text(EmfPoint(p, 28), text, dx, int(options), EmfBox(p, 48));
}

void DrawDib(TMetafileCanvas& canvas, const TRecordBytes& p, std::size_t offsets,
             const QRectF& dest, QRectF source, std::uint32_t rop, bool rowsAsStored,
             bool keepAlpha = false, double opacity = 1.0)
{
    const TDib dib = DecodeDib(EmfPart(p, p.U32(offsets), p.U32(offsets + 4)),
                               EmfPart(p, p.U32(offsets + 8), p.U32(offsets + 12)), keepAlpha);
    if (dib.Image.isNull()) return;
    if (rowsAsStored && dib.BottomUp)
        source.moveTop(dib.Image.height() - source.top() - source.height());
    canvas.DrawBitmap(dib.Image, dest, source, rop, opacity);
}

bool Blit(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TRecordBytes& p = r.Params;
    const QRectF dest(EmfPoint(p, 16), QSizeF(p.I32(24), p.I32(28)));
    switch (r.Kind) {
    case 76:    // bounds, destination, rop, source x, y, source transform, colour, usage, bitmap
    case 77:    // the same, then the source size
    case 116:   // the same as a stretched transfer, the rop being the colour left out
    case 114: { // the same with a blending function for the rop
        if (!p.Has(0, r.Kind == 76 ? 92 : 100)) return true;
        const std::uint32_t rop = p.U32(32);
        if (p.U32(80) == 0) { // no source bitmap: a pattern fill
            if (r.Kind == 76 || r.Kind == 77) canvas.PatBlt(dest, rop);
            return true;
        }
        if (p.U32(72) != 0) return true; // colours from a palette: not drawn
        const QSizeF sourceSize = r.Kind == 76 ? dest.size() : QSizeF(p.I32(92), p.I32(96));
        const QRectF source(EmfPoint(p, 36), sourceSize);
        if (r.Kind == 116) {
            const TDib dib =
                DecodeDib(EmfPart(p, p.U32(76), p.U32(80)), EmfPart(p, p.U32(84), p.U32(88)));
            canvas.DrawBitmapKeyed(dib.Image, dest, source, ColorFromRef(rop));
        } else if (r.Kind == 114) {
            // Blend operation, flags, constant alpha, alpha format (1: per-pixel alpha).
            const double opacity = ((rop >> 16) & 0xFF) / 255.0;
            DrawDib(canvas, p, 76, dest, source, 0x00CC0020, false, (rop >> 24) & 1, opacity);
        } else {
            DrawDib(canvas, p, 76, dest, source, rop, false);
        }
        return true;
    }
    case 80: { // bounds, destination, source x, y, width, height, bitmap, usage, scans
        if (!p.Has(0, 68) || p.U32(56) != 0) return true;
        const QSizeF size(p.I32(32), p.I32(36));
        DrawDib(canvas, p, 40, QRectF(EmfPoint(p, 16), size), QRectF(EmfPoint(p, 24), size),
                0x00CC0020, true);
        return true;
    }
    case 81: { // bounds, destination, source x, y, w, h, bitmap, usage, rop, destination size
        if (!p.Has(0, 72) || p.U32(56) != 0) return true;
        DrawDib(canvas, p, 40, QRectF(EmfPoint(p, 16), QSizeF(p.I32(64), p.I32(68))),
                QRectF(EmfPoint(p, 24), QSizeF(p.I32(32), p.I32(36))), p.U32(60), true);
        return true;
    }
    default:
        return false;
    }
}

// A frame's width or height, kept to a size regions can be moved by without overflow.
int FrameSide(std::int32_t side) { return std::abs(std::clamp(side, -4096, 4096)); }

// Bounds, vertex count, figure count, mode (0 across, 1 down, 2 triangles), the vertices
// (x, y, then 16-bit red, green, blue, alpha), then the figures' vertex indices.
void GradientFill(TMetafileCanvas& canvas, const TRecordBytes& p)
{
    const std::uint32_t vertices = p.U32(16), figures = p.U32(20), mode = p.U32(24);
    const std::size_t perFigure = mode == 2 ? 3 : 2;
    const std::size_t indicesAt = 28 + std::size_t(vertices) * 16;
    if (mode > 2 || !p.HasArray(28, vertices, 16) ||
        !p.HasArray(indicesAt, std::uint64_t(figures) * perFigure, 4))
        return;
    auto colour = [&](std::uint32_t v) {
        const std::size_t at = 28 + std::size_t(v) * 16 + 8;
        return Color32(p.U16(at) >> 8, p.U16(at + 2) >> 8, p.U16(at + 4) >> 8);
    };
    for (std::uint32_t f = 0; f < figures; ++f) {
        std::uint32_t v[3] = {};
        for (std::size_t k = 0; k < perFigure; ++k)
            v[k] = p.U32(indicesAt + (f * perFigure + k) * 4);
        if (v[0] >= vertices || v[1] >= vertices || (mode == 2 && v[2] >= vertices)) continue;
        if (mode != 2) {
            canvas.GradientRect(QRectF(EmfPoint(p, 28 + std::size_t(v[0]) * 16),
                                       EmfPoint(p, 28 + std::size_t(v[1]) * 16)),
                                colour(v[0]), colour(v[1]), mode == 1);
            continue;
        }
        QPolygonF corners;
        unsigned sum[3] = {};
        for (std::uint32_t i : v) {
            corners.append(EmfPoint(p, 28 + std::size_t(i) * 16));
            const TColor32 c = colour(i);
            sum[0] += RedComponent(c);
            sum[1] += GreenComponent(c);
            sum[2] += BlueComponent(c);
        }
        canvas.GradientTriangle(corners, Color32(sum[0] / 3, sum[1] / 3, sum[2] / 3));
    }
}

bool Region(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    // Bounds, region size, [brush, [frame width, height]], region data.
    const TRecordBytes& p = r.Params;
    std::size_t at = 0;
    switch (r.Kind) {
    case 71:
        at = 24;
        break;
    case 72:
        at = 32;
        break;
    case 74:
        at = 20;
        break;
    default:
        return false;
    }
    QRegion region;
    if (!ReadEmfRegion(p.Sub(at, p.U32(16)), region)) return true;
    const TGdiObject* brush = canvas.Objects().Get(p.U32(20));
    TGdiObject stock;
    if (StockObject(p.U32(20), stock)) brush = &stock;
    if (r.Kind == 74)
        canvas.FillRegion(region, canvas.State().Brush);
    else if (brush && brush->Kind == TGdiKind::Brush && r.Kind == 71)
        canvas.FillRegion(region, brush->Brush);
    else if (brush && brush->Kind == TGdiKind::Brush)
        canvas.FrameRegion(region, brush->Brush, FrameSide(p.I32(24)), FrameSide(p.I32(28)));
    return true;
}

} // namespace

bool ReadEmfRegion(const TRecordBytes& data, QRegion& region)
{
    // A 32-byte header with the rectangle count at 8, then the rectangles.
    const std::uint32_t count = data.U32(8);
    if (!data.Has(0, 32) || !data.HasArray(32, count, 16) ||
        count > std::uint32_t(TMetafileCanvas::kMaxClipRects))
        return false;
    // Coordinates kept where rectangle sizes cannot overflow; far beyond any picture anyway.
    constexpr double kFar = double(1 << 24);
    region = QRegion();
    for (std::uint32_t i = 0; i < count; ++i) {
        const QRectF b = EmfBox(data, 32 + 16 * std::size_t(i));
        const int l = int(std::clamp(b.left(), -kFar, kFar)),
                  t = int(std::clamp(b.top(), -kFar, kFar));
        const int r = int(std::clamp(b.right(), -kFar, kFar)),
                  bottom = int(std::clamp(b.bottom(), -kFar, kFar));
        if (r > l && bottom > t) region += QRect(QPoint(l, t), QPoint(r - 1, bottom - 1));
    }
    return true;
}

bool PlayEmfDrawing(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TRecordBytes& p = r.Params;
    switch (r.Kind) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        Poly(canvas, r, true, int(r.Kind));
        return true;
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
        Poly(canvas, r, false, int(r.Kind) - 83);
        return true;
    case 7:
    case 8:
        PolyPoly(canvas, r, true, r.Kind == 8);
        return true;
    case 90:
    case 91:
        PolyPoly(canvas, r, false, r.Kind == 91);
        return true;
    case 56:
    case 92:
        PolyDraw(canvas, r, r.Kind == 56);
        return true;
    case 54:
        if (p.Has(0, 8)) canvas.LineTo(EmfPoint(p, 0));
        return true;
    case 42:
        if (p.Has(0, 16)) canvas.Ellipse(EmfBox(p, 0));
        return true;
    case 43:
        if (p.Has(0, 16)) canvas.Rectangle(EmfBox(p, 0));
        return true;
    case 44:
        if (p.Has(0, 24)) canvas.RoundRect(EmfBox(p, 0), QSizeF(p.I32(16), p.I32(20)));
        return true;
    case 45:
    case 46:
    case 47:
    case 55: {
        if (!p.Has(0, 32)) return true;
        const TArcKind kind = r.Kind == 45   ? TArcKind::Arc
                              : r.Kind == 46 ? TArcKind::Chord
                              : r.Kind == 47 ? TArcKind::Pie
                                             : TArcKind::ArcTo;
        canvas.Arc(kind, EmfBox(p, 0), EmfPoint(p, 16), EmfPoint(p, 24));
        return true;
    }
    case 41: // centre, radius, start and sweep angles
        if (p.Has(0, 20)) canvas.AngleArc(EmfPoint(p, 0), p.U32(8), p.F32(12), p.F32(16));
        return true;
    case 15:
        if (p.Has(0, 12)) canvas.SetPixel(EmfPoint(p, 0), ColorFromRef(p.U32(8)));
        return true;
    case 83:
    case 84:
        Text(canvas, r);
        return true;
    case 118:
        GradientFill(canvas, p);
        return true;
    default:
        return Blit(canvas, r) || Region(canvas, r);
    }
}

} // namespace metafile
