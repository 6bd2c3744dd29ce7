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
    FView.OnChange = [this] {
        if (!FLayingOut) viewport()->update();
    };
    FView.OnLayerChanged = [this](TPositionedLayer&) { viewport()->update(); };
}

int ViewWidget::ScaledWidth() const
{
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
    vertical = vertical || (horizontal && contentHeight > area.height() - barHeight);
    horizontal = horizontal || (vertical && contentWidth > area.width() - barWidth);
    return QSize(area.width() - (vertical ? barWidth : 0),
                 area.height() - (horizontal ? barHeight : 0));
}

void ViewWidget::UpdateScrollBars()
{
    const QSize port = PortSizeForContent(ScaledWidth(), ScaledHeight());
    auto setRange = [](QScrollBar* bar, int content, int port) {
        const int total = content + 2 * OverSize;
        bar->setRange(0, content > port ? total - port : 0);
        bar->setPageStep(std::max(port, 1));
    };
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
        return OverSize - bar->value();
    };
    FLayingOut = true;
    FView.SetViewportSize(vp.width(), vp.height());
    FView.SetOffsets(offset(ScaledWidth(), vp.width(), horizontalScrollBar()),
                     offset(ScaledHeight(), vp.height(), verticalScrollBar()));
    FLayingOut = false;
    viewport()->update();
}

TViewPlacement ViewWidget::Placement() const
{
    TViewPlacement p;
    p.Scale = FView.Scale();
    p.OffsetX = int(std::lround(FView.OffsetHorz()));
    p.OffsetY = int(std::lround(FView.OffsetVert()));
    return p;
}

QPoint ViewWidget::ViewportToPicture(const QPoint& p) const
{
    const TViewPlacement placement = Placement();
    return QPoint(ScreenToPictureX(placement, p.x()), ScreenToPictureY(placement, p.y()));
}

bool ViewWidget::PictureHeightFits() const
{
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
    horizontalScrollBar()->setValue(int(std::lround(OverSize - viewPoint.x() + p.x() * s)));
    verticalScrollBar()->setValue(int(std::lround(OverSize - viewPoint.y() + p.y() * s)));
    UpdateOffsets();
}

void ViewWidget::ScrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void ViewWidget::SetScale(double scale)
{
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const QPointF centre = ViewCentre();
    FLayingOut = true;
    FView.SetScale(scale);
    FLayingOut = false;
    UpdateScrollBars();
    CentreOn(centre);
    emit scaleChanged(scale);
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
    const QSize vp = viewport()->size();
    if (FScreen.Width() != vp.width() || FScreen.Height() != vp.height())
        FScreen.SetSize(vp.width(), vp.height());
    if (FScreen.Empty()) return;
    const QRect exposed = event->rect() & QRect(QPoint(0, 0), vp);
    ComposeView(FScreen, exposed, FView.Bitmap(), Placement(), FBackground);
    // Layers (handles, cursors) paint over the freshly composed area; what they draw outside
    // it is recomposed before it is ever shown.
    for (int i = 0; i < FView.LayerCount(); ++i)
        FView.Layer(i)->Paint(FScreen);
    QPainter painter(viewport());
    painter.drawImage(exposed, FScreen.AsQImage(), exposed);
}

void ViewWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void ViewWidget::scrollContentsBy(int, int)
{
    if (!FLayingOut) UpdateOffsets();
}

TPointerInput ViewWidget::PointerInput(const QMouseEvent& event) const
{
    TPointerInput input;
    input.ViewPoint = event.position().toPoint();
    input.PicturePoint = ViewportToPicture(input.ViewPoint);
    input.Button = event.button();
    input.Shift = event.modifiers() & Qt::ShiftModifier;
    input.Ctrl = event.modifiers() & Qt::ControlModifier;
    input.Alt = event.modifiers() & Qt::AltModifier;
    return input;
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    const TPointerInput input = PointerInput(*event);
    emit pictureMouseMoved(input.ViewPoint, input.PicturePoint);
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
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (event.isAutoRepeat() || QGuiApplication::mouseButtons() != Qt::NoButton ||
        !viewport()->rect().contains(at))
        return;
    // Whether the event's own modifiers already count its key differs between platforms.
    Qt::KeyboardModifiers keys = event.modifiers();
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
    if (event->modifiers() == Qt::NoModifier && ToolTakesKey && ToolTakesKey(key)) {
        if (OnToolKey) OnToolKey(key);
        event->accept();
        return;
    }
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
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
    FWheelRemainder += turn;
    const QPoint steps(FWheelRemainder.x() / 120, FWheelRemainder.y() / 120);
    FWheelRemainder -= steps * 120;
    event->accept();
    if (modifiers & Qt::ControlModifier) {
        const int zoomSteps = steps.y() != 0 ? steps.y() : steps.x();
        if (zoomSteps != 0) emit wheelZoomed(zoomSteps, event->position().toPoint());
        return;
    }
    // A turn to the left shows what is left of the view.
    if (steps.x() != 0) ScrollBy(-steps.x() * WheelScrollStep, 0);
    if (steps.y() != 0) emit wheelTurned(steps.y());
}

bool ViewWidget::viewportEvent(QEvent* event)
{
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
