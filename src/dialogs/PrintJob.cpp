#include "dialogs/PrintJob.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

QImage PrintBandImage(const QImage& picture, const TPrintBand& band)
{
    if (band.SourceRows <= 0 || picture.isNull()) return {};
    // The rows in place: a read-only view of the picture's own pixels.
    const QImage rows(picture.constScanLine(band.SourceTop), picture.width(), band.SourceRows,
                      picture.bytesPerLine(), picture.format());
    const QSize size = band.Target.size();
    if (size.width() < rows.width() || size.height() < rows.height())
        return rows.scaled(size.boundedTo(rows.size()).expandedTo(QSize(1, 1)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Enlarged by the device: it draws the picture's own pixels at its resolution.
    return rows;
}

TPrintOutcome SendPrintPages(QPagedPaintDevice& device, const QImage& picture,
                             const TPrintLayout& layout, const TPrintMetrics& metrics,
                             const std::function<bool(int page)>& beforePage)
{
    if (layout.MarginsTooLarge || picture.isNull()) return TPrintOutcome::Failed;
    if (beforePage && !beforePage(0)) return TPrintOutcome::Stopped;
    QPainter painter;
    if (!painter.begin(&device)) return TPrintOutcome::Failed;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QSize size = picture.size();
    for (int page = 0; page < layout.PageCount; ++page) {
        if (page > 0) {
            if (beforePage && !beforePage(page)) {
                painter.end();
                return TPrintOutcome::Stopped;
            }
            if (!device.newPage()) {
                painter.end();
                return TPrintOutcome::Failed;
            }
        }
        const TPrintBand band = PrintBand(layout, metrics, size, page);
        // Paper pixels to the device's, whose origin is the printable area; never left of
        // or above what the printer can reach.
        QRect target = band.Target.translated(-metrics.Printable.topLeft());
        target.moveTo(std::max(0, target.left()), std::max(0, target.top()));
        const QImage pixels = PrintBandImage(picture, band);
        painter.drawImage(target, pixels);
    }
    return painter.end() ? TPrintOutcome::Done : TPrintOutcome::Failed;
}
