// Zoom arithmetic: steps, slider mapping and fitting.
#include "app/Zoom.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    int current;
    int in;
    int out;
};

TEST(Zoom, StepsMoveToTheNeighbouringStepAndStopAtTheEnds)
{
    const StepCase cases[] = {
        {100, 200, 50}, {33, 50, 25},    {1600, 1600, 800},  {1, 5, 1},
        {5, 10, 1},     {115, 200, 100}, {2000, 1600, 1600}, {0, 1, 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(ZoomStepInFrom(c.current), c.in);
        EXPECT_EQ(ZoomStepOutFrom(c.current), c.out);
    }
}

TEST(Zoom, SliderMapsPercentsAndFifteenPercentSteps)
{
    const struct {
        int value;
        int percent;
    } cases[] = {{1, 1}, {75, 75}, {100, 100}, {101, 115}, {102, 130}, {200, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZoomSliderToPercent(c.value), c.percent);
        EXPECT_EQ(ZoomPercentToSlider(c.percent), c.value);
    }
    // Percents between slider steps go to the nearest step.
    EXPECT_EQ(ZoomPercentToSlider(122), 101);
    EXPECT_EQ(ZoomPercentToSlider(123), 102);
    EXPECT_EQ(ZoomPercentToSlider(400), 120);
    // Out-of-range slider values are held to the slider's range.
    EXPECT_EQ(ZoomSliderToPercent(0), 1);
    EXPECT_EQ(ZoomSliderToPercent(500), 1600);
}

TEST(Zoom, FitUsesTheTighterSideAndClamps)
{
    const struct {
        int W, H, w, h, percent;
    } cases[] = {
        {800, 600, 100, 50, 800},    // small pictures are enlarged
        {800, 600, 1600, 1200, 50},  // same ratio
        {800, 600, 4000, 1000, 20},  // wide picture: width decides
        {800, 600, 1000, 3000, 20},  // tall picture: height decides
        {968, 700, 1024, 600, 94},   // 94.5% rounds down: 95% would be 973 pixels wide
        {700, 299, 100, 100, 299},   // no rounding up from a ratio just below a whole percent
        {800, 600, 1, 1, 1600},      // clamped to 1600%
        {100, 100, 32768, 32768, 1}, // clamped to 1%
        {0, 600, 100, 100, 100},     // no view: actual size
        {800, 600, 0, 0, 100},       // no picture: actual size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " " << c.w << "x" << c.h);
        EXPECT_EQ(FitZoomPercent(c.W, c.H, c.w, c.h), c.percent);
    }
}

} // namespace
