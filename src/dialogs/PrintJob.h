#pragma once
// Sends a picture to a paged device (a printer or a PDF writer), one band of rows per page.
// Each band is taken from the picture without copying it, scaled down to its printed size
// when it is larger, and drawn on its own page, so no more than one band's pixels exist at
// a time beside the picture.
#include "dialogs/PrintLayout.h"

#include <QImage>
#include <QRect>

#include <functional>

class QPagedPaintDevice;

enum class TPrintOutcome { Done, Stopped, Failed };

// printable: the origin of drawing on the device, in paper pixels (the printable area's
// top left corner). beforePage is called with each page number (from 0) before the page is
// drawn; returning false stops the job. The caller begins nothing: the painter is opened and
// closed here.
TPrintOutcome SendPrintPages(QPagedPaintDevice& device, const QImage& picture,
                             const TPrintLayout& layout, const TPrintMetrics& metrics,
                             const std::function<bool(int page)>& beforePage = {});

// The band's pixels as they are sent and where they go (paper pixels): only the part of the
// band that lands on the paper, scaled down to its printed size when it has more pixels
// than that. Scaled tells which: a scaled band is sent as a high-quality JPEG, one drawn as
// it is (enlarged or at its size) keeps its exact pixels.
struct TBandPixels {
    QImage Pixels;
    QRect Target;
    bool Scaled = false;
};
TBandPixels PrintBandPixels(const QImage& picture, const TPrintBand& band, QSize paper);
