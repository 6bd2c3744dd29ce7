#include "engine/ImageWarping.h"

#include "kit/Resamplers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Zoom, twirl and flower: how far each tool moves a brush cell, by its polar position.
constexpr double kZoomAmount = 0.8;
constexpr double kTwirlAmount = 0.2;
constexpr double kFlowerAmount = 4;

std::int32_t Saturate(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::int32_t FixedMul(std::int32_t a, std::int64_t b)
{
    return Saturate((std::int64_t(a) * b) >> 16);
}

// Normalised brush coordinate of cell i of n: -1 at the first, 1 at the last (a brush of one
// cell has only its centre).
double Normalised(int i, int n) { return n > 1 ? 2.0 * i / (n - 1) - 1 : 0; }

} // namespace

void TGenericBrush::SetPressure(float v) { FPressure = std::clamp(v, 0.0f, 1.0f); }
void TGenericBrush::SetPinch(float v) { FPinch = std::clamp(v, -1.0f, 1.0f); }
void TGenericBrush::SetFeather(float v) { FFeather = std::clamp(v, 0.0f, 1.0f); }

float TGenericBrush::Weight(float x, float y) const
{
    const double d = std::hypot(double(x), double(y));
    // Pinch profile: 1 - d at pinch 0; k bends it towards a flat top (pinch 1) or a point.
    double pinch;
    if (d >= 1)
        pinch = 0;
    else if (FPinch >= 1)
        pinch = 1;
    else if (FPinch <= -1)
        pinch = std::llround(d * 65536) == 0 ? 1 : 0;
    else {
        const double k = FPinch > 0 ? 1 / (1 - double(FPinch)) : double(FPinch) + 1;
        pinch = std::pow(std::abs(1 - std::pow(d, k)), 1 / k);
    }
    // Feather profile: full weight from (1 - feather) inwards, falling to 0 at the rim.
    const double feather = FFeather > 0 ? std::clamp((1 - d) / FFeather, 0.0, 1.0) : 1;
    return float(std::clamp(feather * pinch * FPressure, 0.0, 1.0));
}

TFixedVector TWarpField::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {};
    const TFixedVector* tile = FTiles.Tile(x, y);
    return tile ? tile[FTiles.Offset(x, y)] : TFixedVector{};
}

void TWarpField::Set(int x, int y, TFixedVector v)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    if (!FTiles.Tile(x, y) && v == TFixedVector{}) return;
    FTiles.Make(x, y)[FTiles.Offset(x, y)] = v;
}

TFixedVector TWarpField::Interpolated(std::int64_t x, std::int64_t y) const
{
    // Each blend rounds down.
    return BilinearFixed(x, y, Width(), Height(), false, [this](int i, int j) { return At(i, j); });
}

TImgWarping::TImgWarping(TBitmap32& picture, TBrushTool tool)
    : FSrc(picture), FDst(&picture), FBrushTool(tool)
{
    // Samples beyond the picture read transparent, so pixels pulled in from outside vanish.
    FSrc.SetOuterColor(0);
    FField.SetSize(picture.Width(), picture.Height());
}

void TImgWarping::UpdateBrush(int BrushSize, int Pressure)
{
    FGenericBrush.SetPressure(float(Pressure) / 100);
    FGenericBrush.SetPinch(0);
    FGenericBrush.SetFeather(0.12f);
    const int size = std::max(BrushSize, 0);
    for (TVectorMap& map : FCurrentBrush)
        map.SetSize(size, size);
    FTempMap.SetSize(size, size);
    BuildBrush(btmLeft);
    BuildBrush(btmRight);
}

void TImgWarping::BuildBrush(TBrushToolMode mode)
{
    TVectorMap& map = FCurrentBrush[mode];
    const int w = map.Width(), h = map.Height();
    for (int row = 0; row < h; ++row) {
        const double y = Normalised(row, h);
        for (int col = 0; col < w; ++col) {
            const double x = Normalised(col, w);
            const double weight = FGenericBrush.Weight(float(x), float(y));
            if (FBrushTool == btWarp) {
                // The move itself scales these: each cell follows the mouse by its weight.
                map.SetFixedVector(col, row, {ToFixed(weight), ToFixed(weight)});
                continue;
            }
            double r = std::hypot(x, y), a = std::atan2(y, x);
            const bool left = mode == btmLeft;
            switch (FBrushTool) {
            case btZoom:
                // Reading nearer the centre enlarges (left); reading further out shrinks.
                r += (left ? -1 : 1) * (1 - (1 - r) * kZoomAmount) * 0.1;
                break;
            case btTwirl:
                a += left ? kTwirlAmount : -kTwirlAmount;
                break;
            case btFlower:
                r *=
                    left ? std::sin(a * kFlowerAmount) : std::max(std::sin(a * kFlowerAmount), 0.0);
                break;
            case btWarp:
                break;
            }
            // From the cell to its moved place, in cells, scaled by the weight.
            const double dx = ((std::cos(a) * r + 1) * 0.5 * (w - 1) - col) * weight;
            const double dy = ((std::sin(a) * r + 1) * 0.5 * (h - 1) - row) * weight;
            map.SetFixedVector(col, row, {ToFixed(dx), ToFixed(dy)});
        }
    }
}

bool TImgWarping::TakeMode(Qt::MouseButtons buttons)
{
    if (!(buttons & (Qt::LeftButton | Qt::RightButton))) return false;
    FBrushMode = buttons & Qt::LeftButton ? btmLeft : btmRight;
    return true;
}

TPoint TImgWarping::BrushCorner(int X, int Y) const
{
    const TVectorMap& map = FCurrentBrush[FBrushMode];
    return {X - map.Width() / 2, Y - map.Height() / 2};
}

void TImgWarping::MouseDown(Qt::MouseButtons buttons, int X, int Y)
{
    if (!TakeMode(buttons)) return;
    const TVectorMap& map = FCurrentBrush[FBrushMode];
    FLastPos = BrushCorner(X, Y);
    FLastDelta = {};
    const TRect brush{FLastPos.X, FLastPos.Y, FLastPos.X + map.Width(), FLastPos.Y + map.Height()};
    FSampleClipRect = UnionRects(FSampleClipRect, brush);
}

void TImgWarping::MouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    if (!TakeMode(buttons)) return;
    const TVectorMap& brush = FCurrentBrush[FBrushMode];
    const int w = brush.Width(), h = brush.Height();
    if (w <= 0 || h <= 0) return;
    const TPoint b = BrushCorner(X, Y);
    // The warp pushes by half of the mouse's step, smoothed with the step before.
    std::int64_t fx = 65536, fy = 65536;
    if (FBrushTool == btWarp) {
        fx = std::llround(((std::int64_t(FLastPos.X - std::int64_t(b.X)) << 16) + FLastDelta.X) *
                          0.5);
        fy = std::llround(((std::int64_t(FLastPos.Y - std::int64_t(b.Y)) << 16) + FLastDelta.Y) *
                          0.5);
        FLastDelta = {Saturate(fx), Saturate(fy)};
    }
    // Only the cells on the picture take part.
    const int col0 = std::max(0, -b.X), row0 = std::max(0, -b.Y);
    const int col1 = std::min(w, FField.Width() - b.X), row1 = std::min(h, FField.Height() - b.Y);
    // The new field is the old one read at the displaced place, plus the displacement: a
    // stroke moves what earlier strokes moved.
    for (int row = row0; row < row1; ++row)
        for (int col = col0; col < col1; ++col) {
            const TFixedVector c = brush.FixedVector(col, row);
            const TFixedVector v{FixedMul(c.X, fx), FixedMul(c.Y, fy)};
            const TFixedVector f = FField.Interpolated((std::int64_t(b.X + col) << 16) + v.X,
                                                       (std::int64_t(b.Y + row) << 16) + v.Y);
            FTempMap.SetFixedVector(
                col, row, {Saturate(std::int64_t(f.X) + v.X), Saturate(std::int64_t(f.Y) + v.Y)});
        }
    for (int row = row0; row < row1; ++row)
        for (int col = col0; col < col1; ++col)
            FField.Set(b.X + col, b.Y + row, FTempMap.FixedVector(col, row));
    FDstClip = IntersectRects(TRect{b.X, b.Y, b.X + w, b.Y + h},
                              TRect{0, 0, FDst->Width(), FDst->Height()});
    Render(FDstClip);
    FSampleClipRect = UnionRects(FSampleClipRect, FDstClip);
    FLastPos = b;
}

void TImgWarping::Render(const TRect& area)
{
    if (area.IsEmpty() || FDst->Width() != FSrc.Width() || FDst->Height() != FSrc.Height()) return;
    // Each pixel reads the untouched copy where its vector points (1/256 pixel steps).
    for (int y = area.Top; y < area.Bottom; ++y) {
        TColor32* line = FDst->ScanLine(y);
        for (int x = area.Left; x < area.Right; ++x) {
            const TFixedVector v = FField.At(x, y);
            line[x] = SampleLinearFixed(FSrc, (std::int64_t(x) << 8) + (v.X >> 8),
                                        (std::int64_t(y) << 8) + (v.Y >> 8), pamSafe);
        }
    }
}
