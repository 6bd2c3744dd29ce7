/*
 * Reads the header of a Windows metafile and plays its records onto a canvas. ReadWmfHeader
 * accepts an optional placeable prefix, checks the standard header and keeps the record bytes. For
 * a plain file, it also scans for the first window extent and origin. PlayWmf walks the records
 * while the drawing budget lasts. It offers each record to the state player, then to the object
 * player, and only when both decline, to the drawing player, which ignores kinds it does not know.
 */
#include "imaging/WmfPlayer.h"

#include "imaging/MetafileDib.h"

#include "imaging/WmfRecords.h"

namespace metafile {

namespace {

// When the first four bytes hold this key, a 22-byte placeable header comes before the standard
// one.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// Modes, colours, mapping, clipping and saved states: records of a few words.
bool PlayStateRecord(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TParams a{r.Params};
    TDcState& s = canvas.State();
    // Read for every record, but only the two colour records use this 32-bit colour reference.
    const std::uint32_t ref = r.Params.U32(0);
    switch (r.Kind) {
    case 0x0201:
        s.BkColor = ColorFromRef(ref);
        break;
    case 0x0209:
        s.TextColor = ColorFromRef(ref);
        break;
    case 0x0102:
        s.BkMode = a.U(0);
        break;
    case 0x0104:
        s.Rop2 = a.U(0);
        break;
    case 0x0106:
        s.PolyFill = a.U(0);
        break;
    case 0x012E:
        s.TextAlign = a.U(0);
        break;
    case 0x0103:
        s.MapMode = a.U(0);
        break;
    case 0x020B:
        s.WindowOrg = a.Point(0);
        break;
    case 0x020C:
        s.WindowExt = a.Point(0);
        break;
    case 0x020D:
        s.ViewportOrg = a.Point(0);
        break;
    case 0x020E:
        s.ViewportExt = a.Point(0);
        break;
    case 0x020F:
        // Offset records shift the current origin rather than replacing it.
        s.WindowOrg += a.Point(0);
        break;
    case 0x0211:
        s.ViewportOrg += a.Point(0);
        break;
    case 0x0410: // y denominator, y numerator, x denominator, x numerator
    case 0x0412: {
        // Parameters run y-first, so the x extent is scaled with a[3] over a[2] and the y extent
        // with a[1] over a[0].
        QPointF& ext = r.Kind == 0x0410 ? s.WindowExt : s.ViewportExt;
        ext = QPointF(ScaledBy(ext.x(), a[3], a[2]), ScaledBy(ext.y(), a[1], a[0]));
        break;
    }
    case 0x0415:
        // Clip and save records act on the canvas directly and return early, so MappingChanged is
        // skipped for them.
        canvas.ExcludeClipRect(a.Box(0));
        return true;
    case 0x0416:
        canvas.IntersectClipRect(a.Box(0));
        return true;
    case 0x0220:
        canvas.OffsetClip(a.Point(0));
        return true;
    case 0x001E:
        canvas.Save();
        return true;
    case 0x0127:
        canvas.Restore(r.Params.I16(0));
        return true;
    default:
        return false;
    }
    // Only mapping records need the transform again; recomputing it is cheap.
    canvas.MappingChanged();
    return true;
}

// Creating, selecting and deleting objects, and filling regions with them.
bool PlayObjectRecord(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TParams a{r.Params};
    TGdiObjectTable& objects = canvas.Objects();
    switch (r.Kind) {
    case 0x012D: // select an object
    case 0x012C: // select a region as the clip region
        // A select acts only when the slot holds an object and the record is long enough; an empty
        // slot is ignored.
        if (const TGdiObject* object = objects.Get(std::uint32_t(a.U(0))); object && a.Has(1))
            canvas.Select(*object);
        break;
    case 0x01F0:
        if (a.Has(1)) objects.Remove(std::uint32_t(a.U(0)));
        break;
    case 0x0228:   // fill a region with a brush: region, brush
    case 0x0429: { // frame it: region, brush, height, width
        const TGdiObject* region = objects.Get(std::uint32_t(a.U(0)));
        const TGdiObject* brush = objects.Get(std::uint32_t(a.U(1)));
        // Both handles must name objects of the right kinds; otherwise nothing is drawn.
        if (!a.Has(2) || !region || !brush || region->Kind != TGdiKind::Region ||
            brush->Kind != TGdiKind::Brush)
            break;
        if (r.Kind == 0x0228)
            canvas.FillRegion(region->Region, brush->Brush);
        else if (a.Has(4))
            canvas.FrameRegion(region->Region, brush->Brush, std::abs(int(a[3])),
                               std::abs(int(a[2])));
        break;
    }
    case 0x012B: // paint a region with the selected brush
        if (const TGdiObject* region = objects.Get(std::uint32_t(a.U(0)));
            a.Has(1) && region && region->Kind == TGdiKind::Region)
            canvas.FillRegion(region->Region, canvas.State().Brush);
        break;
    case 0x02FA:
    case 0x02FB:
    case 0x02FC:
    case 0x06FF:
    case 0x0142:
    case 0x01F9:
    case 0x00F7:
        // Every creation, palette included, takes the lowest free slot in WmfCreateObject, so
        // later handles find the objects they expect.
        WmfCreateObject(canvas, r);
        break;
    default:
        return false;
    }
    return true;
}

void PlayDrawingRecord(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TParams a{r.Params};
    const TRecordBytes& p = r.Params;
    switch (r.Kind) {
    case 0x0214:
        if (a.Has(2)) canvas.MoveTo(a.Point(0));
        break;
    case 0x0213:
        if (a.Has(2)) canvas.LineTo(a.Point(0));
        break;
    case 0x0324: // points: count, then x, y pairs
    case 0x0325: {
        // The count is followed by n pairs of 16-bit coordinates, 4 bytes each; the record is
        // dropped unless all of them fit.
        const std::size_t n = p.U16(0);
        if (!p.HasArray(2, n, 4)) break;
        const QPolygonF points = WmfPoints(p, 2, n);
        if (r.Kind == 0x0324)
            canvas.Polygon(points);
        else
            canvas.Polyline(points);
        break;
    }
    case 0x0538:
        WmfPolyPolygon(canvas, p);
        break;
    case 0x041B:
        if (a.Has(4)) canvas.Rectangle(a.Box(0));
        break;
    case 0x0418:
        if (a.Has(4)) canvas.Ellipse(a.Box(0));
        break;
    case 0x061C: // corner height, width, then the box
        if (a.Has(6)) canvas.RoundRect(a.Box(2), QSizeF(a[1], a[0]));
        break;
    case 0x0817: // end point, start point, box
    case 0x0830:
    case 0x081A: {
        if (!a.Has(8)) break;
        // The three arc records share one layout and differ only in how the shape is closed.
        const TArcKind kind = r.Kind == 0x0817   ? TArcKind::Arc
                              : r.Kind == 0x0830 ? TArcKind::Chord
                                                 : TArcKind::Pie;
        // Words are stored in reverse: the box starts at word 4, the start point at word 2 and the
        // end point at word 0.
        canvas.Arc(kind, a.Box(4), a.Point(2), a.Point(0));
        break;
    }
    case 0x041F: // colour, y, x
        if (a.Has(4)) canvas.SetPixel(a.Point(2), ColorFromRef(p.U32(0)));
        break;
    case 0x061D: // rop, height, width, y, x
        // Words 5 down to 2 give x, y, width and height, after the 32-bit rop in words 0 and 1.
        if (a.Has(6)) canvas.PatBlt(QRectF(a[5], a[4], a[3], a[2]), p.U32(0));
        break;
    case 0x0521:
    case 0x0A32:
        WmfText(canvas, r);
        break;
    case 0x0940:
    case 0x0B41:
    case 0x0F43:
    case 0x0D33:
        WmfBlit(canvas, r);
        break;
    default: // escapes, palette changes, flood fills, device-dependent bitmaps: not drawn
        break;
    }
}

} // namespace

bool ReadWmfHeader(TRecordBytes file, TWmfHeader& header)
{
    header = TWmfHeader();
    std::size_t at = 0;
    if (file.U32(0) == kPlaceableKey) {
        // Bounds are read from bytes 6 to 12 and units per inch from byte 14; the standard header
        // starts at byte 22.
        if (!file.Has(0, 22)) return false;
        header.Placeable = true;
        header.Bounds =
            QRectF(QPointF(file.I16(6), file.I16(8)), QPointF(file.I16(10), file.I16(12)));
        header.Inch = file.U16(14);
        at = 22;
    }
    // Type (1 in memory, 2 on disk), header size in words (9), version, size, objects...
    const int type = file.U16(at), words = file.U16(at + 2);
    // Rejects data shorter than the 18-byte standard header, a type other than 1 or 2, or fewer
    // than 9 header words.
    if (!file.Has(at, 18) || (type != 1 && type != 2) || words < 9) return false;
    // Records start after the declared header length in words: 9 words puts the first record 18
    // bytes after the header's start.
    const std::size_t first = at + std::size_t(words) * 2;
    if (first > file.Size()) return false;
    header.Records = file.Sub(first, file.Size() - first);
    // A placeable file already declares its bounds, so the records are not scanned.
    if (header.Placeable) return true;
    // A plain metafile tells its size only through the window it sets.
    bool hasOrg = false;
    TRecordWalker walker(header.Records, TRecordWalker::WmfWords);
    TMetaRecord r;
    // Scanning stops once both are found; only the first record of each kind that is long enough
    // counts.
    while (walker.Next(r) && !(header.HasWindow && hasOrg)) {
        const TParams a{r.Params};
        if (r.Kind == 0x020C && !header.HasWindow && a.Has(2)) {
            header.WindowExt = a.Point(0);
            header.HasWindow = true;
        } else if (r.Kind == 0x020B && !hasOrg && a.Has(2)) {
            header.WindowOrg = a.Point(0);
            hasOrg = true;
        }
    }
    // Still true when no window record was found; HasWindow then stays false.
    return true;
}

void PlayWmf(const TWmfHeader& header, TMetafileCanvas& canvas)
{
    TRecordWalker walker(header.Records, TRecordWalker::WmfWords);
    TMetaRecord r;
    // The budget is checked before each record, so playback can only stop between records.
    while (!TDrawingBudget::Exhausted() && walker.Next(r))
        if (!PlayStateRecord(canvas, r) && !PlayObjectRecord(canvas, r))
            PlayDrawingRecord(canvas, r);
}

} // namespace metafile
