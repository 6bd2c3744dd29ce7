// The TIFF reader on files written here through libtiff: every photometric kind and depth the
// loader reads, strips and tiles, with the bit depth and transparency each reports.
#include "support/PictureFixtures.h"

#include "imaging/ImageLoad.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <functional>
#include <string>

using namespace fixtures;

namespace {

// One row of the table: the layout handed to BuildTiff, a generator for the stored samples and the
// expected colour of each pixel index, and what the loader should report for the result.
struct TiffCase {
    const char* Name;
    // Photometric uses the TIFF tag codes that the case names follow: 0 white-is-zero, 1
    // black-is-zero, 2 RGB, 3 palette, 5 CMYK. ExtraAlpha is the ExtraSamples value, with 0 for
    // none and 2 for the unassociated (straight) alpha case.
    int Photometric, Bits, Samples, ExtraAlpha;
    bool Tiled;
    // Stored samples of pixel i, and the colour it shows.
    std::function<std::vector<std::uint16_t>(int)> Samples_;
    std::function<TColor32(int)> Colour;
    // Depth is the BitDepth expected from the loader, which is not Bits times Samples: 16-bit RGB
    // reports 32, CMYK reports 32 and 4-bit palette reports 4.
    int Depth;
    bool Transparent;
    // Per-channel tolerance for SamePixels; only the straight-alpha case sets it, to 2.
    int Tolerance;
};

// A repeatable byte per pixel index and salt, where each salt gives a different channel; e.g.
// Byte(1, 1) = (53 + 97) % 256 = 150 and Byte(0, 3) = 291 % 256 = 35.
unsigned Byte(int i, int salt) { return unsigned(i * 53 + salt * 97) % 256; }

// libtiff's CMYK: each colour is (255 - ink) scaled by (255 - black).
TColor32 FromCmyk(unsigned c, unsigned m, unsigned y, unsigned k)
{
    // The integer division truncates; e.g. c = 97, k = 40 gives 158 * 215 / 255 = 133.2, so 133.
    return Color32((255 - c) * (255 - k) / 255, (255 - m) * (255 - k) / 255,
                   (255 - y) * (255 - k) / 255);
}

TEST(ReadTiff, EveryKindWithItsDepthAndTransparency)
{
    // The TIFF colormap holds 16-bit entries: all 16 reds, then 16 greens, then 16 blues.
    // Multiplying by 257 copies a byte into both halves, so 0xAB becomes 0xABAB and the high byte
    // is the expected colour.
    std::vector<std::uint16_t> palette(3 * 16);
    for (int i = 0; i < 16; ++i) {
        palette[std::size_t(i)] = std::uint16_t(Byte(i, 1) * 257);
        palette[std::size_t(16 + i)] = std::uint16_t(Byte(i, 2) * 257);
        palette[std::size_t(32 + i)] = std::uint16_t(Byte(i, 3) * 257);
    }
    // Matches the stored index i % 16, so pixel i shows colormap entry i % 16.
    auto paletteColour = [](int i) {
        return Color32(Byte(i % 16, 1), Byte(i % 16, 2), Byte(i % 16, 3));
    };
    // Every seventh pixel is fully transparent and the rest fall in 64..255; e.g. i = 1 gives 64 +
    // 29 = 93.
    auto alphaOf = [](int i) { return i % 7 == 0 ? 0u : 64 + unsigned(i * 29) % 192; };
    const TiffCase cases[] = {
        {"4-bit palette", 3, 4, 1, 0, false,
         [](int i) { return std::vector<std::uint16_t>{std::uint16_t(i % 16)}; }, paletteColour, 4,
         false, 0},
        {"1-bit white is zero", 0, 1, 1, 0, false,
         [](int i) { return std::vector<std::uint16_t>{std::uint16_t(i % 3 == 0)}; },
         [](int i) { return i % 3 == 0 ? clBlack32 : clWhite32; }, 1, false, 0},
        {"8-bit grey", 1, 8, 1, 0, false,
         [](int i) { return std::vector<std::uint16_t>{std::uint16_t(Byte(i, 0))}; },
         [](int i) { return Color32(Byte(i, 0), Byte(i, 0), Byte(i, 0)); }, 8, false, 0},
        {"16-bit grey", 1, 16, 1, 0, false,
         [](int i) { return std::vector<std::uint16_t>{std::uint16_t(Byte(i, 0) * 257)}; },
         [](int i) { return Color32(Byte(i, 0), Byte(i, 0), Byte(i, 0)); }, 16, false, 0},
        {"8-bit RGB", 2, 8, 3, 0, false,
         [](int i) {
             return std::vector<std::uint16_t>{std::uint16_t(Byte(i, 1)), std::uint16_t(Byte(i, 2)),
                                               std::uint16_t(Byte(i, 3))};
         },
         [](int i) { return Color32(Byte(i, 1), Byte(i, 2), Byte(i, 3)); }, 24, false, 0},
        {"8-bit RGB in tiles", 2, 8, 3, 0, true,
         [](int i) {
             return std::vector<std::uint16_t>{std::uint16_t(Byte(i, 1)), std::uint16_t(Byte(i, 2)),
                                               std::uint16_t(Byte(i, 3))};
         },
         [](int i) { return Color32(Byte(i, 1), Byte(i, 2), Byte(i, 3)); }, 24, false, 0},
        {"16-bit RGB", 2, 16, 3, 0, false,
         [](int i) {
             return std::vector<std::uint16_t>{std::uint16_t(Byte(i, 1) * 257),
                                               std::uint16_t(Byte(i, 2) * 257),
                                               std::uint16_t(Byte(i, 3) * 257)};
         },
         [](int i) { return Color32(Byte(i, 1), Byte(i, 2), Byte(i, 3)); }, 32, false, 0},
        {"8-bit RGB with straight alpha", 2, 8, 4, 2, false,
         [&](int i) {
             return std::vector<std::uint16_t>{std::uint16_t(Byte(i, 1)), std::uint16_t(Byte(i, 2)),
                                               std::uint16_t(Byte(i, 3)),
                                               std::uint16_t(alphaOf(i))};
         },
         [&](int i) {
             // Pixels with alpha 0 are expected as 0 with their colour bytes dropped; the others
             // keep their straight colour and alpha.
             return alphaOf(i) == 0 ? 0 : Color32(Byte(i, 1), Byte(i, 2), Byte(i, 3), alphaOf(i));
         },
         32, true, 2},
        {"8-bit CMYK", 5, 8, 4, 0, false,
         [](int i) {
             // The black sample cycles through 0, 40, 80 and 120, so the scaling by (255 - k) in
             // FromCmyk is exercised.
             return std::vector<std::uint16_t>{std::uint16_t(Byte(i, 1)), std::uint16_t(Byte(i, 2)),
                                               std::uint16_t(Byte(i, 3)),
                                               std::uint16_t(i % 4 * 40)};
         },
         [](int i) { return FromCmyk(Byte(i, 1), Byte(i, 2), Byte(i, 3), unsigned(i % 4 * 40)); },
         32, false, 0},
        {"16-bit CMYK", 5, 16, 4, 0, false,
         [](int i) {
             // The same inks as the 8-bit case scaled by 257, with the same expected colours, so
             // only the high byte of each sample counts.
             return std::vector<std::uint16_t>{
                 std::uint16_t(Byte(i, 1) * 257), std::uint16_t(Byte(i, 2) * 257),
                 std::uint16_t(Byte(i, 3) * 257), std::uint16_t(i % 4 * 40 * 257)};
         },
         [](int i) { return FromCmyk(Byte(i, 1), Byte(i, 2), Byte(i, 3), unsigned(i % 4 * 40)); },
         32, false, 0},
    };
    // Pixels are numbered row by row: pixel i sits at column i % w and row i / w, e.g. i = 20 is
    // at (1, 1).
    const int w = 19, h = 18; // more than one tile each way
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TiffLayout layout;
        layout.Width = w;
        layout.Height = h;
        layout.Photometric = c.Photometric;
        layout.Bits = c.Bits;
        layout.Samples = c.Samples;
        layout.ExtraAlpha = c.ExtraAlpha;
        layout.Tiled = c.Tiled;
        // Only the palette kind gets a colormap.
        if (c.Photometric == 3) layout.Palette = palette;
        TBitmap32 expected(w, h);
        for (int i = 0; i < w * h; ++i) {
            const std::vector<std::uint16_t> v = c.Samples_(i);
            // Samples are appended interleaved in pixel order, which is the order the layout's
            // Values are read back in.
            layout.Values.insert(layout.Values.end(), v.begin(), v.end());
            expected.SetPixel(i % w, i / w, c.Colour(i));
        }
        // The loaded result is checked for the reported depth, the transparency flag and the
        // pixels.
        const Loaded l = LoadBytes(BuildTiff(layout));
        EXPECT_EQ(l.BitDepth, c.Depth);
        EXPECT_EQ(l.Transparent, c.Transparent);
        EXPECT_TRUE(SamePixels(*l.Bitmap, expected, c.Tolerance));
    }
}

// Where the stored pixel of row r, column c shows, by the orientation tag: which side row 0
// and column 0 of the stored picture are on.
QPoint ShownAt(int orientation, int r, int c, int w, int h)
{
    // For orientations 5 to 8 the shown picture is h wide and w tall. E.g. with orientation 6, w =
    // 19 and h = 18, the stored pixel at row 0, column 0 shows at (17, 0).
    switch (orientation) {
    case 2:
        return {w - 1 - c, r}; // row 0 top, column 0 right
    case 3:
        return {w - 1 - c, h - 1 - r}; // bottom, right
    case 4:
        return {c, h - 1 - r}; // bottom, left
    case 5:
        return {r, c}; // row 0 left, column 0 top
    case 6:
        return {h - 1 - r, c}; // right, top
    case 7:
        return {h - 1 - r, w - 1 - c}; // right, bottom
    case 8:
        return {r, w - 1 - c}; // left, bottom
    default:
        return {c, r}; // 1: top, left
    }
}

// Each of the eight orientations is run on strips, on tiles and on 16-bit CMYK, so every reader
// path has to apply the orientation.
TEST(ReadTiff, EveryOrientationShowsThePictureUpright)
{
    const int w = 19, h = 18;
    const struct {
        const char* Name;
        int Bits;
        bool Tiled;
    } layouts[] = {{"strips", 8, false}, {"tiles", 8, true}, {"16-bit CMYK", 16, false}};
    for (const auto& kind : layouts) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(kind.Name) + " orientation " + std::to_string(orientation));
            TiffLayout layout;
            layout.Width = w;
            layout.Height = h;
            layout.Bits = kind.Bits;
            layout.Tiled = kind.Tiled;
            layout.Orientation = orientation;
            // The CMYK layout stores 255 minus each colour as ink with zero black, so FromCmyk
            // gives back r, g and b exactly: (255 - (255 - r)) * 255 / 255 = r.
            const bool cmyk = kind.Bits == 16;
            layout.Photometric = cmyk ? 5 : 2;
            layout.Samples = cmyk ? 4 : 3;
            // Orientations 5 to 8 swap rows and columns, so the expected bitmap is h by w.
            const bool swapped = orientation >= 5;
            TBitmap32 expected(swapped ? h : w, swapped ? w : h);
            for (int i = 0; i < w * h; ++i) {
                const unsigned r = Byte(i, 1), g = Byte(i, 2), b = Byte(i, 3);
                if (cmyk)
                    layout.Values.insert(layout.Values.end(), {std::uint16_t((255 - r) * 257),
                                                               std::uint16_t((255 - g) * 257),
                                                               std::uint16_t((255 - b) * 257), 0});
                else
                    layout.Values.insert(layout.Values.end(),
                                         {std::uint16_t(r), std::uint16_t(g), std::uint16_t(b)});
                // i / w is the stored row and i % w the stored column.
                const QPoint at = ShownAt(orientation, i / w, i % w, w, h);
                expected.SetPixel(at.x(), at.y(), Color32(r, g, b));
            }
            const Loaded l = LoadBytes(BuildTiff(layout));
            // ASSERT returns from the whole test, so a missing bitmap is never dereferenced on the
            // next line.
            ASSERT_TRUE(l.Bitmap);
            EXPECT_TRUE(SamePixels(*l.Bitmap, expected, 0));
        }
    }
}

} // namespace
