#pragma once
// Comparing whole bitmaps pixel by pixel in the kit's tests.
#include "kit/Bitmap32.h"

#include <gtest/gtest.h>

// Fails at the first differing pixel, naming it and `what`.
inline void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b, const char* what)
{
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << what << " at " << x << "," << y;
}
