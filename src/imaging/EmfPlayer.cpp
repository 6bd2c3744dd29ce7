/*
 * Checks an enhanced metafile header and then plays its records onto a metafile canvas. PlayEmf
 * walks the records in order and offers each one to the state player, then the path player, then
 * the object player and finally the drawing player, and the first that returns true claims it. The
 * state player writes the canvas's device-context state. Only the extent, origin, map mode, scale
 * and world transform records finish by telling the canvas its mapping changed. Playback stops
 * early when the drawing budget runs out.
 */
#include "imaging/EmfPlayer.h"

#include "imaging/MetafileDib.h"

namespace metafile {

namespace {

constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"

// Reads six 32-bit floats from `at`, in QTransform's order m11, m12, m21, m22, dx, dy.
QTransform TransformAt(const TRecordBytes& p, std::size_t at)
{
    return QTransform(p.F32(at), p.F32(at + 4), p.F32(at + 8), p.F32(at + 12), p.F32(at + 16),
                      p.F32(at + 20));
}

// A world transform must stay invertible; a singular one is ignored as a device refuses it.
void SetWorld(TMetafileCanvas& canvas, const QTransform& world)
{
    if (world.isInvertible()) canvas.State().World = world;
}

bool PlayStateRecord(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    const TRecordBytes& p = r.Params;
    TDcState& s = canvas.State();
    // A record with fewer than four bytes of parameters is claimed without effect when its kind
    // lies in 9..36 and refused otherwise; kind 33 passes on because it reads nothing.
    if (!p.Has(0, 4) && r.Kind != 33) return r.Kind >= 9 && r.Kind <= 36;
    switch (r.Kind) {
    case 9:
        s.WindowExt = EmfPoint(p, 0);
        break;
    case 10:
        s.WindowOrg = EmfPoint(p, 0);
        break;
    case 11:
        s.ViewportExt = EmfPoint(p, 0);
        break;
    case 12:
        s.ViewportOrg = EmfPoint(p, 0);
        break;
    case 17:
        s.MapMode = int(p.U32(0));
        break;
    case 18:
        s.BkMode = int(p.U32(0));
        return true;
    case 19:
        s.PolyFill = int(p.U32(0));
        return true;
    case 20:
        s.Rop2 = int(p.U32(0));
        return true;
    case 22:
        s.TextAlign = int(p.U32(0));
        return true;
    case 24:
        s.TextColor = ColorFromRef(p.U32(0));
        return true;
    case 25:
        s.BkColor = ColorFromRef(p.U32(0));
        return true;
    case 26:
        canvas.OffsetClip(EmfPoint(p, 0));
        return true;
    case 27:
        canvas.MoveTo(EmfPoint(p, 0));
        return true;
    case 29:
        canvas.ExcludeClipRect(EmfBox(p, 0));
        return true;
    case 30:
        canvas.IntersectClipRect(EmfBox(p, 0));
        return true;
    case 31: // x numerator, x denominator, y numerator, y denominator
    case 32: {
        // Kind 31 rescales the viewport extent and kind 32 the window extent, each axis by its own
        // numerator and denominator.
        QPointF& ext = r.Kind == 31 ? s.ViewportExt : s.WindowExt;
        ext =
            QPointF(ScaledBy(ext.x(), p.I32(0), p.I32(4)), ScaledBy(ext.y(), p.I32(8), p.I32(12)));
        break;
    }
    case 33:
        canvas.Save();
        return true;
    case 34:
        canvas.Restore(p.I32(0));
        return true;
    case 35:
        // A transform needs six floats, which is 24 bytes; a shorter record leaves World unchanged
        // but still reaches MappingChanged.
        if (p.Has(0, 24)) SetWorld(canvas, TransformAt(p, 0));
        break;
    case 36: { // transform, then 1 identity, 2 before the current one, 3 after it, 4 set
        // Modes other than 1 to 4 change nothing, yet they still reach MappingChanged.
        if (!p.Has(0, 28)) return true;
        const QTransform x = TransformAt(p, 0);
        const std::uint32_t mode = p.U32(24);
        if (mode == 1) SetWorld(canvas, QTransform());
        if (mode == 2) SetWorld(canvas, x * s.World);
        if (mode == 3) SetWorld(canvas, s.World * x);
        if (mode == 4) SetWorld(canvas, x);
        break;
    }
    case 57:
        // Only the value 2 sets the flag; any other value clears it.
        s.ArcClockwise = p.U32(0) == 2;
        return true;
    case 58:
        s.MiterLimit = p.U32(0);
        return true;
    default:
        return false;
    }
    // Only the cases that break reach this point: the extent, origin, map mode, scale and world
    // transform records. Every other state record returns before it.
    canvas.MappingChanged();
    return true;
}

bool PlayPathRecord(TMetafileCanvas& canvas, const TMetaRecord& r)
{
    switch (r.Kind) {
    case 59:
        canvas.BeginPath();
        return true;
    case 60:
        canvas.EndPath();
        return true;
    case 61:
        canvas.CloseFigure();
        return true;
    case 62:
        canvas.FillPath(false);
        return true;
    case 63:
        canvas.FillPath(true);
        return true;
    case 64:
        canvas.StrokePath();
        return true;
    case 65:
        canvas.FlattenPath();
        return true;
    case 66:
        canvas.WidenPath();
        return true;
    case 67:
        canvas.SelectClipPath(int(r.Params.U32(0)));
        return true;
    case 68:
        canvas.AbortPath();
        return true;
    case 75: { // region data size, mode, region data (device units)
        const std::uint32_t bytes = r.Params.U32(0);
        const int mode = int(r.Params.U32(4));
        QRegion region;
        // A zero size passes no region; a damaged region is skipped, but the record still counts
        // as played.
        if (bytes == 0)
            canvas.SelectClipRegion(nullptr, mode);
        else if (ReadEmfRegion(r.Params.Sub(8, bytes), region))
            canvas.SelectClipRegion(&region, mode);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool ReadEmfHeader(TRecordBytes file, TEmfHeader& header)
{
    // The header is reset first, so a failed read leaves it at its defaults.
    header = TEmfHeader();
    const std::uint32_t size = file.U32(4);
    // The first record must be of kind 1, with a size of at least 88 bytes that fits inside the
    // file, and must carry the signature at offset 40.
    if (file.U32(0) != 1 || size < 88 || size > file.Size() || file.U32(40) != kEmfSignature)
        return false;
    header.Bounds = EmfBox(file, 8);
    header.Frame = EmfBox(file, 24);
    const double pixelsX = file.I32(72), pixelsY = file.I32(76);
    const double millimetresX = file.I32(80), millimetresY = file.I32(84);
    header.DeviceDpi = QSizeF(96, 96);
    // The resolution is pixels per millimetre times 25.4: 1920 pixels across 508 mm gives 96. Any
    // field that is not positive keeps 96 by 96.
    if (pixelsX > 0 && pixelsY > 0 && millimetresX > 0 && millimetresY > 0)
        header.DeviceDpi = QSizeF(pixelsX / millimetresX * 25.4, pixelsY / millimetresY * 25.4);
    // Records keeps the whole file, including the header record, for PlayEmf to walk.
    header.Records = file;
    return true;
}

void PlayEmf(const TEmfHeader& header, TMetafileCanvas& canvas)
{
    TRecordWalker walker(header.Records, TRecordWalker::EmfBytes);
    TMetaRecord r;
    // Each record is offered in turn to the state, path, object and drawing players, stopping at
    // the first that claims it.
    while (!TDrawingBudget::Exhausted() && walker.Next(r))
        if (!PlayStateRecord(canvas, r) && !PlayPathRecord(canvas, r) && !PlayEmfObject(canvas, r))
            PlayEmfDrawing(canvas, r);
}

} // namespace metafile
