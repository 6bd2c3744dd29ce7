/*
 * Turns device-context state into QPainter calls. MappingChanged rebuilds FTransform from world
 * transform, page mapping and placement, and must follow any change to them. The clip is kept as a
 * region in output pixels and only handed to the painter, by PrepareClip, when FClipDirty says it
 * changed. Drawable and MapRegion refuse output bounds that are not finite or reach 2^22 pixels.
 */
#include "imaging/MetafileCanvas.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Output coordinates beyond this are a damaged file, not a drawing.
constexpr double kMaxOutputCoordinate = double(1 << 22);

// Device units of the metric mapping modes, in inches (negative: y grows upwards).
double MetricUnitInches(int mode)
{
    switch (mode) {
    case mmLoMetric:
        return 0.1 / 25.4;
    case mmHiMetric:
        return 0.01 / 25.4;
    case mmLoEnglish:
        return 0.01;
    case mmHiEnglish:
        return 0.001;
    case mmTwips:
        return 1.0 / 1440;
    default:
        // Text, isotropic and anisotropic modes give 0, so MappingChanged takes another branch.
        return 0;
    }
}

// A zero window extent gives a unit scale instead of a division by zero.
double Ratio(double num, double den) { return den != 0 ? num / den : 1.0; }

} // namespace

TMetafileCanvas::TMetafileCanvas(QPainter& painter, const QTransform& placement, QSizeF deviceDpi,
                                 QRect outputBounds)
    : FPainter(painter), FPlacement(placement), FDeviceDpi(deviceDpi), FOutputBounds(outputBounds)
{
    FObjects.SetPatternLimit(outputBounds.size());
    // FTransform must be valid before any record draws.
    MappingChanged();
}

void TMetafileCanvas::MappingChanged()
{
    double sx = 1, sy = 1;
    const int mode = FState.MapMode;
    if (const double inches = MetricUnitInches(mode); inches > 0) {
        sx = inches * FDeviceDpi.width();
        // E.g. HiMetric at 96 dpi: 0.01 / 25.4 x 96, about 0.0378 output units per logical unit.
        sy = -inches * FDeviceDpi.height();
    } else if (mode == mmIsotropic || mode == mmAnisotropic) {
        sx = Ratio(FState.ViewportExt.x(), FState.WindowExt.x());
        sy = Ratio(FState.ViewportExt.y(), FState.WindowExt.y());
        if (mode == mmIsotropic) {
            // Equal units both ways, the smaller of the two, each axis keeping its direction.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            // E.g. sx 2, sy -3 become 2 and -2.
            sy = std::copysign(m, sy);
        }
    }
    const QTransform map(sx, 0, 0, sy, FState.ViewportOrg.x() - FState.WindowOrg.x() * sx,
                         FState.ViewportOrg.y() - FState.WindowOrg.y() * sy);
    // Qt applies the leftmost factor first: world transform, then window-to-viewport, then
    // placement.
    FTransform = FState.World * map * FPlacement;
}

void TMetafileCanvas::Select(const TGdiObject& object)
{
    switch (object.Kind) {
    case TGdiKind::Pen:
        FState.Pen = object.Pen;
        break;
    case TGdiKind::Brush:
        FState.Brush = object.Brush;
        break;
    case TGdiKind::Font:
        FState.Font = object.Font;
        break;
    case TGdiKind::Region: { // selecting a region makes it the clip region
        QRegion output;
        // A region that cannot be mapped, such as under rotation, leaves the clip unchanged.
        if (MapRegion(object.Region, FTransform, output)) CombineClip(output, rgnCopy);
        break;
    }
    case TGdiKind::Other:
        break;
    }
}

void TMetafileCanvas::Save()
{
    // A file saving without end is capped: further saves are ignored, as a full DC refuses.
    if (FSaved.size() < kMaxSavedStates) FSaved.push_back(FState);
}

void TMetafileCanvas::Restore(int which)
{
    const std::int64_t count = std::int64_t(FSaved.size());
    // E.g. with 3 saved states, -1 picks index 2 and 1 picks index 0.
    const std::int64_t index = which < 0 ? count + which : std::int64_t(which) - 1;
    if (which == 0 || index < 0 || index >= count) return;
    FState = FSaved[std::size_t(index)];
    // The restored state and every later one are dropped.
    FSaved.resize(std::size_t(index));
    // The restored state may carry another clip and mapping.
    FClipDirty = true;
    MappingChanged();
}

bool TMetafileCanvas::Drawable(const QRectF& logicalBounds) const
{
    const QRectF r = FTransform.mapRect(logicalBounds);
    const double values[] = {r.left(), r.top(), r.right(), r.bottom()};
    return std::all_of(std::begin(values), std::end(values), [](double v) {
        return std::isfinite(v) && std::abs(v) < kMaxOutputCoordinate;
    });
}

void TMetafileCanvas::PrepareClip()
{
    if (!FClipDirty) return;
    // The clip region is in output pixels, so it must be set under the identity transform.
    FPainter.resetTransform();
    if (FState.Clipped)
        FPainter.setClipRegion(FState.Clip);
    else
        FPainter.setClipping(false);
    FClipDirty = false;
}

QPen TMetafileCanvas::MakePen() const
{
    const TGdiPen& p = FState.Pen;
    const int style = p.Style & 0xF;
    // Line style is the low nibble; a null style or the no-op mix draws no line.
    if (style == psNull || FState.Rop2 == r2Nop) return QPen(Qt::NoPen);
    TColor32 color = p.Color;
    if (FState.Rop2 == r2Black) color = clBlack32;
    if (FState.Rop2 == r2White) color = clWhite32;
    QPen pen{QColor::fromRgba(color)};
    // Narrower than one output pixel draws one pixel wide, as a device never draws less.
    const double scale = std::sqrt(std::abs(FTransform.determinant()));
    // E.g. width 1 at scale 0.5 gives width 0, Qt's one-pixel cosmetic pen.
    pen.setWidthF(p.Width * scale >= 1.0 ? p.Width : 0.0);
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine};
    pen.setStyle(style < 5 ? kStyles[style] : Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (p.Geometric) {
        // Only geometric pens take the end-cap and join bits; others keep round ones.
        const int cap = p.Style & 0x0F00, join = p.Style & 0xF000;
        pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(join == 0x1000   ? Qt::BevelJoin
                         : join == 0x2000 ? Qt::MiterJoin
                                          : Qt::RoundJoin);
    }
    pen.setMiterLimit(std::clamp(FState.MiterLimit, 1.0, 100.0));
    return pen;
}

QBrush TMetafileCanvas::MakeBrush(const TGdiBrush& b, const QTransform& painterTransform) const
{
    QBrush brush;
    switch (b.Style) {
    case bsSolid:
        brush = QBrush(QColor::fromRgba(b.Color));
        break;
    case bsHatched: {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
        brush = QBrush(QColor::fromRgba(b.Color),
                       b.Hatch >= 0 && b.Hatch < 6 ? kHatches[b.Hatch] : Qt::SolidPattern);
        break;
    }
    case bsPattern:
    case bsDibPattern:
    case bsDibPatternPt:
        // A pattern brush without its bitmap fills with the plain colour.
        if (b.Pattern.isNull()) return QBrush(QColor::fromRgba(b.Color));
        brush = QBrush(b.Pattern);
        break;
    default:
        return QBrush(Qt::NoBrush);
    }
    // Hatches and patterns repeat in output pixels from the picture's origin, whatever the
    // mapping, as a device's brushes do.
    brush.setTransform(painterTransform.inverted());
    return brush;
}

QRegion TMetafileCanvas::OutputRegion(const QRectF& logical) const
{
    if (!Drawable(logical)) return QRegion();
    const QRectF r = FTransform.mapRect(logical.normalized());
    return QRegion(
        QRect(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
              QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1)));
}

void TMetafileCanvas::CombineClip(const QRegion& output, int mode)
{
    // Without a clip, the whole output counts as the current clip.
    const QRegion current = FState.Clipped ? FState.Clip : QRegion(FOutputBounds);
    QRegion next;
    switch (mode) {
    case rgnAnd:
        next = current.intersected(output);
        break;
    case rgnOr:
        next = current.united(output);
        break;
    case rgnXor:
        next = current.xored(output);
        break;
    case rgnDiff:
        next = current.subtracted(output);
        break;
    case rgnCopy:
        next = output;
        break;
    default:
        return;
    }
    // A file cutting the clip into ever more pieces keeps the clip it had.
    if (next.rectCount() > kMaxClipRects) return;
    FState.Clip = next;
    // Clipped stays true even when the region is empty, and nothing then draws.
    FState.Clipped = true;
    FClipDirty = true;
}

void TMetafileCanvas::IntersectClipRect(const QRectF& box)
{
    CombineClip(OutputRegion(box), rgnAnd);
}

void TMetafileCanvas::ExcludeClipRect(const QRectF& box)
{
    CombineClip(OutputRegion(box), rgnDiff);
}

void TMetafileCanvas::OffsetClip(QPointF logicalOffset)
{
    if (!FState.Clipped) return;
    // The difference of two mapped points cancels the mapping's translation, leaving only its
    // scale.
    const QPointF d = FTransform.map(logicalOffset) - FTransform.map(QPointF(0, 0));
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()) || std::abs(d.x()) > kMaxOutputCoordinate ||
        std::abs(d.y()) > kMaxOutputCoordinate)
        return;
    FState.Clip.translate(int(std::lround(d.x())), int(std::lround(d.y())));
    FClipDirty = true;
}

void TMetafileCanvas::SelectClipRegion(const QRegion* deviceRegion, int mode)
{
    if (deviceRegion == nullptr) {
        if (mode == rgnCopy) {
            FState.Clipped = false;
            FState.Clip = QRegion();
            FClipDirty = true;
        }
        return;
    }
    QRegion output;
    // Device-unit regions take the placement alone, not the logical mapping.
    if (MapRegion(*deviceRegion, FPlacement, output)) CombineClip(output, mode);
}

bool TMetafileCanvas::MapRegion(const QRegion& region, const QTransform& t, QRegion& out) const
{
    // Regions are bands of rectangles: they follow scaling and moving, not turning.
    if (t.isRotating() || !t.isAffine()) return false;
    const QRectF r = t.mapRect(QRectF(region.boundingRect()));
    const double values[] = {r.left(), r.top(), r.right(), r.bottom()};
    if (!std::all_of(std::begin(values), std::end(values), [](double v) {
            return std::isfinite(v) && std::abs(v) < kMaxOutputCoordinate;
        }))
        return false;
    out = t.map(region);
    return true;
}

} // namespace metafile
