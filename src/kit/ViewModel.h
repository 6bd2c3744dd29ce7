#pragma once
// A widget-free model of the layered picture view: the view's bitmap, its scale and offsets,
// and a list of positioned layers painted over it. The engine and its tests drive this model
// headless; the window shows it through a thin widget that calls PaintTo() and forwards size
// changes.
#include "kit/Bitmap32.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

struct TFloatRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

class TImgView32;

// A layer with a location of its own and a paint handler. A scaled layer's location is in
// bitmap coordinates and follows the view's mapping; an unscaled one is in screen pixels.
class TPositionedLayer {
public:
    using TPaintEvent = std::function<void(TPositionedLayer& sender, TBitmap32& buffer)>;
    using TChangedEvent = std::function<void(TPositionedLayer& sender)>;

    explicit TPositionedLayer(TImgView32& view) : FView(view) {}

    TImgView32& View() { return FView; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool MouseEvents() const { return FMouseEvents; }
    void SetMouseEvents(bool v) { FMouseEvents = v; }
    const TFloatRect& Location() const { return FLocation; }
    void SetLocation(const TFloatRect& r);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool v);

    // The layer's rectangle on screen (right and bottom exclusive).
    QRect ScreenRect() const;

    // Paints the layer into the screen buffer (nothing when hidden or without a handler).
    void Paint(TBitmap32& buffer);
    // Tells the view that this layer needs repainting.
    void Changed();

    TPaintEvent OnPaint;
    TChangedEvent OnChanged;

private:
    TImgView32& FView;
    bool FVisible = true;
    bool FMouseEvents = false;
    bool FScaled = false;
    TFloatRect FLocation;
};

class TImgView32 {
public:
    TImgView32();
    ~TImgView32();
    TImgView32(const TImgView32&) = delete;
    TImgView32& operator=(const TImgView32&) = delete;

    // The view's own bitmap: the composition target of the engine.
    TBitmap32& Bitmap() { return FBitmap; }
    const TBitmap32& Bitmap() const { return FBitmap; }

    double Scale() const { return FScale; }
    void SetScale(double s);
    double OffsetHorz() const { return FOffsetHorz; }
    double OffsetVert() const { return FOffsetVert; }
    void SetOffsets(double horz, double vert);

    int ViewportWidth() const { return FViewportWidth; }
    int ViewportHeight() const { return FViewportHeight; }
    void SetViewportSize(int width, int height);

    // Picture point p to screen: round(offset + p * scale), halves to the even neighbour.
    int BitmapToScreenX(double x) const;
    int BitmapToScreenY(double y) const;
    QPoint BitmapToScreen(double x, double y) const;
    // Screen point to picture coordinates (the inverse mapping, unrounded).
    QPointF ScreenToBitmap(double x, double y) const;

    // Layers, painted in list order over the bitmap. The view owns them.
    TPositionedLayer* AddPositionedLayer();
    void RemoveLayer(TPositionedLayer* layer);
    int LayerCount() const { return int(FLayers.size()); }
    TPositionedLayer* Layer(int index) const { return FLayers[std::size_t(index)].get(); }

    // Notifications: the bitmap changed, or one layer needs repainting.
    void Changed();
    void LayerChanged(TPositionedLayer& layer);
    std::function<void()> OnChange;
    std::function<void(TPositionedLayer&)> OnLayerChanged;

    // Composes the scaled bitmap and every visible layer into a screen buffer of the viewport
    // size. Areas outside the picture get the background colour.
    void PaintTo(TBitmap32& buffer, TColor32 background = 0xFF808080u);

private:
    TBitmap32 FBitmap;
    double FScale = 1.0;
    double FOffsetHorz = 0;
    double FOffsetVert = 0;
    int FViewportWidth = 0;
    int FViewportHeight = 0;
    std::vector<std::unique_ptr<TPositionedLayer>> FLayers;
};
