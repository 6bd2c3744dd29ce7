#pragma once
// The picture view: shows the view model (the engine's composed bitmap and its layers) with
// scroll bars, a zoom that keeps the middle of the view in place, and the canvas (a
// chequerboard or the canvas colour) under transparent pixels. Paint events recompose only
// their exposed rectangle.
//
// The zoom counts screen pixels: at 100 % one picture pixel covers one pixel of the screen,
// also where the device pixel ratio is 2. The view model, the engine and its layers work in
// the widget's own (logical) coordinates, where the scale is the zoom divided by the ratio;
// the picture itself is composed at the screen's resolution, so it stays sharp, while handles
// and other layer marks keep their size.
#include "app/tools/ToolInput.h"
#include "app/ViewCompose.h"
#include "kit/ViewModel.h"

#include <QAbstractScrollArea>
#include <QPointF>

#include <functional>

class ViewWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Margin kept around a picture that is larger than the view, in screen pixels.
    static constexpr int OverSize = 30;
    // Screen pixels one wheel notch scrolls.
    static constexpr int WheelScrollStep = 50;

    explicit ViewWidget(TImgView32& view, QWidget* parent = nullptr);

    TImgView32& View() { return FView; }
    // The zoom: screen pixels per picture pixel.
    double Scale() const { return FZoom; }
    // Changes the zoom keeping the picture point in the middle of the view in place.
    void SetScale(double zoom);
    // The view model's scale: widget coordinates per picture pixel (what the engine draws at).
    double ViewScale() const { return FView.Scale(); }
    // Screen pixels per widget coordinate.
    double PixelRatio() const;

    void SetCanvas(bool transparent, TColor32 canvasColor);
    // The bitmap's size or pixels changed: lay out again and repaint everything.
    void PictureChanged();

    // Picture point at the middle of the view, and scrolling that puts p there.
    QPointF ViewCentre() const;
    void CentreOn(const QPointF& p);
    // Picture point under a viewport point, and scrolling that puts p under it.
    QPointF PictureAt(const QPointF& viewPoint) const;
    void PlacePictureAt(const QPointF& p, const QPointF& viewPoint);
    void ScrollBy(int dx, int dy);

    // Where the picture lies in widget coordinates, and on the screen's pixels.
    TViewPlacement Placement() const;
    TViewPlacement DevicePlacement() const;
    // Picture pixel under a viewport point (may lie outside the picture), taken at the screen
    // pixel under it, so every picture pixel can be pointed at whatever the pixel ratio.
    QPoint ViewportToPicture(const QPointF& p) const;
    // The same unrounded: picture coordinates of that screen pixel's corner.
    QPointF PicturePosition(const QPointF& p) const;
    // True when the displayed picture height fits in the view with its margins.
    bool PictureHeightFits() const;
    // The view's whole area, as the viewport is when no scroll bar shows.
    QSize AreaSize() const { return maximumViewportSize(); }

    // Arrow keys without modifiers go here first (moving selected objects); false leaves them
    // to scrolling.
    std::function<bool(int key)> OnArrowKey;
    // Keys without modifiers the current tool takes before the edit commands' shortcuts
    // (Delete while a selection is built point by point), and the tool taking one.
    std::function<bool(int key)> ToolTakesKey;
    std::function<void(int key)> OnToolKey;

    // The last composed buffer in widget coordinates (tests read it to see what is shown).
    const TBitmap32& ScreenBuffer() const { return FScreen; }

signals:
    // Mouse input for the tools, with picture points and the event's own modifier keys.
    void pointerPressed(const TPointerInput& input);
    void pointerMoved(const TPointerInput& input);
    void pointerReleased(const TPointerInput& input);
    void pointerDoubleClicked(const TPointerInput& input);
    void pictureMouseMoved(QPoint viewPoint, QPointF picturePosition);
    void pictureMouseLeft();
    // Wheel notches, positive for the wheel turned up (away from the user). Sideways turns
    // (a tilted wheel, or Shift held) scroll the view itself and are not reported.
    void wheelTurned(int steps);
    // The same with Ctrl held, and the viewport point under the pointer.
    void wheelZoomed(int steps, QPoint viewPoint);
    void scaleChanged(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The event's point in viewport coordinates, with its fraction of a widget pixel.
    QPointF EventPoint(const QMouseEvent& event) const;
    TPointerInput PointerInput(const QMouseEvent& event) const;
    // Shift, Ctrl or Alt pressed or let go over the view with no button held: the tools hear
    // of it as a move where the pointer rests (the pen marks an open end while Alt is held).
    void ModifierKey(const QKeyEvent& event, bool down);
    void UpdateScrollBars();
    // The viewport size once the scroll bars that content of this size needs are shown.
    QSize PortSizeForContent(int contentWidth, int contentHeight) const;
    void UpdateOffsets();
    // The view model's scale follows a changed pixel ratio (another screen).
    void FollowPixelRatio();
    // Composes the exposed part at the screen's resolution: the picture composed there, and
    // the layers' marks (painted in widget coordinates) laid over it where they changed it.
    void PaintDevicePixels(const QRect& exposed, double ratio);
    int ScaledWidth() const;
    int ScaledHeight() const;

    TImgView32& FView;
    TViewBackground FBackground;
    double FZoom = 1.0;
    TBitmap32 FScreen;
    TBitmap32 FPictureOnly; // the widget-coordinate composition before the layers
    TBitmap32 FDeviceScreen;
    // Wheel turns below a whole notch, kept for the next event (x sideways, y up and down).
    QPoint FWheelRemainder;
    bool FLayingOut = false;
};
