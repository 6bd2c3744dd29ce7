#pragma once
// TgmGimpGaussianBlur: Gaussian blur of a TBitmap32 in place, with separate horizontal and
// vertical radii, by a fourth-order recursive filter or by a run-length direct convolution.
#include "kit/Bitmap32.h"

enum TgmBlurMethod { gbmBlurIIR = 0, gbmBlurRLE = 1 };

class TgmGimpGaussianBlur {
public:
    // Radii beyond this are treated as this: the direct convolution costs time in proportion
    // to the radius, and a kernel this wide already flattens any picture we can open.
    static constexpr double MaxRadius = 1000.0;

    TgmGimpGaussianBlur() = default;

    double Horizontal() const { return FHorizontal; }
    void SetHorizontal(double r) { FHorizontal = r; }
    double Vertical() const { return FVertical; }
    void SetVertical(double r) { FVertical = r; }
    TgmBlurMethod BlurMethod() const { return FBlurMethod; }
    void SetBlurMethod(TgmBlurMethod m) { FBlurMethod = m; }
    // Threads that share the rows and columns of a pass; 0 means one per core. The result is
    // the same for every count.
    int ThreadCount() const { return FThreadCount; }
    void SetThreadCount(int n) { FThreadCount = n; }

    // Blurs the bitmap in place: the vertical pass (every column) first, then the horizontal
    // pass (every row), each on premultiplied colour and only when its radius is above 0.
    // The recursive method is used only when both radii are above 1.
    void Execute(TBitmap32& AImage) const;

private:
    double FHorizontal = 5.0;
    double FVertical = 5.0;
    TgmBlurMethod FBlurMethod = gbmBlurRLE;
    int FThreadCount = 0;
};
