/*
 * Renders one page of the print preview from the same band that PrintBand gives the printer,
 * mapping paper pixels to preview pixels with separate x and y factors. The picture passed in may
 * be a smaller copy than the one the layout was made for, so the source rows are rescaled by the
 * ratio of their heights. The margin guides are drawn last, over the picture.
 */
#include "dialogs/PrintPreview.h"

#include <QPainter>
#include <QPen>

#include <cmath>

QImage DrawPrintPreview(QSize pageSize, const TPrintMetrics& metrics, const TPrintLayout& layout,
                        const QImage& picture, QSize pictureSize, int page)
{
    QImage preview(pageSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    preview.fill(Qt::white);
    // An empty paper size returns the blank page before its sides are used as divisors.
    if (metrics.Paper.isEmpty()) return preview;
    const double sx = double(preview.width()) / metrics.Paper.width();
    const double sy = double(preview.height()) / metrics.Paper.height();
    QPainter painter(&preview);

    const TPrintBand band = PrintBand(layout, metrics, pictureSize, page);
    // A page out of range gives a band with no rows, so only the margins are drawn.
    if (band.SourceRows > 0 && !picture.isNull()) {
        const QRectF target(band.Target.x() * sx, band.Target.y() * sy, band.Target.width() * sx,
                            band.Target.height() * sy);
        // Example: a layout made for 2000 rows and a 500-row copy give ky = 0.25, so the band of
        // rows 1000 to 1999 reads rows 250 to 499 of the copy.
        const double ky = double(picture.height()) / pictureSize.height();
        const QRectF source(0, band.SourceTop * ky, picture.width(), band.SourceRows * ky);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture, source);
    }

    // Margins: dashed lines of three black and three white pixels across the page.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QPen pen(Qt::black, 1);
    pen.setDashPattern({3, 3});
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const int top = int(std::lround(layout.MarginTop * sy));
    const int bottom = preview.height() - int(std::lround(layout.MarginBottom * sy));
    const int left = int(std::lround(layout.MarginLeft * sx));
    const int right = preview.width() - int(std::lround(layout.MarginRight * sx));
    // Moves the one-pixel lines by half a pixel onto pixel centres.
    painter.translate(0.5, 0.5);
    painter.drawLine(0, top, preview.width(), top);
    painter.drawLine(0, bottom, preview.width(), bottom);
    painter.drawLine(left, 0, left, preview.height());
    painter.drawLine(right, 0, right, preview.height());
    return preview;
}
