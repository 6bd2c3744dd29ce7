#pragma once
// Colour values shared by the whole program.
//   TColor32: 0xAARRGGBB, straight (not premultiplied) alpha, as stored in TBitmap32.
//   TColor:   0x00BBGGRR, as stored in tables and settings.
#include <cstdint>

using TColor32 = std::uint32_t;
using TColor = std::uint32_t;

constexpr TColor32 clBlack32 = 0xFF000000u;
constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
constexpr TColor32 clTransparentWhite32 = 0x00FFFFFFu;

constexpr std::uint8_t AlphaComponent(TColor32 c) { return std::uint8_t(c >> 24); }
constexpr std::uint8_t RedComponent(TColor32 c) { return std::uint8_t(c >> 16); }
constexpr std::uint8_t GreenComponent(TColor32 c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t BlueComponent(TColor32 c) { return std::uint8_t(c); }

constexpr TColor32 Color32(unsigned r, unsigned g, unsigned b, unsigned a = 255)
{
    return (TColor32(a & 0xFF) << 24) | (TColor32(r & 0xFF) << 16) | (TColor32(g & 0xFF) << 8) |
           TColor32(b & 0xFF);
}

// TColor (0x00BBGGRR) to an opaque TColor32 with the given alpha.
constexpr TColor32 Color32FromColor(TColor c, unsigned alpha = 255)
{
    return Color32(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
}

// TColor32 to TColor; alpha is dropped.
constexpr TColor ColorFromColor32(TColor32 c)
{
    return TColor(RedComponent(c)) | (TColor(GreenComponent(c)) << 8) |
           (TColor(BlueComponent(c)) << 16);
}

constexpr TColor32 SetAlpha(TColor32 c, unsigned alpha)
{
    return (c & 0x00FFFFFFu) | (TColor32(alpha & 0xFF) << 24);
}
