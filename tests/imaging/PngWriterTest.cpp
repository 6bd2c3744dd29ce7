/*
 * Tests the PNG encoder and its row filter. Pictures of many shapes are encoded and read back
 * through Qt's decoder pixel by pixel. The chunk stream is walked to check each CRC and the header
 * fields, and to confirm that the IDAT pieces join into one zlib stream that is byte-identical for
 * any thread count. The filter's choice and output are compared with a byte-at-a-time reference of
 * the five standard filters, and the result is undone again. Saving into a missing folder must
 * fail and leave nothing behind.
 */
#include "support/PictureFixtures.h"

#include "imaging/ImageSave.h"
#include "imaging/PngRowFilter.h"
#include "imaging/PngWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace fixtures;

namespace {

// PNG stores chunk lengths and header fields big-endian.
std::uint32_t ReadBE32(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(uchar(b[at])) << 24 | std::uint32_t(uchar(b[at + 1])) << 16 |
           std::uint32_t(uchar(b[at + 2])) << 8 | std::uint32_t(uchar(b[at + 3]));
}

// An opaque photo with alpha running 0..255 across it, colours kept under alpha 0.
TBitmap32 TransparentPhoto(int width, int height)
{
    // Alpha (x × 11 + y × 5) mod 256: 0 at (0,0), 11 at (1,0), wrapping from 255 back to 0 along
    // the rows.
    TBitmap32 b = PhotoLike(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, SetAlpha(b.Pixel(x, y), unsigned((x * 11 + y * 5) % 256)));
    return b;
}

// What Qt's reader makes of the bytes, as straight-alpha ARGB32 pixels.
void ExpectQtReadsSamePixels(const QByteArray& png, const TBitmap32& source, bool keepAlpha)
{
    QImage read = QImage::fromData(png, "PNG");
    ASSERT_FALSE(read.isNull());
    // An opaque picture must be written without an alpha channel, not just with alpha at 255.
    EXPECT_EQ(read.hasAlphaChannel(), keepAlpha);
    // Straight-alpha ARGB32 rows can be compared directly as TColor32 words.
    read = read.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(read.width(), source.Width());
    ASSERT_EQ(read.height(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        const auto* row = reinterpret_cast<const TColor32*>(read.constScanLine(y));
        for (int x = 0; x < source.Width(); ++x) {
            // Without alpha, the expected pixel is the source with alpha forced to 255.
            const TColor32 want = keepAlpha ? source.Pixel(x, y) : source.Pixel(x, y) | 0xFF000000u;
            ASSERT_EQ(row[x], want) << x << "," << y << std::hex << " got " << row[x];
        }
    }
}

struct RoundTripCase {
    const char* Name;
    int Width;
    int Height;
    bool Photo; // otherwise the every-pixel-differs pattern
    bool KeepAlpha;
    // Far below a row's size, 1 gives the one piece per row the cases are named for.
    std::size_t PieceBytes; // 0: the default
};

TBitmap32 Picture(const RoundTripCase& c)
{
    if (c.Photo)
        return c.KeepAlpha ? TransparentPhoto(c.Width, c.Height) : PhotoLike(c.Width, c.Height);
    return Pattern(c.Width, c.Height, c.KeepAlpha);
}

TEST(PngWriter, QtsReaderGivesBackEveryPixel)
{
    const RoundTripCase cases[] = {
        {"single pixel", 1, 1, false, false, 0},
        {"single transparent pixel", 1, 1, false, true, 0},
        {"one column", 1, 57, true, true, 0},
        {"one row", 301, 1, true, false, 0},
        {"odd sizes", 97, 61, true, false, 0},
        {"odd sizes with alpha", 97, 61, true, true, 0},
        {"pattern", 53, 29, false, false, 0},
        {"pattern with alpha", 53, 29, false, true, 0},
        {"a piece per row", 37, 41, true, false, 1},
        {"a piece per row with alpha", 37, 41, false, true, 1},
        {"pieces of a few rows", 211, 83, true, true, 3000},
        {"wide rows in small pieces", 4099, 9, true, false, 5000},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBitmap32 source = Picture(c);
        TPngOptions options;
        options.KeepAlpha = c.KeepAlpha;
        // 0 leaves TPngOptions' own default in place.
        if (c.PieceBytes) options.PieceBytes = c.PieceBytes;
        QByteArray png;
        ASSERT_TRUE(EncodePng(source, options, png));
        ExpectQtReadsSamePixels(png, source, c.KeepAlpha);
    }
}

// Walks the chunks checking every CRC; gives the IHDR data, the joined IDAT data and the
// number of IDAT chunks.
struct Chunks {
    QByteArray Header;
    QByteArray Data;
    int DataChunks = 0;
    bool EndsWithIend = false;
};
// Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC over type and data: 12
// bytes besides the data.
Chunks ReadChunks(const QByteArray& png)
{
    Chunks chunks;
    EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // Stops at IEND, or when fewer than 12 bytes remain for another chunk.
    for (qsizetype at = 8; at + 12 <= png.size() && !chunks.EndsWithIend;) {
        const qsizetype length = ReadBE32(png, at);
        const QByteArray typeAndData = png.mid(at + 4, 4 + length);
        const QByteArray type = typeAndData.left(4);
        EXPECT_EQ(ReadBE32(png, at + 8 + length),
                  crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                        uInt(typeAndData.size())))
            << type.constData();
        if (type == "IHDR") chunks.Header = typeAndData.mid(4);
        if (type == "IDAT") {
            chunks.Data += typeAndData.mid(4);
            ++chunks.DataChunks;
        }
        // Set only when IEND is also the file's last chunk, so trailing bytes leave it false.
        chunks.EndsWithIend = type == "IEND" && at + 12 + length == png.size();
        at += 12 + length;
    }
    return chunks;
}

TEST(PngWriter, StreamIsOneChecksummedZlibStreamWhateverTheThreads)
{
    const TBitmap32 source = TransparentPhoto(123, 77);
    // Each row in the raw stream is 492 sample bytes plus a filter byte: 493.
    const int width = 123, height = 77, rowBytes = width * 4;
    TPngOptions options;
    options.KeepAlpha = true;
    // 6 × 493 = 2958 bytes. 77 rows make 12 pieces of six rows and a 13th of five.
    options.PieceBytes = 6 * (rowBytes + 1); // 13 pieces, the last one shorter
    options.ThreadCount = 1;
    QByteArray png;
    ASSERT_TRUE(EncodePng(source, options, png));

    const Chunks chunks = ReadChunks(png);
    EXPECT_TRUE(chunks.EndsWithIend);
    EXPECT_EQ(chunks.DataChunks, 13);
    ASSERT_EQ(chunks.Header.size(), 13);
    EXPECT_EQ(ReadBE32(chunks.Header, 0), std::uint32_t(width));
    EXPECT_EQ(ReadBE32(chunks.Header, 4), std::uint32_t(height));
    // Depth 8, colour type 6 (RGBA), then default compression, filter method and no interlace.
    EXPECT_EQ(chunks.Header.mid(8), QByteArray("\x08\x06\x00\x00\x00", 5));

    // zlib's own inflate checks the header and the Adler-32 at the end.
    std::vector<Bytef> raw(std::size_t(height) * (rowBytes + 1) + 1);
    uLongf rawSize = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(chunks.Data.data()),
                         uLong(chunks.Data.size())),
              Z_OK);
    EXPECT_EQ(rawSize, uLongf(height * (rowBytes + 1)));

    // More threads must not change a single byte of the output.
    for (int threads : {2, 3, 8}) {
        options.ThreadCount = threads;
        QByteArray again;
        ASSERT_TRUE(EncodePng(source, options, again));
        EXPECT_EQ(again, png) << threads << " threads";
    }
}

// The filters as the format defines them, one byte at a time: the plain reference.
int Predict(int filter, int a, int b, int c)
{
    // a is the byte one pixel to the left, b the byte above, c the byte above-left. Average
    // truncates. Paeth prefers a, then b on ties: a 10, b 20, c 15 gives p 15 and returns c.
    switch (filter) {
    case 1:
        return a;
    case 2:
        return b;
    case 3:
        return (a + b) / 2;
    case 4: {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default:
        return 0;
    }
}

std::vector<std::uint8_t> ReferenceFilter(int filter, const std::vector<std::uint8_t>& row,
                                          const std::vector<std::uint8_t>& prior, int bpp)
{
    // The filtered row starts with its filter type byte. Bytes in the first pixel use 0 for a and
    // c, and the uint8_t cast wraps differences mod 256.
    std::vector<std::uint8_t> out{std::uint8_t(filter)};
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
        const int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
        out.push_back(std::uint8_t(row[i] - Predict(filter, a, prior[i], c)));
    }
    return out;
}

std::vector<std::uint8_t> Unfilter(const std::vector<std::uint8_t>& filtered,
                                   const std::vector<std::uint8_t>& prior, int bpp)
{
    // Undoes the filter named in filtered[0], using bytes of the row already rebuilt as a. The
    // prior row fixes the length.
    std::vector<std::uint8_t> row(prior.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
        const int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
        row[i] = std::uint8_t(filtered[i + 1] + Predict(filtered[0], a, prior[i], c));
    }
    return row;
}

std::vector<std::uint8_t> Samples(const TBitmap32& picture, int y, int bpp)
{
    std::vector<std::uint8_t> row;
    for (int x = 0; x < picture.Width(); ++x) {
        const TColor32 p = picture.Pixel(x, y);
        // Samples in PNG order: red, green, blue, and alpha only at 4 bytes a pixel.
        row.insert(row.end(), {RedComponent(p), GreenComponent(p), BlueComponent(p)});
        if (bpp == 4) row.push_back(AlphaComponent(p));
    }
    return row;
}

// Rows that each filter suits: flat (None), horizontal runs (Sub), vertical runs (Up), smooth
// shading (Average), diagonal edges (Paeth), and noise.
TBitmap32 MixedPicture()
{
    constexpr int kWidth = 41, kHeight = 60;
    TBitmap32 b(kWidth, kHeight);
    std::mt19937 rng(5);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned noise = rng();
            const int band = y / 10;
            // Ten-row bands. Band 1 adds noise only in column 0, so each row is one run. Band 2
            // depends only on x, so every row repeats the one above. Band 3 shades smoothly, band
            // 4 draws diagonal stripes, band 5 is noise.
            const unsigned v[6] = {0,
                                   (noise >> 8) * unsigned(x == 0) + unsigned(y * 40),
                                   unsigned(x * 53 % 256),
                                   unsigned(x * x + y * y) / 9,
                                   (x + y) % 7 < 3 ? 30u + unsigned(y) : 220u - unsigned(x),
                                   noise};
            const unsigned s = v[band];
            b.SetPixel(x, y, Color32(s, s >> 3, s * 3, s ^ (s >> 5)));
        }
    return b;
}

TEST(PngRowFilter, ChoosesAsTheReferenceAndEveryFilterServes)
{
    const TBitmap32 picture = MixedPicture();
    for (int bpp : {3, 4}) {
        std::set<int> chosen;
        // The first row is filtered against a row of zeros, as the PNG format defines.
        std::vector<std::uint8_t> prior(std::size_t(picture.Width()) * std::size_t(bpp), 0);
        for (int y = 0; y < picture.Height(); ++y) {
            SCOPED_TRACE(testing::Message() << bpp << " bytes a pixel, row " << y);
            const std::vector<std::uint8_t> row = Samples(picture, y, bpp);
            // The smallest sum of magnitudes of the bytes read as signed, the lowest filter
            // on a tie.
            int best = 0;
            long bestSum = -1;
            for (int f = 0; f <= 4; ++f) {
                const std::vector<std::uint8_t> filtered = ReferenceFilter(f, row, prior, bpp);
                long sum = 0;
                for (std::size_t i = 1; i < filtered.size(); ++i)
                    sum += std::abs(int(std::int8_t(filtered[i])));
                // The strict < keeps the lowest filter on a tie.
                if (bestSum < 0 || sum < bestSum) best = f, bestSum = sum;
            }
            std::vector<std::uint8_t> out(row.size() + 1), scratch(4 * row.size());
            const TPngFilter got =
                FilterPngRow(row.data(), prior.data(), row.size(), bpp, out.data(), scratch.data());
            ASSERT_EQ(int(got), best);
            // The output must match the reference byte for byte, type byte included, and must
            // unfilter back to the row.
            ASSERT_EQ(out, ReferenceFilter(best, row, prior, bpp));
            ASSERT_EQ(Unfilter(out, prior, bpp), row);
            chosen.insert(best);
            // Each row becomes the prior for the next, as in the encoder.
            prior = row;
        }
        // Over the six bands, each of the five filters wins at least one row, at both 3 and 4
        // bytes a pixel.
        EXPECT_EQ(chosen.size(), 5u) << bpp;
    }
}

TEST(PngWriter, SavingIntoAMissingFolderFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("missing"));
    const QString path = folder + QStringLiteral("/photo.png");
    QString error;
    EXPECT_FALSE(SaveBitmap32ToFile(PhotoLike(40, 30), path, ifPng, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(folder).exists());
    // The temporary folder must stay empty: the save neither creates the folder nor leaves a
    // partial file.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // Pre-filled, so the check below sees that a failed encode clears the output.
    QByteArray png = "stale";
    EXPECT_FALSE(EncodePng(TBitmap32(), TPngOptions(), png, &error));
    EXPECT_TRUE(png.isEmpty());
}

} // namespace
