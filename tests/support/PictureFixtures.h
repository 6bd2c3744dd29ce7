#pragma once
// Small picture files made in code for the picture-file tests: hand-built BMP and PNG
// (any depth, colour type, compression, and deliberately broken ones), JPEGs through
// libjpeg-turbo, GIFs through giflib.
#include "kit/Bitmap32.h"
#include "support/SamePixels.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fixtures {

// Little-endian 16- and 32-bit values appended to b, as picture and metafile headers hold them.
void Put16(QByteArray& b, std::uint32_t v);
void Put32(QByteArray& b, std::uint32_t v);

struct BmpLayout {
    int Width = 1;
    int Height = 1;
    int Bits = 24;
    // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields (OS/2 headers: 4 RLE24), 6 bit fields with alpha
    std::uint32_t Compression = 0;
    // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x, fields past 16 bytes cut off), 40, 52, 56, 108, 124
    int HeaderSize = 40;
    bool TopDown = false;          // a negative height: rows stored top first
    std::vector<TColor32> Palette; // B, G, R, 0 (B, G, R in 12-byte headers)
    // Red, green, blue[, alpha]: inside headers of 52 bytes or more, after shorter ones.
    std::vector<std::uint32_t> Masks;
    QByteArray Pixels; // rows as stored, already padded (or RLE data)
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
    bool Interlaced = false;       // Adam7, for depths of whole bytes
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
    // Above 0, a progressive colour picture whose AC coefficients are sent per component in
    // this many bands, each from bit ScanTopBit down to bit 0 one scan at a time.
    int ScanBands = 0;
    int ScanTopBit = 9;
};
// The JPEG with its `scan`th scan (from 1) sent again `times` more times.
QByteArray WithScanRepeated(const QByteArray& jpeg, int scan, int times);
// A JPEG of the bitmap's colours.
QByteArray BuildJpeg(const TBitmap32& bitmap, const JpegEncoding& encoding);
QByteArray BuildJpeg(const TBitmap32& bitmap, JpegKind kind, int quality = 95, int orientation = 0,
                     bool progressive = false);

// A one-page TIFF written through libtiff: samples as stored (interleaved, host order for
// 16 bits), strips of one row or 16 x 16 tiles.
struct TiffLayout {
    int Width = 1;
    int Height = 1;
    int Photometric = 2; // 0 white is zero, 1 black is zero, 2 RGB, 3 palette, 5 CMYK
    int Bits = 8;
    int Samples = 3;
    int ExtraAlpha = 0;                 // 0 none, 1 associated, 2 unassociated (the last sample)
    std::vector<std::uint16_t> Palette; // red, then green, then blue entries (16-bit)
    std::vector<std::uint16_t> Values;  // every sample of every pixel, row by row
    bool Tiled = false;
    int Orientation = 1; // the orientation tag, 1..8
};
QByteArray BuildTiff(const TiffLayout& layout);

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

using ::MaxChannelDifference;
using ::SamePixels;
// Mean difference per channel over two pictures of the same size.
double MeanChannelDifference(const TBitmap32& a, const TBitmap32& b, bool withAlpha = true);

// Runs the current test again in a child process of this program with extra environment
// variables ("NAME=value"), and returns what it wrote to its standard output. The child sees
// PE_TEST_CHILD set, so the test can tell which side it runs on.
std::string RunCurrentTestInChild(const std::vector<std::string>& environment = {});
bool InTestChild();
// Environment that makes every heap allocation of a child start filled with `byte`.
std::vector<std::string> PoisonedHeap(unsigned char byte);

} // namespace fixtures
