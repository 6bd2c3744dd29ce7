#include "imaging/WmfRecords.h"

#include "imaging/MetafileDib.h"

#include <algorithm>
#include <cstdlib>

namespace metafile {

namespace {

// A region object: bands of rectangles, each scan listing its left-right pairs.
TGdiObject Region(const TRecordBytes& p)
{
    TGdiObject object;
    object.Kind = TGdiKind::Region;
    const int scans = p.U16(10);
    std::size_t at = 22;
    int rects = 0;
    for (int s = 0; s < scans && rects < TMetafileCanvas::kMaxClipRects; ++s) {
        const std::size_t count = p.U16(at);
        if (!p.HasArray(at, count + 4, 2)) break;
        const int top = p.I16(at + 2), bottom = p.I16(at + 4);
        for (std::size_t i = 0; i + 1 < count && rects < TMetafileCanvas::kMaxClipRects;
             i += 2, ++rects) {
            const int left = p.I16(at + 6 + 2 * i), right = p.I16(at + 8 + 2 * i);
            if (right > left && bottom > top)
                object.Region += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
        }
        at += 2 * (count + 4);
    }
    return object;
}

TGdiObject Font(const TRecordBytes& p)
{
    TGdiObject object;
    object.Kind = TGdiKind::Font;
    TGdiFont& f = object.Font;
    f.Height = p.I16(0);
    f.Escapement = p.I16(4);
    f.Weight = p.I16(8);
    f.Italic = p.U8(10) != 0;
    f.Underline = p.U8(11) != 0;
    f.StrikeOut = p.U8(12) != 0;
    f.CharSet = p.U8(13);
    const TRecordBytes face =
        p.Sub(18, std::min<std::size_t>(32, p.Size() > 18 ? p.Size() - 18 : 0));
    std::size_t length = 0;
    while (length < face.Size() && face.U8(length) != 0)
        ++length;
    f.Face = DecodeCharSetText(reinterpret_cast<const char*>(face.Data()), length, f.CharSet);
    return object;
}

// A bitmap at `dibAt` stretched from its source rectangle over a logical destination. Block
// transfers count source rows from the top; the bitmap-stretching records from the first
// stored row, the bottom one of a bottom-up bitmap.
enum class TSourceRows { FromTop, AsStored };

void StretchDib(TMetafileCanvas& canvas, const TRecordBytes& p, std::size_t dibAt,
                const QRectF& dest, QRectF source, std::uint32_t rop, TSourceRows rows)
{
    const TDib dib = DecodePackedDib(p.Sub(dibAt, p.Size() > dibAt ? p.Size() - dibAt : 0));
    if (dib.Image.isNull()) return;
    if (rows == TSourceRows::AsStored && dib.BottomUp)
        source.moveTop(dib.Image.height() - source.top() - source.height());
    canvas.DrawBitmap(dib.Image, dest, source, rop);
}

} // namespace

QPolygonF WmfPoints(const TRecordBytes& p, std::size_t offset, std::size_t count)
{
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        points.append(QPointF(p.I16(offset + 4 * i), p.I16(offset + 4 * i + 2)));
    return points;
}

void WmfPolyPolygon(TMetafileCanvas& canvas, const TRecordBytes& p)
{
    const std::size_t polys = p.U16(0);
    if (!p.HasArray(2, polys, 2)) return;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < polys; ++i)
        total += p.U16(2 + 2 * i);
    const std::size_t at = 2 + 2 * polys;
    if (!p.HasArray(at, total, 4)) return;
    std::vector<QPolygonF> polygons;
    std::size_t offset = at;
    for (std::size_t i = 0; i < polys; ++i) {
        const std::size_t n = p.U16(2 + 2 * i);
        polygons.push_back(WmfPoints(p, offset, n));
        offset += 4 * n;
    }
    canvas.PolyPolygon(polygons);
}

void WmfBlit(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TParams a{r.Params};
    const std::uint32_t rop = r.Params.U32(0);
    switch (r.Kind) {
    case 0x0940: // bit block transfer: rop, source y, x, [reserved], height, width, y, x
        if (r.Params.Size() == 18) {
            canvas.PatBlt(QRectF(a[8], a[7], a[6], a[5]), rop);
        } else if (a.Has(8)) {
            StretchDib(canvas, r.Params, 16, QRectF(a[7], a[6], a[5], a[4]),
                       QRectF(a[3], a[2], a[5], a[4]), rop, TSourceRows::FromTop);
        }
        break;
    case 0x0B41: // stretched: rop, source height, width, y, x, [reserved], dest h, w, y, x
        if (r.Params.Size() == 22) {
            canvas.PatBlt(QRectF(a[10], a[9], a[8], a[7]), rop);
        } else if (a.Has(10)) {
            StretchDib(canvas, r.Params, 20, QRectF(a[9], a[8], a[7], a[6]),
                       QRectF(a[5], a[4], a[3], a[2]), rop, TSourceRows::FromTop);
        }
        break;
    case 0x0F43: // rop, colour usage, source h, w, y, x, dest h, w, y, x, bitmap
        if (a.Has(11) && a.U(2) == 0)
            StretchDib(canvas, r.Params, 22, QRectF(a[10], a[9], a[8], a[7]),
                       QRectF(a[6], a[5], a[4], a[3]), rop, TSourceRows::AsStored);
        break;
    case 0x0D33: // colour usage, scan count, start scan, source y, x, h, w, dest y, x, bitmap
        if (a.Has(9) && a.U(0) == 0)
            StretchDib(canvas, r.Params, 18, QRectF(a[8], a[7], a[6], a[5]),
                       QRectF(a[4], a[3], a[6], a[5]), 0x00CC0020, TSourceRows::AsStored);
        break;
    default:
        break;
    }
}

void WmfText(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TRecordBytes& p = r.Params;
    const int charSet = canvas.State().Font.CharSet;
    if (r.Kind == 0x0521) { // length, string (padded to words), y, x
        const std::size_t length = p.U16(0), padded = (length + 1) & ~std::size_t(1);
        if (!p.Has(2, padded + 4)) return;
        const QString text =
            DecodeCharSetText(reinterpret_cast<const char*>(p.Data() + 2), length, charSet);
        const QPointF at(p.I16(2 + padded + 2), p.I16(2 + padded));
        canvas.Text(at, text, {}, 0, QRectF());
        return;
    }
    // y, x, length, options, [rectangle], string (padded), [advances]
    const std::size_t length = p.U16(4);
    const int options = p.U16(6);
    const bool hasBox = options & 6;
    const std::size_t at = hasBox ? 16 : 8;
    if (!p.Has(at, length)) return;
    QRectF box;
    if (hasBox) box = QRectF(QPointF(p.I16(8), p.I16(10)), QPointF(p.I16(12), p.I16(14)));
    const QString text =
        DecodeCharSetText(reinterpret_cast<const char*>(p.Data() + at), length, charSet);
    std::vector<double> dx;
    const std::size_t dxAt = at + ((length + 1) & ~std::size_t(1));
    // Advances are per byte; they fit the characters only when each byte is one character.
    if (p.HasArray(dxAt, length, 2) && std::size_t(text.size()) == length)
        for (std::size_t i = 0; i < length; ++i)
            dx.push_back(p.I16(dxAt + 2 * i));
    canvas.Text(QPointF(p.I16(2), p.I16(0)), text, dx, options, box);
}

void WmfCreateObject(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TRecordBytes& p = r.Params;
    TGdiObject object;
    switch (r.Kind) {
    case 0x02FA: // pen: style, width (x, y), colour
        object.Kind = TGdiKind::Pen;
        object.Pen.Style = p.U16(0) & 0xF;
        object.Pen.Width = std::abs(p.I16(2));
        object.Pen.Color = ColorFromRef(p.U32(6));
        break;
    case 0x02FC: // brush: style, colour, hatch
        object.Kind = TGdiKind::Brush;
        object.Brush.Style = p.U16(0);
        object.Brush.Color = ColorFromRef(p.U32(2));
        object.Brush.Hatch = p.U16(6);
        break;
    case 0x02FB:
        object = Font(p);
        break;
    case 0x06FF:
        object = Region(p);
        break;
    case 0x0142: // pattern brush from a bitmap: style, colour usage, bitmap
        object.Kind = TGdiKind::Brush;
        object.Brush.Style = bsDibPattern;
        if (p.U16(2) == 0 && p.Size() > 4)
            object.Brush.Pattern = DecodePackedDib(p.Sub(4, p.Size() - 4)).Image;
        break;
    case 0x01F9: // a device-dependent pattern: not drawn, but it takes its slot
        object.Kind = TGdiKind::Brush;
        object.Brush.Style = bsNull;
        break;
    default: // palettes take a slot too
        break;
    }
    canvas.Objects().AddAtLowestFree(std::move(object));
}

} // namespace metafile
