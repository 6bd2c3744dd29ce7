/*
 * Shows a view model's bitmap in a scroll area whose scroll bar values span the scaled picture
 * plus an OverSize margin on each side; UpdateOffsets turns those values into the view model's
 * offsets. Zoom, resize and picture changes recompute the bar ranges through UpdateScrollBars,
 * which always ends in UpdateOffsets, while FLayingOut is set during these updates so the
 * notifications they cause neither repaint nor recompute offsets midway. A paint composes the
 * exposed rectangle into FScreen in widget coordinates and lets the layers paint over it; at a
 * pixel ratio other than 1 the picture is composed again at screen resolution and only the pixels
 * the layers changed are carried over. Mouse, key and wheel events become TPointerInput signals,
 * wheel signals and the key callbacks.
 */
#include "app/ViewWidget.h"

#include "app/Chequerboard.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The viewport is marked opaque with no auto fill because paintEvent covers the exposed rectangle
// itself. Mouse tracking lets moves without a button reach mouseMoveEvent and the tools.
ViewWidget::ViewWidget(TImgView32& view, QWidget* parent) : QAbstractScrollArea(parent), FView(view)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    FBackground.FaceColor = ButtonFaceColor32();
    // Changes this widget makes to the view model during layout are skipped here; UpdateOffsets
    // repaints once when layout ends.
    FView.OnChange = [this] {
        if (!FLayingOut) viewport()->update();
    };
    FView.OnLayerChanged = [this](TPositionedLayer&) { viewport()->update(); };
}

int ViewWidget::ScaledWidth() const
{
    // Picture width in widget coordinates: 1000 pixels at zoom 1 and ratio 2 (view scale 0.5)
    // gives 500.
    return int(std::lround(FView.Bitmap().Width() * FView.Scale()));
}

int ViewWidget::ScaledHeight() const
{
    return int(std::lround(FView.Bitmap().Height() * FView.Scale()));
}

QSize ViewWidget::PortSizeForContent(int contentWidth, int contentHeight) const
{
    // Bars are decided on the whole area: a bar that shows now must not keep itself shown
    // by the room it takes. Each bar needed takes its room from the other side.
    const QSize area = maximumViewportSize();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    bool horizontal = contentWidth > area.width();
    bool vertical = contentHeight > area.height();
    // Example with area 800x600 and 15-pixel bars: content 900x590 needs a horizontal bar, which
    // leaves 585 rows, so 590 also needs a vertical bar.
    vertical = vertical || (horizontal && contentHeight > area.height() - barHeight);
    // Content 790x700 needs a vertical bar, which leaves 785 columns, so 790 needs a horizontal
    // one too; the result is 785x585.
    horizontal = horizontal || (vertical && contentWidth > area.width() - barWidth);
    return QSize(area.width() - (vertical ? barWidth : 0),
                 area.height() - (horizontal ? barHeight : 0));
}

void ViewWidget::UpdateScrollBars()
{
    const QSize port = PortSizeForContent(ScaledWidth(), ScaledHeight());
    auto setRange = [](QScrollBar* bar, int content, int port) {
        // Content 1000 in an 800 port gives total 1060 and range 0..260; a picture that fits gets
        // range 0 and is centred instead.
        const int total = content + 2 * OverSize;
        bar->setRange(0, content > port ? total - port : 0);
        // Kept at least 1 so a collapsed viewport still has a valid page step.
        bar->setPageStep(std::max(port, 1));
    };
    // Setting a range can clamp a bar's value and call scrollContentsBy; the flag keeps that from
    // running UpdateOffsets before both bars are set, and it runs once at the end.
    FLayingOut = true;
    setRange(horizontalScrollBar(), ScaledWidth(), port.width());
    setRange(verticalScrollBar(), ScaledHeight(), port.height());
    FLayingOut = false;
    UpdateOffsets();
}

void ViewWidget::UpdateOffsets()
{
    const QSize vp = viewport()->size();
    auto offset = [](int content, int port, const QScrollBar* bar) {
        // A picture that fits is centred; a larger one scrolls with a margin around it.
        if (content <= port) return (port - content) / 2;
        // With content 1000 in an 800 port, value 0 puts the picture at 30 and value 260 at -230,
        // leaving the same 30-pixel margin at the right edge (770).
        return OverSize - bar->value();
    };
    FLayingOut = true;
    // The flag holds back the view model's change notifications for both calls; the single update
    // below repaints.
    FView.SetViewportSize(vp.width(), vp.height());
    FView.SetOffsets(offset(ScaledWidth(), vp.width(), horizontalScrollBar()),
                     offset(ScaledHeight(), vp.height(), verticalScrollBar()));
    FLayingOut = false;
    viewport()->update();
}

double ViewWidget::PixelRatio() const
{
    const double ratio = viewport()->devicePixelRatioF();
    // Falls back to 1 for a zero, negative or NaN ratio, so the divisions by it elsewhere stay
    // finite.
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
}

TViewPlacement ViewWidget::Placement() const
{
    TViewPlacement p;
    p.Scale = FView.Scale();
    p.OffsetX = int(std::lround(FView.OffsetHorz()));
    p.OffsetY = int(std::lround(FView.OffsetVert()));
    return p;
}

TViewPlacement ViewWidget::DevicePlacement() const
{
    const double ratio = PixelRatio();
    const TViewPlacement p = Placement();
    // The device scale is the zoom itself, and the offsets are the rounded widget offsets times
    // the ratio: offset 15 at ratio 1.5 gives 22.5, rounded to 23.
    return {FZoom, int(std::lround(p.OffsetX * ratio)), int(std::lround(p.OffsetY * ratio))};
}

namespace {

// The screen pixel under a point in widget coordinates. Pointer positions are screen pixels
// divided by the ratio: the small allowance keeps 10.5 x 2 from landing on pixel 20.
QPoint DevicePixelAt(const QPointF& p, double ratio)
{
    return QPoint(int(std::floor(p.x() * ratio + 1e-6)), int(std::floor(p.y() * ratio + 1e-6)));
}

} // namespace

QPoint ViewWidget::ViewportToPicture(const QPointF& p) const
{
    // The screen pixel under p is converted with the device placement, so at ratio 2 neighbouring
    // screen pixels can reach neighbouring picture pixels.
    const TViewPlacement device = DevicePlacement();
    const QPoint pixel = DevicePixelAt(p, PixelRatio());
    return QPoint(ScreenToPictureX(device, pixel.x()), ScreenToPictureY(device, pixel.y()));
}

QPointF ViewWidget::PicturePosition(const QPointF& p) const
{
    const TViewPlacement device = DevicePlacement();
    const QPoint pixel = DevicePixelAt(p, PixelRatio());
    // Unrounded: screen pixel 50 with device offset 30 at zoom 2 gives 10.0.
    return QPointF((pixel.x() - device.OffsetX) / device.Scale,
                   (pixel.y() - device.OffsetY) / device.Scale);
}

bool ViewWidget::PictureHeightFits() const
{
    // Both margins count: a 600-row viewport fits a picture 540 rows high but not one of 541.
    return viewport()->height() - 2 * OverSize >= ScaledHeight();
}

QPointF ViewWidget::ViewCentre() const
{
    const QSize vp = viewport()->size();
    return PictureAt(QPointF(vp.width() / 2.0, vp.height() / 2.0));
}

void ViewWidget::CentreOn(const QPointF& p)
{
    const QSize vp = viewport()->size();
    PlacePictureAt(p, QPointF(vp.width() / 2.0, vp.height() / 2.0));
}

QPointF ViewWidget::PictureAt(const QPointF& viewPoint) const
{
    return FView.ScreenToBitmap(viewPoint.x(), viewPoint.y());
}

void ViewWidget::PlacePictureAt(const QPointF& p, const QPointF& viewPoint)
{
    const double s = FView.Scale();
    // Solves offset + p * s = viewPoint with offset = OverSize - value. setValue clamps to the
    // range, and a picture that fits stays centred whatever the value.
    horizontalScrollBar()->setValue(int(std::lround(OverSize - viewPoint.x() + p.x() * s)));
    verticalScrollBar()->setValue(int(std::lround(OverSize - viewPoint.y() + p.y() * s)));
    // Called directly because setValue with an unchanged value does not reach scrollContentsBy.
    UpdateOffsets();
}

void ViewWidget::ScrollBy(int dx, int dy)
{
    // Values are clamped to the bar ranges; a value that changes reaches scrollContentsBy and so
    // UpdateOffsets.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void ViewWidget::SetScale(double zoom)
{
    // Rejects zero, negative, NaN (NaN > 0 is false) and infinite zooms.
    if (!(zoom > 0) || !std::isfinite(zoom)) return;
    // Taken in picture coordinates before the scale changes, so the same picture point can be
    // centred again.
    const QPointF centre = ViewCentre();
    FZoom = zoom;
    FLayingOut = true;
    // Zoom 1 at ratio 2 gives view scale 0.5, which keeps one picture pixel on one screen pixel.
    FView.SetScale(zoom / PixelRatio());
    FLayingOut = false;
    UpdateScrollBars();
    // Runs after the ranges fit the new size, so the scroll values are not clamped to the old
    // ones.
    CentreOn(centre);
    emit scaleChanged(zoom);
}

void ViewWidget::FollowPixelRatio()
{
    // A changed ratio, such as after moving to another screen, reapplies the same zoom through
    // SetScale, which also keeps the centre.
    if (FView.Scale() != FZoom / PixelRatio()) SetScale(FZoom);
}

void ViewWidget::SetCanvas(bool transparent, TColor32 canvasColor)
{
    FBackground.CanvasTransparent = transparent;
    FBackground.CanvasColor = canvasColor;
    viewport()->update();
}

void ViewWidget::PictureChanged()
{
    UpdateScrollBars();
    viewport()->update();
}

void ViewWidget::paintEvent(QPaintEvent* event)
{
    // Runs first so the placement used below belongs to the current screen.
    FollowPixelRatio();
    const QSize vp = viewport()->size();
    if (FScreen.Width() != vp.width() || FScreen.Height() != vp.height())
        FScreen.SetSize(vp.width(), vp.height());
    // A zero-sized viewport leaves nothing to paint.
    if (FScreen.Empty()) return;
    const QRect exposed = event->rect() & QRect(QPoint(0, 0), vp);
    ComposeView(FScreen, exposed, FView.Bitmap(), Placement(), FBackground);
    const double ratio = PixelRatio();
    // FPictureOnly keeps the composition before the layers paint, so PaintDevicePixels can find
    // which pixels the layers changed.
    if (ratio != 1.0) {
        if (FPictureOnly.Width() != vp.width() || FPictureOnly.Height() != vp.height())
            FPictureOnly.SetSize(vp.width(), vp.height());
        for (int y = exposed.top(); y <= exposed.bottom(); ++y)
            std::copy_n(FScreen.ScanLine(y) + exposed.left(), exposed.width(),
                        FPictureOnly.ScanLine(y) + exposed.left());
    }
    // Layers (handles, cursors) paint over the freshly composed area; what they draw outside
    // it is recomposed before it is ever shown.
    for (int i = 0; i < FView.LayerCount(); ++i)
        FView.Layer(i)->Paint(FScreen);
    if (ratio != 1.0) {
        // The device path draws the whole exposed area, so FScreen itself is not drawn.
        PaintDevicePixels(exposed, ratio);
        return;
    }
    QPainter painter(viewport());
    // At ratio 1 widget coordinates are screen pixels, so FScreen is drawn as it is.
    painter.drawImage(exposed, FScreen.AsQImage(), exposed);
}

void ViewWidget::PaintDevicePixels(const QRect& exposed, double ratio)
{
    const QSize vp = viewport()->size();
    // Rounded up so partly covered screen pixels get a buffer pixel: 801 widget columns at 1.5
    // give 1202.
    const int width = int(std::ceil(vp.width() * ratio)),
              height = int(std::ceil(vp.height() * ratio));
    if (FDeviceScreen.Width() != width || FDeviceScreen.Height() != height)
        FDeviceScreen.SetSize(width, height);
    // The exposed rectangle grows outwards to whole screen pixels: columns 10..19 at ratio 1.5
    // become 15..29, then it is clipped to the buffer.
    const QRect device = QRect(QPoint(int(std::floor(exposed.left() * ratio)),
                                      int(std::floor(exposed.top() * ratio))),
                               QPoint(int(std::ceil((exposed.right() + 1) * ratio)) - 1,
                                      int(std::ceil((exposed.bottom() + 1) * ratio)) - 1)) &
                         QRect(0, 0, width, height);
    TViewBackground background = FBackground;
    // The chequer squares are scaled with the ratio so they look the same size on the screen,
    // never below 1.
    background.ChequerSize = std::max(1, int(std::lround(FBackground.ChequerSize * ratio)));
    ComposeView(FDeviceScreen, device, FView.Bitmap(), DevicePlacement(), background);
    // Each widget pixel a layer changed covers the screen pixels under it.
    for (int y = device.top(); y <= device.bottom(); ++y) {
        // Row 29 at ratio 1.5 reads widget row 19; the clamp keeps rows of the rounded-up buffer
        // past the viewport on its last row.
        const int ly = std::min(int(y / ratio), vp.height() - 1);
        const TColor32* marked = FScreen.ScanLine(ly);
        const TColor32* plain = FPictureOnly.ScanLine(ly);
        TColor32* line = FDeviceScreen.ScanLine(y);
        for (int x = device.left(); x <= device.right(); ++x) {
            const int lx = std::min(int(x / ratio), vp.width() - 1);
            // Only pixels the layers changed are copied, so handles keep their widget-coordinate
            // look while the picture stays at screen resolution.
            if (marked[lx] != plain[lx]) line[x] = marked[lx];
        }
    }
    QImage image = FDeviceScreen.AsQImage();
    // With the ratio set on the image, each of its pixels lands on one screen pixel when drawn at
    // the logical position.
    image.setDevicePixelRatio(ratio);
    QPainter painter(viewport());
    painter.drawImage(QPointF(device.left() / ratio, device.top() / ratio), image, device);
}

void ViewWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The new size can need other bars and ranges, so layout runs again after the base class has
    // resized.
    UpdateScrollBars();
}

void ViewWidget::scrollContentsBy(int, int)
{
    // The offsets come from the bar values alone, so dx and dy are not needed; during layout this
    // is left to the method doing the layout.
    if (!FLayingOut) UpdateOffsets();
}

QPointF ViewWidget::EventPoint(const QMouseEvent& event) const
{
    // Qt Widgets rounds an event's position to whole widget coordinates, which at a pixel
    // ratio of 2 would leave every other screen pixel out of reach; its position in the
    // window keeps the fraction. A made-up event whose window position lies elsewhere keeps
    // its own.
    const QPointF precise = viewport()->mapFrom(window(), event.scenePosition());
    const QPointF delta = precise - event.position();
    // Position 10 with a precise 10.5 differs by 0.5, so 10.5 is used; a difference of 1 or more
    // keeps the event's own position.
    return std::abs(delta.x()) < 1 && std::abs(delta.y()) < 1 ? precise : event.position();
}

TPointerInput ViewWidget::PointerInput(const QMouseEvent& event) const
{
    TPointerInput input;
    // The view point is rounded, while the picture point uses the fraction, reaching screen pixels
    // between widget coordinates.
    input.ViewPoint = event.position().toPoint();
    input.PicturePoint = ViewportToPicture(EventPoint(event));
    input.Button = event.button();
    input.Shift = event.modifiers() & Qt::ShiftModifier;
    input.Ctrl = event.modifiers() & Qt::ControlModifier;
    input.Alt = event.modifiers() & Qt::AltModifier;
    return input;
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    const TPointerInput input = PointerInput(*event);
    // The status signal gets the unrounded picture position, the tools the rounded pixel.
    emit pictureMouseMoved(input.ViewPoint, PicturePosition(EventPoint(*event)));
    emit pointerMoved(input);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ViewWidget::ModifierKey(const QKeyEvent& event, bool down)
{
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        changed = Qt::AltModifier;
        break;
    default:
        return;
    }
    // A key event carries no pointer position, so the cursor is read and mapped into the viewport.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    // Auto-repeat is ignored so a held key sends one move; with a button held or the pointer
    // outside the view nothing is sent.
    if (event.isAutoRepeat() || QGuiApplication::mouseButtons() != Qt::NoButton ||
        !viewport()->rect().contains(at))
        return;
    // Whether the event's own modifiers already count its key differs between platforms.
    Qt::KeyboardModifiers keys = event.modifiers();
    // The key's own flag is set or cleared explicitly, so the result is the same whichever way the
    // platform reports it.
    keys.setFlag(changed, down);
    TPointerInput input;
    input.ViewPoint = at;
    input.PicturePoint = ViewportToPicture(at);
    input.Shift = keys & Qt::ShiftModifier;
    input.Ctrl = keys & Qt::ControlModifier;
    input.Alt = keys & Qt::AltModifier;
    emit pointerMoved(input);
}

void ViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    ModifierKey(*event, false);
    QAbstractScrollArea::keyReleaseEvent(event);
}

bool ViewWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Claiming the key makes it a key press of the view instead of a shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified keys the tool claims; an unset ToolTakesKey claims nothing.
        if (key->modifiers() == Qt::NoModifier && ToolTakesKey && ToolTakesKey(key->key())) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ViewWidget::keyPressEvent(QKeyEvent* event)
{
    ModifierKey(*event, true);
    const int key = event->key();
    // The same test as in event, so a key claimed there arrives here and goes to OnToolKey;
    // ModifierKey has already run.
    if (event->modifiers() == Qt::NoModifier && ToolTakesKey && ToolTakesKey(key)) {
        if (OnToolKey) OnToolKey(key);
        event->accept();
        return;
    }
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Arrows are offered to OnArrowKey first; false or no callback leaves them to the base class,
    // which scrolls.
    if (arrow && event->modifiers() == Qt::NoModifier && OnArrowKey && OnArrowKey(key)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ViewWidget::mousePressEvent(QMouseEvent* event)
{
    // Keys such as the arrows and Delete act on the picture once it was clicked.
    setFocus(Qt::MouseFocusReason);
    // The press is accepted and not passed on, so the base class does not handle it.
    emit pointerPressed(PointerInput(*event));
    event->accept();
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    emit pointerReleased(PointerInput(*event));
    event->accept();
}

void ViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit pointerDoubleClicked(PointerInput(*event));
    event->accept();
}

void ViewWidget::wheelEvent(QWheelEvent* event)
{
    QPoint turn = event->angleDelta();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift turns the wheel sideways, unless the system has already done so.
    if ((modifiers & Qt::ShiftModifier) && turn.x() == 0) turn = QPoint(turn.y(), 0);
    // Notches are 120 units: two touchpad events of 60 give one step on the second, and -60 keeps
    // its remainder because the division truncates towards zero.
    FWheelRemainder += turn;
    const QPoint steps(FWheelRemainder.x() / 120, FWheelRemainder.y() / 120);
    FWheelRemainder -= steps * 120;
    event->accept();
    if (modifiers & Qt::ControlModifier) {
        // Vertical notches are used first; sideways ones, as from Shift turning the wheel, zoom
        // too.
        const int zoomSteps = steps.y() != 0 ? steps.y() : steps.x();
        if (zoomSteps != 0) emit wheelZoomed(zoomSteps, event->position().toPoint());
        return;
    }
    // A turn to the left shows what is left of the view.
    if (steps.x() != 0) ScrollBy(-steps.x() * WheelScrollStep, 0);
    // Vertical turns do not scroll here; they are only reported.
    if (steps.y() != 0) emit wheelTurned(steps.y());
}

bool ViewWidget::viewportEvent(QEvent* event)
{
    // The pointer leaving the viewport is reported before the base class handles the event.
    if (event->type() == QEvent::Leave) emit pictureMouseLeft();
    return QAbstractScrollArea::viewportEvent(event);
}

void ViewWidget::changeEvent(QEvent* event)
{
    // A new skin brings a new face colour around the picture.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        FBackground.FaceColor = ButtonFaceColor32();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}
