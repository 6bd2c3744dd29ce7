#include "app/Zoom.h"

#include <algorithm>
#include <cstdint>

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
    // The tighter side decides, rounded down in integers: a fitted picture never needs a
    // scroll bar nor loses a pixel at its edge.
    const std::int64_t byWidth = std::int64_t(viewWidth) * 100 / pictureWidth;
    const std::int64_t byHeight = std::int64_t(viewHeight) * 100 / pictureHeight;
    return int(
        std::clamp<std::int64_t>(std::min(byWidth, byHeight), MinZoomPercent, MaxZoomPercent));
}
