#pragma once
// Comparing whole bitmaps pixel by pixel, shared by the test programs.
#include "kit/Bitmap32.h"

#include <gtest/gtest.h>

// Same size and every pixel equal (the first differing pixel is reported).
inline ::testing::AssertionResult SamePixels(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "size " << a.Width() << "x" << a.Height()
                                             << " against " << b.Width() << "x" << b.Height();
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << std::hex << a.Pixel(x, y)
                       << " against " << b.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

// Fails at the first differing pixel, naming it and `what`.
inline void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b, const char* what)
{
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << what << " at " << x << "," << y;
}
