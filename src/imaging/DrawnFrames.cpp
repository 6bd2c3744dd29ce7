/*
 * Frames a picture. A per-shape canvas is computed, and a frame bitmap of that size is filled with
 * the band colours. A transparent hole is cut in it, either the picture rectangle or a rounded,
 * cut, circular or elliptic path rasterised through a Qt mask. Some shapes also get an outline.
 * The frame is then blended over a canvas that holds the picture at the hole's offset.
 */
#include "imaging/DrawnFrames.h"

#include "imaging/PictureLimits.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The frame canvas of one shape: its size, where the picture goes, and what is painted.
struct TCanvas {
    // 64-bit sizes let sums such as W + 2 * w1 be computed without int overflow before
    // PictureSizeAllowed checks them.
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    int X0 = 0;
    int Y0 = 0;
};

// Corners of a rounded hole: top-left, top-right, bottom-right, bottom-left.
using TRounded = std::array<bool, 4>;

// P's rectangle with the chosen corners rounded by quarter arcs in squares of side a; the
// squares sit as the frame always placed them (one pixel up and left at the top and left).
QPainterPath RoundedHole(const TCanvas& c, double w, double h, double a, TRounded rounded)
{
    const double left = c.X0 - 1, top = c.Y0 - 1;
    // The right and bottom squares end exactly at the picture's right and bottom edges.
    const double right = c.X0 + w - a, bottom = c.Y0 + h - a;
    const double outerRight = c.X0 + w, outerBottom = c.Y0 + h;
    QPainterPath path;
    // Clockwise on screen from the top-left; a square corner is the corner of the squares.
    if (rounded[0]) {
        // Qt angles start at three o'clock and grow counter-clockwise. Starting at 180 with a
        // sweep of -90 runs clockwise from the left side to the top.
        path.arcMoveTo(QRectF(left, top, a, a), 180);
        path.arcTo(QRectF(left, top, a, a), 180, -90);
    } else {
        path.moveTo(left, top);
    }
    // arcTo first draws a straight line from the current point to the arc's start, which forms the
    // straight edges.
    if (rounded[1])
        path.arcTo(QRectF(right, top, a, a), 90, -90);
    else
        path.lineTo(outerRight, top);
    if (rounded[2])
        path.arcTo(QRectF(right, bottom, a, a), 0, -90);
    else
        path.lineTo(outerRight, outerBottom);
    if (rounded[3])
        path.arcTo(QRectF(left, bottom, a, a), 270, -90);
    else
        path.lineTo(left, outerBottom);
    path.closeSubpath();
    return path;
}

// Every pixel whose integer position lies inside the path becomes transparent.
void ClearInside(TBitmap32& canvas, const QPainterPath& hole)
{
    QImage mask(canvas.Width(), canvas.Height(), QImage::Format_Grayscale8);
    // A new QImage is uninitialised, so the mask is cleared before painting.
    mask.fill(0);
    {
        // The painter is scoped so that it finishes before the mask is scanned.
        QPainter painter(&mask);
        // Pixel centres sit at x + 0.5: shifting the path by half a pixel samples it at the
        // integer positions.
        painter.translate(0.5, 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(hole);
    }
    for (int y = 0; y < canvas.Height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        TColor32* p = canvas.ScanLine(y);
        for (int x = 0; x < canvas.Width(); ++x)
            if (m[x]) p[x] &= 0x00FFFFFFu;
    }
}

void Outline(TBitmap32& canvas, const QPainterPath& hole, TColor32 colour)
{
    QImage image = canvas.AsQImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline's coordinates are pixel centres.
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(QColor::fromRgba(colour), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hole);
}

} // namespace

TBitmap32 DrawnFrame(const TBitmap32& picture, int shape, const TDrawnFrame& frame, QPoint& at)
{
    // Set first so that every early return reports (0, 0).
    at = QPoint(0, 0);
    const int W = picture.Width(), H = picture.Height();
    const std::int64_t w1 = std::max(frame.Width1, 0), w2 = std::max(frame.Width2, 0),
                       w3 = std::max(frame.Width3, 0);
    const TColor32 c1 = Color32FromColor(frame.Color1), c2 = Color32FromColor(frame.Color2),
                   c3 = Color32FromColor(frame.Color3);
    TCanvas c;
    switch (shape) {
    case 1:
    case 7:
    case 8:
        // Example: W = 100, H = 80, w1 = 10 gives a 120 x 100 canvas with the picture at (10, 10).
        c = {W + 2 * w1, H + 2 * w1, int(w1), int(w1)};
        break;
    case 2:
        c = {W + 2 * (w1 + w2 + w3), H + 2 * (w1 + w2 + w3), int(w1 + w2 + w3), int(w1 + w2 + w3)};
        break;
    case 3:
    case 4:
    case 9:
    case 10:
        c = {W + 2 * (w1 + w2), H + 2 * (w1 + w2), int(w1 + w2), int(w1 + w2)};
        break;
    case 5:
        // The bottom band is w2 wide; the other three sides are w1.
        c = {W + 2 * w1, H + w1 + w2, int(w1), int(w1)};
        break;
    case 6:
        // Here the sides use w2, the top w1 and the bottom w3.
        c = {W + 2 * w2, H + w1 + w3, int(w2), int(w1)};
        break;
    default:
        return picture;
    }
    if (picture.Empty() || !PictureSizeAllowed(c.Width, c.Height)) return picture;
    const int Wf = int(c.Width), Hf = int(c.Height);

    // Shape 6 starts from the side colour; its top and bottom bands are painted over below.
    TBitmap32 f(Wf, Hf, shape == 6 ? c2 : c1);
    switch (shape) {
    case 2:
        // These are nested rectangles: bands of w1 in c1, w2 in c2, and the rest in c3 down to the
        // hole.
        f.FillRectS(int(w1), int(w1), Wf - int(w1), Hf - int(w1), c2);
        f.FillRectS(int(w1 + w2), int(w1 + w2), Wf - int(w1 + w2), Hf - int(w1 + w2), c3);
        break;
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
        f.FillRectS(int(w1), int(w1), Wf - int(w1), Hf - int(w1), c2);
        break;
    case 5:
        f.FillRectS(0, Hf - int(w2), Wf, Hf, c2);
        break;
    case 6:
        f.FillRectS(0, 0, Wf, int(w1), c1);
        f.FillRectS(0, Hf - int(w3), Wf, Hf, c3);
        break;
    default:
        break;
    }

    QPainterPath hole;
    bool outline = false;
    const double side = std::min(W, H);
    switch (shape) {
    case 3:
    case 9:
    case 10: {
        // Example: a 200 x 100 picture with w3 = 20 gives a = 20. An a of 1 or less leaves the
        // hole empty, so the plain rectangle is cut.
        const double a = double(w3) * side / 100.0;
        if (a > 1) {
            // Shape 9 rounds the top-left and bottom-right corners; shape 10 rounds the top-right
            // and bottom-left.
            const TRounded corners = shape == 3   ? TRounded{true, true, true, true}
                                     : shape == 9 ? TRounded{true, false, true, false}
                                                  : TRounded{false, true, false, true};
            hole = RoundedHole(c, W, H, a, corners);
            outline = true;
        }
        break;
    }
    case 4: {
        // The cut is capped at half the shorter side. Example: side 100 and w3 = 30 give k = 15.
        const int k = int(std::min<std::int64_t>(std::int64_t(side / 2 * double(w3) / 100.0),
                                                 std::int64_t(side / 2)));
        const QPolygonF octagon{QPointF(c.X0 + k, c.Y0),         QPointF(c.X0 + W - k, c.Y0),
                                QPointF(c.X0 + W, c.Y0 + k),     QPointF(c.X0 + W, c.Y0 + H - k),
                                QPointF(c.X0 + W - k, c.Y0 + H), QPointF(c.X0 + k, c.Y0 + H),
                                QPointF(c.X0, c.Y0 + H - k),     QPointF(c.X0, c.Y0 + k)};
        hole.addPolygon(octagon);
        hole.closeSubpath();
        break;
    }
    case 7: {
        // With w2 = 0 the radius is half the longer side, so the circle can spread past the
        // picture's shorter sides. A w2 of 100 or more leaves the hole empty.
        const double r = (100.0 - double(w2)) / 100.0 * std::max(W, H) / 2.0;
        if (r > 0) hole.addEllipse(QPointF(c.X0 + W / 2.0, c.Y0 + H / 2.0), r, r);
        outline = true;
        break;
    }
    case 8: {
        const double dx = W / 2.0 * double(w2) / 100.0, dy = H / 2.0 * double(w2) / 100.0;
        const double ew = W - 2 * dx + 1, eh = H - 2 * dy + 1;
        if (ew > 0 && eh > 0)
            hole.addEllipse(QRectF(double(w1) + dx - 1, double(w1) + dy - 1, ew, eh));
        outline = true;
        break;
    }
    default:
        break;
    }
    // An empty hole also skips the outline.
    if (hole.isEmpty()) {
        // The picture's own rectangle.
        for (int y = c.Y0; y < c.Y0 + H; ++y) {
            TColor32* p = f.ScanLine(y) + c.X0;
            for (int x = 0; x < W; ++x)
                p[x] &= 0x00FFFFFFu;
        }
    } else {
        ClearInside(f, hole);
        if (outline) Outline(f, hole, c2);
    }

    // The base holds c1, and the picture is then copied at the hole's offset.
    TBitmap32 framed(Wf, Hf, c1);
    picture.CopyTo(framed, c.X0, c.Y0);
    f.SetDrawMode(dmBlend);
    // Blending the frame over the base lets the picture show through the transparent hole.
    f.DrawTo(framed, 0, 0);
    if (shape == 7) {
        // The circle may reach beyond the picture: the outer bands take the first colour.
        framed.FillRectS(0, 0, Wf, c.Y0, c1);
        framed.FillRectS(0, Hf - c.Y0, Wf, Hf, c1);
        framed.FillRectS(0, 0, c.X0, Hf, c1);
        framed.FillRectS(Wf - c.X0, 0, Wf, Hf, c1);
    }
    at = QPoint(c.X0, c.Y0);
    return framed;
}
