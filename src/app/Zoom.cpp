#include "app/Zoom.h"

#include <algorithm>
#include <cmath>

int ZoomStepInFrom(int currentPercent)
{
    for (int step : ZoomSteps)
        if (step > currentPercent) return step;
    return ZoomSteps.back();
}

int ZoomStepOutFrom(int currentPercent)
{
    for (auto it = ZoomSteps.rbegin(); it != ZoomSteps.rend(); ++it)
        if (*it < currentPercent) return *it;
    return ZoomSteps.front();
}

int ZoomPercentToSlider(int percent)
{
    int value = percent <= 100 ? percent : RoundHalfEven((percent - 100) / 15.0) + 100;
    return std::clamp(value, ZoomSliderMin, ZoomSliderMax);
}

int ZoomSliderToPercent(int value)
{
    value = std::clamp(value, ZoomSliderMin, ZoomSliderMax);
    return value <= 100 ? value : value * 15 - 1400;
}

int FitZoomPercent(int viewWidth, int viewHeight, int pictureWidth, int pictureHeight)
{
    // A zero size has no ratio to fit: keep actual size.
    if (viewWidth <= 0 || viewHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return 100;
    const double W = viewWidth, H = viewHeight, w = pictureWidth, h = pictureHeight;
    double scale = (W / H >= w / h) ? H / h : W / w;
    scale = std::clamp(scale, 0.01, 16.0);
    return std::clamp(RoundHalfEven(scale * 100), MinZoomPercent, MaxZoomPercent);
}
