// Writes fuzz_picture_load's seeds into the folder given: small pictures of every kind the
// loader reads, from the program's own writers (BMP of each depth, PNG, JPEG, GIF) and from
// libtiff (TIFF in strips and in tiles).
#include "imaging/ImageSave.h"

#include <QDir>
#include <QFile>

#include <tiffio.h>

#include <cstdio>
#include <vector>

namespace {

// A 13 x 7 picture whose every component varies across the pixels. The first reaches 228 at x =
// 12, the second reaches 216 at y = 6, and the fourth goes from 0 up to 216 at the far corner, so
// every value stays within 0..255.
TBitmap32 Picture()
{
    TBitmap32 b(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            b.SetPixel(x, y, Color32(unsigned(x * 19), unsigned(y * 36), 128, unsigned(x * y * 3)));
    return b;
}

// Writes a 13 x 7 RGB TIFF with 8 bits per sample, interleaved. If the open fails, it returns
// without writing anything.
void WriteTiff(const QString& path, bool tiled)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) return;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 13u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 7u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One 16 x 16 x 3 buffer of 90s fills a whole tile, and in strip mode its start serves every
    // 39-byte scanline.
    std::vector<std::uint8_t> pixels(16 * 16 * 3, 90);
    if (tiled) {
        // The tile is larger than the picture, so the single tile at (0, 0) covers all of it.
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16u);
        TIFFWriteTile(tif, pixels.data(), 0, 0, 0, 0);
    } else {
        // Two rows per strip gives four strips for seven rows, the last of them holding one row.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
        for (std::uint32_t y = 0; y < 7; ++y)
            TIFFWriteScanline(tif, pixels.data(), y, 0);
    }
    TIFFClose(tif);
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 when the folder argument is missing or there are extra arguments.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the given folder if it does not exist yet.
    dir.mkpath(QStringLiteral("."));
    const TBitmap32 picture = Picture();
    const struct {
        const char* Name;
        TImageFormat Format;
        // Passed as the last argument of SaveBitmap32ToFile; for the BMP seeds it matches the bit
        // depth in the file name.
        int Kind;
    } seeds[] = {
        {"bmp1.bmp", ifBmp, 1},   {"bmp4.bmp", ifBmp, 4},   {"bmp8.bmp", ifBmp, 8},
        {"bmp16.bmp", ifBmp, 16}, {"bmp24.bmp", ifBmp, 24}, {"bmp32.bmp", ifBmp, 32},
        {"alpha.png", ifPng, -1}, {"photo.jpg", ifJpg, 8},  {"palette.gif", ifGif, 0},
    };
    for (const auto& s : seeds)
        SaveBitmap32ToFile(picture, dir.filePath(QString::fromLatin1(s.Name)), s.Format, s.Kind);
    WriteTiff(dir.filePath(QStringLiteral("strips.tif")), false);
    WriteTiff(dir.filePath(QStringLiteral("tiles.tif")), true);
    return 0;
}
