// Bitmaps stretched into the metafile device context through a raster operation, and gradient
// fills.
#include "imaging/MetafileCanvas.h"

#include <QLinearGradient>

#include <cmath>

namespace metafile {

namespace {

constexpr std::uint32_t kSrcPaint = 0x00EE0086, kSrcAnd = 0x008800C6, kSrcInvert = 0x00660046;
constexpr std::uint32_t kNotSrcCopy = 0x00330008, kDstInvert = 0x00550009, kNop = 0x00AA0029;

// Pixels of one colour made transparent: where a raster operation leaves the destination as it
// is (white under AND, black under OR and XOR), the bitmap is not drawn. This gives the
// mask-and-image pairs of old clip art their transparent surround.
QImage WithoutColour(const QImage& image, QRgb colour)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] | 0xFF000000u) == colour) row[x] = 0;
    }
    return out;
}

} // namespace

void TMetafileCanvas::DrawBitmap(const QImage& image, const QRectF& dest, const QRectF& source,
                                 std::uint32_t rop, double opacity)
{
    if (FInPath || image.isNull() || rop == kNop || rop == kDstInvert) return;
    const QRectF src = source.intersected(QRectF(image.rect()));
    if (src.width() <= 0 || src.height() <= 0 || dest.width() == 0 || dest.height() == 0) return;
    if (!Drawable(dest)) return;
    QImage pixels = image;
    if (rop == kNotSrcCopy) {
        pixels = image.convertToFormat(QImage::Format_RGB32);
        pixels.invertPixels();
    } else if (rop == kSrcAnd) {
        pixels = WithoutColour(image, 0xFFFFFFFFu);
    } else if (rop == kSrcPaint || rop == kSrcInvert) {
        pixels = WithoutColour(image, 0xFF000000u);
    }
    // Source pixels onto the logical destination (negative sizes mirror), then to the output.
    const double sx = dest.width() / source.width(), sy = dest.height() / source.height();
    const QTransform toDest(sx, 0, 0, sy, dest.x() - source.x() * sx, dest.y() - source.y() * sy);
    const QTransform t = toDest * FTransform;
    PrepareClip();
    FPainter.save();
    FPainter.setTransform(t);
    // Shrinking averages; enlarging keeps pixels sharp, as a device stretches them.
    const bool shrinking = std::abs(t.determinant()) < 1.0;
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, shrinking);
    FPainter.setOpacity(std::clamp(opacity, 0.0, 1.0));
    FPainter.drawImage(src.topLeft(), pixels, src);
    FPainter.restore();
}

void TMetafileCanvas::DrawBitmapKeyed(const QImage& image, const QRectF& dest, const QRectF& source,
                                      TColor32 key)
{
    DrawBitmap(WithoutColour(image, key | 0xFF000000u), dest, source, 0x00CC0020);
}

void TMetafileCanvas::GradientRect(const QRectF& box, TColor32 from, TColor32 to, bool vertical)
{
    const QRectF b = box.normalized();
    if (FInPath || b.isEmpty() || !Drawable(b)) return;
    QLinearGradient gradient(b.topLeft(), vertical ? b.bottomLeft() : b.topRight());
    gradient.setColorAt(0, QColor::fromRgba(from));
    gradient.setColorAt(1, QColor::fromRgba(to));
    PrepareClip();
    FPainter.setTransform(FTransform);
    FPainter.fillRect(b, gradient);
}

void TMetafileCanvas::GradientTriangle(const QPolygonF& corners, TColor32 mean)
{
    if (FInPath || corners.size() != 3 || !Drawable(corners.boundingRect())) return;
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    PrepareClip();
    FPainter.setTransform(FTransform);
    FPainter.fillPath(path, QColor::fromRgba(mean));
}

} // namespace metafile
