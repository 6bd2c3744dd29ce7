#pragma once
// The device context both metafile players draw through: the current state with its saved
// copies, the object table, the logical-to-output mapping, clipping, the path bracket, and
// every drawing operation in logical units, done with QPainter. Shapes whose output bounds are
// absurd (a damaged coordinate) are skipped rather than handed to the rasteriser.
#include "imaging/MetafileObjects.h"
#include "imaging/MetafileState.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace metafile {

enum class TArcKind { Arc, Chord, Pie, ArcTo };

class TMetafileCanvas {
public:
    static constexpr std::size_t kMaxSavedStates = 1024;
    static constexpr int kMaxClipRects = 4096;

    // `placement` maps the metafile's device units to output pixels; `deviceDpi` is the
    // resolution of those device units, used by the metric mapping modes; `outputBounds` is
    // the whole picture, in output pixels (what an unclipped device context draws into).
    TMetafileCanvas(QPainter& painter, const QTransform& placement, QSizeF deviceDpi,
                    QRect outputBounds);

    TDcState& State() { return FState; }
    TGdiObjectTable& Objects() { return FObjects; }
    // Call after changing the mapping mode, window, viewport or world transform.
    void MappingChanged();
    // Logical units to output pixels.
    const QTransform& Transform() const { return FTransform; }
    const QTransform& Placement() const { return FPlacement; }

    void Select(const TGdiObject& object);
    void Save();
    // `which` below 0 counts back from the latest saved state (-1 the latest); above 0 is
    // the saved state's number from the first one (1).
    void Restore(int which);

    // Lines and shapes, logical units. The ...To forms start at and move the current position.
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(const QPolygonF& points);
    void PolylineTo(const QPolygonF& points);
    void PolyBezier(const QPolygonF& points);
    void PolyBezierTo(const QPolygonF& points);
    // Types: 1 close figure (flag), 2 line to, 4 Bezier to, 6 move to.
    void PolyDraw(const QPolygonF& points, const std::vector<std::uint8_t>& types);
    void Polygon(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void PolyPolyline(const std::vector<QPolygonF>& polylines);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    void Arc(TArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void SetPixel(QPointF p, TColor32 color);
    // A rectangle filled by a raster operation without a source (brush, black, white).
    void PatBlt(const QRectF& box, std::uint32_t rop);
    // Regions in logical units: filled with a brush, or framed w x h inside their edge.
    void FillRegion(const QRegion& region, const TGdiBrush& brush);
    void FrameRegion(const QRegion& region, const TGdiBrush& brush, int w, int h);

    // The path bracket: shapes drawn between BeginPath and EndPath build the path.
    void BeginPath();
    void EndPath() { FInPath = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath(bool stroke);
    void StrokePath();
    void FlattenPath();
    void WidenPath();
    void SelectClipPath(int mode);

    // Clipping. Rectangles are logical; regions given to SelectClipRegion are in device units
    // (null with rgnCopy removes the clip).
    void IntersectClipRect(const QRectF& box);
    void ExcludeClipRect(const QRectF& box);
    void OffsetClip(QPointF logicalOffset);
    void SelectClipRegion(const QRegion* deviceRegion, int mode);

    // Text at a logical reference point with the selected font, colours and alignment.
    // `dx`: logical advance of each character (may be empty); options: 2 fill `box` with the
    // background colour, 4 clip to `box`.
    void Text(QPointF reference, const QString& text, const std::vector<double>& dx, int options,
              const QRectF& box);
    // A bitmap's source rectangle (pixels, top-down) stretched over a logical rectangle.
    void DrawBitmap(const QImage& image, const QRectF& dest, const QRectF& source,
                    std::uint32_t rop, double opacity = 1.0);
    // The same, leaving out the pixels of one colour.
    void DrawBitmapKeyed(const QImage& image, const QRectF& dest, const QRectF& source,
                         TColor32 key);
    // Gradient fills: a logical rectangle shading from one colour to another across or down,
    // and a triangle (drawn in the mean of its corners' colours).
    void GradientRect(const QRectF& box, TColor32 from, TColor32 to, bool vertical);
    void GradientTriangle(const QPolygonF& corners, TColor32 mean);

private:
    bool Drawable(const QRectF& logicalBounds) const;
    void PrepareClip();
    // Fills (with the brush) and strokes (with the pen) a logical path, or adds it to the
    // path being built.
    void DrawPath(const QPainterPath& path, bool fill, bool stroke);
    void FillWith(const QPainterPath& path, const TGdiBrush& brush);
    void StrokeWithPen(const QPainterPath& path);
    // The picture and `margin` output pixels around it, when a logical path reaches further.
    std::optional<QPainterPath> FarReach(const QPainterPath& path, double margin) const;
    // Patterns follow `painterTransform` back to output pixels.
    QBrush MakeBrush(const TGdiBrush& brush, const QTransform& painterTransform) const;
    QPen MakePen() const;
    void CombineClip(const QRegion& output, int mode);
    QRegion OutputRegion(const QRectF& logical) const;
    bool MapRegion(const QRegion& region, const QTransform& t, QRegion& out) const;
    QPainterPath ArcPath(TArcKind kind, const QRectF& box, QPointF start, QPointF end) const;

    QPainter& FPainter;
    QTransform FPlacement;
    QSizeF FDeviceDpi;
    QRect FOutputBounds;
    QTransform FTransform;
    TDcState FState;
    std::vector<TDcState> FSaved;
    TGdiObjectTable FObjects;
    bool FClipDirty = true;
    bool FInPath = false;
    QPainterPath FPath;
};

// Text bytes in the code page of a font's character set (WMF and EMF "A" records).
QString DecodeCharSetText(const char* bytes, std::size_t size, int charSet);

} // namespace metafile
