#pragma once
// Where a picture goes on printed pages: its printed size, the margins, how many pages a tall
// picture needs and which rows go on each page. Everything is computed once, in printer
// pixels; the preview scales the same figures down. Plain functions, no printer needed.
#include <QRect>
#include <QSize>

// The user's choices (settings row 4).
struct TPrintSettings {
    // 0..8: row-major 3 x 3 grid (0 top left, 4 centre, 8 bottom right).
    int Position = 0;
    // 0 original size, 1 fitted, 2 custom size in cm.
    int SizeMode = 1;
    // Size mode 1: 0 fit the page, 1 fit the width, 2 fit the height.
    int Fitting = 0;
    double MarginTop = 0.81, MarginBottom = 0.81, MarginLeft = 0.76, MarginRight = 0.76; // cm
    double CustomWidth = 0, CustomHeight = 0;                                            // cm
};

// The page of a printer, in its device pixels.
struct TPrintMetrics {
    int Dpi = 600;
    QSize Paper;
    // The printable area within the paper (the origin of drawing on the printer).
    QRect Printable;
};

struct TPrintLayout {
    // Less than 1 cm of the page would remain between the margins: nothing is printed.
    bool MarginsTooLarge = false;
    int MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0; // printer pixels
    // The usable area between the margins.
    int UsableWidth = 0, UsableHeight = 0;
    // The whole picture printed, in printer pixels.
    QSize Printed;
    // Picture rows on each page (at least 1); the last page has what remains.
    int RowsPerPage = 1;
    int PageCount = 1;
    // Column and row of the grid; a picture over several pages is always in the top row.
    int Column = 0, Row = 0;
};

// One page's share of the picture.
struct TPrintBand {
    int SourceTop = 0, SourceRows = 0;
    // Where it goes, in paper pixels.
    QRect Target;
};

// cm on a device of dpi pixels per inch, rounded.
int CmToDevice(double cm, int dpi);

// picture: the picture's size in pixels; screenDpi: pixels per inch of the screen, for the
// original size (the picture keeps the size it has on screen).
TPrintLayout ComputePrintLayout(const TPrintSettings& settings, const TPrintMetrics& metrics,
                                QSize picture, double screenDpi);

// The rows and place of page (from 0); an empty band for a page out of range.
TPrintBand PrintBand(const TPrintLayout& layout, const TPrintMetrics& metrics, QSize picture,
                     int page);

// The preview page: the paper scaled to fit a box, keeping its shape.
QSize PreviewPageSize(QSize paper, QSize box);
