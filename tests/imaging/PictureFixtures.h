#pragma once
// Small picture files made in code for the picture-file tests: hand-built BMP and PNG
// (any depth, colour type, compression, and deliberately broken ones), JPEGs through
// libjpeg-turbo, GIFs through giflib.
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace fixtures {

struct BmpLayout {
    int Width = 1;
    int Height = 1;
    int Bits = 24;
    std::uint32_t Compression = 0;    // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    std::vector<TColor32> Palette;    // written as B, G, R, 0
    std::vector<std::uint32_t> Masks; // red, green, blue[, alpha] after the header
    QByteArray Pixels;                // rows bottom-up, already padded (or RLE data)
};
QByteArray BuildBmp(const BmpLayout& layout);
// Row of `bits`-per-pixel values (indices or packed words, little-endian) padded to 4 bytes.
QByteArray PackBmpRow(const std::vector<std::uint32_t>& values, int bits);

struct PngLayout {
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
    int Depth = 8;
    int ColourType = 2;
    std::vector<TColor32> Palette; // PLTE for colour type 3
    QByteArray Trns;               // tRNS chunk contents, none when empty
    QByteArray Rows;               // unfiltered rows without filter bytes
};
QByteArray BuildPng(const PngLayout& layout);
QByteArray PngChunk(const char* type, const QByteArray& data);
// Packs samples of `depth` bits (MSB first) into one PNG row.
QByteArray PackPngRow(const std::vector<std::uint32_t>& samples, int depth);

// Colour is stored as YCbCr; Rgb without that transform (with an Adobe marker); CMYK
// inverted with an Adobe marker, as common tools write them.
enum class JpegKind { Colour, Grey, Cmyk, Rgb };
// How BuildJpeg encodes: libjpeg's defaults unless set here.
struct JpegEncoding {
    JpegKind Kind = JpegKind::Colour;
    int Quality = 95;
    int Orientation = 0; // above 0: an EXIF block carrying it
    bool Progressive = false;
    int LumaH = 0, LumaV = 0; // sampling of the first component; 0 keeps the default
    int RestartMcus = 0;
    bool OptimiseTables = false;
    bool Arithmetic = false;
    bool ScanPerComponent = false;
    bool LongEndOfBlock = false; // AC tables where the end of block has a 16-bit code
};
// A JPEG of the bitmap's colours.
QByteArray BuildJpeg(const TBitmap32& bitmap, const JpegEncoding& encoding);
QByteArray BuildJpeg(const TBitmap32& bitmap, JpegKind kind, int quality = 95, int orientation = 0,
                     bool progressive = false);

// An animated GIF of the given frames (each with its own palette of the frame's colours,
// at most 256), optional transparent index per frame (-1 for none).
QByteArray BuildGif(const std::vector<TBitmap32>& frames, int transparentIndexOfFirst = -1);

// A bitmap whose pixels are all different enough to catch swapped or shifted pixels.
TBitmap32 Pattern(int width, int height, bool withAlpha);
// A smooth photo-like picture (gradients and a little noise), opaque.
TBitmap32 PhotoLike(int width, int height, unsigned seed = 1);

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// A picture as the loader gives it, with the transparency flag and bit depth it reported.
struct Loaded {
    std::unique_ptr<TBitmap32> Bitmap;
    bool Transparent = false;
    int BitDepth = 0;
};
Loaded LoadBytes(const QByteArray& bytes);
Loaded LoadFile(const QString& path);

// Largest difference of one 8-bit channel of two pixels; alpha is left out unless withAlpha.
int MaxChannelDifference(TColor32 a, TColor32 b, bool withAlpha = true);
// Mean difference per channel over two pictures of the same size.
double MeanChannelDifference(const TBitmap32& a, const TBitmap32& b, bool withAlpha = true);

} // namespace fixtures
