// Zoom commands and the status bar texts of the main window.
#include "app/MainWindow.h"

#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "app/Zoom.h"
#include "engine/ImageDraw.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// The slider is moved with FPending set, so OnZoomSliderChanged returns at once if that move
// reaches it, instead of zooming again to the slider's own conversion of the value. The percent is
// clamped first, so both the slider and the label only ever see a value between MinZoomPercent and
// MaxZoomPercent.
void TfrmZorozOvarav::SetZoom(int percent, bool redraw)
{
    percent = std::clamp(percent, MinZoomPercent, MaxZoomPercent);
    FPending = true;
    trbZoom->setValue(ZoomPercentToSlider(percent));
    FPending = false;
    Image->SetScale(percent / 100.0);
    // The engine gets the scale the view reports back, not percent / 100 directly.
    if (FImageDraw) FImageDraw->SetScale(Image->ViewScale());
    // UpdateZoomMenuChecks compares menu item texts against this exact text, so a menu item is
    // checked only when its caption matches it.
    sbZoom->setText(QStringLiteral("%1%").arg(percent));
    // Rulers would be redrawn here when asked (redraw); the window has none yet.
    (void)redraw;
}

// Rounds halves to even: a scale of 1.125 gives 112.5, which becomes 112.
int TfrmZorozOvarav::ZoomPercent() const { return RoundHalfEven(Image->Scale() * 100); }

void TfrmZorozOvarav::ZoomStepIn() { SetZoom(ZoomStepInFrom(ZoomPercent()), true); }

void TfrmZorozOvarav::ZoomStepOut() { SetZoom(ZoomStepOutFrom(ZoomPercent()), true); }

void TfrmZorozOvarav::FitToWindow()
{
    // The area without scroll bars (a fitted picture needs none), in screen pixels.
    const QSize port = Image->AreaSize() * Image->PixelRatio();
    const TBitmap32& picture = FViewModel.Bitmap();
    // The available area and the picture size are both in pixels, so the fitted percent does not
    // depend on the screen's pixel ratio.
    SetZoom(FitZoomPercent(port.width(), port.height(), picture.Width(), picture.Height()), true);
}

void TfrmZorozOvarav::ActualSize() { SetZoom(100, true); }

void TfrmZorozOvarav::OnZoomSliderChanged(int value)
{
    if (FPending) return;
    SetZoom(ZoomSliderToPercent(value), true);
}

void TfrmZorozOvarav::UpdateZoomMenuChecks()
{
    for (QAction* item : muZoomItems)
        item->setChecked(item->text() == sbZoom->text());
}

void TfrmZorozOvarav::OnWheel(int steps)
{
    // Row 1 cell 35: 0 automatic, 1 scroll, 2 zoom. Automatic zooms when the whole picture
    // height fits in the view and scrolls otherwise.
    const int mode = ConfigInt(ConfigCells::WheelMode);
    // Mode 2 always zooms and mode 1 always scrolls. Any other value acts as automatic.
    const bool zoom = mode == 2 || (mode != 1 && Image->PictureHeightFits());
    // Each wheel step gives one zoom step or one scroll step. A positive count zooms in or scrolls
    // up.
    const int count = std::abs(steps);
    for (int i = 0; i < count; ++i) {
        if (zoom)
            steps > 0 ? ZoomStepIn() : ZoomStepOut();
        else
            Image->ScrollBy(0,
                            steps > 0 ? -ViewWidget::WheelScrollStep : ViewWidget::WheelScrollStep);
    }
}

void TfrmZorozOvarav::OnWheelZoom(int steps, const QPoint& viewPoint)
{
    // The picture point under the pointer is taken before zooming and put back under the same view
    // point afterwards, so the spot the wheel was over stays put.
    const QPointF underPointer = Image->PictureAt(viewPoint);
    for (int i = 0; i < std::abs(steps); ++i)
        steps > 0 ? ZoomStepIn() : ZoomStepOut();
    Image->PlacePictureAt(underPointer, viewPoint);
}

void TfrmZorozOvarav::ShowImageInfo()
{
    if (!FImageDraw) {
        lblImageSize->clear();
        lblImageBits->clear();
        return;
    }
    const TBitmap32& picture = FImageDraw->SrcBmp();
    lblImageSize->setText(QStringLiteral("%1 × %2").arg(picture.Width()).arg(picture.Height()));
    const int bits = FImageDraw->SrcBmpBitsPixelPer();
    // A positive depth shows as, say, "24b", a negative one as "32b", and zero leaves the label
    // blank.
    lblImageBits->setText(bits > 0   ? QStringLiteral("%1b").arg(bits)
                          : bits < 0 ? QStringLiteral("32b")
                                     : QString());
}

void TfrmZorozOvarav::OnPictureMouseMoved(const QPointF& picturePosition)
{
    // The position text truncates toward zero, also left of and above the picture.
    lblXY->setText(
        QStringLiteral("%1, %2").arg(int(picturePosition.x())).arg(int(picturePosition.y())));
    // Floor, not truncation, picks the pixel: at x = -0.5 the text says 0, but the pixel is -1,
    // which falls outside the picture and clears the colour readout.
    const QPoint picturePoint(int(std::floor(picturePosition.x())),
                              int(std::floor(picturePosition.y())));
    if (!ConfigBool(ConfigCells::ShowColorReadout)) {
        lblARGB->clear();
        return;
    }
    // The colour of the composed picture under the pointer.
    const TBitmap32& shown = FViewModel.Bitmap();
    if (picturePoint.x() < 0 || picturePoint.y() < 0 || picturePoint.x() >= shown.Width() ||
        picturePoint.y() >= shown.Height()) {
        lblARGB->clear();
        return;
    }
    const TColor32 c = shown.Pixel(picturePoint.x(), picturePoint.y());
    lblARGB->setText(QStringLiteral("%1, %2, %3, %4")
                         .arg(AlphaComponent(c))
                         .arg(RedComponent(c))
                         .arg(GreenComponent(c))
                         .arg(BlueComponent(c)));
}

void TfrmZorozOvarav::OnPictureMouseLeft()
{
    lblXY->clear();
    lblARGB->clear();
}

void TfrmZorozOvarav::ShowPointerStatus()
{
    QWidget* port = Image->viewport();
    if (!port->underMouse()) {
        OnPictureMouseLeft();
        return;
    }
    // Works from the cursor's current global position, so the readouts can be refreshed without a
    // move event.
    const QPoint p = port->mapFromGlobal(QCursor::pos());
    OnPictureMouseMoved(Image->PicturePosition(p));
}
