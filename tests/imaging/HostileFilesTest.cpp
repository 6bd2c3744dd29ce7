// Damaged and hostile picture files: every one gives the load error or a bitmap no larger
// than declared; none may crash, hang or allocate beyond the picture limits.
#include "support/PictureFixtures.h"

#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include <string>
#include <sys/resource.h>

using namespace fixtures;

namespace {

// Error means the loader threw EImageLoadError and Picture means it returned a bitmap. Neither
// says whether the pixels are right.
enum class Outcome { Error, Picture };

// Any exception other than EImageLoadError escapes and fails the test. A returned picture must not
// exceed the given sides, which default to 1 << 15 = 32768. The transparency and depth outputs are
// discarded.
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

// A failed encode is recorded as a test failure, but the bytes written so far are still returned,
// so the caller carries on.
QByteArray Encoded(const TBitmap32& b, TImageFormat format, int kind)
{
    QByteArray bytes;
    EXPECT_TRUE(EncodeBitmap32(b, format, kind, bytes));
    return bytes;
}

// The buffer writes straight into bytes, so they hold whatever Qt's writer produced. The write's
// result is not checked here.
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
    // The photo feeds the formats written without alpha here. The pattern feeds bmp32, PNG, GIF,
    // TIFF and ICO.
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

// Each whole file must load first, so a broken fixture can't pass as a refused truncation. Every
// prefix is then loaded, from empty to one byte short. Either outcome is accepted, but a picture
// larger than 24 x 24 fails, because the originals are 24 x 18.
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
    // The fixed seed gives the same damaged files on every run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    for (const auto& [name, bytes] : SmallFiles()) {
        SCOPED_TRACE(name);
        for (int variant = 0; variant < 150; ++variant) {
            QByteArray damaged = bytes;
            // Positions cover the whole file, signature and header included.
            std::uniform_int_distribution<qsizetype> at(0, damaged.size() - 1);
            // Variants cycle through 1, 2, 3 and 4 overwritten bytes; variant 5, for example,
            // changes 2. The same position may be hit twice, and a byte may keep its value.
            const int flips = 1 + variant % 4;
            for (int i = 0; i < flips; ++i)
                damaged[at(rng)] = char(rng());
            // The outcome is ignored: only a crash, a foreign exception or a picture over 32768
            // per side fails.
            TryLoad(damaged);
        }
    }
}

// One line per truncation of every small file: the load error's reason, or the picture's
// size, flag, depth, damage and a digest of its pixels.
std::string TruncationDigests()
{
    std::string out;
    // Cuts run from 1 to the full size, so each file's last line records the untruncated file. The
    // pointer covers the whole array, but only cut bytes are passed.
    for (const auto& [name, bytes] : SmallFiles())
        for (qsizetype cut = 1; cut <= bytes.size(); ++cut) {
            out += std::string(name) + " " + std::to_string(cut) + ": ";
            // The damaged flag is asked for through the last argument, so a partly decoded picture
            // reads differently from a whole one.
            bool transparent = false, damaged = false;
            int depth = 0;
            try {
                const auto b =
                    LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      std::size_t(cut), transparent, depth, &damaged);
                // Each pixel is XORed in and the result multiplied by a fixed constant, wrapping
                // modulo 2^64. A change in any pixel, or in their order, changes the digest.
                std::uint64_t digest = 1469598103934665603ull;
                for (int y = 0; y < b->Height(); ++y)
                    for (int x = 0; x < b->Width(); ++x)
                        digest = (digest ^ b->Pixel(x, y)) * 1099511628211ull;
                out += std::to_string(b->Width()) + "x" + std::to_string(b->Height()) + " " +
                       std::to_string(transparent) + " " + std::to_string(depth) + " " +
                       std::to_string(damaged) + " " + std::to_string(digest);
            } catch (const EImageLoadError& e) {
                // The reason is printed as its integer value, so lines compare as plain text.
                out += "error " + std::to_string(int(e.Reason()));
            }
            out += "\n";
        }
    return out;
}

// Whatever the allocator left in fresh memory, the same picture (or the same refusal) comes
// back: no pixel is ever taken from memory the decoder did not write.
TEST(HostileFiles, TruncationsReadTheSameOverPoisonedMemory)
{
    // In the child, the digests are printed between two markers, so the parent can cut them out of
    // whatever else the child writes.
    if (InTestChild()) {
        std::printf("digests\n%sdone\n", TruncationDigests().c_str());
        return;
    }
    // Runs this same test in a child with the heap poisoned by the given byte and returns the text
    // between the markers; 8 is the length of "digests\n". If a marker is missing, a failure is
    // recorded and an empty string returned.
    const auto digests = [](unsigned char poison) {
        const std::string out = RunCurrentTestInChild(PoisonedHeap(poison));
        const std::size_t from = out.find("digests\n"), to = out.find("done\n");
        EXPECT_TRUE(from != std::string::npos && to != std::string::npos) << out;
        return from == std::string::npos || to == std::string::npos
                   ? std::string()
                   : out.substr(from + 8, to - from - 8);
    };
    // Two different fill bytes are used, so a pixel taken from memory the decoder never wrote
    // would differ between the runs.
    const std::string first = digests(0x11), second = digests(0xEE);
    ASSERT_FALSE(first.empty());
    std::size_t at = 0;
    // Each line of the first run, newline included, must occur somewhere in the second run's text.
    while (at < first.size()) {
        const std::size_t end = first.find('\n', at);
        const std::string line = first.substr(at, end - at + 1);
        EXPECT_NE(second.find(line), std::string::npos) << "differs: " << line;
        at = end + 1;
    }
    // Equal sizes catch extra or longer lines in the second run, which the search for each
    // first-run line would not notice.
    EXPECT_EQ(first.size(), second.size());
}

// Overwrites a 16-bit big-endian height and width after the first SOF marker of a JPEG.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // Counted from the marker, bytes 2 and 3 hold the segment length and byte 4 the sample
    // precision. Bytes 5 to 8 hold the height, then the width.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

// BMP header fields are little-endian. at + 3 must lie inside b.
void Put32LE(QByteArray& b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

TEST(HostileFiles, HugeDeclaredSizesAreRefusedBeforeAllocating)
{
    const TBitmap32 small = PhotoLike(16, 16);
    const QByteArray bmp = Encoded(small, ifBmp, 24);
    // Offsets 18 and 22 are the width and height of the BMP info header. It follows the 14-byte
    // file header and its own 4-byte size field.
    auto bmpOfSize = [&](std::uint32_t w, std::uint32_t h) {
        QByteArray b = bmp;
        Put32LE(b, 18, w);
        Put32LE(b, 22, h);
        return b;
    };
    // The header's height sits at offset 20, after the 8-byte signature, the chunk length and
    // type, and the 4-byte width. It is written big-endian.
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
    // Every case must be refused. The 20000 x 20000 BMP and the 30000 x 30000 JPEG pass TryLoad's
    // 32768 side limit, yet their areas (400,000,000 and 900,000,000 pixels) are well above 2^28 =
    // 268,435,456. The height 0x80000000 read as signed 32 bits is -2147483648, whose magnitude
    // does not fit an int. PNG colour types 6 and 2 are RGBA and RGB.
    for (const auto& c : cases)
        EXPECT_EQ(TryLoad(c.Bytes), Outcome::Error) << c.Name;
}

// Small files each needing far more memory than the child below may have: 16000 x 16000
// pictures (8000 x 8000 for the PNG, whose data must be in proportion to its size).
std::vector<std::pair<const char*, QByteArray>> FilesNeedingMuchMemory()
{
    const TBitmap32 small = PhotoLike(16, 16);
    BmpLayout rle;
    // A few bytes declare 16000 x 16000 = 256,000,000 pixels, which is 1,024,000,000 bytes at four
    // bytes a pixel.
    rle.Width = rle.Height = 16000;
    rle.Bits = 8;
    rle.Compression = 1;
    rle.Palette = {clWhite32};
    rle.Pixels = QByteArray("\x00\x01", 2); // the end code at once
    QByteArray gif = Encoded(small, ifGif, 0);
    // The logical screen width and height are little-endian, in bytes 6 to 9.
    gif[6] = gif[8] = char(16000 & 0xFF);
    gif[7] = gif[9] = char(16000 >> 8);
    PngLayout png;
    // At one bit a pixel, an 8000-pixel row is 1000 bytes, so the 8,000,000 bytes from a fixed
    // seed fill every row. The decoded picture needs 64,000,000 x 4 = 256,000,000 bytes.
    png.Width = png.Height = 8000;
    png.Depth = 1;
    png.ColourType = 0;
    std::mt19937 rng(7);
    png.Rows.resize(8000 * 1000);
    for (char& c : png.Rows)
        c = char(rng());
    return {
        {"bmp", BuildBmp(rle)},
        {"gif", gif},
        {"jpeg", WithJpegSize(Encoded(small, ifJpg, 8), 16000, 16000)},
        {"png", BuildPng(png)},
    };
}

// VmSize is given in kB, so shifting by 10 gives bytes. If the line is missing, the result is 0.
std::uint64_t AddressSpaceInUse()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ')[0].toULongLong() << 10;
    return 0;
}

TEST(HostileFiles, RunningOutOfMemoryIsALoadErrorWithItsReason)
{
    const auto files = FilesNeedingMuchMemory();
    if (InTestChild()) {
        // Room for a little more than the program already holds: far less than any picture.
        const rlimit limit{AddressSpaceInUse() + (96u << 20), RLIM_INFINITY};
        // Only the soft limit is set and the hard limit stays unlimited. 96u << 20 is 100,663,296
        // bytes, under the 256,000,000 the smallest picture needs.
        ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
        // For each file the child prints its name, then either the size read or the failure
        // reason, for the parent to search.
        for (const auto& [name, bytes] : files) {
            std::printf("%s: ", name);
            try {
                Loaded l = LoadBytes(bytes);
                std::printf("read %dx%d\n", l.Bitmap->Width(), l.Bitmap->Height());
            } catch (const EImageLoadError& e) {
                std::printf("reason %d\n", int(e.Reason()));
            }
        }
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    // Failed allocations return nothing, as the system's would, instead of ending the child.
    const char* options = std::getenv("ASAN_OPTIONS");
    // The option is appended to any options already set, joined by ':'.
    const std::vector<std::string> environment = {std::string("ASAN_OPTIONS=") +
                                                  (options ? std::string(options) + ":" : "") +
                                                  "allocator_may_return_null=1"};
#else
    const std::vector<std::string> environment;
#endif
    // Each file needs a line with the OutOfMemory reason. A picture read in full, another reason,
    // or a child that stopped early leaves the line missing.
    const std::string out = RunCurrentTestInChild(environment);
    for (const auto& file : files) {
        const std::string expected =
            std::string(file.first) + ": reason " + std::to_string(int(TLoadFailure::OutOfMemory));
        EXPECT_NE(out.find(expected), std::string::npos) << expected << " in\n" << out;
    }
}

// Results are ignored: only a crash, a foreign exception or a picture bigger than 4 x 2 fails.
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
    // The same bytes are read as 4-bit RLE, whose runs alternate two nibbles.
    BmpLayout badRle4 = badRuns;
    badRle4.Bits = 4;
    badRle4.Compression = 2;
    // Type 3 is a palette PNG. With one entry, every index except 0 has no colour.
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
