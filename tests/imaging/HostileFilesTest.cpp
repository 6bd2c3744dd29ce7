// Damaged and hostile picture files: every one gives the load error or a bitmap no larger
// than declared; none may crash, hang or allocate beyond the picture limits.
#include "PictureFixtures.h"

#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <random>

using namespace fixtures;

namespace {

enum class Outcome { Error, Picture };

Outcome TryLoad(const QByteArray& bytes, int maxWidth = 1 << 15, int maxHeight = 1 << 15)
{
    bool transparent = false;
    int depth = 0;
    try {
        const auto b = LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         std::size_t(bytes.size()), transparent, depth);
        EXPECT_LE(b->Width(), maxWidth);
        EXPECT_LE(b->Height(), maxHeight);
        return Outcome::Picture;
    } catch (const EImageLoadError&) {
        return Outcome::Error;
    }
}

QByteArray Encoded(const TBitmap32& b, TImageFormat format, int kind)
{
    QByteArray bytes;
    EXPECT_TRUE(EncodeBitmap32(b, format, kind, bytes));
    return bytes;
}

QByteArray WithQt(const TBitmap32& b, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(b.AsQImage());
    return bytes;
}

// One small valid file of each kind the loader reads.
std::vector<std::pair<const char*, QByteArray>> SmallFiles()
{
    const TBitmap32 photo = PhotoLike(24, 18);
    const TBitmap32 alpha = Pattern(24, 18, true);
    return {
        {"bmp24", Encoded(photo, ifBmp, 24)},
        {"bmp8", Encoded(photo, ifBmp, 8)},
        {"bmp4", Encoded(photo, ifBmp, 4)},
        {"bmp32", Encoded(alpha, ifBmp, 32)},
        {"png", Encoded(alpha, ifPng, -1)},
        {"jpeg", Encoded(photo, ifJpg, 8)},
        {"progressive jpeg", BuildJpeg(photo, JpegKind::Colour, 80, 3, true)},
        {"cmyk jpeg", BuildJpeg(photo, JpegKind::Cmyk, 80)},
        {"gif", Encoded(alpha, ifGif, 0)},
        {"tiff", WithQt(alpha, "tiff")},
        {"ico", WithQt(alpha, "ico")},
    };
}

TEST(HostileFiles, TruncatedAnywhere)
{
    for (const auto& [name, bytes] : SmallFiles()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(TryLoad(bytes), Outcome::Picture);
        for (qsizetype cut = 0; cut < bytes.size(); ++cut)
            TryLoad(bytes.left(cut), 24, 24);
    }
}

TEST(HostileFiles, CorruptedBytes)
{
    std::mt19937 rng(12345);
    for (const auto& [name, bytes] : SmallFiles()) {
        SCOPED_TRACE(name);
        for (int variant = 0; variant < 150; ++variant) {
            QByteArray damaged = bytes;
            std::uniform_int_distribution<qsizetype> at(0, damaged.size() - 1);
            const int flips = 1 + variant % 4;
            for (int i = 0; i < flips; ++i)
                damaged[at(rng)] = char(rng());
            TryLoad(damaged);
        }
    }
}

// Overwrites a 16-bit big-endian height and width after the first SOF marker of a JPEG.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

void Put32LE(QByteArray& b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

TEST(HostileFiles, HugeDeclaredSizesAreRefusedBeforeAllocating)
{
    const TBitmap32 small = PhotoLike(16, 16);
    const QByteArray bmp = Encoded(small, ifBmp, 24);
    auto bmpOfSize = [&](std::uint32_t w, std::uint32_t h) {
        QByteArray b = bmp;
        Put32LE(b, 18, w);
        Put32LE(b, 22, h);
        return b;
    };
    auto pngOfSize = [](std::uint32_t w, std::uint32_t h, int depth, int colourType) {
        PngLayout layout;
        layout.Width = w;
        layout.Height = h;
        layout.Depth = depth;
        layout.ColourType = colourType;
        layout.Rows = QByteArray(64, '\x55'); // far too little data
        layout.Height = 1;
        QByteArray png = BuildPng(layout);
        // Patch the height after building (the builder splits rows by height).
        for (int i = 0; i < 4; ++i)
            png[20 + i] = char(h >> (24 - 8 * i));
        return png;
    };
    QByteArray gif = Encoded(small, ifGif, 0);
    gif[6] = gif[7] = gif[8] = gif[9] = char(0xFF); // logical screen 65535 x 65535
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"bmp wider than 32768", bmpOfSize(40000, 1)},
        {"bmp of 2^28+ pixels", bmpOfSize(20000, 20000)},
        {"bmp negative height", bmpOfSize(16, 0x80000000u)},
        {"png 100000 x 100000", pngOfSize(100000, 100000, 8, 6)},
        {"png 2^31 x 1", pngOfSize(0x80000000u, 1, 8, 2)},
        {"png within limits but no data", pngOfSize(16000, 16000, 16, 6)},
        {"jpeg 60000 x 60000", WithJpegSize(Encoded(small, ifJpg, 8), 60000, 60000)},
        {"jpeg 30000 x 30000", WithJpegSize(Encoded(small, ifJpg, 8), 30000, 30000)},
        {"gif 65535 x 65535", gif},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TryLoad(c.Bytes), Outcome::Error) << c.Name;
}

TEST(HostileFiles, PaletteIndexesAndRunsOutsideThePicture)
{
    // Indexes far past a two-entry palette.
    BmpLayout badIndex;
    badIndex.Width = 4;
    badIndex.Height = 2;
    badIndex.Bits = 8;
    badIndex.Palette = {Color32(1, 2, 3), Color32(4, 5, 6)};
    badIndex.Pixels = QByteArray("\x00\x01\xC8\xFF\xFE\x02\x03\x01", 8);
    // RLE runs longer than a row, a delta past the picture, no end marker.
    BmpLayout badRuns = badIndex;
    badRuns.Compression = 1;
    badRuns.Pixels = QByteArray("\xFF\x01\xFF\x00\x00\x02\xFF\xFF\x00\x05\x01\x01", 12);
    BmpLayout badRle4 = badRuns;
    badRle4.Bits = 4;
    badRle4.Compression = 2;
    PngLayout png;
    png.Width = 4;
    png.Height = 2;
    png.ColourType = 3;
    png.Palette = {Color32(1, 2, 3)};
    png.Rows = QByteArray("\x00\x07\xC8\xFF\xFE\x02\x03\x01", 8);
    for (const QByteArray& bytes :
         {BuildBmp(badIndex), BuildBmp(badRuns), BuildBmp(badRle4), BuildPng(png)})
        TryLoad(bytes, 4, 2);
}

} // namespace
