#pragma once
// Zoom arithmetic of the picture view: the step list, the slider mapping and fitting.
// Pure functions, so the window and its tests share one rule.
#include "shapes/Geometry.h" // RoundHalfEven

#include <array>

// Zoom steps in percent, ascending.
inline constexpr std::array<int, 10> ZoomSteps = {1, 5, 10, 25, 50, 100, 200, 400, 800, 1600};
inline constexpr int MinZoomPercent = 1;
inline constexpr int MaxZoomPercent = 1600;

// The next step above / below the current percent; stays at the ends of the list.
int ZoomStepInFrom(int currentPercent);
int ZoomStepOutFrom(int currentPercent);

// Zoom slider: values 1..100 are percents, above that each value is 15 percent.
inline constexpr int ZoomSliderMin = 1;
inline constexpr int ZoomSliderMax = 200;
int ZoomPercentToSlider(int percent);
int ZoomSliderToPercent(int value);

// The largest whole percent at which a w x h picture fits into a W x H view (clamped to
// 1..1600%; small pictures are enlarged too). An empty view or picture gives 100.
int FitZoomPercent(int viewWidth, int viewHeight, int pictureWidth, int pictureHeight);
