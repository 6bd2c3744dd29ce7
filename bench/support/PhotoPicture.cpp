/*
 * Builds a photo-like bitmap row by row. Sine tables made once give the ground texture, and a soft
 * light spot brightens both the sky and the ground. Grain drawn from a generator seeded by the
 * variant is added to every channel before each value is rounded and clamped. Photo24 keeps one
 * 6000 x 4000 result in a function-local static, so all benchmarks share it and pay for it only
 * once.
 */
#include "PhotoPicture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

TBitmap32 MakePhotoPicture(int width, int height, int variant)
{
    TBitmap32 b(width, height);
    // Separable and diagonal waves from tables: texture without a sine per pixel.
    std::vector<float> waveX(static_cast<std::size_t>(width));
    std::vector<float> waveY(static_cast<std::size_t>(height));
    // Indexed by x + y, which runs from 0 to width + height - 2, so width + height entries are
    // enough.
    std::vector<float> diagonal(static_cast<std::size_t>(width + height));
    for (int x = 0; x < width; ++x)
        waveX[std::size_t(x)] = float(std::sin(x / 37.0) + 0.5 * std::sin(x / 5.3));
    for (int y = 0; y < height; ++y)
        waveY[std::size_t(y)] = float(std::sin(y / 53.0) + 0.5 * std::sin(y / 7.1));
    for (int i = 0; i < width + height; ++i)
        diagonal[std::size_t(i)] = float(std::sin(i / 19.0));
    // Variant 0 keeps fixed values, and other variants cycle through ranges. For example, variant
    // 1 puts the horizon at height * 5 / 20, and variant 8 puts it at height * 12 / 20.
    const int horizon = variant ? height * (4 + variant % 9) / 20 : height * 2 / 5;
    const float lightX = variant ? 0.1f + 0.04f * float(variant % 20) : 0.7f;
    const float textureScale = variant ? 0.5f + 0.15f * float(variant % 10) : 1.0f;
    // Seeded from the variant and drawn once per pixel in scan order, so the grain depends only on
    // the size and the variant.
    std::mt19937 rng(7 + unsigned(variant));
    std::normal_distribution<float> grain(0.0f, variant ? 1.0f + 0.4f * float(variant % 8) : 2.0f);
    for (int y = 0; y < height; ++y) {
        TColor32* row = b.ScanLine(y);
        const bool sky = y < horizon;
        for (int x = 0; x < width; ++x) {
            const float dx = float(x - width * lightX) / float(width),
                        dy = float(y - height * 0.2f) / float(height);
            // Falls off with the distance from (width * lightX, height * 0.2), measured relative
            // to the picture size: where dx² + dy² = 0.125 the light is 60 * e^-1, about 22.
            const float light = 60.0f * std::exp(-8.0f * (dx * dx + dy * dy));
            float r, g, bl;
            if (sky) {
                const float t = float(y) / float(horizon);
                r = 90 + 60 * t + light;
                g = 140 + 40 * t + light;
                bl = 230 - 30 * t + light * 0.5f;
            } else {
                // Runs from 0 at the horizon to nearly 1 at the bottom row.
                const float t = float(y - horizon) / float(height - horizon);
                const float texture = textureScale * (14 * waveX[std::size_t(x)] * waveY[std::size_t(y)] +
                                                      9 * diagonal[std::size_t(x + y)]);
                r = 70 + 40 * t + texture + light * 0.5f;
                g = 110 - 30 * t + texture * 1.2f + light * 0.5f;
                bl = 40 + 20 * t + texture * 0.6f;
            }
            // One grain sample goes into all three channels, with the third scaled by 1.2.
            const float n = grain(rng);
            // Rounds, then clamps: 262.4 becomes 255 and -3.6 becomes 0.
            auto channel = [](float v) { return unsigned(std::clamp(std::lround(v), 0L, 255L)); };
            row[x] = Color32(channel(r + n), channel(g + n), channel(bl + n * 1.2f));
        }
    }
    return b;
}

const TBitmap32& Photo24()
{
    static const TBitmap32 photo = MakePhotoPicture(kPhotoWidth, kPhotoHeight);
    return photo;
}
