/*
 * Prints a picture page by page. For each page, PrintBand gives the rows and their place on the
 * paper. SendPrintPages moves that place into the printer's reach, and PrintBandPixels trims it to
 * the paper, picks the source pixels under it and scales them down if needed. The painter is
 * opened once for the whole job, and beforePage can stop the job between pages.
 */
#include "dialogs/PrintJob.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdint>

TBandPixels PrintBandPixels(const QImage& picture, const TPrintBand& band, QSize paper)
{
    TBandPixels out;
    const QRect target = band.Target;
    const QRect visible = target.intersected(QRect(QPoint(0, 0), paper));
    // An empty result (null Pixels) is returned for no rows, a null picture or a band wholly off
    // the paper. SendPrintPages leaves such a page blank.
    if (band.SourceRows <= 0 || picture.isNull() || visible.isEmpty()) return out;
    // The source pixels under the visible part, rounded outward.
    const int64_t w = picture.width(), h = band.SourceRows;
    const int64_t tw = target.width(), th = target.height();
    const auto floorDiv = [](int64_t a, int64_t b) { return int(a / b); };
    const auto ceilDiv = [](int64_t a, int64_t b) { return int((a + b - 1) / b); };
    // Paper position is mapped to a source column through 64-bit products to avoid overflow. For a
    // 1000-pixel-wide picture on a 2000-pixel target at 0, with the paper showing 0..1499, x0 = 0
    // and x1 = ceil(1500 × 1000 / 2000) = 750.
    const int x0 = floorDiv((visible.left() - target.left()) * w, tw);
    const int x1 = std::min<int>(int(w), ceilDiv((visible.right() + 1 - target.left()) * w, tw));
    const int y0 = floorDiv((visible.top() - target.top()) * h, th);
    const int y1 = std::min<int>(int(h), ceilDiv((visible.bottom() + 1 - target.top()) * h, th));
    if (x1 <= x0 || y1 <= y0) return out;
    // Those pixels in place: a read-only view of the picture's own rows.
    const QImage pixels(picture.constScanLine(band.SourceTop + y0) +
                            std::size_t(x0) * std::size_t(picture.depth() / 8),
                        x1 - x0, y1 - y0, picture.bytesPerLine(), picture.format());
    // Maps source index i back to paper, rounding half up: start + round(i × length / count). For
    // x1 = 750, tw = 2000 and w = 1000, this gives start + 1500.
    const auto edge = [](int start, int64_t i, int64_t length, int64_t count) {
        return start + int((i * length * 2 + count) / (count * 2));
    };
    out.Target =
        QRect(QPoint(edge(target.left(), x0, tw, w), edge(target.top(), y0, th, h)),
              QPoint(edge(target.left(), x1, tw, w) - 1, edge(target.top(), y1, th, h) - 1));
    out.Target = out.Target.normalized();
    // At least one paper pixel each way, so a very thin band still scales to a valid size.
    const QSize size = out.Target.size().expandedTo(QSize(1, 1));
    // Scales whenever the paper has fewer pixels than the source in either direction. boundedTo
    // keeps the other direction from being enlarged. For example, 750 columns onto 375 paper
    // pixels become 375.
    if (size.width() < pixels.width() || size.height() < pixels.height()) {
        out.Pixels = pixels.scaled(size.boundedTo(pixels.size()), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
        out.Scaled = true;
    } else {
        // Enlarged by the device: it draws the picture's own pixels at its resolution.
        out.Pixels = pixels;
    }
    return out;
}

TPrintOutcome SendPrintPages(QPagedPaintDevice& device, const QImage& picture,
                             const TPrintLayout& layout, const TPrintMetrics& metrics,
                             const std::function<bool(int page)>& beforePage)
{
    // Fails before anything is asked or opened.
    if (layout.MarginsTooLarge || picture.isNull()) return TPrintOutcome::Failed;
    // The first page is asked about before the painter opens, so stopping at once never begins the
    // device.
    if (beforePage && !beforePage(0)) return TPrintOutcome::Stopped;
    QPainter painter;
    if (!painter.begin(&device)) return TPrintOutcome::Failed;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = picture.size();
    for (int page = 0; page < layout.PageCount; ++page) {
        if (page > 0) {
            if (beforePage && !beforePage(page)) {
                painter.end();
                return TPrintOutcome::Stopped;
            }
            // newPage separates pages, so it is not called before the first one.
            if (!device.newPage()) {
                painter.end();
                return TPrintOutcome::Failed;
            }
        }
        TPrintBand band = PrintBand(layout, metrics, size, page);
        // Paper pixels to the device's, whose origin is the printable area; the band starts
        // no further left or up than the printer reaches.
        const QPoint origin = metrics.Printable.topLeft();
        // With the printable origin at (50, 50), a band at (20, 80) moves to (50, 80) and keeps
        // its size.
        const QPoint at = band.Target.topLeft() - origin;
        band.Target.moveTo(QPoint(std::max(0, at.x()), std::max(0, at.y())) + origin);
        const TBandPixels pixels = PrintBandPixels(picture, band, metrics.Paper);
        // A page with nothing on the paper stays blank but still counts as a page.
        if (pixels.Pixels.isNull()) continue;
        // Converts paper pixels back to device coordinates.
        const QRect target = pixels.Target.translated(-origin);
        // Unscaled bands are drawn losslessly so their exact pixels are kept.
        painter.setRenderHint(QPainter::LosslessImageRendering, !pixels.Scaled);
        painter.drawImage(target, pixels.Pixels);
    }
    // Every page drawn, the outcome still depends on whether closing the painter succeeds.
    return painter.end() ? TPrintOutcome::Done : TPrintOutcome::Failed;
}
