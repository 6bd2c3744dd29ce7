/*
 * Paints one screen's share of the capture overlay and turns that screen's mouse and key events
 * into calls on the shared TSnapSession. Painting works in desktop native pixels. The painter is
 * scaled by 1/Ratio and shifted by the screen's native origin, the frozen desktop is drawn 1:1
 * under each dirty rectangle, and the mode's selection marks and the information box go on top.
 * Each input handler maps the event to a native point through EventPoint, hands it to the session
 * and then calls OnInput, where the owner repaints and ends the capture. The overlay keeps no
 * selection of its own, and FFrozenView only wraps the session's frozen pixels.
 */
#include "capture/SnapScreenForm.h"

#include "capture/DesktopBackend.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

TfrmSnapScreen::TfrmSnapScreen(TSnapSession& session, const TDesktopScreen& screen,
                               const QStringList& texts, TDesktopBackend& desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      FSession(session), FScreen(screen), FTexts(texts), FDesktop(desktop)
{
    setObjectName(QStringLiteral("frmSnapScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Pads the list so that indexing up to stArrowKey in PaintInfoBox stays in range; a list of
    // five texts gains two empty ones.
    while (FTexts.size() < stTextCount)
        FTexts.append(QString());
    const TBitmap32& pixels = session.Frozen().Pixels;
    // QImage wraps the bitmap's memory without copying it, as rows of Width × 4 bytes with one
    // 32-bit pixel each. The frozen bitmap must therefore stay alive and unresized while the
    // overlay exists.
    FFrozenView = QImage(reinterpret_cast<const uchar*>(pixels.Bits()), pixels.Width(),
                         pixels.Height(), pixels.Width() * 4, QImage::Format_ARGB32);
    // Picking a colour shows an arrow, and every other mode shows a cross.
    setCursor(session.Mode() == smPickColor ? Qt::ArrowCursor : Qt::CrossCursor);
    setGeometry(LogicalGeometry(screen));
}

// Only the size is divided by the ratio. A native screen of 3840 × 2160 at (1920, 0) with ratio 2
// becomes 1920 × 1080 at (1920, 0).
QRect TfrmSnapScreen::LogicalGeometry(const TDesktopScreen& screen)
{
    // A screen's logical position is its native one; only its size is scaled.
    return QRect(screen.Native.topLeft(), (QSizeF(screen.Native.size()) / screen.Ratio).toSize());
}

QPoint TfrmSnapScreen::ToNative(const QPointF& local) const
{
    // Flooring maps every position inside a device pixel to that pixel. At ratio 1.5, a local x of
    // 10.4 gives 15.6, which becomes native column 15 past the screen's left edge.
    return FScreen.Native.topLeft() + QPoint(int(std::floor(local.x() * FScreen.Ratio)),
                                             int(std::floor(local.y() * FScreen.Ratio)));
}

QPoint TfrmSnapScreen::EventPoint(const QMouseEvent& event) const
{
    const QPoint mapped = ToNative(event.position());
    if (FScreen.Ratio == 1.0) return mapped;
    // Above a ratio of 1 Qt rounds event positions to whole logical pixels, which loses the
    // device pixel the pointer is on; the desktop still knows it. Taken when it lies within
    // the rounding of the event's position (a pointer the desktop cannot follow is elsewhere).
    const QPoint exact = FDesktop.Pointer();
    // A logical position rounded to a whole pixel is off by at most ratio device pixels. At ratio
    // 1.5, reach is 2, so a mapped x of 15 accepts a desktop pointer x from 13 to 17.
    const int reach = int(std::ceil(FScreen.Ratio));
    if (std::abs(exact.x() - mapped.x()) <= reach && std::abs(exact.y() - mapped.y()) <= reach)
        return exact;
    return mapped;
}

QRectF TfrmSnapScreen::ToLocal(const QRect& native) const
{
    // This is the inverse of ToNative without flooring, so the result may be fractional. Callers
    // round it outward.
    const QRectF r(native.translated(-FScreen.Native.topLeft()));
    return QRectF(r.topLeft() / FScreen.Ratio, r.size() / FScreen.Ratio);
}

void TfrmSnapScreen::RepaintNative(const QRegion& dirty)
{
    // Only the part of dirty on this screen is kept. Each piece becomes a logical update rounded
    // outward: native columns 15–17 at ratio 1.5 give 10–11.33, aligned to 10–12, so partly
    // covered pixels repaint too.
    for (const QRect& r : dirty& FScreen.Native)
        update(ToLocal(r).toAlignedRect());
}

void TfrmSnapScreen::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Everything below is drawn in desktop native pixels.
    painter.scale(1 / FScreen.Ratio, 1 / FScreen.Ratio);
    painter.translate(-FScreen.Native.topLeft());
    const QPoint origin = FSession.Frozen().Origin;
    for (const QRect& logical : event->region()) {
        // Each logical dirty rectangle is taken back to native pixels, rounded outward, so that a
        // device pixel only partly inside the update is still redrawn from the frozen picture.
        const QRect native = QRectF(QPointF(logical.topLeft()) * FScreen.Ratio,
                                    QSizeF(logical.size()) * FScreen.Ratio)
                                 .toAlignedRect()
                                 .translated(FScreen.Native.topLeft());
        // The frozen image's pixel (0, 0) lies at Origin on the desktop. With an origin of (-1920,
        // 0), native x 0 is image column 1920.
        painter.drawImage(native.topLeft(), FFrozenView, native.translated(-origin));
    }

    const qreal r = FScreen.Ratio;
    const QRect desktop = FSession.Frozen().Bounds();
    const QPoint p = FSession.CurPoint();
    const QRect cur = FSession.CurRect();
    // The XOR-style raster operation keeps the outline visible over any background. A pen of width
    // × r native pixels appears width logical pixels wide. Moving the path half a pixel inward
    // puts its centre on the edge pixels' centres. The composition mode is restored afterwards so
    // that later drawing is unaffected.
    auto outline = [&](const QRect& rect, int width) {
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.setPen(QPen(Qt::red, width * r, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    };
    switch (FSession.Mode()) {
    case smRect:
        // Before the first click, a desktop-wide cross through the pointer is inverted. Each bar
        // is ceil(r) native pixels thick, for example 2 at ratio 1.5, so it is never thinner than
        // one device pixel.
        if (!FSession.Started()) {
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter.fillRect(QRect(desktop.left(), p.y(), desktop.width(), int(std::ceil(r))),
                             Qt::black);
            painter.fillRect(QRect(p.x(), desktop.top(), int(std::ceil(r)), desktop.height()),
                             Qt::black);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else if (!cur.isEmpty()) {
            outline(cur, 1);
        }
        break;
    case smFixRect:
        outline(cur, 1);
        break;
    case smWindow:
        // The window outline appears only while BlinkTick has the highlight on, which makes it
        // blink.
        if (FSession.HighlightOn() && !cur.isEmpty()) outline(cur, 4);
        break;
    case smPolygon: {
        // The clicked points followed by the live pointer are drawn as an open line. The polygon
        // is closed only when the capture is cut out.
        QPolygon line(FSession.Points().toVector());
        line << p;
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.setPen(QPen(Qt::red, r));
        painter.drawPolyline(line);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    default:
        break;
    }
    // The box is drawn only on the screens it touches. In smWindow, InfoRect is empty and there is
    // no box.
    if (FSession.Mode() != smWindow && FScreen.Native.intersects(FSession.InfoRect()))
        PaintInfoBox(painter);
}

// Lays the box out in logical offsets from its top-left corner, scaled to native pixels. It holds
// a darkened backdrop, the magnifier with its centre cell marked, and either colour notations or
// coordinates, size and hints.
void TfrmSnapScreen::PaintInfoBox(QPainter& painter)
{
    const qreal r = FScreen.Ratio;
    const QRect box = FSession.InfoRect();
    // Turns a logical layout offset into a native point. At ratio 2, at(10, 10) is the box corner
    // plus (20, 20).
    auto at = [&](int x, int y) { return box.topLeft() + QPointF(x * r, y * r); };
    // The box darkens what lies under it: black with the frozen screen at 100/255 over it.
    painter.fillRect(box, Qt::black);
    // A black fill with the frozen copy drawn at 100/255 opacity over it leaves the covered area
    // at about 39 % brightness.
    painter.setOpacity(100.0 / 255.0);
    painter.drawImage(box.topLeft(), FFrozenView, box.translated(-FSession.Frozen().Origin));
    painter.setOpacity(1.0);

    // The magnifier: 13 × 13 pixels around the pointer, each a 6 × 6 block.
    const TBitmap32 loupe = LoupePixels(FSession.Frozen(), FSession.CurPoint());
    const QImage cells(reinterpret_cast<const uchar*>(loupe.Bits()), loupe.Width(), loupe.Height(),
                       loupe.Width() * 4, QImage::Format_ARGB32);
    // The 13 cells of 6 pixels each make a 78 × 78 logical square, placed 10 pixels into the box.
    const QRectF loupeRect(at(10, 10),
                           QSizeF(kLoupeCells * kLoupeZoom * r, kLoupeCells * kLoupeZoom * r));
    painter.drawImage(loupeRect, cells);
    const TColor32 centre = loupe.Pixel(kLoupeCells / 2, kLoupeCells / 2);
    // The mark at offset 46 = 10 + 6 × 6 frames the seventh cell, which is the pixel under the
    // pointer.
    const QRectF mark(at(46, 46), QSizeF(6 * r, 6 * r));
    // A mid grey inverts to itself: mark it in black instead.
    if ((centre & 0xFFFFFF) == 0x808080) {
        painter.setPen(QPen(Qt::black, r));
    } else {
        // NotDestination ignores the pen colour and inverts what lies beneath, so the mark
        // contrasts with any colour except mid grey.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, r));
    }
    painter.setBrush(Qt::NoBrush);
    // Moving the rectangle half a pen width inward keeps the one-logical-pixel line inside the 6 ×
    // 6 cell.
    painter.drawRect(mark.adjusted(r / 2, r / 2, -r / 2, -r / 2));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    QFont font = painter.font();
    // The font is 12 logical pixels high, expressed in the painter's native units.
    font.setPixelSize(int(std::lround(12 * r)));
    painter.setFont(font);
    const int red = RedComponent(centre), green = GreenComponent(centre),
              blue = BlueComponent(centre);
    const QPoint p = FSession.CurPoint();
    auto text = [&](int x, int y, const QColor& colour, const QString& s) {
        painter.setPen(colour);
        painter.drawText(at(x, y), s);
    };
    const auto hex = [](int v) {
        return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    };
    // Colour picking shows four notations of the centre pixel and returns before the coordinate
    // and hint lines. Each text's y is its row top plus 12, because drawText at a point places the
    // baseline.
    if (FSession.Mode() == smPickColor) {
        text(102, 14 + 12, Qt::yellow,
             QStringLiteral("RGB  (%1, %2, %3)").arg(red).arg(green).arg(blue));
        text(102, 36 + 12, Qt::yellow, QStringLiteral("INT  %1").arg(ColorFromColor32(centre)));
        // TColor lists blue, green, red, and HTML lists red, green, blue. Red 255, green 128, blue
        // 0 gives "$000080FF" and "#FF8000".
        text(102, 58 + 12, Qt::yellow,
             QStringLiteral("TColor  $00") + hex(blue) + hex(green) + hex(red));
        text(102, 80 + 12, Qt::yellow,
             QStringLiteral("HTML  #") + hex(red) + hex(green) + hex(blue));
        return;
    }
    text(102, 14 + 12, Qt::yellow,
         FTexts[stCoord] + QStringLiteral(" (%1, %2)").arg(p.x()).arg(p.y()));
    text(102, 58 + 12, Qt::yellow,
         FTexts[stColor] + QStringLiteral(" (%1, %2, %3)").arg(red).arg(green).arg(blue));
    const QRect cur = FSession.CurRect();
    // The size line appears only when a rectangle exists: always in smFixRect, and in smRect after
    // the first click.
    const bool sized =
        FSession.Mode() == smFixRect || (FSession.Mode() == smRect && FSession.Started());
    if (sized)
        text(102, 36 + 12, Qt::yellow,
             FTexts[stSize] + QStringLiteral(" (%1 × %2)").arg(cur.width()).arg(cur.height()));
    // A polygon hints at multiple clicks, a sized rectangle at confirming, and anything else at
    // starting.
    const QString hint = FSession.Mode() == smPolygon ? FTexts[stMultiClick]
                                                      : (sized ? FTexts[stOK] : FTexts[stStart]);
    text(17, 97 + 12, Qt::white, hint);
    text(17, 113 + 12, Qt::white, FTexts[stArrowKey]);
}

void TfrmSnapScreen::mouseMoveEvent(QMouseEvent* event)
{
    FSession.MouseMove(EventPoint(*event));
    if (OnInput) OnInput();
}

void TfrmSnapScreen::mousePressEvent(QMouseEvent* event)
{
    // A right press is ignored here, because right acts on release.
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        FSession.Click(EventPoint(*event));
        if (OnInput) OnInput();
    }
}

void TfrmSnapScreen::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers a double click in place of the second press, so the non-polygon branch keeps the
    // click count the same.
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
    // Only a polygon ends on a double click; elsewhere the second press is a click.
    if (FSession.Mode() == smPolygon)
        FSession.DoubleClick(EventPoint(*event));
    else
        FSession.Click(EventPoint(*event));
    if (OnInput) OnInput();
}

void TfrmSnapScreen::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the right button's release reaches the session, where it cancels.
    if (event->button() != Qt::RightButton) return;
    FSession.RightRelease();
    if (OnInput) OnInput();
}

void TfrmSnapScreen::keyPressEvent(QKeyEvent* event)
{
    std::optional<QPoint> warpTo;
    // Keys the session refuses, and every key once an outcome exists, go to QWidget's default
    // handling.
    if (!FSession.Key(event->key(), &warpTo)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The session has already moved to the target. Warping the system pointer there keeps later
    // mouse events and EventPoint's desktop query in step with it.
    if (warpTo) FDesktop.WarpPointer(*warpTo);
    if (OnInput) OnInput();
}
