// EMF records that create, select and delete pens, brushes, fonts and palettes.
#include "imaging/EmfPlayer.h"
#include "imaging/MetafileDib.h"

#include <algorithm>
#include <cstdlib>

namespace metafile {

namespace {

constexpr std::uint32_t kGeometricPen = 0x00010000;

TGdiObject Pen(const TRecordBytes& p)
{
    // Slot, style, width (x, y), colour.
    TGdiObject object;
    object.Kind = TGdiKind::Pen;
    object.Pen.Style = int(p.U32(4) & 0xF);
    object.Pen.Width = std::abs(double(p.I32(8)));
    object.Pen.Color = ColorFromRef(p.U32(16));
    return object;
}

TGdiObject ExtPen(const TRecordBytes& p)
{
    // Slot, bitmap offsets and sizes (4), style, width, brush style, colour, hatch, dashes.
    TGdiObject object;
    object.Kind = TGdiKind::Pen;
    const std::uint32_t style = p.U32(20);
    object.Pen.Style = int(style & 0xFFFF);
    object.Pen.Geometric = (style & 0x000F0000) == kGeometricPen;
    object.Pen.Width = object.Pen.Geometric ? double(p.U32(24)) : 0.0;
    object.Pen.Color = ColorFromRef(p.U32(32));
    if (p.U32(28) == bsNull) object.Pen.Style = psNull; // a hollow brush draws nothing
    return object;
}

TGdiObject Brush(const TRecordBytes& p)
{
    // Slot, style, colour, hatch.
    TGdiObject object;
    object.Kind = TGdiKind::Brush;
    object.Brush.Style = int(p.U32(4));
    object.Brush.Color = ColorFromRef(p.U32(8));
    object.Brush.Hatch = int(p.U32(12));
    return object;
}

TGdiObject PatternBrush(const TRecordBytes& p)
{
    // Slot, colour usage, header offset and size, bits offset and size.
    TGdiObject object;
    object.Kind = TGdiKind::Brush;
    object.Brush.Style = bsDibPatternPt;
    if (p.U32(4) == 0)
        object.Brush.Pattern =
            DecodeDib(EmfPart(p, p.U32(8), p.U32(12)), EmfPart(p, p.U32(16), p.U32(20))).Image;
    return object;
}

TGdiObject Font(const TRecordBytes& p)
{
    // Slot, then the logical font: height, width, escapement, orientation, weight, italic,
    // underline, strike-out, character set, four more bytes, 32 UTF-16 units of face name.
    TGdiObject object;
    object.Kind = TGdiKind::Font;
    TGdiFont& f = object.Font;
    f.Height = p.I32(4);
    f.Escapement = p.I32(12);
    f.Weight = p.I32(20);
    f.Italic = p.U8(24) != 0;
    f.Underline = p.U8(25) != 0;
    f.StrikeOut = p.U8(26) != 0;
    f.CharSet = p.U8(27);
    for (std::size_t i = 0; i < 32 && p.Has(32 + 2 * i, 2); ++i) {
        const char16_t unit = p.U16(32 + 2 * i);
        if (unit == 0) break;
        f.Face.append(QChar(unit));
    }
    return object;
}

} // namespace

bool PlayEmfObject(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TRecordBytes& p = r.Params;
    TGdiObjectTable& objects = canvas.Objects();
    const std::uint32_t index = p.U32(0);
    switch (r.Kind) {
    case 37: { // select: a stock object, or one of the table
        TGdiObject stock;
        if (StockObject(index, stock))
            canvas.Select(stock);
        else if (const TGdiObject* object = objects.Get(index))
            canvas.Select(*object);
        return true;
    }
    case 40:
        objects.Remove(index);
        return true;
    case 38:
        if (p.Has(0, 20)) objects.Put(index, Pen(p));
        return true;
    case 95:
        if (p.Has(0, 40)) objects.Put(index, ExtPen(p));
        return true;
    case 39:
        if (p.Has(0, 16)) objects.Put(index, Brush(p));
        return true;
    case 93: // monochrome and device-independent pattern brushes
    case 94:
        if (p.Has(0, 24)) objects.Put(index, PatternBrush(p));
        return true;
    case 82:
        if (p.Has(0, 32)) objects.Put(index, Font(p));
        return true;
    case 49: // palettes take their slot; colours are drawn as given
        if (p.Has(0, 4)) objects.Put(index, TGdiObject());
        return true;
    default:
        return false;
    }
}

} // namespace metafile
