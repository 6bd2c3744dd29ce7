#pragma once
// Single-frame GIF pictures: a 256-entry palette, one index per pixel, and at most one
// transparent index.
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TGifPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TColor32> Palette;     // 256 entries
    std::vector<std::uint8_t> Indices; // Width x Height, rows top-down
    int TransparentIndex = -1;         // -1: no transparency extension
};

// Quantises to an optimal palette (Floyd-Steinberg dithering where colours must merge).
// Pixels whose alpha is below alphaThreshold get the transparent index: the first index
// no other pixel uses, whose palette entry becomes transparentColour (a TColor, 0x00BBGGRR).
std::unique_ptr<TGifPicture> Bitmap32ToGif(const TBitmap32& bitmap, int alphaThreshold,
                                           TColor transparentColour);

// The GIF file bytes (GIF89a). False, with a reason in *error, when giflib fails.
bool EncodeGif(const TGifPicture& picture, QByteArray& out, QString* error = nullptr);
