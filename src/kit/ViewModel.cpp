/*
 * Implements the layered view model. Each setter stores its value and reports through Changed(),
 * which calls only the callbacks that are set. A layer's change goes first to its own OnChanged
 * and then to the view's OnLayerChanged. Picture points map to the screen as offset + p * scale,
 * rounded half to even, and ScreenToBitmap undoes this without rounding. PaintTo fits the buffer
 * to the viewport, fills it with the background, draws the scaled bitmap and then paints the
 * layers in list order, so later layers cover earlier ones.
 */
#include "kit/ViewModel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rounds halves to the even neighbour (the default floating-point rounding mode) and keeps
// the result inside the int range.
int RoundToScreen(double v)
{
    // NaN or infinity gives 0. The clamp keeps the double-to-int conversion defined, because
    // converting an out-of-range value would be undefined behaviour.
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -2147483648.0, 2147483647.0);
    return int(std::nearbyint(v));
}

} // namespace

void TPositionedLayer::SetVisible(bool v)
{
    // Setting the same value again does not notify, so it causes no repaint.
    if (FVisible == v) return;
    FVisible = v;
    Changed();
}

void TPositionedLayer::SetLocation(const TFloatRect& r)
{
    // Always notifies, even when the rectangle is unchanged.
    FLocation = r;
    Changed();
}

void TPositionedLayer::SetScaled(bool v)
{
    if (FScaled == v) return;
    FScaled = v;
    Changed();
}

QRect TPositionedLayer::ScreenRect() const
{
    // QRect(QPoint, QPoint) includes its bottom-right corner, hence the - 1. For example, Left 10
    // and Right 20 give x from 10 to 19, a width of 10.
    if (!FScaled)
        return QRect(
            QPoint(RoundToScreen(FLocation.Left), RoundToScreen(FLocation.Top)),
            QPoint(RoundToScreen(FLocation.Right) - 1, RoundToScreen(FLocation.Bottom) - 1));
    // The two corners are rounded separately, so the on-screen size can differ by one pixel from
    // the location's size times the scale.
    const QPoint tl = FView.BitmapToScreen(FLocation.Left, FLocation.Top);
    const QPoint br = FView.BitmapToScreen(FLocation.Right, FLocation.Bottom);
    return QRect(tl, br - QPoint(1, 1));
}

void TPositionedLayer::Paint(TBitmap32& buffer)
{
    if (FVisible && OnPaint) OnPaint(*this, buffer);
}

void TPositionedLayer::Changed()
{
    if (OnChanged) OnChanged(*this);
    FView.LayerChanged(*this);
}

TImgView32::TImgView32() = default;
TImgView32::~TImgView32() = default;

void TImgView32::SetScale(double s)
{
    // Rejects zero, negatives, NaN (s > 0 is false for NaN) and infinity, which also keeps
    // ScreenToBitmap's division by FScale valid.
    if (!(s > 0) || !std::isfinite(s)) return;
    FScale = s;
    Changed();
}

void TImgView32::SetOffsets(double horz, double vert)
{
    if (!std::isfinite(horz) || !std::isfinite(vert)) return;
    FOffsetHorz = horz;
    FOffsetVert = vert;
    Changed();
}

void TImgView32::SetViewportSize(int width, int height)
{
    FViewportWidth = std::max(width, 0);
    FViewportHeight = std::max(height, 0);
    Changed();
}

int TImgView32::BitmapToScreenX(double x) const { return RoundToScreen(FOffsetHorz + x * FScale); }

int TImgView32::BitmapToScreenY(double y) const { return RoundToScreen(FOffsetVert + y * FScale); }

QPoint TImgView32::BitmapToScreen(double x, double y) const
{
    return QPoint(BitmapToScreenX(x), BitmapToScreenY(y));
}

QPointF TImgView32::ScreenToBitmap(double x, double y) const
{
    // Unrounded, so mapping a point to the screen and back lands within half a screen pixel
    // divided by the scale of where it started.
    return QPointF((x - FOffsetHorz) / FScale, (y - FOffsetVert) / FScale);
}

TPositionedLayer* TImgView32::AddPositionedLayer()
{
    // The layer keeps a reference to this view, and the view owns the layer.
    FLayers.push_back(std::make_unique<TPositionedLayer>(*this));
    return FLayers.back().get();
}

void TImgView32::RemoveLayer(TPositionedLayer* layer)
{
    auto it = std::find_if(FLayers.begin(), FLayers.end(),
                           [layer](const auto& owned) { return owned.get() == layer; });
    // Erasing destroys the layer, so the caller's pointer is dangling afterwards. A pointer that
    // is not in the list is ignored.
    if (it != FLayers.end()) FLayers.erase(it);
}

void TImgView32::Changed()
{
    if (OnChange) OnChange();
}

void TImgView32::LayerChanged(TPositionedLayer& layer)
{
    if (OnLayerChanged) OnLayerChanged(layer);
}

void TImgView32::PaintTo(TBitmap32& buffer, TColor32 background)
{
    if (buffer.Width() != FViewportWidth || buffer.Height() != FViewportHeight)
        buffer.SetSize(FViewportWidth, FViewportHeight);
    buffer.Clear(background);
    // Clearing comes first so that an empty viewport still ends up with the buffer sized to it.
    if (buffer.Empty()) return;
    if (!FBitmap.Empty()) {
        QImage target = buffer.AsQImage();
        QPainter painter(&target);
        // Zoomed-in pictures show their pixels as blocks; zoomed-out ones are smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, FScale < 1.0);
        // With offset 5 and scale 2, a bitmap 100 wide covers screen x from 5 to 204.
        const QPoint tl = BitmapToScreen(0, 0);
        const QPoint br = BitmapToScreen(FBitmap.Width(), FBitmap.Height());
        painter.drawImage(QRect(tl, br - QPoint(1, 1)), FBitmap.AsQImage());
    }
    // Layers are painted after the bitmap, so they lie over it.
    for (const auto& layer : FLayers)
        layer->Paint(buffer);
}
