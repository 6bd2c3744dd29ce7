#pragma once
// The one pixel comparison of the tests: two bitmaps of the same size whose pixels agree
// within a tolerance per 8-bit channel.
#include "kit/Bitmap32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// Largest difference of one 8-bit channel of two pixels; alpha is left out unless withAlpha.
inline int MaxChannelDifference(TColor32 a, TColor32 b, bool withAlpha = true)
{
    int d = 0;
    for (int s = 0; s < (withAlpha ? 32 : 24); s += 8)
        d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

// Same size, and no pixel differs by more than the tolerance in any channel (the first
// mismatch is reported).
inline ::testing::AssertionResult SamePixels(const TBitmap32& actual, const TBitmap32& expected,
                                             int tolerance = 0)
{
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure()
               << "size " << actual.Width() << "x" << actual.Height() << ", expected "
               << expected.Width() << "x" << expected.Height();
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (MaxChannelDifference(actual.Pixel(x, y), expected.Pixel(x, y)) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") " << std::hex << actual.Pixel(x, y)
                       << ", expected " << expected.Pixel(x, y);
    return ::testing::AssertionSuccess();
}
