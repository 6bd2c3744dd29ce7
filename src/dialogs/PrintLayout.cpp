#include "dialogs/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int RoundToInt(double v) { return int(std::nearbyint(v)); }

// a * b / c for picture and page figures, rounded, without overflow.
int Scale(int64_t a, int64_t b, int64_t c) { return c > 0 ? int((a * b * 2 + c) / (c * 2)) : 0; }

QSize FittedSize(const TPrintSettings& s, const TPrintLayout& l, QSize picture)
{
    const int w = picture.width(), h = picture.height();
    const int uw = l.UsableWidth, uh = l.UsableHeight;
    bool byWidth = s.Fitting == 1;
    // Fit the page: by the width when the picture is relatively wider than the usable area.
    if (s.Fitting != 1 && s.Fitting != 2) byWidth = int64_t(w) * uh > int64_t(uw) * h;
    if (byWidth) return {uw, Scale(h, uw, w)};
    return {Scale(w, uh, h), uh};
}

} // namespace

int CmToDevice(double cm, int dpi)
{
    if (!std::isfinite(cm)) return 0;
    return RoundToInt(cm / 2.54 * dpi);
}

TPrintLayout ComputePrintLayout(const TPrintSettings& s, const TPrintMetrics& m, QSize picture,
                                double screenDpi)
{
    TPrintLayout l;
    const int dpi = std::max(1, m.Dpi);
    l.MarginTop = std::max(0, CmToDevice(s.MarginTop, dpi));
    l.MarginBottom = std::max(0, CmToDevice(s.MarginBottom, dpi));
    l.MarginLeft = std::max(0, CmToDevice(s.MarginLeft, dpi));
    l.MarginRight = std::max(0, CmToDevice(s.MarginRight, dpi));
    l.UsableWidth = m.Paper.width() - l.MarginLeft - l.MarginRight;
    l.UsableHeight = m.Paper.height() - l.MarginTop - l.MarginBottom;
    const int oneCm = CmToDevice(1.0, dpi);
    l.MarginsTooLarge = l.UsableWidth < oneCm || l.UsableHeight < oneCm;
    const int position = std::clamp(s.Position, 0, 8);
    l.Column = position % 3;
    l.Row = position / 3;
    if (l.MarginsTooLarge || picture.isEmpty()) {
        l.Printed = QSize();
        l.RowsPerPage = std::max(1, picture.height());
        return l;
    }

    switch (s.SizeMode) {
    case 0: {
        const double q = screenDpi > 0 ? dpi / screenDpi : 1.0;
        l.Printed = {RoundToInt(picture.width() * q), RoundToInt(picture.height() * q)};
        break;
    }
    case 2:
        l.Printed = {CmToDevice(s.CustomWidth, dpi), CmToDevice(s.CustomHeight, dpi)};
        break;
    default:
        l.Printed = FittedSize(s, l, picture);
        break;
    }
    l.Printed = l.Printed.expandedTo(QSize(1, 1));

    // A picture taller than the usable height goes on several pages, in bands of whole rows
    // that never reach into the bottom margin: rows per page R >= 1, pages = ceil(h / R).
    const int h = picture.height();
    if (s.SizeMode == 1 || l.Printed.height() <= l.UsableHeight) {
        l.RowsPerPage = h;
        l.PageCount = 1;
        return l;
    }
    l.RowsPerPage = std::max<int64_t>(1, int64_t(l.UsableHeight) * h / l.Printed.height());
    l.PageCount = (h + l.RowsPerPage - 1) / l.RowsPerPage;
    l.Row = 0;
    return l;
}

TPrintBand PrintBand(const TPrintLayout& l, const TPrintMetrics& m, QSize picture, int page)
{
    TPrintBand band;
    if (l.MarginsTooLarge || picture.isEmpty() || page < 0 || page >= l.PageCount) return band;
    const int h = picture.height();
    band.SourceTop = page * l.RowsPerPage;
    band.SourceRows = std::min(l.RowsPerPage, h - band.SourceTop);
    // Band edges on the printed picture, so the bands of all pages add up to its height.
    const int top = Scale(band.SourceTop, l.Printed.height(), h);
    const int bottom = Scale(band.SourceTop + band.SourceRows, l.Printed.height(), h);
    const int W = l.Printed.width(), H = bottom - top;

    int x = l.MarginLeft;
    if (l.Column == 1) x = l.MarginLeft + (l.UsableWidth - W) / 2;
    if (l.Column == 2) x = m.Paper.width() - l.MarginRight - W;
    int y = l.MarginTop;
    if (l.Row == 1) y = l.MarginTop + (l.UsableHeight - H) / 2;
    if (l.Row == 2) y = m.Paper.height() - l.MarginBottom - H;
    band.Target = QRect(x, y, W, std::max(1, H));
    return band;
}

QSize PreviewPageSize(QSize paper, QSize box)
{
    if (paper.isEmpty() || box.isEmpty()) return box;
    // Taller than the box's shape: the full height; else the full width.
    if (int64_t(paper.width()) * box.height() <= int64_t(box.width()) * paper.height())
        return {std::max(1, Scale(paper.width(), box.height(), paper.height())), box.height()};
    return {box.width(), std::max(1, Scale(paper.height(), box.width(), paper.width()))};
}
